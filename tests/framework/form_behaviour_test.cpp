/*
 * Tests TfrmBaseGene, the shared report form, by calling its methods directly: the view-style
 * button, help numbers, system-variable fallbacks, refused page changes, what creation and showing
 * set up, freeing on close, table and counter queries through host objects, and translated
 * wording. The fixture installs a client with a code page and an interface, builds a fresh form,
 * and hands it a host application object through AppObject. The fixture keeps that object so tests
 * can read the calls it received. Tests that build their own form give it the same object, and
 * UseInterface rebuilds installation and form when a test needs another interface.
 */
#include "controls/glyph_buttons.h"
#include "framework/condition_form.h"
#include "host_app.h"
#include "platform/environment.h"
#include "toolkit/application.h"
#include "toolkit/colors.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/data/client_data_set.h"
#include "toolkit/data/fields.h"
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;

// Creates a T with owner as its owner and gives it the name the test refers to it by.
template <class T> T* Named(TComponent* owner, const char* name) {
    T* c = Create<T>(owner);
    c->SetName(name);
    return c;
}

class FormBehaviourTest : public ::testing::Test {
protected:
    // The code page stays "936" and only the interface changes. app_ keeps the shared host object
    // so tests can read HelpCalls. Resetting the form before the installation means no form
    // outlives the installation it was made under.
    void UseInterface(const std::string& ui) {
        form_.reset();
        // The machine before puts its environment back first.
        machine_.reset();
        machine_ = InstallClient("936", ui);
        form_ = MakeUnique<TfrmBaseGene>();
        auto [app, object] = MakeHostApp();
        form_->AppObject = app;
        app_ = object;
    }
    void SetUp() override { UseInterface("936"); }

    // Members are destroyed in reverse order: app_, form_, machine_, and libraryPath_ last. The
    // library path therefore stays set while the form and the installation are torn down.
    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    std::unique_ptr<::kvc::testing::TestInstallation> machine_;
    TOwned<TfrmBaseGene> form_;
    std::shared_ptr<TestHostApp> app_;
};

TEST_F(FormBehaviourTest, FourClicksOfTheViewButtonComeBackToIcons) {
    TListView* list = form_->lstCondition;
    TToolButton* button = form_->ToolButton1;
    // Each click moves the list one view style on and checks the next menu item, at index (click +
    // 1) % 4. The fourth click (click 3) comes back to vsIcon and items[0].
    TMenuItem* items[] = {form_->N7, form_->N8, form_->N9, form_->N10};
    EXPECT_TRUE(items[0]->GetChecked());
    const TViewStyle expected[] = {vsSmallIcon, vsList, vsReport, vsIcon};
    for (int click = 0; click < 4; ++click) {
        SCOPED_TRACE(click);
        form_->ToolButton1Click(button);
        EXPECT_EQ(list->GetViewStyle(), expected[click]);
        EXPECT_TRUE(items[(click + 1) % 4]->GetChecked());
    }
    // After a full cycle the button's Tag is back at 0.
    EXPECT_EQ(button->GetTag(), 0);
    // A name with no published method throws rather than doing nothing.
    EXPECT_THROW(form_->InvokeByName("NoSuchExecute", nullptr), EInvalidOperation);
}

TEST_F(FormBehaviourTest, HelpNumbersFollowTheProgramCode) {
    struct Case {
        const char* code;
        const char* number;
    };
    // In every case with a number, the number ends in the code's last two characters followed by
    // "0000": "WVTR57" gives "12570000". The X variants and codes shorter than six characters give
    // an empty number.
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
        // An empty number means ShowHelp makes no host call. Otherwise one call goes out, with the
        // first three letters of the code and the number.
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
    // Lookup ignores case, so "sys008" finds SYS008. An empty or missing entry from SYS007 to
    // SYS010 falls back to a caption of its own, while SYS011 has none. Under interface 437 the
    // fallbacks are in English.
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
    // Warns first, keeping the answer in Warned, then shows the error. It then sets Blocked from
    // Invalid, so one flag decides whether the check fails.
    void edDateExit(TObject* /*sender*/) {
        Warned = ShowMessage("W", "000005");
        ShowMessage("E", "000005");
        Blocked = Invalid;
    }
    bool Invalid = false;
    // Starts at -1 so the test can tell that the warning call returned a value.
    TModalResult Warned = -1;
};
// Publishes edDateExit as a method of the class.
KVC_REGISTER_CLASS(TfrmExitCheck) {
    KVC_METHOD(edDateExit);
}

