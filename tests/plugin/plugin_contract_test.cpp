// A test host: loads the test plug-in by path, as a host does, and drives it
// through the contract header alone (nothing of the plug-in is linked in).
#include "erp/appserver/local_server.h"
#include "platform/environment.h"
#include "platform/module.h"
#include "plugin/controller.h"
#include "runtime/variant_array.h"
#include "services/config/test_installation.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kvc::plugin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Receives what the test form records and the notifications, in one order.
class Recorder : public DispatchObject {
public:
    // "Record" appends one text to log. "Attach" keeps the object the test form hands over, which
    // tests then drive through Driver().
    Recorder() : DispatchObject("Test.Recorder") {
        AddMethod("Record", 1, [this](DispatchArgs a) {
            log.push_back(a[0].Value().AsString());
            return Variant();
        });
        AddMethod("Attach", 1, [this](DispatchArgs a) {
            driver = a[0].Value();
            return Variant();
        });
    }

    // Shared by the form's Record calls and by NotifyLog's "notify N" entries, so their relative
    // order can be checked in one list.
    std::vector<std::string> log;
    // Empty until the form calls Attach. Tests set it back to an empty Variant after each loop
    // case, so it stops holding that case's form object.
    Variant driver;
};

// Each controller gets one of these as its host. VersionType is offered only when asked for, so a
// host without it can be tested, and Open then answers -1.
class HostApp : public DispatchObject {
public:
    explicit HostApp(bool answersVersionType) : DispatchObject("Test.HostApp") {
        if (answersVersionType) {
            AddProperty("VersionType", [] { return Variant(9); });
        }
        AddProperty("ProductID", [] { return Variant(1); });
        // The catalogue: the messages the form reports name themselves.
        AddMethod("GetMessage", 2, [](DispatchArgs a) {
            // Joins its two arguments with a space, e.g. ("W", "000014") gives "W 000014".
            return Variant(a[0].Value().AsString() + " " + a[1].Value().AsString());
        });
    }
};

// Deletes the controller returned by the plug-in's export with plain delete.
struct ControllerDeleter {
    void operator()(TDLLBaseController* c) const { delete c; }
};
using ControllerPtr = std::unique_ptr<TDLLBaseController, ControllerDeleter>;

// What a host keeps per controller: its notifications, with the result
// fields as they stood when each arrived.
struct NotifyLog {
    // The result fields are copied at notification time, since the controller may change them
    // afterwards.
    struct Entry {
        std::int32_t code;
        std::int32_t returnCode;
        Variant returnValue;
    };
    // Also writes "notify N" into the recorder, when one is set, so notifications interleave with
    // the form's own records. The sender is kept to check that it is always the controller itself.
    void OnNotify(std::int32_t code, TDLLBaseController* sender) {
        entries.push_back({code, sender->ReturnCode, sender->ReturnValue});
        if (recorder != nullptr) {
            recorder->log.push_back("notify " + std::to_string(code));
        }
        senders.push_back(sender);
    }
    std::vector<std::int32_t> Codes() const {
        std::vector<std::int32_t> codes;
        for (const Entry& e : entries) {
            codes.push_back(e.code);
        }
        return codes;
    }
    std::vector<Entry> entries;
    std::vector<TDLLBaseController*> senders;
    Recorder* recorder = nullptr;
};

// Five elements. The first two come back as GetInfo's info[0] and info[1]. Element 4 carries the
// recorder, or Null for no recorder. A four-element array opens but then closes the form.
Variant LaunchArray(const Variant& extra) {
    return VarArrayOf({"796", "TqTest60", "TqTest60", 0, extra});
}

// A preset of the own format naming the given controls.
Variant OwnPreset(int mode, std::vector<Variant> names) {
    std::vector<Variant> entries;
    for (Variant& name : names) {
        entries.push_back(VarArrayOf({"lbl", name}));
    }
    Variant conditions = VarArrayOf({VarArrayOf(std::move(entries)), VarArrayOf({"x"})});
    return VarArrayOf({mode, VarArrayOf({true, conditions})});
}

