// What the tests of the run layer share: a report window of their own on the
// options layer, the host with the sample ERP's message catalogue, the real
// report-counter server in process over a job store of the test, and
// scriptable stand-ins where a test needs the server or a service to answer
// what the real ones never would.
#pragma once

#include "controls/kv_radio.h"
#include "erp/appserver/condition_request.h"
#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter.h"
#include "erp/data/data_files.h"
#include "framework/host_app.h"
#include "platform/environment.h"
#include "platform/ole_objects.h"
#include "platform/temp_folder.h"
#include "remote/wire_format.h"
#include "run/base_opt.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"
#include "toolkit/testing/robot.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kvc::run::testing {

// The warehouse edit of a test report, first on the page of conditions.
inline TEdit* NewWarehouseEdit(framework::TfrmBaseGene& form) {
    auto* edit = Create<TEdit>(&form);
    edit->SetName("edWarehouse");
    edit->SetParent(form.tsOption1);
    edit->SetTabOrder(0);
    return edit;
}

// A report of one condition of its own, the warehouse typed on the first
// page, before the print date.
class TfrmOptTest : public TfrmBaseOpt {
    KVC_CLASS(TfrmOptTest, TfrmBaseOpt)
public:
    TEdit* edWarehouse = nullptr;

    void AddWarehouse() { edWarehouse = NewWarehouseEdit(*this); }
    // The report's one condition.
    void SetProgramDefaults() override {
        inherited::SetProgramDefaults();
        SetConditionCount(1);
    }
    bool FillLabels(Variant& labels, int n) override {
        if (!inherited::FillLabels(labels, n)) {
            return false;
        }
        labels[1] = VarArrayOf({"仓库", "edWarehouse"});
        return true;
    }
    bool FillValues(Variant& values, int n) override {
        if (!inherited::FillValues(values, n)) {
            return false;
        }
        values[1] = edWarehouse->GetText();
        return true;
    }
};

// The report-counter server as a test scripts it: Request and Request1 answer
// Answer (or raise Raise), ErrorDescript answers Description (or raises
// DescriptRaise), GetPower every right (or raises PowerRaise), UpdateStatus1
// records its job.
class TestReportServer : public DispatchObject {
public:
    TestReportServer() : DispatchObject("ReportCounterS.dmReportCounter") {
        AddMethod("Request", 1, [this](DispatchArgs a) {
            Requests.push_back(a[0].Value());
            if (!Raise.empty()) {
                throw EOleError(Raise);
            }
            return Variant(Answer);
        });
        AddMethod("Request1", 2, [this](DispatchArgs a) {
            Requests.push_back(a[0].Value());
            if (!Raise.empty()) {
                throw EOleError(Raise);
            }
            return Variant(Answer);
        });
        AddMethod("UpdateStatus1", 3, [this](DispatchArgs a) {
            Updated.push_back(a[0].Value().AsString());
            return Variant();
        });
        AddMethod("ErrorDescript", 0, [this](DispatchArgs) {
            ++DescriptCalls;
            if (!DescriptRaise.empty()) {
                throw EOleError(DescriptRaise);
            }
            return Variant(Description);
        });
        AddMethod("SQLType", 0, [](DispatchArgs) { return Variant(1); });
        AddMethod("GetPower", 1, [this](DispatchArgs a) {
            if (!PowerRaise.empty()) {
                throw EOleError(PowerRaise);
            }
            const Variant& query = a[0].Value();
            VarArray answer(1, 5);
            answer.At(1) = query[0].AsString() + "," + query[1].AsString() + "," +
                           query[2].AsString() + ",YYYYYYYY";
            answer.At(2) = "YYYYYYYY";
            answer.At(3) = "";
            answer.At(4) = "";
            answer.At(5) = VarArrayOf({0});
            return Variant(std::move(answer));
        });
    }

    std::string Answer = "ERROR";
    std::string Raise;
    std::string Description;
    std::string DescriptRaise;
    std::string PowerRaise;
    std::vector<Variant> Requests;
    std::vector<std::string> Updated;
    int DescriptCalls = 0;
};

