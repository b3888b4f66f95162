// The launch of a condition form as the plug-in's controller makes it: a
// free form, its module path, the host's application object, the launch
// array; its server found through the client configuration, in process for
// "127.0.0.1" (ReportCounterS.dll through the registry) and over the socket
// (reportcounterd) otherwise.
#include "erp/appserver/job_store.h"
#include "erp/appserver/local_server.h"
#include "erp/appserver/report_counter_daemon.h"
#include "erp/appserver/sample_request.h"
#include "framework/condition_form.h"
#include "host_app.h"
#include "remote/misbehaving_servers.h"
#include "remote/socket_connection.h"
#include "runtime/class_registry.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;
using testing::TestValidator;

// The name the form gives its socket connection in SetServerName, and the class name the
// in-process server object reports in TheLocalServerIsMadeInProcess.
constexpr const char* kServerProgId = "ReportCounterS.dmReportCounter";
// Its program code is WVTR57, this form's program; a module of another program, as Invr01C.dll, is
// reported with "程序不符".
constexpr const char* kLibrary = "C:\\ERP\\Wvtr57C.dll";

// The report's form as far as the launch goes: named after the program, and
// naming the report-counter server as the options layer does.
class TfrmWvtr57Launch : public TfrmBaseGene {
    // Declares the class info through which NewForm creates the form with CreateFree.
    KVC_CLASS(TfrmWvtr57Launch, TfrmBaseGene)
public:
    // An empty NamedServer is passed on as it is; AFormThatNamesNoServerHasNone expects the launch
    // to fail with the connection message.
    void SetServerName(remote::TSocketConnection* connection) override {
        connection->SetServerName(NamedServer);
    }
    void SetProgramDefaults() override {
        // The base defaults run first so that the ServiceFlags assignment after them is the one
        // that stays. With 0 the launch leaves F2WindowObject empty; with kWantsF2Window it takes
        // the host's lookup window.
        inherited::SetProgramDefaults();
        ServiceFlags = WantedServices;
    }

    std::string NamedServer = kServerProgId;
    std::int32_t WantedServices = 0;
};

KVC_REGISTER_CLASS(TfrmWvtr57Launch) {}

// The counter service: the company's system variables, and the company
// they were asked for.
class SysInfoCounter : public DispatchObject {
public:
    // GetSysInfo answers the company's system variables as a table with the names in row 0 and the
    // values in row 1.
    SysInfoCounter() : DispatchObject("Test.SysInfoCounter") {
        AddMethod("GetSysInfo", 1, [this](DispatchArgs a) {
            // Recorded before the failure check, so a failing call still shows which company was
            // asked for.
            AskedFor = a[0].Value().AsString();
            if (Fails) {
                throw EOleError("the counter is down");
            }
            // Bounds {0, 1, 0, n - 1}: the first dimension is 0 for the name and 1 for the value,
            // the second runs over the variables, so three variables make a 2 by 3 array.
            Variant table = VarArrayCreate({0, 1, 0, int(Variables.size()) - 1});
            for (std::size_t i = 0; i < Variables.size(); ++i) {
                table(0, int(i)) = Variables[i].first;
                table(1, int(i)) = Variables[i].second;
            }
            return table;
        });
    }

    // TheHostsServicesAndSystemVariablesAreTakenAtLaunch reads KVC002 as the company title, Sys001
    // as the date format code 3 and the separator "-".
    std::vector<std::pair<std::string, std::string>> Variables = {
        {"KVC002", "天成电子"}, {"Sys001", "3"}, {"Sys002", "-"}};
    std::string AskedFor;
    bool Fails = false;
};

// An application object that answers only the catalogue.
class HostWithoutVersion : public DispatchObject {
public:
    // Has no VersionType, so a launch fails when it reads the host's version; GetMessage answers
    // the kind and the number joined.
    HostWithoutVersion() : DispatchObject("Test.HostWithoutVersion") {
        AddMethod("GetMessage", 2, [](DispatchArgs a) {
            return Variant(a[0].Value().AsString() + a[1].Value().AsString());
        });
    }
};

// resize drops columns past the count and pads with empty Variants, so ProgramRow(7) has no eighth
// column with the English name and ProgramRow(3) is too short for the program name.
Variant ProgramRow(int columns) {
    std::vector<Variant> row = {"工单缺料表",  "工單缺料表",          "MOC",  "R", "Y", "N",
                                "Wvtr57C.dll", "Work Order Shortage", "extra"};
    row.resize(std::size_t(columns));
    return VarArrayOf(std::move(row));
}