class PluginContractTest : public ::testing::Test {
protected:
    // The plug-in is loaded once for the whole suite and stays loaded until TearDownTestSuite, so
    // the controllers' code outlives every test.
    static void SetUpTestSuite() {
        std::string error;
        module_ = new Module(Module::Load(KVC_TEST_PLUGIN, &error));
        ASSERT_TRUE(module_->IsLoaded()) << error;
    }
    static void TearDownTestSuite() {
        delete module_;
        module_ = nullptr;
    }

    // Destroying a controller whose form is live still notifies, so OnNotify is emptied first. The
    // NotifyLog objects were locals of the test body and are already gone. The recorder is dropped
    // after the controllers.
    void TearDown() override {
        // Everything the plug-in made goes before the next test; the logs of
        // the test body are gone by now, so the last notifications go nowhere.
        for (ControllerPtr& c : controllers_) {
            c->OnNotify = {};
        }
        controllers_.clear();
        recorder_.reset();
    }

    // The fixture owns the controller. Because the vector holds unique_ptrs, the returned
    // reference stays valid as more controllers are added, until controllers_ is cleared. The host
    // here answers VersionType, and a test may replace it before Open.
    TDLLBaseController& NewController(NotifyLog& log) {
        auto* get = module_->Function<GetControllerFunction>(kGetControllerExport);
        EXPECT_NE(get, nullptr);
        controllers_.emplace_back(get());
        TDLLBaseController& c = *controllers_.back();
        c.HostApp = Variant(std::make_shared<HostApp>(true));
        c.OnNotify = TDLLNotifyEvent::Bind<&NotifyLog::OnNotify>(&log);
        log.recorder = recorder_.get();
        return c;
    }

    // Passed as the launch array's extra element: the form records into the recorder and attaches
    // its driver to it.
    Variant RecorderVariant() { return Variant(std::shared_ptr<Dispatch>(recorder_)); }

    // A client installed in C:\ERP\ whose server is this machine: the form
    // makes its server object in process.
    static std::unique_ptr<testing::TestInstallation> Machine(const std::string& codePage) {
        auto machine = std::make_unique<testing::TestInstallation>(codePage);
        machine->SetTessera({{"ClientPath", "C:\\ERP\\"}});
        testing::InstallLocalServer(*machine, KVC_REPORT_COUNTER_MODULE);
        return machine;
    }
    Variant& Driver() { return recorder_->driver; }

    // Static so the single loaded plug-in is shared by all tests of the suite.
    static Module* module_;
    std::unique_ptr<testing::TestInstallation> machine_ = Machine("936");
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    std::vector<ControllerPtr> controllers_;
};

Module* PluginContractTest::module_ = nullptr;

// Each controller has its own form, handle and notifications. Closing one leaves the other open.
TEST_F(PluginContractTest, TwoControllersAreIndependent) {
    NotifyLog first;
    NotifyLog second;
    TDLLBaseController& a = NewController(first);
    TDLLBaseController& b = NewController(second);
    ASSERT_NE(&a, &b);
    EXPECT_EQ(a.Open(LaunchArray(Variant::Null())), 0);
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_THAT(first.Codes(), ElementsAre(kNotifyFormCreated));
    EXPECT_THAT(second.Codes(), IsEmpty());
    EXPECT_EQ(b.Open(LaunchArray(Variant::Null())), 0);
    EXPECT_NE(a.GetHandle(), b.GetHandle());
    a.CloseForm();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(b.IsEmpty());
}

// Without a form: GetInfo answers -1 and leaves its argument untouched, ShowModal answers 2,
// presets answer -1, and nothing notifies.
TEST_F(PluginContractTest, OperationsWithoutAFormAnswerNeutralValues) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    EXPECT_EQ(c.GetVersion(), u"");
    EXPECT_FALSE(c.GetVisible().AsBool());
    EXPECT_EQ(c.GetHandle(), 0u);
    Variant info = "untouched";
    EXPECT_EQ(c.GetInfo(info), -1);
    EXPECT_EQ(info, Variant("untouched"));
    EXPECT_EQ(c.ShowModal(), Variant(2));
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.SetPreset(OwnPreset(1, {"edText"})), -1);
    EXPECT_EQ(c.Receive(5, 0, OwnPreset(1, {"edText"})), -1);
    c.SetVisible(true);
    c.CloseForm();
    c.Idle();
    EXPECT_THAT(log.Codes(), IsEmpty());
}

