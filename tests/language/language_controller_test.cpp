#include "language/language_controller.h"
#include "services/config/test_installation.h"
#include "services/utilities/alert_log.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/font.h"
#include "toolkit/form.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace kvc::language {
namespace {

namespace fs = std::filesystem;

// A machine whose client path C:\ERP\ holds the fixture language folders.
class LanguageTest : public ::testing::Test {
protected:
    // Needs KVC_FIXTURES to name the fixture root; its language folder is copied recursively into
    // the client's MultiLanguage folder. The list-limit test writes extra files into this copy.
    explicit LanguageTest(const std::string& uiCodePage = "936") {
        machine_.SetTessera({{"ClientPath", "C:\\ERP\\"}});
        machine_.WriteOnC("ERP\\TesseraC.ini", "[CodePage]\nUICodePage=" + uiCodePage + "\n");
        const fs::path target = machine_.OnC("ERP\\MultiLanguage");
        fs::create_directories(target);
        fs::copy(fs::path(std::getenv("KVC_FIXTURES")) / "language", target,
                 fs::copy_options::recursive);
    }

    // Rewrites only the interface code page, so later lookups pick that page's folder; tests call
    // it before each read.
    void UseCodePage(const std::string& uiCodePage) const {
        machine_.WriteOnC("ERP\\TesseraC.ini", "[CodePage]\nUICodePage=" + uiCodePage + "\n");
    }

    testing::TestInstallation machine_;
};

class LanguageFormTest : public LanguageTest {
protected:
    // The names matter because elements in the .Lng file are matched to components by name.
    // btnInside_ belongs to the panel, not the form.
    LanguageFormTest() {
        form_->SetName("TfrmLangTest");
        form_->SetCaption("设计标题");
        btnOK_->SetName("btnOK");
        btnOK_->SetCaption("OK");
        cbo01_->SetName("cbo01");
        cbo01_->GetItems()->Add("甲");
        cbo01_->SetItemIndex(0);
        lvRows_->SetName("lvRows");
        lvRows_->GetColumns()->Add()->SetCaption("名称");
        lvRows_->GetColumns()->Add()->SetCaption("数");
        lvRows_->Items().Add()->SetCaption("行");
        tvTree_->SetName("tvTree");
        TTreeNode* root = tvTree_->GetItems()->Add(nullptr, "根");
        tvTree_->GetItems()->AddChild(root, "子");
        pnlExcluded_->SetName("pnlExcluded");
        pnlExcluded_->SetCaption("面板");
        btnInside_->SetName("btnInside");
        controller_->SetName("LangController");
    }
    ~LanguageFormTest() override { form_->Free(); }

    // Opens the class's file and applies it to the form, as the base form does.
    void ApplyLanguage(const std::string& className) {
        // The order matters: the package name chooses the file, activation opens it, and only an
        // active controller hands out a Reader.
        controller_->SetLangPackageName(className);
        controller_->SetActive(true);
        controller_->Reader().LoadComponent(form_);
    }

    TForm* form_ = Create<TForm>(&Application());
    TButton* btnOK_ = Create<TButton>(form_);
    TComboBox* cbo01_ = Create<TComboBox>(form_);
    TListView* lvRows_ = Create<TListView>(form_);
    TTreeView* tvTree_ = Create<TTreeView>(form_);
    TPanel* pnlExcluded_ = Create<TPanel>(form_);
    TButton* btnInside_ = Create<TButton>(pnlExcluded_);
    TKvLangController* controller_ = Create<TKvLangController>(form_);
};

// The fixture file sets the root's caption and hint, plus btnOK's caption, hint and font name.
TEST_F(LanguageFormTest, AppliesRootAndComponentAttributes) {
    ApplyLanguage("TfrmLangTest");
    EXPECT_EQ(form_->GetCaption(), "语言窗体");
    EXPECT_EQ(form_->GetHint(), "根提示");
    // Only the first element named btnOK counts; an unknown property is passed over.
    EXPECT_EQ(btnOK_->GetCaption(), "确定(&O)");
    EXPECT_EQ(btnOK_->GetHint(), "保存并关闭");
    EXPECT_EQ(btnOK_->GetFont()->GetName(), "SimSun");
}

// The file's item attributes leave three lines with an empty middle one, and the selected index 0
// survives.
TEST_F(LanguageFormTest, ItemLinesAreAddedAndTheSelectionKept) {
    ApplyLanguage("TfrmLangTest");
    const TStringList& items = *cbo01_->GetItems();
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items[0], "第一项");
    EXPECT_EQ(items[1], "");
    EXPECT_EQ(items[2], "第三项");
    EXPECT_EQ(cbo01_->GetItemIndex(), 0);
}

