/*
 * Tests how the condition form turns semicolon-separated message codes into catalogue texts,
 * dialogs and two logs: a code log of every entry and a text log of filled texts. The fixture
 * installs a client under a code page and builds a fresh TfrmBaseGene. It binds the form to a host
 * app whose catalogue maps a kind and a number to a format text. Each test calls ShowMessages,
 * ShowMessage, MessageText or ErrorText, then checks CodeLog, TextLog and the dialogs the
 * application's responder recorded.
 */
#include "framework/condition_form.h"
#include "host_app.h"
#include "platform/environment.h"
#include "runtime/exceptions.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;

class MessagesTest : public ::testing::Test {
protected:
    // Code page 936 for both system and interface gives the defaults the tests expect, such as the
    // SimSun dialog font checked below.
    void SetUp() override { UseInterface("936", "936"); }
    // The responder belongs to Application(), not to the fixture, so its log would carry dialogs
    // into the next test if it were not cleared here.
    void TearDown() override { Responder().ClearLog(); }

    // The form is dropped before the installation it was built under, and the new form is made
    // only after the new installation. That order lets the caption test below see captions for
    // each code page.
    void UseInterface(const std::string& system, const std::string& ui) {
        form_.reset();
        machine_.reset();
        machine_ = InstallClient(system, ui);
        form_ = MakeUnique<TfrmBaseGene>();
        // MakeHostApp answers both the variant the form calls through and the test object whose
        // catalogue can be edited directly.
        auto [app, object] = MakeHostApp();
        form_->AppObject = app;
        app_ = object;
        app_->Catalogue = {{{"I", "000004"}, "报表已送出: %s"},
                           {{"E", "000013"}, "%s"},
                           {{"W", "000002"}, "%s 应有 %d 个元素, 实际上界 %d"},
                           {{"E", "000030"}, "%d 号"}};
        // Clears any dialogs raised while building the form, so each test's log holds only its
        // own.
        Responder().ClearLog();
    }

    static TDialogResponder& Responder() { return Application().DialogResponder(); }

    // Declared before machine_, so the library path is set before the installation is made and is
    // restored only after the installation is gone.
    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    std::unique_ptr<::kvc::testing::TestInstallation> machine_;
    TOwned<TfrmBaseGene> form_;
    std::shared_ptr<TestHostApp> app_;
};

// A dash before the number logs both the code and the filled text but raises no dialog; R-0012
// fills the %s.
TEST_F(MessagesTest, ADashedNumberIsLoggedAndNotShown) {
    form_->ShowMessages("I;-000004;R-0012");
    EXPECT_EQ(form_->CodeLog(), "I;-000004;R-0012; ");
    EXPECT_EQ(form_->TextLog(), "报表已送出: R-0012; ");
    EXPECT_TRUE(Responder().Log().empty());
}

// The code log keeps every call, but a text already logged is not added again; an empty list
// clears both logs.
TEST_F(MessagesTest, TheSameListTwiceLogsItsTextOnce) {
    form_->ShowMessages("I;-000004;R-0012");
    form_->ShowMessages("I;-000004;R-0012");
    EXPECT_EQ(form_->CodeLog(), "I;-000004;R-0012; I;-000004;R-0012; ");
    EXPECT_EQ(form_->TextLog(), "报表已送出: R-0012; ");
    form_->ShowMessages("");
    EXPECT_EQ(form_->CodeLog(), "");
    EXPECT_EQ(form_->TextLog(), "");
}