// GetInfo fills four elements, indices 0 to 3.
TEST_F(PluginContractTest, FormAnswersVersionAndInfo) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(Variant::Null())), 0);
    EXPECT_EQ(c.GetVersion(), u"870401-0.00.00");
    EXPECT_NE(c.GetHandle(), 0u);
    Variant info;
    ASSERT_EQ(c.GetInfo(info), 0);
    ASSERT_TRUE(info.IsArray());
    EXPECT_EQ(VarArrayLowBound(info, 1), 0);
    EXPECT_EQ(VarArrayHighBound(info, 1), 3);
    EXPECT_EQ(info[0], Variant("796"));
    EXPECT_EQ(info[1], Variant("TqTest60"));
    // The program code comes from the plug-in's file name "TstRp1C.dll".
    EXPECT_EQ(info[2], Variant("TSTRP1"));
}

// Open answers -1, but the form it created stays, even after messages are handled, until CloseForm
// frees it. So exactly one created and one destroyed notification arrive.
TEST_F(PluginContractTest, RejectedLaunchAnswersMinusOneAndKeepsTheForm) {
    struct Case {
        const char* name;
        bool hostAnswersVersionType;
        Variant params;
    };
    const Case cases[] = {
        {"launch array is a text", true, Variant("796")},
        {"launch array is Null", true, Variant::Null()},
        {"host without VersionType", false, LaunchArray(Variant::Null())},
    };
    // A fresh controller per case, with the case's host set before Open.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        c.HostApp = Variant(std::make_shared<HostApp>(k.hostAnswersVersionType));
        EXPECT_EQ(c.Open(k.params), -1);
        EXPECT_FALSE(c.IsEmpty());
        c.ProcessMessages();
        EXPECT_FALSE(c.IsEmpty());
        c.CloseForm();
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_THAT(log.Codes(), ElementsAre(kNotifyFormCreated, kNotifyFormDestroyed));
    }
}

// Each notification follows the form's own handler for that step, except creation: 0x100 arrives
// before Launch, while FormShow, FormHide and FormDestroy each come before their code (0x110,
// 0x120, 0x130).
TEST_F(PluginContractTest, NotificationsArriveInOrderAfterTheFormsOwnHandlers) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    c.SetVisible(true);
    EXPECT_TRUE(c.GetVisible().AsBool());
    c.SetVisible(false);
    EXPECT_FALSE(c.GetVisible().AsBool());
    c.CloseForm();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_THAT(log.Codes(), ElementsAre(0x100, 0x110, 0x120, 0x130));
    EXPECT_THAT(recorder_->log, ElementsAre("notify 256", "Launch true", "FormShow", "notify 272",
                                            "FormHide", "notify 288", "FormDestroy", "notify 304"));
    for (TDLLBaseController* sender : log.senders) {
        EXPECT_EQ(sender, &c);
    }
}