// A language file may name any line of a list: the list is padded up to every
// line a form can use, while a line past the most a list holds is passed over
// and noted in the alert log instead of costing gigabytes for one attribute.
TEST_F(LanguageFormTest, LinesPastTheLimitOfAListAreSkippedAndNoted) {
    struct Case {
        const char* attribute;
        int lines; // of the combo box's one-item list afterwards
        bool noted;
    };
    // Items_n names line n, counting from 0. Items_1 grows the one-line list to 2, and Items_65534
    // to 65535 lines with the new text last. Items_65535 would need 65536 lines, so it and any
    // larger index leave the single original line and one alert.
    const Case cases[] = {
        {"Items_1", 2, false},        {"Items_65534", 65535, false}, {"Items_65535", 1, true},
        {"Items_100000000", 1, true}, {"Items_2147483647", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        // Each case starts from the same one-line list.
        cbo01_->GetItems()->Clear();
        cbo01_->GetItems()->Add("甲");
        machine_.WriteOnC("ERP\\MultiLanguage\\CHS\\TfrmHostile.Lng",
                          std::string("<F><cbo01 ") + c.attribute + "=\"乙\"/></F>");
        const auto log = std::make_shared<services::MemoryAlertLog>();
        services::ScopedAlertLog scoped(log);
        // Reusing the package name keeps the old document open, so deactivating forces the
        // rewritten file to be read.
        controller_->SetActive(false);
        ApplyLanguage("TfrmHostile");
        const TStringList& items = *cbo01_->GetItems();
        ASSERT_EQ(items.Count(), c.lines);
        EXPECT_EQ(items[items.Count() - 1], c.noted ? "甲" : "乙");
        const auto alerts = log->Alerts();
        ASSERT_EQ(alerts.size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_EQ(alerts[0].text, "cbo01: " + std::string(c.attribute) +
                                          " skipped: a list holds at most 65535 lines");
        }
    }
}

// ReadAll asks for the attributes in order; any other order reads the same.
TEST(LangReader, AttributesByIndexInAnyOrder) {
    // TComponentRead reads an attribute of the element by its position: 0 is Caption, 1 Hint and 2
    // Width. Positions 3 and -1 are out of range and change nothing.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<btnOK Caption="c" Hint="h" Width="77"/>)"));
    const TOwned<TButton> button = MakeUnique<TButton>();
    TComponentRead read(button.get(), document.document_element());
    read.ReadAttribute(Variant(2));
    EXPECT_EQ(button->GetWidth(), 77);
    EXPECT_EQ(button->GetCaption(), "");
    read.ReadAttribute(Variant(0));
    EXPECT_EQ(button->GetCaption(), "c");
    read.ReadAttribute(Variant(3));
    read.ReadAttribute(Variant(-1));
    EXPECT_EQ(button->GetHint(), "");
    read.ReadAttribute(Variant(1));
    EXPECT_EQ(button->GetHint(), "h");
}

// The column count stays 2 and only the second column's caption changes. The row and the child
// tree node take file texts, while the root node keeps its own.
TEST_F(LanguageFormTest, ListViewColumnsAndRowsInRangeOnly) {
    ApplyLanguage("TfrmLangTest");
    ASSERT_EQ(lvRows_->GetColumns()->Count(), 2);
    EXPECT_EQ((*lvRows_->GetColumns())[0]->GetCaption(), "名称");
    EXPECT_EQ((*lvRows_->GetColumns())[1]->GetCaption(), "数量");
    EXPECT_EQ(lvRows_->Items()[0]->GetCaption(), "第一行");
    EXPECT_EQ(tvTree_->GetItems()->Item(1)->GetText(), "子节点");
    EXPECT_EQ(tvTree_->GetItems()->Item(0)->GetText(), "根");
}

// The excluded name is matched regardless of case and surrounding spaces. The panel keeps its
// caption while the button it owns is still loaded.
TEST_F(LanguageFormTest, ExcludedComponentKeepsItsTextsButItsOwnedOnesAreLoaded) {
    TStringList excluded;
    excluded.Add("  PNLEXCLUDED ");
    controller_->SetExcludeControls(excluded);
    ApplyLanguage("TfrmLangTest");
    EXPECT_EQ(pnlExcluded_->GetCaption(), "面板");
    EXPECT_EQ(btnInside_->GetCaption(), "面板里的按钮");
}

// The exclusion is set after the document is open and still applies: btnOK keeps "OK" while the
// root attributes load.
TEST_F(LanguageFormTest, ExcludedNamesReachAnOpenReader) {
    controller_->SetLangPackageName("TfrmLangTest");
    controller_->SetActive(true);
    TStringList excluded;
    excluded.Add("btnOK");
    controller_->SetExcludeControls(excluded);
    controller_->Reader().LoadComponent(form_);
    EXPECT_EQ(btnOK_->GetCaption(), "OK");
    EXPECT_EQ(form_->GetCaption(), "语言窗体");
}

// The file name is the code page's language folder, then the package name, then .Lng.
TEST_F(LanguageFormTest, FileNameFollowsThePackageName) {
    controller_->SetLangPackageName("TfrmLangTest");
    EXPECT_EQ(controller_->FileName(), "C:\\ERP\\MultiLanguage\\CHS\\TfrmLangTest.Lng");
    controller_->SetActive(true);
    ASSERT_TRUE(controller_->GetActive());
    // The same name keeps the document open; another closes it.
    controller_->SetLangPackageName("TfrmLangTest");
    EXPECT_TRUE(controller_->GetActive());
    controller_->SetLangPackageName("TfrmOther");
    EXPECT_FALSE(controller_->GetActive());
    EXPECT_THROW(controller_->Reader(), LanguageControllerError);
}

// Neither the applied caption nor a message read from TfrmExternal may contain the caption text,
// which the test name says would only come from an external entity.
TEST_F(LanguageFormTest, ExternalEntitiesAreNotRead) {
    ApplyLanguage("TfrmExternal");
    EXPECT_EQ(form_->GetCaption().find("语言窗体"), std::string::npos) << form_->GetCaption();
    EXPECT_EQ(ReadMessage(dtClient, "TfrmExternal", "msgSecret", "d").find("语言窗体"),
              std::string::npos);
}

// Fails the test if the action throws nothing. Otherwise the message must contain the expected
// text; any other exception type escapes and fails the test.
void ExpectControllerError(const std::function<void()>& action, const std::string& expected) {
    try {
        action();
        ADD_FAILURE() << "no error; expected " << expected;
    } catch (const LanguageControllerError& error) {
        EXPECT_NE(error.Message().find(expected), std::string::npos) << error.Message();
    }
}

// The order is tested step by step. With no package name, Reader reports no active controller and
// activation cannot find a file. A malformed file reports the parser's reason and leaves the
// controller inactive. A missing file is named in the message.
TEST_F(LanguageFormTest, OpeningFailuresRaiseTheControllerError) {
    ExpectControllerError([this] { controller_->Reader(); }, "No active LanguageController!");
    ExpectControllerError([this] { controller_->SetActive(true); }, "Cannot Find File !");
    controller_->SetLangPackageName("TfrmBroken");
    // The parser's reason, with where it stopped.
    ExpectControllerError([this] { controller_->SetActive(true); }, "offset");
    EXPECT_FALSE(controller_->GetActive());
    controller_->SetLangPackageName("TfrmMissing");
    ExpectControllerError([this] { controller_->SetActive(true); }, "TfrmMissing.Lng");
}

// While the controller is loading, SetActive only records the request; Loaded then opens the file.
TEST_F(LanguageFormTest, ActiveSetWhileLoadingOpensWhenLoadingEnds) {
    controller_->SetLangPackageName("TfrmLangTest");
    controller_->IncludeState(csLoading);
    controller_->SetActive(true);
    EXPECT_FALSE(controller_->GetActive());
    controller_->Loaded();
    EXPECT_TRUE(controller_->GetActive());
}

struct MessageCase {
    const char* codePage;
    const char* identifier;
    const char* expected;
};

// Each miss falls back to the default: no element, no Msg attribute, no folder for the page, no
// language code, an identifier that is not an element name, or a malformed file.
TEST_F(LanguageTest, ReadMessageByInterfaceCodePage) {
    const MessageCase cases[] = {
        {"936", "msgSaved", "已保存"},
        {"936", "msgNoText", "default"}, // the element has no "Msg"
        {"936", "msgMissing", "default"},
        {"437", "msgSaved", "Saved"},    // the ENG folder
        {"950", "msgSaved", "default"},  // no CHT folder: the bare file name, absent here
        {"1252", "msgSaved", "default"}, // no language code
        {"936", "bad[", "default"},      // an identifier that is no element name
    };
    for (const auto& c : cases) {
        UseCodePage(c.codePage);
        EXPECT_EQ(ReadMessage(dtClient, "TfrmLangTest", c.identifier, "default"), c.expected)
            << c.codePage << " " << c.identifier;
    }
    // Back on 936 so TfrmBroken is looked up in the CHS folder. A broken file yields the default
    // here, while activation on it raises the controller error.
    UseCodePage("936");
    EXPECT_EQ(ReadMessage(dtClient, "TfrmBroken", "msgSaved", "default"), "default");
}

// A found folder ends with a backslash; a missing folder or unknown language code gives an empty
// string.
TEST_F(LanguageTest, FolderByCodePage) {
    const std::pair<const char*, const char*> cases[] = {
        {"936", "C:\\ERP\\MultiLanguage\\CHS\\"},
        {"437", "C:\\ERP\\MultiLanguage\\ENG\\"},
        {"950", ""},  // the folder does not exist
        {"1252", ""}, // no language code
    };
    for (const auto& [codePage, folder] : cases) {
        UseCodePage(codePage);
        EXPECT_EQ(LanguageFolder(dtClient), folder) << codePage;
    }
}

// With no language folder the name has no path at all, only the package name and .Lng.
TEST_F(LanguageTest, UnknownCodePageLooksForTheBareFileName) {
    UseCodePage("1252");
    TOwned<TKvLangController> controller = MakeUnique<TKvLangController>();
    controller->SetLangPackageName("TfrmLangTest");
    EXPECT_EQ(controller->FileName(), "TfrmLangTest.Lng");
}

} // namespace
} // namespace kvc::language