// The validator's table query, recording the data restriction it was given.
class RestrictedValidator : public DispatchObject {
public:
    RestrictedValidator() : DispatchObject("Test.Validator") {
        AddProperty(
            "ProductID", [] { return Variant(); }, [](const Variant&) {});
        AddProperty(
            "BaseLimited", [this] { return BaseLimited; },
            [this](const Variant& v) { BaseLimited = v; });
        AddMethod("QueryData", 5, [](DispatchArgs) { return Variant(false); });
    }

    Variant BaseLimited;
};

// The counter's "SimpleSQL": answers by statement, recording each.
class SqlCounter : public DispatchObject {
public:
    SqlCounter() : DispatchObject("Test.Counter") {
        AddMethod("GetCounter", 3, [this](DispatchArgs a) {
            const std::string statement = a[1].Value()[0].AsString();
            Statements.push_back(statement);
            const auto found = Answers.find(statement);
            return found == Answers.end() ? Variant() : found->second;
        });
    }

    std::map<std::string, Variant> Answers;
    std::vector<std::string> Statements;
};

inline const std::string kPortalStartupSql =
    "SELECT MA003 FROM KVCINTMA WHERE MA001='StartupPortal' ";
inline const std::string kPortalServiceSql = "SELECT MA003 FROM KVCINTMA WHERE MA001='Portal WS' ";

// The sample ERP's catalogue in Simplified Chinese, as the host answers it.
inline void LoadCatalogue(framework::testing::TestHostApp& app) {
    std::ifstream file(KVC_MESSAGE_CATALOGUE);
    std::stringstream text;
    text << file.rdbuf();
    for (const erp::CatalogueMessage& m : erp::ReadMessageCatalogue(text.str(), "messages.txt")) {
        app.Catalogue[{m.kind, m.number}] = m.chs;
    }
}

// The host's application object of the run layer's tests: it also answers
// GetFileList, with FileList whatever the file, recording the names asked for.
class RunHostApp : public framework::testing::TestHostApp {
public:
    RunHostApp() {
        AddMethod("GetFileList", 1, [this](DispatchArgs a) {
            FilesAsked.push_back(a[0].Value()[0].AsString());
            return Variant(FileList);
        });
    }

    std::string FileList;
    std::vector<std::string> FilesAsked;
};