// The elements are user, company, database, host window and an extra value; resize shortens the
// array for the short-launch cases.
Variant LaunchArray(int elements) {
    std::vector<Variant> all = {"796", "C1", "D1", 77, "extra"};
    all.resize(std::size_t(elements));
    return VarArrayOf(std::move(all));
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override { Install("936"); }
    // Only forms still alive are freed, since a posted close or a test's own FreeForm may have
    // destroyed them; the pending messages are then run and the dialog log and answers cleared for
    // the next test.
    void TearDown() override {
        for (auto& [form, guard] : forms_) {
            if (guard.Alive()) {
                form->FreeForm();
            }
        }
        Application().ProcessMessages();
        Responder().ClearLog();
        Responder().ClearAnswers();
    }

    // A client installed in C:\ERP\ with this interface code page, its
    // server this machine (no server named), ReportCounterS.dll registered.
    void Install(const std::string& ui) {
        // The old installation is dropped before the new one is made, so the two never exist
        // together.
        machine_.reset();
        machine_ = InstallClient("936", ui);
        ::kvc::testing::InstallLocalServer(*machine_, KVC_REPORT_COUNTER_MODULE);
    }
    // Overwrites the whole TesseraC.ini written by InstallClient, so the interface code page is
    // 936 afterwards whatever Install was given.
    void ConfigureServer(const std::string& serverInformation) {
        machine_->WriteOnC("ERP\\TesseraC.ini",
                           "[CodePage]\nUICodePage=936\n[Server Information]\n" +
                               serverInformation);
    }
    void ConfigureServerAt(int port) {
        ConfigureServer("ComputerName=localhost\nServerPort=" + std::to_string(port) + "\n");
    }
    // Starts a server of that kind and makes it the configured one; it lives
    // while the answer is held.
    template <class Server, class... Args>
    std::function<std::shared_ptr<void>()> ServedBy(Args... args) {
        // The arguments are captured by value, so each call builds a fresh server. It is started
        // only when the case runs, after its Install, so the port is written into the installation
        // in use. The shared_ptr<void> keeps the server's own deleter, so holding it keeps the
        // server running.
        return [this, args...] {
            auto server = std::make_shared<Server>(args...);
            ConfigureServerAt(server->Port());
            return std::shared_ptr<void>(server);
        };
    }

    // A free form with the module path and the application object, as the
    // controller hands them over.
    TfrmWvtr57Launch& NewForm(const std::string& module = kLibrary,
                              const std::function<void(TfrmWvtr57Launch&)>& prepare = {}) {
        auto* form = static_cast<TfrmWvtr57Launch*>(
            TfrmBaseGene::CreateFree(TfrmWvtr57Launch::StaticClassInfo()));
        // The guard is what tells TearDown and Alive whether the form has been destroyed since.
        forms_.emplace_back(form, TDestroyGuard(*form));
        form->SetName("frmWvtr57");
        // These bounds keep the failing-server cases short; the logged reasons in
        // NoServerObjectIsReportedAndClosesTheForm name the 200 ms.
        form->MainMidas->SetConnectTimeout(std::chrono::milliseconds(200));
        form->MainMidas->SetCallTimeout(std::chrono::milliseconds(200));
        // Set before prepare, so a case can replace or clear the application object.
        form->AppObject = app_;
        if (prepare) {
            prepare(*form);
        }
        // Comes last: for a program (.exe) setting the module path starts the launch, as the
        // stand-alone tests show, so the application object and prepare's changes must already be
        // in place.
        form->SetModuleFileName(module);
        return *form;
    }
    // The latest form at that address (a new form may take a freed one's).
    bool Alive(const TfrmBaseGene& form) const {
        // Searched from the newest entry because a freed form's address can be reused by a later
        // form, and only the latest record for that address tells its state.
        for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
            if (it->first == &form) {
                return it->second.Alive();
            }
        }
        return false;
    }
    // The texts of the dialogs shown, in order.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const TDialogRecord& r : Responder().Log()) {
            texts.push_back(r.text);
        }
        return texts;
    }
    static TDialogResponder& Responder() { return Application().DialogResponder(); }

    std::unique_ptr<::kvc::testing::TestInstallation> machine_;
    // The message texts the launch reports with, by kind "E" and number; a message not in the
    // table would answer "".
    std::shared_ptr<TestHostApp> host_ = [] {
        auto host = std::make_shared<TestHostApp>();
        host->Catalogue = {{{"E", "000006"}, "连接应用服务器失败"},
                           {{"E", "000015"}, "读取注册表失败"},
                           {{"E", "000016"}, "没有设定服务器"},
                           {{"E", "000036"}, "程序不符"},
                           {{"E", "000038"}, "启动参数不足"}};
        return host;
    }();
    // The same application object is handed to every form and answered by the stand-alone
    // registration.
    Variant app_{std::static_pointer_cast<Dispatch>(host_)};
    std::shared_ptr<SysInfoCounter> counter_ = std::make_shared<SysInfoCounter>();
    std::shared_ptr<TestValidator> validator_ = std::make_shared<TestValidator>();
    std::vector<std::pair<TfrmBaseGene*, TDestroyGuard>> forms_;

    void GiveServices() {
        host_->Counter = Variant(std::static_pointer_cast<Dispatch>(counter_));
        host_->Validator = Variant(std::static_pointer_cast<Dispatch>(validator_));
        // The row the launch reads the program name from, under table "ADMMB" and query "01".
        validator_->Rows[{"ADMMB", "01"}] = ProgramRow(9);
    }
};

