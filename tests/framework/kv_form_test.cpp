/*
 * Tests TKVForm forms: the design settings and language components a new form has, how language
 * files along the class chain replace component captions, how LangText reads one class's messages,
 * how ConvertOnce turns simplified texts into traditional ones under code page 950, what
 * FormCreate does to input methods and fonts, and how MakeDisabledGlyph gives one-image buttons a
 * disabled image. Each fixture test first calls UseInterface, which installs a client with a
 * system and interface code page and, when asked, the fixture language folders. It then builds a
 * form with MakeForm, which adds the btnOK button and the lblNote label whose captions the checks
 * follow. The glyph tests draw small bitmaps from character rows with GlyphOf and compare them
 * pixel by pixel.
 */
#include "controls/kv_edits.h"
#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "framework/kv_form.h"
#include "host_app.h"
#include "platform/environment.h"
#include "toolkit/application.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/paint/glyph_picture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kvc::framework {
namespace {

namespace fs = std::filesystem;

// Two levels of the class chain below the toolkit's form.
class TfrmKvTest : public TKVForm {
    // The class name is what LangText and the language files go by;
    // LangTextReadsTheClassFileOrTheDefault asks for "TfrmKvTest" and for its base "TKVForm"
    // separately.
    KVC_CLASS(TfrmKvTest, TKVForm)
};
KVC_REGISTER_CLASS(TfrmKvTest) {}

// Used only by AFileThatIsNotWellFormedRaisesOutOfTheShow, where FormShow with the fixture
// language folders installed must throw LanguageControllerError for this class.
class TfrmKvBroken : public TKVForm {
    KVC_CLASS(TfrmKvBroken, TKVForm)
};
KVC_REGISTER_CLASS(TfrmKvBroken) {}

constexpr std::uint32_t kMagenta = 0xFF00FF; // $00BBGGRR
// Both are greys with equal channels, so the byte order in the comment above does not change them;
// kMagenta's red and blue are equal too.
constexpr std::uint32_t kDark = 0x000000;
constexpr std::uint32_t kLight = 0xC8C8C8;

// A glyph drawn from rows of 'T' (transparent magenta), 'D' (dark) and 'L'
// (light); the bottom-left pixel must be 'T'.
std::unique_ptr<TBitmap> GlyphOf(const std::vector<std::string>& rows) {
    auto glyph = std::make_unique<TBitmap>(int(rows[0].size()), int(rows.size()));
    TBitmap& b = *glyph;
    for (int y = 0; y < b.GetHeight(); ++y) {
        for (int x = 0; x < b.GetWidth(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            // Any character other than 'T' and 'D' draws kLight.
            b.SetPixel(x, y, c == 'T' ? kMagenta : c == 'D' ? kDark : kLight);
        }
    }
    return glyph;
}

// PNG bytes, so the glyph can be handed to a button's SetData and compared later with what GetData
// returns.
std::vector<std::uint8_t> GlyphBytes(const std::vector<std::string>& rows) {
    return GlyphOf(rows)->SaveToPngBytes();
}

// The installation: client path C:\ERP\ with the fixture language folders.
class KvFormTest : public ::testing::Test {
protected:
    void UseInterface(const std::string& system, const std::string& ui, bool languageFiles) {
        // The machine before puts its environment back first.
        machine_.reset();
        // With languageFiles the fixture folder kv_form under the KVC_FIXTURES directory becomes
        // the client's MultiLanguage folder; otherwise the empty path makes InstallClient copy
        // nothing.
        machine_ = testing::InstallClient(
            system, ui,
            languageFiles ? fs::path(std::getenv("KVC_FIXTURES")) / "kv_form" : fs::path());
    }

    // btnOK_ and lblNote_ are rebound on every call, so after a second MakeForm in one test they
    // point at the newer form's components. Their designed captions "确定" and "说明" are what the
    // language tests compare against when no file line applies.
    template <class T = TfrmKvTest> TOwned<T> MakeForm() {
        TOwned<T> form = MakeUnique<T>();
        btnOK_ = Create<TButton>(form.get());
        btnOK_->SetName("btnOK");
        btnOK_->SetCaption("确定");
        lblNote_ = Create<TLabel>(form.get());
        lblNote_->SetName("lblNote");
        lblNote_->SetCaption("说明");
        return form;
    }

    // A member, so the variable is set before any test body runs and stays set for the whole test.
    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    std::unique_ptr<::kvc::testing::TestInstallation> machine_;
    TButton* btnOK_ = nullptr;
    TLabel* lblNote_ = nullptr;
};

// Nothing is shown or created here: the checks read the form straight after construction, with no
// language folder and an interface code page of 936.
TEST_F(KvFormTest, TheDefinitionGivesTheSettingsAndTheTwoComponents) {
    UseInterface("936", "936", false);
    TOwned<TfrmKvTest> form = MakeForm();
    EXPECT_EQ(form->GetWidth(), 400);
    EXPECT_EQ(form->GetHeight(), 191);
    EXPECT_TRUE(form->GetKeyPreview());
    EXPECT_EQ(form->GetPosition(), poScreenCenter);
    EXPECT_FALSE(form->GetScaled());
    EXPECT_TRUE(form->GetShowHint());
    EXPECT_EQ(form->GetFont()->GetName(), "宋体");
    EXPECT_EQ(form->GetFont()->GetHeight(), -13);
    ASSERT_NE(form->KvConverter, nullptr);
    ASSERT_NE(form->LangController, nullptr);
    EXPECT_EQ(form->KvConverter->GetDesignType(), language::dtClient);
    EXPECT_FALSE(form->LangController->GetActive());
    EXPECT_FALSE(form->Converted);
    EXPECT_EQ(form->TargetCodePage(), "936");
    EXPECT_EQ(form->ConvertMode(), 0);
}

// Show applies the files of the class chain: the caption and lblNote come from the base file,
// while btnOK, named in both files, ends with the derived file's text.
TEST_F(KvFormTest, LanguageFilesOfTheChainApplyBaseFirst) {
    UseInterface("936", "936", true);
    TOwned<TfrmKvTest> form = MakeForm();
    form->Show();
    EXPECT_EQ(form->GetCaption(), "基本窗体");
    EXPECT_EQ(btnOK_->GetCaption(), "派生确定"); // the derived class's file wins
    EXPECT_EQ(lblNote_->GetCaption(), "基类说明");
}

// Both calls leave lblNote at its designed text, so neither reads the TKVForm file, while btnOK
// still takes the derived file's caption. After the second MakeForm, btnOK_ and lblNote_ refer to
// other's components.
TEST_F(KvFormTest, OwnLanguageAndOneClassLeaveTheBaseFileOut) {
    UseInterface("936", "936", true);
    TOwned<TfrmKvTest> form = MakeForm();
    form->ApplyOwnLanguage(form.get(), true);
    EXPECT_EQ(btnOK_->GetCaption(), "派生确定");
    EXPECT_EQ(lblNote_->GetCaption(), "说明");

    TOwned<TfrmKvTest> other = MakeForm();
    other->ApplyLanguage(other.get(), false);
    EXPECT_EQ(btnOK_->GetCaption(), "派生确定");
    EXPECT_EQ(lblNote_->GetCaption(), "说明");
}

// Without the MultiLanguage folder Show finds no file and raises nothing; the designed captions
// stay.
TEST_F(KvFormTest, WithoutLanguageFilesTheDesignedTextsStay) {
    UseInterface("936", "936", false);
    TOwned<TfrmKvTest> form = MakeForm();
    form->Show();
    EXPECT_EQ(btnOK_->GetCaption(), "确定");
    EXPECT_EQ(lblNote_->GetCaption(), "说明");
}

// The error is not caught inside the form: it leaves FormShow to the caller.
TEST_F(KvFormTest, AFileThatIsNotWellFormedRaisesOutOfTheShow) {
    UseInterface("936", "936", true);
    TOwned<TfrmKvBroken> form = MakeForm<TfrmKvBroken>();
    EXPECT_THROW(form->FormShow(form.get()), language::LanguageControllerError);
}

// The lookup does not walk the class chain: sBaseOnly exists in the TKVForm file but asked of
// TfrmKvTest gives the default, as do an unknown identifier and a class with no file.
TEST_F(KvFormTest, LangTextReadsTheClassFileOrTheDefault) {
    UseInterface("936", "936", true);
    TOwned<TfrmKvTest> form = MakeForm();
    struct Case {
        const char* className;
        const char* identifier;
        const char* expected;
    };
    const Case cases[] = {
        {"TfrmKvTest", "sDatePramError", "日期参数错误"},
        {"TKVForm", "sBaseOnly", "基类消息"},
        {"TfrmKvTest", "sBaseOnly", "默认"}, // each class's messages are its own
        {"TfrmKvTest", "sNoMsg", "默认"},
        {"TfrmNoFile", "sDatePramError", "默认"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.identifier);
        EXPECT_EQ(form->LangText(k.className, k.identifier, true, "默认"), k.expected);
    }
}

// With interface code page 950 and no files the default is the answer; the third argument true
// converts it for display ("简体" to "簡體"), false returns it as given.
TEST_F(KvFormTest, LangTextConvertsTheDefaultForDisplayWhenAsked) {
    UseInterface("950", "950", false);
    TOwned<TfrmKvTest> form = MakeForm();
    EXPECT_EQ(form->LangText("TfrmKvTest", "sDatePramError", true, "简体"), "簡體");
    EXPECT_EQ(form->LangText("TfrmKvTest", "sDatePramError", false, "简体"), "简体");
}

// The Converted flag keeps the second call from working: the caption set after the first
// conversion stays simplified.
TEST_F(KvFormTest, ConvertOnceConvertsTheFirstTimeOnly) {
    UseInterface("950", "950", false);
    TOwned<TfrmKvTest> form = MakeForm();
    form->SetCaption("报表");
    form->ConvertOnce();
    EXPECT_TRUE(form->Converted);
    EXPECT_EQ(form->GetCaption(), "報表");
    EXPECT_EQ(btnOK_->GetCaption(), "確定");
    btnOK_->SetCaption("简体");
    form->ConvertOnce();
    EXPECT_EQ(btnOK_->GetCaption(), "简体");
}

// Under 950 each text of the selection panel is converted: caption, hint list, begin and final
// words, hint word, column captions and row captions.
TEST_F(KvFormTest, ASelectionPanelIsConvertedUnder950) {
    UseInterface("950", "950", false);
    TOwned<TfrmKvTest> form = MakeForm();
    auto* panel = Create<controls::TSelectPanel>(form.get());
    panel->SetCaption("单据日期");
    TStringList hints;
    hints.SetText("开始日期\n结束日期\n");
    panel->SetChildHints(hints);
    TStringList begin;
    begin.SetText("从\n开始\n");
    panel->SetBeginWords(begin);
    TStringList final;
    final.SetText("至\n结束\n");
    panel->SetFinalWords(final);
    panel->SetHintWord("范围");
    panel->GetColumns()->Add()->SetCaption("单号");
    panel->AddRow({"发票"});
    form->ConvertOnce();

    EXPECT_EQ(panel->GetCaption(), "單據日期");
    // Text() joins the lines with "\r\n", so a list set with "\n" line ends reads back with
    // "\r\n".
    EXPECT_EQ(panel->GetChildHints()->Text(), "開始日期\r\n結束日期\r\n");
    // Converted in place, the hints still reach the parts.
    EXPECT_EQ(panel->TypeCheckBox().GetHint(), "開始日期");
    EXPECT_EQ(panel->BeginEdit().GetHint(), "結束日期");
    EXPECT_EQ(panel->GetBeginWords()->Text(), "從\r\n開始\r\n");
    EXPECT_EQ(panel->GetFinalWords()->Text(), "至\r\n結束\r\n");
    EXPECT_EQ(panel->BeginLabel().GetCaption(), "從"); // through the setter
    EXPECT_EQ(panel->GetHintWord(), "範圍");
    EXPECT_EQ(panel->TypeCheckBox().GetCaption(), "範圍");
    EXPECT_EQ((*panel->GetColumns())[0]->GetCaption(), "單號");
    EXPECT_EQ(panel->Items()[0]->GetCaption(), "發票");
}

// A language file changes list properties line by line, in place: the panel
// and the radio group follow as when the whole list is written.
TEST_F(KvFormTest, LanguageLinesOfListsReachTheControls) {
    // System 936 with interface 437 makes the fixture's English language lines apply. The file has
    // lines for the panel named spOrder and for the first two items of rgPeriod, so the third item
    // and the check box hint keep their designed texts.
    UseInterface("936", "437", true);
    TOwned<TfrmKvTest> form = MakeForm();
    form->SetBounds(0, 0, 500, 300);
    auto* panel = Create<controls::TSelectPanel>(form.get());
    panel->SetName("spOrder");
    panel->SetParent(form.get());
    panel->SetBounds(8, 8, 408, 45);
    auto* group = Create<controls::TKvRadioGroup>(form.get());
    group->SetName("rgPeriod");
    group->SetParent(form.get());
    TStringList items;
    items.SetText("按日\n按周\n按月\n");
    group->SetItems(items);
    // Set before Show, so the check that Buttons(1) stays checked shows that replacing item lines
    // keeps the selection.
    group->SetItemIndex(1);
    form->Show();

    EXPECT_EQ(form->GetCaption(), "Shortages");
    EXPECT_EQ(panel->BeginEdit().GetHint(), "Begin code");
    EXPECT_EQ(panel->TypeCheckBox().GetHint(), "用户自定输入方式") << "a line not in the file";
    EXPECT_EQ(panel->BeginLabel().GetCaption(), "From");
    EXPECT_EQ(panel->FinalLabel().GetCaption(), "To");
    // The layout ran for the new words: the edits sit right of the wider labels.
    const TLabel& from = panel->BeginLabel();
    // The edits' lefts are worked out from the label widths after the English words replaced the
    // Chinese ones; the gaps of 1 and 2 are the panel layout's own.
    EXPECT_EQ(panel->BeginEdit().GetLeft(), from.GetLeft() + from.GetWidth() + 1);
    const TLabel& to = panel->FinalLabel();
    EXPECT_EQ(panel->FinalEdit().GetLeft(), to.GetLeft() + to.GetWidth() + 2);

    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->Buttons(0)->GetCaption(), "Days");
    EXPECT_EQ(group->Buttons(1)->GetCaption(), "Weeks");
    EXPECT_EQ(group->Buttons(2)->GetCaption(), "按月");
    EXPECT_TRUE(group->Buttons(1)->GetChecked());
}

// Run for an English interface (437) and a Chinese one (936): either way FormCreate clears the
// edit's input method name. Only the fonts differ: Tahoma with charset 134 for 437, MS Sans Serif
// with charset 1 for 936. The form's own font is left as designed.
TEST_F(KvFormTest, CreationClearsInputMethodsAndGivesEnglishFonts) {
    for (const char* ui : {"437", "936"}) {
        SCOPED_TRACE(ui);
        UseInterface("936", ui, false);
        TOwned<TfrmKvTest> form = MakeForm();
        auto* edit = Create<TEdit>(form.get());
        edit->SetImeName("中文 (简体) - 微软拼音");
        form->FormCreate(form.get());
        EXPECT_EQ(edit->GetImeName(), "");
        const bool english = std::string(ui) == "437";
        for (TControl* control : {static_cast<TControl*>(edit), static_cast<TControl*>(lblNote_)}) {
            EXPECT_EQ(control->GetFont()->GetName(), english ? "Tahoma" : "MS Sans Serif");
            EXPECT_EQ(int(control->GetFont()->GetCharset()), english ? 134 : 1);
        }
        EXPECT_EQ(form->GetFont()->GetName(), "宋体"); // the form's own font stays
    }
}

TEST(DisabledGlyph, MaskRulesAndTheEmbossedImage) {
    const std::vector<std::string> rows = {
        "TDLL", // D dark; L light inside
        "TLLL", // L next to the transparent colour: an edge
        "TTDL", // the bottom-left pixel gives the transparent colour
    };
    const std::unique_ptr<TBitmap> made = GlyphOf(rows);
    TBitmap& glyph = *made;
    // MakeDisabledGlyph doubles the width: the left half keeps the picture and the right half,
    // from x = 4, holds the disabled image; the result is 24-bit.
    MakeDisabledGlyph(glyph);
    ASSERT_EQ(glyph.GetWidth(), 8);
    ASSERT_EQ(glyph.GetHeight(), 3);
    EXPECT_EQ(glyph.GetPixelFormat(), pf24bit);
    // The mask is (1,0) dark, (1,1) edge and (2,2) dark. Highlight one pixel
    // right and down of it, then shadow on it: H at (2,1); (2,2) ends shadow.
    const std::vector<std::string> disabled = {
        "FSFF",
        "FSHF",
        "FFSF",
    };
    const std::unique_ptr<TBitmap> original = GlyphOf(rows);
    // Each left-half pixel must equal the original, and the right-half pixel at 4 + x must be the
    // wanted system colour, compared after ColorToRGB.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(glyph.PixelColor(x, y), original->PixelColor(x, y));
            const char c = disabled[std::size_t(y)][std::size_t(x)];
            const TColor want = ColorToRGB(c == 'S'   ? clBtnShadow
                                           : c == 'H' ? clBtnHighlight
                                                      : clBtnFace);
            EXPECT_EQ(glyph.PixelColor(4 + x, y), want);
        }
    }
}