// The form's actions set the result: Cancel gives code 2, Submit gives 1 with its argument as the
// value, and UserClose gives 0. The destroyed notification already carries that result.
TEST_F(PluginContractTest, TheUserClosingTheWindowHandsBackTheResult) {
    struct Case {
        const char* action;
        Variant argument;
        std::int32_t returnCode;
        Variant returnValue;
    };
    const Case cases[] = {
        {"Cancel", Variant(), 2, Variant()},
        {"Submit", Variant("JOB-17"), 1, Variant("JOB-17")},
        {"UserClose", Variant(), 0, Variant()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
        c.SetVisible(true);
        // An empty argument selects the call with no arguments.
        if (k.argument.IsEmpty()) {
            Driver().Call(k.action);
        } else {
            Driver().Call(k.action, {k.argument});
        }
        // The form frees itself through a posted message.
        EXPECT_FALSE(c.IsEmpty());
        c.ProcessMessages();
        EXPECT_TRUE(c.IsEmpty());
        ASSERT_FALSE(log.entries.empty());
        const NotifyLog::Entry& last = log.entries.back();
        EXPECT_EQ(last.code, kNotifyFormDestroyed);
        EXPECT_EQ(last.returnCode, k.returnCode);
        EXPECT_EQ(last.returnValue, k.returnValue);
        // Once the form has freed itself, CloseForm notifies nothing more.
        std::size_t count = log.entries.size();
        c.CloseForm();
        EXPECT_EQ(log.entries.size(), count);
        Driver() = Variant();
    }
}

// Open still answers 0 for a four-element array. The form is freed only when the posted messages
// are handled.
TEST_F(PluginContractTest, ShortLaunchArrayClosesTheFormAfterOpenAnswered) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    EXPECT_EQ(c.Open(VarArrayOf({"796", "TqTest60", "TqTest60", 0})), 0);
    EXPECT_FALSE(c.IsEmpty());
    c.ProcessMessages();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_THAT(log.Codes(), ElementsAre(kNotifyFormCreated, kNotifyFormDestroyed));
}

// The second Open answers -1 and records "Launch false", but adds no second round of
// notifications: one show and one destroy still arrive. The form was never hidden, so 0x120 is
// absent.
TEST_F(PluginContractTest, SecondOpenOnALiveFormDoesNotChainItsHooks) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    EXPECT_EQ(c.Open(LaunchArray(RecorderVariant())), -1); // a form launches once
    c.SetVisible(true);
    c.CloseForm();
    EXPECT_THAT(log.Codes(), ElementsAre(0x100, 0x110, 0x130));
    EXPECT_THAT(recorder_->log, ElementsAre("notify 256", "Launch true", "Launch false", "FormShow",
                                            "notify 272", "FormDestroy", "notify 304"));
}