// Five elements launch quietly; four or three are reported and close the
// form, but only once the caller (the controller's Open) has its answer.
TEST_F(LaunchTest, ShortLaunchArraysAreReportedAndCloseTheFormAfterwards) {
    struct Case {
        int elements;
        HWND hostWindow;
        bool reported;
    };
    // Three elements leave no host window, so HostWindow is 0, and only five carry the extra value
    // into LaunchExtra. Launch still answers true when the array is reported, and the server
    // object is made; the close is posted, so the form is gone only after ProcessMessages.
    for (const Case& k : {Case{5, 77, false}, Case{4, 77, true}, Case{3, 0, true}}) {
        SCOPED_TRACE(k.elements);
        Responder().ClearLog();
        TfrmWvtr57Launch& form = NewForm();
        EXPECT_TRUE(form.Launch(LaunchArray(k.elements)));
        EXPECT_EQ(form.HostWindow, k.hostWindow);
        EXPECT_EQ(form.LaunchExtra, k.elements == 5 ? Variant("extra") : Variant());
        EXPECT_FALSE(form.GetVisible());
        EXPECT_TRUE(form.ServerObject.IsDispatch()) << "the launch went on";
        EXPECT_EQ(Shown(), k.reported ? std::vector<std::string>{"启动参数不足"}
                                      : std::vector<std::string>{});
        EXPECT_EQ(form.CodeLog(), k.reported ? "E;000038; " : "");
        EXPECT_TRUE(Alive(form)) << "the close waits for the messages";
        Application().ProcessMessages();
        EXPECT_EQ(Alive(form), !k.reported);
    }
}

