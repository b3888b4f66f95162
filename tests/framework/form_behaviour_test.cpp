#include "framework/condition_form.h"
#include "host_app.h"
#include "toolkit/application.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;

template <class T> T* Named(TComponent* owner, const char* name) {
    T* c = Create<T>(owner);
    c->SetName(name);
    return c;
}

class FormBehaviourTest : public ::testing::Test {
protected:
    void UseInterface(const std::string& ui) {
        form_.reset();
        machine_ = InstallClient("936", ui);
        form_ = MakeUnique<TfrmBaseGene>();
        auto [app, object] = MakeHostApp();
        form_->AppObject = app;
        app_ = object;
    }
    void SetUp() override { UseInterface("936"); }

    std::unique_ptr<::kvc::testing::TestInstallation> machine_;
    TOwned<TfrmBaseGene> form_;
    std::shared_ptr<TestHostApp> app_;
};

TEST_F(FormBehaviourTest, FourClicksOfTheViewButtonComeBackToIcons) {
    TListView* list = form_->lstCondition;
    TToolButton* button = form_->ToolButton1;
    TMenuItem* items[] = {form_->N7, form_->N8, form_->N9, form_->N10};
    EXPECT_TRUE(items[0]->GetChecked());
    const TViewStyle expected[] = {vsSmallIcon, vsList, vsReport, vsIcon};
    for (int click = 0; click < 4; ++click) {
        SCOPED_TRACE(click);
        form_->ToolButton1Click(button);
        EXPECT_EQ(list->GetViewStyle(), expected[click]);
        EXPECT_TRUE(items[(click + 1) % 4]->GetChecked());
    }
    EXPECT_EQ(button->GetTag(), 0);
    EXPECT_THROW(form_->InvokeByName("NoSuchExecute", nullptr), EInvalidOperation);
}

TEST_F(FormBehaviourTest, HelpNumbersFollowTheProgramCode) {
    struct Case {
        const char* code;
        const char* number;
    };
    const Case cases[] = {
        {"WVTR57", "12570000"}, {"MOCB12", "13120000"}, {"INVAR3", "62R30000"},
        {"INVAB9", "63B90000"}, {"PURMR1", "82R10000"}, {"PURMX1", ""},
        {"WVTX57", ""},         {"INVA", ""},           {"ABC", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        form_->ProgramCode = k.code;
        EXPECT_EQ(form_->HelpNumber(), k.number);
        app_->HelpCalls.clear();
        form_->ShowHelp();
        if (*k.number == '\0') {
            EXPECT_TRUE(app_->HelpCalls.empty());
        } else {
            ASSERT_EQ(app_->HelpCalls.size(), 1u);
            EXPECT_EQ(app_->HelpCalls[0].first, std::string(k.code).substr(0, 3));
            EXPECT_EQ(app_->HelpCalls[0].second, k.number);
        }
    }
}

TEST_F(FormBehaviourTest, ItemClassificationsHaveFallbackCaptions) {
    form_->SystemInfo = {"KVC002=Kova", "SYS007=", "SYS008=材质"};
    EXPECT_EQ(form_->GetSystemVariable("KVC002"), "Kova");
    EXPECT_EQ(form_->GetSystemVariable("sys008"), "材质");
    EXPECT_EQ(form_->GetSystemVariable("SYS007"), "商品分类方式一");
    EXPECT_EQ(form_->GetSystemVariable("SYS010"), "商品分类方式四");
    EXPECT_EQ(form_->GetSystemVariable("SYS011"), "");
    UseInterface("437");
    EXPECT_EQ(form_->GetSystemVariable("SYS009"), "Inv.Cate.3");
    EXPECT_EQ(form_->GetSystemVariable("SYS010"), "Inv.Cate.4");
}

// A form whose edit's exit check warns and blocks, as the date supervision
// does with an invalid date.
class TfrmExitCheck : public TfrmBaseGene {
    KVC_CLASS(TfrmExitCheck, TfrmBaseGene)
public:
    void edDateExit(TObject* /*sender*/) {
        Warned = ShowMessage("W", "000005");
        ShowMessage("E", "000005");
        Blocked = Invalid;
    }
    bool Invalid = false;
    TModalResult Warned = -1;
};
KVC_REGISTER_CLASS(TfrmExitCheck) {
    KVC_METHOD(edDateExit);
}

TEST_F(FormBehaviourTest, APageChangeIsRefusedWhileTheActiveFieldIsInvalid) {
    form_.reset();
    TOwned<TfrmExitCheck> form = MakeUnique<TfrmExitCheck>();
    form->AppObject = Variant(app_);
    auto* edit = Named<TEdit>(form.get(), "edDate");
    edit->SetParent(form.get());
    edit->OnExit = TNotifyEvent::Bind<&TfrmExitCheck::edDateExit>(form.get());
    form->Show();
    form->FocusControl(edit);
    Application().DialogResponder().ClearLog();
    for (bool invalid : {true, false}) {
        SCOPED_TRACE(invalid);
        form->Invalid = invalid;
        bool allow = true;
        form->pgOptionChanging(nullptr, allow);
        EXPECT_EQ(allow, !invalid);
        EXPECT_FALSE(form->PageChanging());
        // The warning is suppressed and answers 0; the error is shown.
        EXPECT_EQ(form->Warned, mrNone);
    }
    const auto& log = Application().DialogResponder().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, mtError);
    EXPECT_EQ(log[1].type, mtError);
    Application().DialogResponder().ClearLog();
    form->Hide();
}

} // namespace
} // namespace kvc::framework
