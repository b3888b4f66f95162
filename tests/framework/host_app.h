// A scriptable application object for condition-form tests: it answers
// GetMessage from a table of catalogue texts, VersionType and ProductID, the
// counter, validator and lookup-window services the test sets, and records
// CallHelp requests.
#pragma once

#include "runtime/dispatch.h"
#include "runtime/variant.h"
#include "runtime/variant_array.h"
#include "services/config/test_installation.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kvc::framework::testing {

class TestHostApp : public DispatchObject {
public:
    // withGetMessage false: a host whose application object has no catalogue.
    explicit TestHostApp(bool withGetMessage = true) : DispatchObject("Test.HostApp") {
        AddProperty("VersionType", [] { return Variant(9); });
        AddProperty("ProductID", [this] { return ProductID; });
        AddProperty("Com_Counter", [this] { return Counter; });
        AddProperty("Com_Validator", [this] { return Validator; });
        AddProperty("Com_F2Window", [this] { return F2Window; });
        if (withGetMessage) {
            AddMethod("GetMessage", 2, [this](DispatchArgs a) {
                const auto found =
                    Catalogue.find({a[0].Value().AsString(), a[1].Value().AsString()});
                return Variant(found == Catalogue.end() ? std::string() : found->second);
            });
        }
        AddMethod("CallHelp", 1, [this](DispatchArgs a) {
            const Variant& topic = a[0].Value();
            HelpCalls.emplace_back(topic[0].AsString(), topic[1].AsString());
            return Variant();
        });
    }

    // What ProductID answers; a value that is no number fails the read.
    Variant ProductID = 3;
    // Catalogue texts by (kind, number); a message not in it answers "".
    std::map<std::pair<std::string, std::string>, std::string> Catalogue;
    Variant Counter;
    Variant Validator;
    Variant F2Window;
    std::vector<std::pair<std::string, std::string>> HelpCalls;
};

// A lookup window service whose date pick answers Picked and records the
// date it was opened with; its lookup (F2GetData) answers Chosen and records
// each request array.
class TestF2Window : public DispatchObject {
public:
    TestF2Window() : DispatchObject("Test.F2Window") {
        AddMethod("ShowInputDay", 1, [this](DispatchArgs a) {
            Asked.push_back(a[0].Value()[1].AsString());
            return Variant(Picked);
        });
        AddMethod("F2GetData", 1, [this](DispatchArgs a) {
            // The request carries the application object (element 17), which
            // holds this window: a kept reference would make a cycle, so the
            // record says only whether it came.
            Variant request = a[0].Value();
            if (request.IsArray() && request.Array().HighBound(1) >= kF2ApplicationElement) {
                request[kF2ApplicationElement] = !request[kF2ApplicationElement].IsEmpty();
            }
            Requests.push_back(std::move(request));
            return Chosen;
        });
    }

    std::string Picked;
    std::vector<std::string> Asked;
    Variant Chosen;
    // Each F2GetData request; element 17 as true when the application
    // object came with it.
    static constexpr int kF2ApplicationElement = 17;
    std::vector<Variant> Requests;
};

// The validator: Rows answers a table query by (table, query number);
// Valid answers a value check by (table, query number, value as text).
// Asked records each call's database and value, Limits the restriction set
// before it.
class TestValidator : public DispatchObject {
public:
    TestValidator() : DispatchObject("Test.Validator") {
        AddProperty(
            "ProductID", [this] { return ProductID; }, [this](const Variant& v) { ProductID = v; });
        AddProperty(
            "BaseLimited", [this] { return BaseLimited; },
            [this](const Variant& v) { BaseLimited = v; });
        AddMethod("QueryData", 5, [this](DispatchArgs a) {
            Record(a);
            const auto found = Rows.find({a[0].Value().AsString(), a[1].Value().AsString()});
            return Answer(a, found == Rows.end() ? nullptr : &found->second);
        });
        AddMethod("CheckValue", 5, [this](DispatchArgs a) {
            Record(a);
            const auto found = Valid.find(
                {a[0].Value().AsString(), a[1].Value().AsString(), VarToStr(a[3].Value())});
            return Answer(a, found == Valid.end() ? nullptr : &found->second);
        });
    }

    std::map<std::pair<std::string, std::string>, Variant> Rows;
    std::map<std::tuple<std::string, std::string, std::string>, Variant> Valid;
    std::vector<Variant> Asked;
    std::vector<Variant> Limits;
    Variant ProductID;
    Variant BaseLimited;

private:
    void Record(DispatchArgs a) {
        Asked.push_back(VarArrayOf({a[2].Value(), a[3].Value()}));
        Limits.push_back(BaseLimited);
    }
    static Variant Answer(DispatchArgs a, const Variant* result) {
        if (result == nullptr) {
            return Variant(false);
        }
        a[4].Target() = *result;
        return Variant(true);
    }
};

// The counter service: GetCounter answers Next and records the key and the
// company and database it was asked for.
class TestCounter : public DispatchObject {
public:
    TestCounter() : DispatchObject("Test.Counter") {
        AddMethod("GetCounter", 3, [this](DispatchArgs a) {
            Asked.push_back(VarArrayOf({a[0].Value(), a[1].Value(), a[2].Value()}));
            return Next;
        });
    }

    Variant Next;
    std::vector<Variant> Asked;
};

// The application object as a form holds it, and the object to script.
inline std::pair<Variant, std::shared_ptr<TestHostApp>> MakeHostApp(bool withGetMessage = true) {
    auto app = std::make_shared<TestHostApp>(withGetMessage);
    return {Variant(std::static_pointer_cast<Dispatch>(app)), app};
}

// A test machine whose client is installed in C:\ERP\ with the interface
// code page ui (the database code page is 936), on a system of code page
// system. The language folders under languages (CHS, CHT, ENG), when given,
// become the client's MultiLanguage folder.
inline std::unique_ptr<::kvc::testing::TestInstallation>
InstallClient(const std::string& system, const std::string& ui,
              const std::filesystem::path& languages = {}) {
    auto machine = std::make_unique<::kvc::testing::TestInstallation>(system);
    machine->SetTessera({{"ClientPath", "C:\\ERP\\"}});
    machine->WriteOnC("ERP\\TesseraC.ini", "[CodePage]\nUICodePage=" + ui + "\nDBCodePage=936\n");
    if (!languages.empty()) {
        const std::filesystem::path target = machine->OnC("ERP\\MultiLanguage");
        std::filesystem::create_directories(target);
        std::filesystem::copy(languages, target, std::filesystem::copy_options::recursive);
    }
    return machine;
}

} // namespace kvc::framework::testing