TEST_F(LaunchTest, LaunchReadsTheContextOnce) {
    TfrmWvtr57Launch& form = NewForm();
    ASSERT_TRUE(form.Launch(LaunchArray(5)));
    EXPECT_EQ(form.UserID, "796");
    EXPECT_EQ(form.CompanyID, "C1");
    EXPECT_EQ(form.DatabaseID, "D1");
    EXPECT_EQ(form.VersionType, 9);
    EXPECT_EQ(form.ProductID, 3);
    const Variant server = form.ServerObject;
    // The second call answers false and changes nothing: user, company, database, host window 77
    // and the server object all stay from the first launch.
    EXPECT_FALSE(form.Launch(VarArrayOf({"1", "C2", "D2", 5, 0})));
    EXPECT_EQ(form.UserID, "796");
    EXPECT_EQ(form.CompanyID, "C1");
    EXPECT_EQ(form.DatabaseID, "D1");
    EXPECT_EQ(form.HostWindow, 77u);
    EXPECT_EQ(form.ServerObject, server);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LaunchTest, ProgramCodeComesFromTheModuleName) {
    struct Case {
        const char* module;
        bool library;
        const char* code;
    };
    // Worked cases: Wvtr57C.dll and WVTR57C.DLL give WVTR57 and Mocr123ab.exe gives MOCR123, so
    // what follows the digits is dropped; Ab.dll, with no digits, gives the whole name
    // upper-cased, extension included. ServerClassName appends "S.Class1" to the code.
    const Case cases[] = {
        {"C:\\ERP\\Wvtr57C.dll", true, "WVTR57"},  {"Z:\\opt\\erp\\WVTR57C.DLL", true, "WVTR57"},
        {"C:\\ERP\\Wvtr57C.exe", false, "WVTR57"}, {"C:\\ERP\\Mocr123ab.exe", false, "MOCR123"},
        {"C:\\ERP\\Ab.dll", true, "AB.DLL"},
    };
    // The .exe cases launch themselves and create their own application object through this
    // registration, which answers app_.
    OleClassRegistration standAlone("ArborWorkCenter.Manager",
                                    [this] { return app_.AsDispatch(); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.module);
        TfrmWvtr57Launch& form = NewForm(k.module);
        EXPECT_EQ(form.IsLibrary(), k.library);
        // A library waits for its launch array; a program launches itself.
        EXPECT_EQ(form.CompanyID.empty(), k.library);
        // For a library this is the launch; for a program it is a second one, which changes
        // nothing, so its result is not checked.
        form.Launch(LaunchArray(5));
        EXPECT_EQ(form.ProgramCode, k.code);
        EXPECT_EQ(form.ServerClassName, std::string(k.code) + "S.Class1");
    }
}

// Outside a host the form makes its own application object and launches as
// the fixed test user. The three elements are reported like any short array,
// before there is an application object to give the message's text.
TEST_F(LaunchTest, AStandAloneRunLaunchesItselfWithItsOwnApplicationObject) {
    OleClassRegistration standAlone("ArborWorkCenter.Manager",
                                    [this] { return app_.AsDispatch(); });
    TfrmWvtr57Launch& form =
        NewForm("C:\\ERP\\Wvtr57C.exe", [](TfrmWvtr57Launch& f) { f.AppObject = Variant(); });
    EXPECT_EQ(form.AppObject, app_);
    EXPECT_EQ(form.UserID, "796");
    EXPECT_EQ(form.CompanyID, "TqTest60");
    EXPECT_EQ(form.DatabaseID, "TqTest60");
    EXPECT_TRUE(form.ServerObject.IsDispatch());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Can not Get Message\rType= E, ID= 000038 "});
    EXPECT_FALSE(form.Launch(LaunchArray(5))) << "launched already";
    Application().ProcessMessages();
    EXPECT_FALSE(Alive(form));
}

TEST_F(LaunchTest, AStandAloneRunWithoutItsApplicationObjectFails) {
    TfrmWvtr57Launch& form = NewForm("C:\\ERP\\Wvtr57C.exe");
    // The launch does not keep the object NewForm set, and the registration is missing, so none is
    // made; the log holds the short-array code and then -1 for the failure.
    EXPECT_TRUE(form.AppObject.IsEmpty()) << "the host's object is not used";
    EXPECT_TRUE(form.ServerObject.IsEmpty());
    EXPECT_EQ(form.CodeLog(), "E;000038; E;-1; ");
}

