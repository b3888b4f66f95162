// What the tests of the report layer share: a report window of thirteen
// conditions on the report layer, over the real report-counter server in
// process, with the machine a workstation has for the local runs: the
// server's package folder C:\ERP\S_PKG\ holding the build's WVTR57S.DLL, the
// report queue and the browser registered with their call log C:\calls.log
// and without launching anything, the temporary folder C:\Temp, and a
// host whose validator and counter answer the tables and system variables
// the test sets.
#pragma once

#include "platform/file_contents.h"
#include "platform/shell.h"
#include "run/base_rpt.h"
#include "run_fixture.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

namespace kvc::run::testing {

// A report of thirteen conditions: the warehouse typed on the first page, and
// twelve more of empty values.
class TfrmRptTest : public TfrmBaseRpt {
    KVC_CLASS(TfrmRptTest, TfrmBaseRpt)
public:
    static constexpr int kConditions = 13;

    TEdit* edWarehouse = nullptr;
    // What the program defaults set, when a test changes them before launch.
    std::string DefaultKind;
    int OwnConditions = kConditions;

    void AddWarehouse() { edWarehouse = NewWarehouseEdit(*this); }
    void SetProgramDefaults() override {
        inherited::SetProgramDefaults();
        SetConditionCount(OwnConditions);
        if (!DefaultKind.empty()) {
            ProgramKind = DefaultKind;
        }
    }
    bool FillLabels(Variant& labels, int n) override {
        if (!inherited::FillLabels(labels, n)) {
            return false;
        }
        labels[1] = VarArrayOf({"仓库", "edWarehouse"});
        for (int k = 2; k <= OwnConditions; ++k) {
            labels[k] = VarArrayOf({"条件" + std::to_string(k), "cond" + std::to_string(k)});
        }
        return true;
    }
    bool FillValues(Variant& values, int n) override {
        if (!inherited::FillValues(values, n)) {
            return false;
        }
        values[1] = edWarehouse->GetText();
        for (int k = 2; k <= OwnConditions; ++k) {
            values[k] = "";
        }
        return true;
    }
};

// The validator over tables the test fills: Rows answers a table query and a
// value check by table, query number and the parameters joined by "|".
class TableValidator : public DispatchObject {
public:
    using Key = std::tuple<std::string, std::string, std::string>;

    TableValidator() : DispatchObject("Test.Validator") {
        AddProperty(
            "ProductID", [] { return Variant(); }, [](const Variant&) {});
        AddProperty(
            "BaseLimited", [] { return Variant(); }, [](const Variant&) {});
        AddMethod("QueryData", 5, [this](DispatchArgs a) { return Answer(a); });
        AddMethod("CheckValue", 5, [this](DispatchArgs a) { return Answer(a); });
    }

    static std::string Joined(const Variant& value) {
        if (!value.IsArray()) {
            return VarToStr(value);
        }
        std::string text;
        for (const Variant& element : value.Array().Elements()) {
            text += (text.empty() ? "" : "|") + VarToStr(element);
        }
        return text;
    }

    std::map<Key, Variant> Rows;
    std::vector<Key> Asked;

private:
    Variant Answer(DispatchArgs a) {
        const Key key{a[0].Value().AsString(), a[1].Value().AsString(), Joined(a[3].Value())};
        Asked.push_back(key);
        const auto found = Rows.find(key);
        if (found == Rows.end()) {
            return Variant(false);
        }
        a[4].Target() = found->second;
        return Variant(true);
    }
};

// The counter's system variables of the company.
class SystemVariables : public DispatchObject {
public:
    SystemVariables() : DispatchObject("Test.Counter") {
        AddMethod("GetSysInfo", 1, [this](DispatchArgs) {
            Variant table = VarArrayCreate({0, 1, 0, int(Values.size()) - 1});
            int i = 0;
            for (const auto& [name, value] : Values) {
                table(0, i) = name;
                table(1, i) = value;
                ++i;
            }
            return table;
        });
    }

    std::map<std::string, std::string> Values{{"Sys001", "1"}, {"Sys002", "/"}};
};

class ReportFormTest : public RunFormTestOf<TfrmRptTest> {
protected:
    static constexpr const char* kCallLog = "C:\\calls.log";