TEST_F(FormBehaviourTest, APageChangeIsRefusedWhileTheActiveFieldIsInvalid) {
    form_.reset();
    TOwned<TfrmExitCheck> form = MakeUnique<TfrmExitCheck>();
    form->AppObject = Variant(app_);
    // The edit is parented on the form and focused below, so it is the active field whose exit
    // check pgOptionChanging runs.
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
        // allow comes in true and is cleared only when the exit check left Blocked set.
        // PageChanging reads false after both passes.
        form->pgOptionChanging(nullptr, allow);
        EXPECT_EQ(allow, !invalid);
        EXPECT_FALSE(form->PageChanging());
        // The warning is suppressed and answers 0; the error is shown.
        EXPECT_EQ(form->Warned, mrNone);
    }
    // Two passes, with one error each, give exactly two mtError entries; none of the warnings
    // reaches the responder.
    const auto& log = Application().DialogResponder().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, mtError);
    EXPECT_EQ(log[1].type, mtError);
    Application().DialogResponder().ClearLog();
    form->Hide();
}

TEST_F(FormBehaviourTest, CreationPreparesTheFormAndShowingSetsCaptionAndSchemeColumns) {
    EXPECT_EQ(Application().GetHintHidePause(), 500000);
    EXPECT_TRUE(form_->btnPrintDate->GetFlat());
    // A newly created form records itself as the last focused control.
    EXPECT_EQ(form_->LastFocused.Get(), form_.get());
    EXPECT_TRUE(form_->ShowConfirmation());
    EXPECT_EQ(form_->VersionStamp, TfrmBaseGene::kVersionStamp);
    EXPECT_EQ(form_->GetWidth(), 509);
    EXPECT_TRUE(form_->N7->GetChecked());
    // The scheme panel's five pictures in both sizes, the same drawings.
    ASSERT_EQ(form_->ImageList1->Count(), 5);
    ASSERT_EQ(form_->ImageList2->Count(), 5);
    // Image 3 holds 18 × 18 pixels in the small list and 24 × 24 in the large one.
    EXPECT_EQ(form_->ImageList1->Image(3).size(), 18u * 18u);
    EXPECT_EQ(form_->ImageList2->Image(3).size(), 24u * 24u);
    EXPECT_EQ(form_->ImageList2->Image(3)[0], clRed);
    EXPECT_NE(form_->ImageList1->Image(1), form_->ImageList1->Image(2));

    form_->ProgramName = "库存报表";
    form_->CompanyTitle = "总公司";
    form_->ProductID = 5;
    form_->Show();
    // The caption is the program name, a hyphen, the wording for ProductID 5, then CompanyTitle in
    // brackets. Showing also sets Converted and builds the two scheme columns.
    EXPECT_EQ(form_->GetCaption(), "库存报表-普及版[总公司]");
    EXPECT_TRUE(form_->Converted);
    const TListColumns& columns = *form_->lstCondition->GetColumns();
    ASSERT_EQ(columns.Count(), 2);
    const auto* name = static_cast<const TListColumn*>(columns.Items(0));
    const auto* created = static_cast<const TListColumn*>(columns.Items(1));
    EXPECT_EQ(name->GetCaption(), "方案名称");
    EXPECT_EQ(name->GetAlignment(), taRightJustify);
    EXPECT_EQ(created->GetCaption(), "创建时间");
    EXPECT_EQ(created->GetAlignment(), taLeftJustify);
    // A second show sets the columns up afresh.
    form_->Hide();
    form_->Show();
    // Showing again rebuilds the columns rather than adding to them, so the count stays 2.
    EXPECT_EQ(columns.Count(), 2);
    form_->Hide();
}

TEST_F(FormBehaviourTest, AClosedFormFreesItself) {
    form_.reset();
    // Only a weak reference is held. After Close the form is gone once messages have been
    // processed, and the reference then reads null.
    TWeakRef<TfrmBaseGene> form = TfrmBaseGene::CreateFree(TfrmBaseGene::StaticClassInfo());
    form.Get()->AppObject = Variant(app_);
    form.Get()->Show();
    form.Get()->Close();
    Application().ProcessMessages();
    EXPECT_EQ(form.Get(), nullptr);
}