// The dialog takes the form's caption, and its message id is the kind and number without the
// arguments.
TEST_F(MessagesTest, AFilledTextIsShownInTheDialogOfItsKind) {
    form_->SetCaption("工单缺料表");
    form_->ShowMessages("E;000013;timeout");
    ASSERT_EQ(Responder().Log().size(), 1u);
    const TDialogRecord& shown = Responder().Log()[0];
    EXPECT_EQ(shown.text, "timeout");
    EXPECT_EQ(shown.type, mtError);
    EXPECT_EQ(shown.buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(shown.caption, "工单缺料表");
    EXPECT_EQ(shown.fontName, "SimSun");
    EXPECT_EQ(shown.messageId, "E;000013");
    EXPECT_EQ(form_->TextLog(), "timeout; ");
}

TEST_F(MessagesTest, EachKindHasItsDialogAndButtons) {
    struct Case {
        const char* kind;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
    };
    // The kind alone picks the dialog type and its default buttons.
    const Case cases[] = {
        {"C", mtWarning, mbOKCancel},
        {"D", mtWarning, mbYesNoCancel},
        {"E", mtError, {mbOK}},
        {"I", mtInformation, {mbOK}},
        {"Q", mtConfirmation, mbOKCancel},
        {"W", mtWarning, mbOKCancel},
        {"R", mtCustom, {mbOK}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        Responder().ClearLog();
        // The queued answer is what the responder returns, so ShowMessage passes the user's choice
        // back to its caller.
        Responder().QueueAnswer(mrOk);
        EXPECT_EQ(form_->ShowMessage(k.kind, "000001"), mrOk);
        ASSERT_EQ(Responder().Log().size(), 1u);
        EXPECT_EQ(Responder().Log()[0].type, k.type);
        EXPECT_EQ(Responder().Log()[0].buttons, k.buttons);
        EXPECT_EQ(Responder().Log()[0].messageId, std::string(k.kind) + ";000001");
    }
    // Given buttons replace the kind's; the list display always has OK alone.
    Responder().ClearLog();
    // Buttons given to ShowMessage replace the kind's defaults.
    form_->ShowMessage("I", "000001", {mbYes, mbNo});
    form_->ShowMessages("D;000001;");
    ASSERT_EQ(Responder().Log().size(), 2u);
    EXPECT_EQ(Responder().Log()[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(Responder().Log()[1].buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(Responder().Log()[1].type, mtWarning);
    EXPECT_EQ(Responder().Log()[1].messageId, "D;000001");
    // A text of the form's own names no catalogue message.
    form_->MessageBox("方案名不可空白!", mtWarning, {mbOK});
    EXPECT_EQ(Responder().Log().back().messageId, "");
}

// UseInterface rebuilds the installation and the form for each case, so the captions come from
// that case's interface code page.
TEST_F(MessagesTest, ButtonCaptionsFollowTheInterfaceCodePage) {
    struct Case {
        const char* system;
        const char* ui;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"437", "437", {"OK", "Cancel"}},
        {"936", "936", {"确定", "取消"}},
        {"950", "950", {"確定", "取消"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ui);
        UseInterface(k.system, k.ui);
        form_->ShowMessage("W", "000001");
        ASSERT_EQ(Responder().Log().size(), 1u);
        EXPECT_EQ(Responder().Log()[0].buttonCaptions, k.captions);
    }
}

TEST_F(MessagesTest, PlaceholdersThatDoNotFitShowTheTextRaw) {
    // The %d can't take the string abc, so the dialog shows the raw text, a carriage return, then
    // the arguments joined by semicolons and padded with empty slots.
    form_->ShowMessages("E;000030;abc;def");
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].text, "%d 号\rabc;def;;;;;;;;;");
    // ShowMessage with fitting arguments of other kinds fills them.
    Responder().ClearLog();
    // Arguments of mixed types fill both %s and %d when they match.
    form_->ShowMessage("W", "000002", {}, {"选择条件文字", 3, 2});
    EXPECT_EQ(Responder().Log()[0].text, "选择条件文字 应有 3 个元素, 实际上界 2");
}

// Arguments beyond the tenth have no place and are dropped; the code log
// keeps the entry whole.
TEST_F(MessagesTest, ArgumentsBeyondTheTenthAreDropped) {
    // Ten %s slots take the arguments 1 to 10, so the filled text is 12345678910, and 11 and 12
    // are dropped.
    app_->Catalogue[{"E", "000099"}] = "%s%s%s%s%s%s%s%s%s%s";
    form_->ShowMessages("E;-000099;1;2;3;4;5;6;7;8;9;10;11;12");
    EXPECT_EQ(form_->TextLog(), "12345678910; ");
    EXPECT_EQ(form_->CodeLog(), "E;-000099;1;2;3;4;5;6;7;8;9;10;11;12; ");
}

TEST_F(MessagesTest, MalformedCodesAreLoggedWithoutADialog) {
    // These cover a missing number, an empty number, a number that isn't digits, empty fields and
    // a short number. None throws or shows a dialog, yet each one still reaches the code log.
    for (const char* code : {"E", "E;", "E;abc;x", ";;;", "E;0"}) {
        SCOPED_TRACE(code);
        EXPECT_NO_THROW(form_->ShowMessages(code));
    }
    EXPECT_TRUE(Responder().Log().empty());
    EXPECT_EQ(form_->CodeLog(), "E; E;; E;abc;x; ;;;; E;0; ");
}

TEST_F(MessagesTest, WithoutACatalogueTheKindAndNumberAreNamed) {
    // With no application object, MessageText names the kind and the number instead of looking
    // anything up.
    form_->AppObject = Variant();
    EXPECT_EQ(form_->MessageText("E", "000006"), "Can not Get Message\rType= E, ID= 000006 ");
    // A catalogue without the message answers an empty text.
    form_->AppObject = Variant(app_);
    EXPECT_EQ(form_->MessageText("E", "999999"), "");
    // A host whose application object has no GetMessage: the failure reaches
    // the caller as an automation error naming the call.
    auto [bare, object] = MakeHostApp(false);
    form_->AppObject = bare;
    try {
        form_->ShowMessages("E;000013;x");
        FAIL() << "no error";
    } catch (const EOleError& e) {
        EXPECT_NE(e.Message().find("GetMessage"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(form_->CodeLog(), "E;000013;x; ");
}

TEST_F(MessagesTest, ErrorTextsAreLoggedOnceAndNotShown) {
    // ErrorText trims spaces and logs under E;-1, so the two calls log one text; a blank text
    // clears both logs.
    form_->ErrorText("  连接失败 ");
    form_->ErrorText("连接失败");
    EXPECT_EQ(form_->CodeLog(), "E;-1; E;-1; ");
    EXPECT_EQ(form_->TextLog(), "连接失败; ");
    EXPECT_TRUE(Responder().Log().empty());
    form_->ErrorText(" ");
    EXPECT_EQ(form_->CodeLog(), "");
    EXPECT_EQ(form_->TextLog(), "");
}

TEST_F(MessagesTest, NothingIsLoggedWhileTheUserCancels) {
    // With the form shown and its cancel button focused, messages and error texts are neither
    // logged nor shown.
    form_->Show();
    form_->FocusControl(form_->btnCancel);
    form_->ShowMessages("E;000013;x");
    form_->ErrorText("x");
    EXPECT_EQ(form_->CodeLog(), "");
    EXPECT_TRUE(Responder().Log().empty());
    form_->Hide();
}

} // namespace
} // namespace kvc::framework