// SetPreset reads the preset from element 1 of its argument, so element 0 can be anything. Modes 1
// and 2 run the OK click, while 3, 4 and 7 run RunPreset with their mode. Each of these closes the
// form.
TEST_F(PluginContractTest, PresetModesRunWhatTheyName) {
    struct Case {
        const char* name;
        Variant preset;
        std::vector<std::string> ran;
        bool closes;
        bool showConfirmation;
    };
    // A run the server accepted closes the window, as the user's OK does.
    const Case cases[] = {
        {"mode 0 accepts only", OwnPreset(0, {"edText"}), {}, false, true},
        {"mode 1 runs", OwnPreset(1, {"edText"}), {"btnOkClick"}, true, true},
        {"mode 2 runs without confirmation", OwnPreset(2, {"edText"}), {"btnOkClick"}, true, false},
        {"mode 3 designs and closes", OwnPreset(3, {"edText"}), {"RunPreset 3"}, true, false},
        {"mode 4 queries and closes", OwnPreset(4, {"edText"}), {"RunPreset 4"}, true, false},
        {"mode 7 closes", OwnPreset(7, {"edText"}), {"RunPreset 7"}, true, false},
        {"unknown control is refused", OwnPreset(1, {"edMissing"}), {}, false, true},
        {"foreign format is never accepted",
         VarArrayOf({1, VarArrayOf({false, VarArrayOf({"x"})})}),
         {},
         false,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
        recorder_->log.clear();
        EXPECT_EQ(c.SetPreset(VarArrayOf({"ignored", k.preset})), 0);
        // A closing form is freed once the messages are handled.
        EXPECT_EQ(Driver().Get("ShowConfirmation"), Variant(k.showConfirmation));
        c.ProcessMessages();
        EXPECT_EQ(c.IsEmpty(), k.closes);
        std::vector<std::string> ran;
        for (const std::string& e : recorder_->log) {
            // Keeps only the form's actions, dropping the notification entries and the destroy
            // record.
            if (e.rfind("notify", 0) != 0 && e != "FormDestroy") {
                ran.push_back(e);
            }
        }
        EXPECT_EQ(ran, k.ran);
        c.CloseForm();
        Driver() = Variant();
    }
}

// A preset can reach a form that was never shown: it runs with the texts in
// the user's code page all the same. Under a Big5 system the program name
// and the caption are converted too.
TEST_F(PluginContractTest, APresetBeforeTheFirstShowConvertsTheTexts) {
    // Under code page 950 the program name and caption come back converted; under 936 the caption
    // is left as the form made it.
    struct Case {
        const char* systemCodePage;
        const char* ok;
        const char* programName;
        const char* caption; // null: the caption stays as it was
    };
    const Case cases[] = {
        {"950", "確定", "工單缺料表", "工單缺料表[]"},
        {"936", "确定", "工单缺料表", nullptr},
    };
    // Set only for this test and restored when the test ends.
    ScopedEnvironmentVariable library("KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.systemCodePage);
        // No profile file: the interface follows the system code page.
        machine_.reset();
        machine_ = Machine(k.systemCodePage);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
        Driver().Call("NameProgram", {"工单缺料表"});
        // Remembered so the case with a null caption can check that it did not change.
        const std::string designed = Driver().Get("Caption").AsString();
        recorder_->log.clear();
        EXPECT_EQ(c.SetPreset(VarArrayOf({"ignored", OwnPreset(1, {"edText"})})), 0);
        EXPECT_THAT(recorder_->log, ElementsAre("btnOkClick"));
        EXPECT_EQ(Driver().Get("OkCaption").AsString(), k.ok);
        Variant info;
        ASSERT_EQ(c.GetInfo(info), 0);
        EXPECT_EQ(info[3].AsString(), k.programName);
        EXPECT_EQ(Driver().Get("Caption").AsString(), k.caption != nullptr ? k.caption : designed);
        c.CloseForm();
        Driver() = Variant();
    }
}

// Once loaded, the plug-in writes its exception reports to the "\Log"
// folder of the client folder, where support staff look for them.
TEST_F(PluginContractTest, ExceptionReportsReachTheClientLogFolder) {
    // The form's DecodePassword answers the error text for a bad input, and exactly one report
    // file is written under ERP\Log.
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    EXPECT_EQ(Driver().Call("DecodePassword", {"zz"}), Variant("KV_Say_Password_Error"));
    const auto reports = machine_->FilesOnC("ERP\\Log", "Alert_Stelmarok_");
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream file(reports[0]);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("Programer Message: 解析 Sa 时发生错误!"), std::string::npos) << text;
}

// One unknown control refuses the whole preset. SetPreset still answers 0, but the form shows
// warning W;000014 and the preset is not loaded.
TEST_F(PluginContractTest, RefusedOwnPresetWarns) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    EXPECT_EQ(c.SetPreset(VarArrayOf({0, OwnPreset(1, {"edText", "edMissing"})})), 0);
    EXPECT_EQ(Driver().Get("Messages"), Variant("W;000014"));
    EXPECT_EQ(Driver().Get("PresetLoaded"), Variant(false));
}

// A wrong outer shape, or a mode that is not a number, answers -1. A preset element that is
// unusable further in answers 0. In every case nothing runs and the form stays open.
TEST_F(PluginContractTest, MalformedPresetsNeverCrash) {
    struct Case {
        const char* name;
        Variant data;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"Null", Variant::Null(), -1},
        {"Empty", Variant(), -1},
        {"a text", Variant("preset"), -1},
        {"one element", VarArrayOf({1}), -1},
        {"preset is Null", VarArrayOf({0, Variant::Null()}), 0},
        {"preset is a number", VarArrayOf({0, 5}), 0},
        {"mode is not a number", VarArrayOf({0, VarArrayOf({"x", VarArrayOf({true})})}), -1},
        {"body lacks conditions", VarArrayOf({0, VarArrayOf({1, VarArrayOf({true})})}), -1},
        {"conditions Null", VarArrayOf({0, VarArrayOf({1, VarArrayOf({true, Variant::Null()})})}),
         0},
        {"names not arrays", VarArrayOf({0, VarArrayOf({1, VarArrayOf({true, VarArrayOf({7})})})}),
         0},
        {"empty names",
         VarArrayOf(
             {0, VarArrayOf({1, VarArrayOf({true, VarArrayOf({VarArrayCreate({0, -1})})})})}),
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
        recorder_->log.clear();
        EXPECT_EQ(c.SetPreset(k.data), k.answer);
        c.ProcessMessages();
        EXPECT_FALSE(c.IsEmpty());
        EXPECT_THAT(recorder_->log, IsEmpty());
        c.CloseForm();
        Driver() = Variant();
    }
}