// A launched report window of class Form (which has the warehouse on its
// first page) over the real report-counter server of this process, shown.
template <class Form> class RunFormTestOf : public ::testing::Test {
protected:
    static constexpr TDateTime Moment() { return 45427.0 + 9.5 / 24; } // 2024-05-15 09:30

    void SetUp() override {
        Responder().ClearLog();
        Responder().ClearAnswers();
        app_ = std::make_shared<RunHostApp>();
        appObject_ = Variant(std::static_pointer_cast<Dispatch>(app_));
        LoadCatalogue(*app_);
        PrepareHost();
        form_ = OpenForm();
    }
    void TearDown() override { CloseForm(); }
    // What a test class sets up on the machine and the host before the first
    // window opens, and again on the machine of another interface language.
    virtual void PrepareHost() {}
    // What a test class undoes before its machine goes.
    virtual void LeaveMachine() {}

    // A new window, launched as the controller launches it, and shown; its
    // application server is the real one unless a scripted one is given.
    Form* OpenForm(std::shared_ptr<Dispatch> server = nullptr) {
        Form* form = LaunchForm("C:\\ERP\\WVTR57C.dll", std::move(server));
        EXPECT_TRUE(launched_) << form->TextLog();
        form->Show();
        Responder().ClearLog();
        return form;
    }
    // A new window of the module, launched (launched_ holds the answer) and
    // not shown yet. A stand-alone module may have launched itself already.
    Form* LaunchForm(const std::string& module, std::shared_ptr<Dispatch> server = nullptr) {
        scripted_ = std::move(server);
        auto* form =
            static_cast<Form*>(framework::TfrmBaseGene::CreateFree(Form::StaticClassInfo()));
        held_.Reset(form);
        // The controller's form of the program WVTR57 is named after it.
        form->SetName("frmWvtr57");
        form->AppObject = appObject_;
        // The server the client configuration names (this machine) is made
        // in process by its class name.
        form->ServerObject = Variant(CreateOleObject(erp::kReportCounterProgId));
        // The test reports have a warehouse edit of their own; a real report
        // brings its conditions.
        if constexpr (requires { form->AddWarehouse(); }) {
            form->AddWarehouse();
        }
        if (BeforeLaunch) {
            BeforeLaunch(*form);
        }
        form->SetModuleFileName(module);
        launched_ = !form->CompanyID.empty() ||
                    form->Launch(VarArrayOf({"796", "TqTest60", "TqTest60", 0, Variant::Null()}));
        return form;
    }
    // The machine of another interface language, with the language files of
    // the run layer installed.
    void UseInterface(const std::string& ui) {
        CloseForm();
        LeaveMachine();
        // The machine before puts its environment back first.
        machine_.reset();
        machine_ = framework::testing::InstallClient(ui, ui, KVC_RUN_LANGUAGES);
        PrepareHost();
    }
    // Frees the window unless it freed itself.
    void CloseForm() {
        Application().ProcessMessages();
        if (Form* form = held_.Get()) {
            form->FreeForm();
        }
        form_ = nullptr;
    }
    bool FormAlive() {
        Application().ProcessMessages();
        return held_.Get() != nullptr;
    }

    static TDialogResponder& Responder() { return Application().DialogResponder(); }
    // The texts of the dialogs shown since the last clear.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> texts;
        for (const TDialogRecord& record : Responder().Log()) {
            texts.push_back(record.text);
        }
        return texts;
    }
    std::string Catalogue(const char* kind, const char* number) const {
        return app_->Catalogue.at({kind, number});
    }

    // The run moment typed on the system page.
    // The time first: the date field checks what it holds when it is left.
    void TypeStart(const std::string& date, int hour, int minute, int second) {
        robot_.ClickTab(*form_->tsOption2);
        robot_.Click(*form_->rdoExceptTime);
        robot_.SetSpinValue(*form_->edHour, hour);
        robot_.SetSpinValue(*form_->edMin, minute);
        robot_.SetSpinValue(*form_->edSec, second);
        robot_.Focus(*form_->edDate);
        robot_.Type(date);
    }
    void TypeWarehouse(const std::string& text) {
        robot_.ClickTab(*form_->tsOption1);
        robot_.Focus(*form_->edWarehouse);
        form_->edWarehouse->SetText("");
        robot_.Type(text);
    }

    std::vector<erp::JobRecord> Jobs() const { return store_->Jobs(); }
    // A job's request as the server received it.
    static Variant Received(const erp::JobRecord& job) {
        return remote::DecodeVariant(job.request);
    }

    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    std::unique_ptr<::kvc::testing::TestInstallation> machine_ =
        framework::testing::InstallClient("936", "936");
    ScopedFixedClock clock_{Moment()};
    ScopedFormatSettings format_{FormatSettings()};
    ::kvc::testing::TempFolder jobs_;
    std::shared_ptr<erp::JobStore> store_ =
        std::make_shared<erp::JobStore>((jobs_.Path() / "jobs.db").string());
    std::shared_ptr<Dispatch> scripted_;
    OleClassRegistration registration_{
        erp::kReportCounterProgId, [this] {
            return scripted_ != nullptr
                       ? scripted_
                       : std::shared_ptr<Dispatch>(std::make_shared<erp::ReportCounter>(store_));
        }};
    // A stand-alone start makes its application object by class name.
    OleClassRegistration hostRegistration_{framework::kStandAloneAppObject, [this] {
                                               return std::static_pointer_cast<Dispatch>(app_);
                                           }};
    bool launched_ = false;
    Variant appObject_;
    std::shared_ptr<RunHostApp> app_;
    std::function<void(Form&)> BeforeLaunch;
    Form* form_ = nullptr;
    TWeakRef<Form> held_;
    TRobot robot_;
};

using RunFormTest = RunFormTestOf<TfrmOptTest>;

} // namespace kvc::run::testing