TEST_F(LaunchTest, AHostThatCannotSayItsVersionFailsTheLaunchWithTheReasonLogged) {
    struct Case {
        const char* name;
        Variant app;
        const char* reason;
    };
    const Case cases[] = {
        {"no application object", Variant(), "Variant does not reference an automation object"},
        {"no VersionType", Variant(std::make_shared<HostWithoutVersion>()),
         "Method 'VersionType' not supported by automation object"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TfrmWvtr57Launch& form =
            NewForm(kLibrary, [&](TfrmWvtr57Launch& f) { f.AppObject = k.app; });
        // The host's version is read first; when that fails the launch logs code -1 and the
        // exception text, shows nothing and posts no close.
        EXPECT_FALSE(form.Launch(LaunchArray(5)));
        EXPECT_EQ(form.CodeLog(), "E;-1; ") << "logged, not shown";
        EXPECT_EQ(form.TextLog(), std::string(k.reason) + "; ");
        EXPECT_TRUE(Shown().empty());
        Application().ProcessMessages();
        EXPECT_TRUE(Alive(form)) << "no close is posted: the host frees the form";
    }
}

TEST_F(LaunchTest, TheHostsServicesAndSystemVariablesAreTakenAtLaunch) {
    GiveServices();
    host_->F2Window = Variant(std::make_shared<testing::TestF2Window>());
    TfrmWvtr57Launch& form = NewForm();
    ASSERT_TRUE(form.Launch(LaunchArray(5)));
    // The counter is asked for the company from the launch array.
    EXPECT_EQ(counter_->AskedFor, "C1");
    EXPECT_EQ(form.CompanyTitle, "天成电子");
    EXPECT_EQ(form.GetSystemVariable("Sys001"), "3");
    EXPECT_EQ(form.DateFormatCode(), 3);
    EXPECT_EQ(form.DateSeparatorText(), "-");
    EXPECT_TRUE(form.CounterObject.IsDispatch());
    EXPECT_TRUE(form.ValidatorObject.IsDispatch());
    // The lookup window is taken only when the form's ServiceFlags include kWantsF2Window, set
    // here through WantedServices.
    EXPECT_TRUE(form.F2WindowObject.IsEmpty()) << "the condition form does not ask for it";

    TfrmWvtr57Launch& options = NewForm(
        kLibrary, [](TfrmWvtr57Launch& f) { f.WantedServices = TfrmBaseGene::kWantsF2Window; });
    ASSERT_TRUE(options.Launch(LaunchArray(5)));
    EXPECT_TRUE(options.F2WindowObject.IsDispatch());
}

TEST_F(LaunchTest, ACounterThatFailsLeavesItsServiceAndTheDefaultsOfTheDate) {
    GiveServices();
    counter_->Fails = true;
    TfrmWvtr57Launch& form = NewForm();
    // A counter that throws still lets the launch succeed: the counter service is dropped, the
    // company title stays empty and the date takes format code 1 with separator "/". The validator
    // is still taken.
    ASSERT_TRUE(form.Launch(LaunchArray(5)));
    EXPECT_TRUE(form.CounterObject.IsEmpty());
    EXPECT_EQ(form.CompanyTitle, "");
    EXPECT_EQ(form.DateFormatCode(), 1);
    EXPECT_EQ(form.DateSeparatorText(), "/");
    EXPECT_TRUE(form.ValidatorObject.IsDispatch());
}

// The name from the program table; an English workstation takes its eighth
// column when the row has one.
TEST_F(LaunchTest, TheProgramNameComesFromTheProgramTable) {
    struct Case {
        const char* name;
        const char* ui;
        int columns; // 0: the table has no row; -1: no validator
        const char* programName;
        bool wantLog;
    };
    const Case cases[] = {
        {"Chinese workstation", "936", 9, "工单缺料表", true},
        {"English workstation", "437", 9, "Work Order Shortage", true},
        {"English, no eighth column", "437", 7, "工单缺料表", true},
        {"row too short to read", "936", 3, "WVTR57", false},
        {"no row", "936", 0, "", false},
        {"no validator", "936", -1, "WVTR57", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Installed again for each case because the interface code page changes.
        Install(k.ui);
        GiveServices();
        validator_->Rows.clear();
        validator_->Asked.clear();
        if (k.columns > 0) {
            validator_->Rows[{"ADMMB", "01"}] = ProgramRow(k.columns);
        }
        if (k.columns < 0) {
            host_->Validator = Variant();
        }
        TfrmWvtr57Launch& form = NewForm();
        ASSERT_TRUE(form.Launch(LaunchArray(5)));
        EXPECT_EQ(form.ProgramName, k.programName);
        EXPECT_EQ(form.CaptionName, k.programName);
        EXPECT_EQ(form.GetWantLog(), k.wantLog);
        // With a validator it is asked once; Asked[0][1] is the value argument, whose first
        // element is the program code.
        if (k.columns >= 0) {
            ASSERT_EQ(validator_->Asked.size(), 1u);
            // Without a row the name is empty; with no validator or a row of three columns it
            // falls back to the program code WVTR57, and GetWantLog is false.
            EXPECT_EQ(validator_->Asked[0][1][0].AsString(), "WVTR57");
        }
    }
}

// ProductID 5 is the popular edition; a host that cannot say its product
// counts as product 3.
TEST_F(LaunchTest, TheCaptionNamesTheProgramItsEditionAndTheCompany) {
    struct Case {
        Variant answer;
        std::int32_t productId;
        const char* caption;
    };
    const Case cases[] = {
        {5, 5, "工单缺料表-普及版[天成电子]"},
        {1, 1, "工单缺料表[天成电子]"},
        {"unknown", 3, "工单缺料表[天成电子]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.productId);
        GiveServices();
        // A ProductID that is no number fails the read and the form takes product 3.
        host_->ProductID = k.answer;
        TfrmWvtr57Launch& form = NewForm();
        ASSERT_TRUE(form.Launch(LaunchArray(5)));
        EXPECT_EQ(form.ProductID, k.productId);
        // The caption is built on Show: the program name, "-普及版" for product 5, then the company
        // title in brackets.
        form.Show();
        EXPECT_EQ(form.GetCaption(), k.caption);
    }
}

TEST_F(LaunchTest, TheCaptionNamesAStandAloneRun) {
    OleClassRegistration standAlone("ArborWorkCenter.Manager",
                                    [this] { return app_.AsDispatch(); });
    struct Case {
        const char* module;
        const char* caption;
    };
    const Case cases[] = {
        {"C:\\ERP\\Wvtr57C.dll", "工单缺料表[]"},
        {"C:\\ERP\\Wvtr57C.exe", "工单缺料表[您现在运行的是Exe版本!][]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.module);
        TfrmWvtr57Launch& form = NewForm(k.module);
        form.Launch(LaunchArray(5));
        // Set after Launch because there is no program table here to give the name.
        form.SetCaptionName("工单缺料表");
        EXPECT_EQ(form.GetCaption(), k.caption);
    }
}

TEST_F(LaunchTest, TheConditionCountAddsTheFrameworksElementsOnce) {
    TfrmWvtr57Launch& form = NewForm();
    ASSERT_TRUE(form.Launch(LaunchArray(5)));
    EXPECT_EQ(form.HeaderLength, 9);
    EXPECT_EQ(form.ProgramKind, "R");
    // The print date is the one element the framework adds at launch.
    EXPECT_EQ(form.ConditionCount, 1) << "the print date";
    // As the report layer and the report's own form go on.
    form.TailCount = 4;
    // SetConditionCount sets the count given plus TailCount, not plus the current count: 0 + 4
    // gives 4, then 13 + 4 gives 17 rather than 21.
    form.SetConditionCount(0);
    EXPECT_EQ(form.ConditionCount, 4);
    form.SetConditionCount(13);
    EXPECT_EQ(form.ConditionCount, 17);
}

TEST_F(LaunchTest, AFormOfAnotherProgramIsReportedAndClosed) {
    TfrmWvtr57Launch& form = NewForm("C:\\ERP\\Invr01C.dll");
    // Launch answers true, the mismatch is shown as "程序不符" and the close is posted;
    // ProcessMessages then destroys the form.
    EXPECT_TRUE(form.Launch(LaunchArray(5)));
    EXPECT_EQ(Shown(), std::vector<std::string>{"程序不符"});
    EXPECT_TRUE(form.ServerObject.IsEmpty()) << "no connection is made";
    Application().ProcessMessages();
    EXPECT_FALSE(Alive(form));
}

// "127.0.0.1" (the configuration's default): the server object is made in
// process through the registry, and what it takes lands in the job store.
TEST_F(LaunchTest, TheLocalServerIsMadeInProcess) {
    TfrmWvtr57Launch& form = NewForm();
    ASSERT_TRUE(form.Launch(LaunchArray(5)));
    EXPECT_TRUE(form.LocalServer);
    EXPECT_FALSE(form.MainMidas->GetConnected());
    EXPECT_EQ(form.MainMidas->GetAddress(), "127.0.0.1");
    // The in-process server needs no connection: the connection keeps the default address and port
    // 211 but stays unconnected.
    EXPECT_EQ(form.MainMidas->GetPort(), 211);
    ASSERT_TRUE(form.ServerObject.IsDispatch());
    EXPECT_EQ(form.ServerObject.AsDispatch()->ClassName(), kServerProgId);
    const std::string job =
        form.ServerObject.Call("Request", {erp::MakeSampleRequest()}).AsString();
    // The form is freed before the job store is opened, so the server object it held has been let
    // go first.
    form.FreeForm();
    EXPECT_TRUE(
        erp::JobStore(machine_->OnC("ReportCounterS.db").string()).FindJob(job).has_value());
}

TEST_F(LaunchTest, ANamedServerIsReachedOverTheSocket) {
    const std::string database = (machine_->Root() / "daemon.db").string();
    test_servers::ReportCounterDaemon daemon(KVC_REPORTCOUNTERD, database);
    // ComputerName lists two servers separated by ";"; the form connects to the first.
    ConfigureServer("ComputerName=localhost;other\nServerPort=" + std::to_string(daemon.Port()) +
                    "\n");
    TfrmWvtr57Launch& form = NewForm();
    ASSERT_TRUE(form.Launch(LaunchArray(5))) << form.TextLog();
    EXPECT_FALSE(form.LocalServer);
    EXPECT_TRUE(form.MainMidas->GetConnected());
    EXPECT_EQ(form.MainMidas->GetAddress(), "localhost") << "the first server";
    EXPECT_EQ(form.ServerObject.Call("SQLType"), Variant(3));
    const std::string job =
        form.ServerObject.Call("Request", {erp::MakeSampleRequest()}).AsString();
    form.FreeForm();
    EXPECT_TRUE(erp::JobStore(database).FindJob(job).has_value());
}

// Whatever keeps the form from its server, the user is told the one message
// of a failed connection, the reason is logged, and the form closes; no
// server makes the launch wait beyond the connection's bounds.
TEST_F(LaunchTest, NoServerObjectIsReportedAndClosesTheForm) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> prepare;
        std::vector<std::string> shown;
        const char* logged; // in the text log; null: nothing logged
    };
    const Case cases[] = {
        {"server never accepts",
         ServedBy<test_servers::NeverAcceptingServer>(),
         {"连接应用服务器失败"},
         "no answer within 200 ms"},
        {"nothing listens",
         [this] {
             // The listener is closed again at once.
             ConfigureServerAt(test_servers::LoopbackListener(1).Port());
             return std::shared_ptr<void>();
         },
         {"连接应用服务器失败"},
         "Cannot connect to the server at localhost:"},
        {"server never answers",
         ServedBy<test_servers::NeverAnsweringServer>(),
         {"连接应用服务器失败"},
         "was lost: no answer within 200 ms"},
        {"server answers garbage",
         ServedBy<test_servers::GarbageAnsweringServer>(std::string("\x7f\xff\xff\xff")),
         {"连接应用服务器失败"},
         "was lost"},
        {"local server not registered",
         [this] {
             // Installed again without InstallLocalServer, so the server's class string is not
             // registered.
             machine_.reset();
             machine_ = InstallClient("936", "936");
             return std::shared_ptr<void>();
         },
         {"连接应用服务器失败"},
         "Invalid class string"},
        {"no installation key",
         [this] {
             // An empty registry loses the installation key; that failure is shown first, then the
             // connection message.
             machine_->SetRegistry({});
             return std::shared_ptr<void>();
         },
         {"读取注册表失败", "连接应用服务器失败"},
         nullptr},
        {"no server configured",
         [this] {
             // An empty server name: shown as "没有设定服务器" before the connection message.
             ConfigureServer("ComputerName=;\n");
             return std::shared_ptr<void>();
         },
         {"没有设定服务器", "连接应用服务器失败"},
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from a fresh installation and an empty dialog log.
        Install("936");
        Responder().ClearLog();
        // Held until the end of the iteration, so the server lives through the launch and the
        // checks.
        const std::shared_ptr<void> server = k.prepare();
        TfrmWvtr57Launch& form = NewForm();
        EXPECT_FALSE(form.Launch(LaunchArray(5)));
        EXPECT_TRUE(form.ServerObject.IsEmpty());
        EXPECT_EQ(Shown(), k.shown);
        if (k.logged != nullptr) {
            EXPECT_NE(form.TextLog().find(k.logged), std::string::npos) << form.TextLog();
        }
        Application().ProcessMessages();
        EXPECT_FALSE(Alive(form));
    }
}

TEST_F(LaunchTest, AFormThatNamesNoServerHasNone) {
    // The connection gets an empty server name, and only the connection message is shown.
    TfrmWvtr57Launch& form = NewForm(kLibrary, [](TfrmWvtr57Launch& f) { f.NamedServer = ""; });
    EXPECT_FALSE(form.Launch(LaunchArray(5)));
    EXPECT_EQ(Shown(), std::vector<std::string>{"连接应用服务器失败"});
}

} // namespace
} // namespace kvc::framework