// Only kinds 5 and 9 run the preset, and the other kinds answer -1. Receive takes the preset as
// its data directly, not as element 1 of it.
TEST_F(PluginContractTest, ReceivePassesPresetsOfKindsFiveAndNineOnly) {
    struct Case {
        std::int32_t kind;
        std::int32_t answer;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {5, 0, {"btnOkClick"}}, {9, 0, {"btnOkClick"}}, {0, -1, {}}, {6, -1, {}}, {0x140, -1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        NotifyLog log;
        TDLLBaseController& c = NewController(log);
        ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
        recorder_->log.clear();
        // The data itself is the preset, not its element 1.
        EXPECT_EQ(c.Receive(k.kind, 1234, OwnPreset(1, {"edText"})), k.answer);
        EXPECT_EQ(recorder_->log, k.ran);
        c.CloseForm();
        Driver() = Variant();
    }
}

// Calling SetVisible(true) on a minimised form (WindowState 1) restores it to 0 and makes it
// active.
TEST_F(PluginContractTest, SetVisibleRestoresAMinimisedFormToTheFront) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    c.SetVisible(true);
    Driver().Call("Minimize");
    EXPECT_EQ(Driver().Get("WindowState"), Variant(1));
    c.SetVisible(true);
    EXPECT_EQ(Driver().Get("WindowState"), Variant(0));
    EXPECT_EQ(Driver().Get("Active"), Variant(true));
}

// The form was shown and hidden, but not destroyed, so 0x130 is absent.
TEST_F(PluginContractTest, ShowModalAnswersTheModalResult) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(RecorderVariant())), 0);
    // Headless, a modal run that nobody answers ends as Esc would.
    EXPECT_EQ(c.ShowModal(), Variant(2));
    EXPECT_THAT(log.Codes(), ElementsAre(0x100, 0x110, 0x120));
}

// Clearing the controllers here, while log still lives, lets the destroyed notification for the
// live form be recorded.
TEST_F(PluginContractTest, DestroyingTheControllerClosesALiveForm) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    ASSERT_EQ(c.Open(LaunchArray(Variant::Null())), 0);
    c.SetVisible(true);
    controllers_.clear();
    EXPECT_THAT(log.Codes(), ElementsAre(0x100, 0x110, 0x130));
}

// These work without a form. Once OnNotify is emptied, Notify(8) reaches no one.
TEST_F(PluginContractTest, FormSignalAndNotifyReachTheHost) {
    NotifyLog log;
    TDLLBaseController& c = NewController(log);
    c.FormSignal(nullptr);
    c.Notify(7);
    c.OnNotify = {};
    c.Notify(8);
    EXPECT_THAT(log.Codes(), ElementsAre(kNotifyFormSignal, 7));
}

// With no form class, Open throws the two-line runtime_error instead of answering, and the
// controller stays empty. Here the default deleter frees the controller.
TEST(PluginWithoutFormClass, OpenRaisesTheTwoLineError) {
    std::string error;
    Module module = Module::Load(KVC_TEST_PLUGIN_NO_FORM, &error);
    ASSERT_TRUE(module.IsLoaded()) << error;
    auto* get = module.Function<GetControllerFunction>(kGetControllerExport);
    ASSERT_NE(get, nullptr);
    std::unique_ptr<TDLLBaseController> c(get());
    try {
        c->Open(LaunchArray(Variant::Null()));
        FAIL() << "Open answered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "KVC DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
    }
    EXPECT_TRUE(c->IsEmpty());
}

} // namespace
} // namespace kvc::plugin