TEST_F(FormBehaviourTest, TableQueriesAndCountersGoThroughTheHostsServices) {
    form_->DatabaseID = "D1";
    form_->CompanyID = "C1";
    form_->ProductID = 3;
    // With no ValidatorObject or CounterObject set, QueryTable yields null and GetCounter an empty
    // value.
    EXPECT_TRUE(form_->QueryTable("ADMMB", "01", VarArrayOf({"WVTR57"})).IsNull());
    EXPECT_TRUE(form_->GetCounter("inv01", Variant()).IsEmpty());

    auto validator = std::make_shared<testing::TestValidator>();
    validator->Rows[{"ADMMB", "01"}] = VarArrayOf({"库存报表", "", "", "", "Y"});
    // The validator is handed over as a Dispatch inside a Variant. QueryTable passes it DatabaseID
    // and the key array, and the validator also receives ProductID.
    form_->ValidatorObject = Variant(std::static_pointer_cast<Dispatch>(validator));
    const Variant row = form_->QueryTable("ADMMB", "01", VarArrayOf({"WVTR57"}));
    ASSERT_TRUE(row.IsArray());
    EXPECT_EQ(row[0].AsString(), "库存报表");
    EXPECT_EQ(validator->ProductID.AsInteger(), 3);
    ASSERT_EQ(validator->Asked.size(), 1u);
    EXPECT_EQ(validator->Asked[0][0].AsString(), "D1");
    EXPECT_EQ(validator->Asked[0][1][0].AsString(), "WVTR57");
    // A table and key with no stored row give null.
    EXPECT_TRUE(form_->QueryTable("ADMMB", "02", Variant()).IsNull());

    auto counter = std::make_shared<testing::TestCounter>();
    counter->Next = Variant(42);
    form_->CounterObject = Variant(std::static_pointer_cast<Dispatch>(counter));
    // The counter name is upper-cased, so "inv01" is asked as "INV01". It is passed with the given
    // argument and an array of CompanyID then DatabaseID.
    EXPECT_EQ(form_->GetCounter("inv01", Variant("A")).AsInteger(), 42);
    ASSERT_EQ(counter->Asked.size(), 1u);
    EXPECT_EQ(counter->Asked[0][0].AsString(), "INV01");
    EXPECT_EQ(counter->Asked[0][1].AsString(), "A");
    EXPECT_EQ(counter->Asked[0][2][0].AsString(), "C1");
    EXPECT_EQ(counter->Asked[0][2][1].AsString(), "D1");
}

TEST_F(FormBehaviourTest, TheFormSpeaksEnglishAndTraditionalChineseFromItsLanguageFiles) {
    struct Case {
        const char* ui;
        const char* save;
        const char* systemPage;
        const char* ok;
        const char* created;
    };
    const Case cases[] = {
        {"437", "&Save", "System", "OK", "Created"},
        // Wording of its own; what the file leaves out is converted.
        {"950", "儲存(&S)", "系統設定", "確定", "建立時間"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ui);
        form_.reset();
        // The machine before puts its environment back first.
        machine_.reset();
        // Each case installs the client with code page and interface both set to ui, plus the
        // framework's language folder, then shows a fresh form.
        machine_ = InstallClient(k.ui, k.ui, KVC_FRAMEWORK_LANGUAGES);
        form_ = MakeUnique<TfrmBaseGene>();
        form_->AppObject = Variant(app_);
        form_->Show();
        EXPECT_EQ(form_->btnInsert->GetCaption(), k.save);
        EXPECT_EQ(form_->tsOption2->GetCaption(), k.systemPage);
        EXPECT_EQ(form_->btnOk->GetCaption(), k.ok);
        const auto* column =
            static_cast<const TListColumn*>(form_->lstCondition->GetColumns()->Items(1));
        EXPECT_EQ(column->GetCaption(), k.created);
        form_->Hide();
    }
}

TEST_F(FormBehaviourTest, DataSetsShowTheirLabelsAndTextsInTheInterfaceCodePage) {
    // The labels are written in the form's own wording under interface 950, and PrepareDataSets
    // converts each field's display label for that interface.
    UseInterface("950");
    auto* data = Create<TClientDataSet>(form_.get());
    auto* name = Create<TStringField>(form_.get());
    name->SetFieldName("NAME");
    name->SetDisplayLabel("仓库名称");
    name->SetDataSet(data);
    auto* count = Create<TIntegerField>(form_.get());
    count->SetFieldName("QTY");
    count->SetDisplayLabel("数量");
    count->SetDataSet(data);
    // Of the two fields, only the string field gets OnGetText and OnSetText; the integer field is
    // left without them.
    form_->PrepareDataSets();
    EXPECT_EQ(name->GetDisplayLabel(), "倉庫名稱");
    EXPECT_EQ(count->GetDisplayLabel(), "數量");
    EXPECT_TRUE(name->OnGetText);
    EXPECT_TRUE(name->OnSetText);
    EXPECT_FALSE(count->OnGetText);
}

} // namespace
} // namespace kvc::framework