    void PrepareHost() override {
        app_->Validator = Variant(std::static_pointer_cast<Dispatch>(validator_));
        app_->Counter = Variant(std::static_pointer_cast<Dispatch>(variables_));
        std::filesystem::create_directories(machine_->OnC("Temp"));
        temp_.emplace("TMPDIR", machine_->OnC("Temp").string());
        Register({});
        std::filesystem::create_directories(machine_->OnC("ERP\\S_PKG"));
        std::filesystem::copy_file(ServerLibrary(), machine_->OnC("ERP\\S_PKG\\WVTR57S.DLL"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void LeaveMachine() override { temp_.reset(); }

    // The registry: the installation (client and server in C:\ERP\), upgrades
    // off, the report queue and the browser without launching, and the keys
    // given.
    void Register(std::vector<::kvc::testing::RegistryKey> more, bool withQueue = true,
                  bool withBrowser = true) const {
        std::vector<::kvc::testing::RegistryKey> keys{
            {"Software\\KVC\\Tessera",
             {{"ClientPath", "C:\\ERP\\"}, {"ServerPath", "C:\\ERP\\"}},
             {}},
            {"Software\\KOVA\\Torvenmark", {{"GoAhead", "0"}}, {}},
        };
        for (const auto& [progId, library, wanted] :
             {std::tuple{kReportQueueProgId, "QueueManagerC.dll", withQueue},
              {kBrowserProgId, "KvcBrowser.dll", withBrowser}}) {
            if (wanted) {
                keys.push_back({std::string("Software\\Classes\\") + progId,
                                {{"Library", library}, {"CallLog", kCallLog}},
                                {{"Launch", 0}}});
            }
        }
        for (auto& key : more) {
            // A key given again replaces the one above.
            std::erase_if(keys, [&](const auto& k) { return k.path == key.path; });
            keys.push_back(std::move(key));
        }
        machine_->SetRegistry(keys);
    }

    // The build's server library.
    static std::filesystem::path ServerLibrary() {
        return std::filesystem::path(KVC_KVLANGUAGE_FOLDER) / "WVTR57S.DLL";
    }

    // A new window after the host's tables changed.
    void Reopen() {
        CloseForm();
        form_ = OpenForm();
    }

    // The program's row in the program table: whether direct queries are
    // logged on the server.
    void SetWantLog(bool wantLog) {
        validator_->Rows[{"ADMMB", "01", "WVTR57"}] =
            VarArrayOf({"工单缺料表", "", "", "R", wantLog ? "Y" : "N", "N", "", "Shortage"});
    }

    // The calls the report queue and the browser wrote down, one JSON object each.
    std::vector<nlohmann::json> Calls() const {
        std::vector<nlohmann::json> calls;
        const auto file = machine_->OnC("calls.log");
        if (!std::filesystem::exists(file)) {
            return calls;
        }
        for (const std::string& line : ::kvc::testing::Lines(::kvc::testing::ReadAll(file))) {
            if (!line.empty()) {
                calls.push_back(nlohmann::json::parse(line));
            }
        }
        return calls;
    }

    // The page a local run wrote for the job and report number.
    std::string ReportPage(const std::string& job, const std::string& number) const {
        const auto file = machine_->OnC("Temp\\KvcReports\\Report_" + job + "_" + number + ".html");
        return std::filesystem::exists(file) ? ::kvc::testing::ReadAll(file) : std::string();
    }
    // The row of the run's table that says how it ran ("直接查询", ...).
    static std::string RunRow(const std::string& kind) {
        return "<tr><th>执行方式</th><td>" + kind + "</td></tr>";
    }

    std::shared_ptr<TableValidator> validator_ = std::make_shared<TableValidator>();
    std::shared_ptr<SystemVariables> variables_ = std::make_shared<SystemVariables>();
    std::optional<ScopedEnvironmentVariable> temp_;
    ScopedEnvironmentVariable callLog_{"KVC_CALL_LOG", std::nullopt};
    ScopedEnvironmentVariable shellLaunch_{"KVC_SHELL_LAUNCH", "0"};
};

} // namespace kvc::run::testing