TEST(DisabledGlyph, ALightPixelAtTheBorderIsNoEdgeByItself) {
    // Neighbours beyond the border are the pixel itself, never transparent.
    const std::unique_ptr<TBitmap> made = GlyphOf({"LL", "TL"});
    TBitmap& glyph = *made;
    // For the 2-pixel-wide glyph the disabled half starts at x = 2, and the transparent colour
    // comes from the bottom-left pixel (0,1).
    MakeDisabledGlyph(glyph);
    // (0,0) touches (0,1) T and (1,1) touches (0,1) T: both edges; (1,0) not.
    EXPECT_EQ(glyph.PixelColor(2, 0), ColorToRGB(clBtnShadow));
    // (1,1) would also get (0,0)'s highlight one pixel right and down, but the shadow drawn after
    // covers it.
    EXPECT_EQ(glyph.PixelColor(3, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(glyph.PixelColor(3, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(glyph.PixelColor(2, 1), ColorToRGB(clBtnFace)); // transparent in the picture
}

// FormCreate gives buttons with a single image a disabled image: their glyph width doubles from 2
// to 4 and NumGlyphs becomes 2. A button that already has two images keeps its data byte for byte,
// and one with no glyph stays at 1 and empty. The selection panel's list, delete and clear buttons
// and the lookup edit's button are included.
TEST_F(KvFormTest, OneImageButtonsGetADisabledImage) {
    UseInterface("936", "936", false);
    TOwned<TfrmKvTest> form = MakeForm();
    const std::vector<std::uint8_t> one = GlyphBytes({"TD", "TT"});
    const std::vector<std::uint8_t> two = GlyphBytes({"TDTD", "TTTT"});
    auto* speed = Create<TSpeedButton>(form.get());
    speed->GetGlyph()->SetData(one);
    auto* already = Create<TSpeedButton>(form.get());
    already->GetGlyph()->SetData(two);
    already->SetNumGlyphs(2);
    auto* bit = Create<TBitBtn>(form.get());
    bit->GetGlyph()->SetData(one);
    auto* bare = Create<TSpeedButton>(form.get());
    auto* panel = Create<controls::TSelectPanel>(form.get());
    for (TSpeedButton* b : std::initializer_list<TSpeedButton*>{
             &panel->ListButton(), &panel->DeleteButton(), &panel->ClearButton(),
             &panel->BeginButton(), &panel->FinalButton()}) {
        b->GetGlyph()->SetData(one);
        b->SetNumGlyphs(1);
    }
    auto* lookupEdit = Create<controls::TKvBtnDBEdit>(form.get());
    lookupEdit->Button()->GetGlyph()->SetData(one);
    lookupEdit->Button()->SetNumGlyphs(1);
    form->FormCreate(form.get());

    // Glyphs are kept as encoded bytes, so the width is read by decoding them.
    auto widthOf = [](const TGlyphData& g) { return DecodeGlyph(g.GetData())->GetWidth(); };
    for (TSpeedButton* b : {speed, &static_cast<TSpeedButton&>(panel->ListButton()),
                            &static_cast<TSpeedButton&>(panel->DeleteButton()),
                            &static_cast<TSpeedButton&>(panel->ClearButton()),
                            static_cast<TSpeedButton*>(lookupEdit->Button())}) {
        SCOPED_TRACE(b->ClassName());
        EXPECT_EQ(b->GetNumGlyphs(), 2);
        EXPECT_EQ(widthOf(*b->GetGlyph()), 4);
    }
    EXPECT_EQ(bit->GetNumGlyphs(), 2);
    EXPECT_EQ(widthOf(*bit->GetGlyph()), 4);
    EXPECT_EQ(already->GetNumGlyphs(), 2);
    EXPECT_EQ(already->GetGlyph()->GetData(), two);
    EXPECT_EQ(bare->GetNumGlyphs(), 1);
    EXPECT_TRUE(bare->GetGlyph()->Empty());
    // The panel's begin and final lookup buttons are not the form's.
    EXPECT_EQ(panel->BeginButton().GetNumGlyphs(), 1);
    EXPECT_EQ(panel->FinalButton().GetGlyph()->GetData(), one);
}

} // namespace
} // namespace kvc::framework
