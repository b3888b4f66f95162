// The bitmap check box: its states, keys and pictures.
#include "controls/bit_check_box.h"
#include "controls/control_classes.h"
#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/forms/form_definitions.h"
#include "toolkit/graphics/control_pixels.h"
#include "toolkit/paint/render.h"
#include "toolkit/toolkit_fixture.h"

#include <gmock/gmock.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvc::controls {
namespace {

using ::testing::ElementsAre;

// Records the state at every click, so tests can see that OnClick comes after the state has moved.
class TfrmBitBoxHost : public TForm {
    KVC_CLASS(TfrmBitBoxHost, TForm)
public:
    TBitCheckBox* cbxDaily = nullptr;
    std::vector<TCheckBoxState> clicks;
    void BoxClick(TObject*) { clicks.push_back(cbxDaily->GetState()); }
};

// Registers the field and handler by name, so a form definition can fill cbxDaily and bind OnClick
// = BoxClick.
KVC_REGISTER_CLASS(TfrmBitBoxHost) {
    KVC_FIELD(cbxDaily);
    KVC_METHOD(BoxClick);
}

// A picture of images side by side, each filled with its colour above a
// bottom row of olive, the transparent colour.
std::unique_ptr<TBitmap> Striped(std::initializer_list<TColor> colours, int height) {
    // One square image per colour, side by side. For example, Striped({clRed, clBlue}, 14) is 28 x
    // 14, with x 0 to 13 red and x 14 to 27 blue on rows 0 to 12, and row 13 olive.
    auto picture = std::make_unique<TBitmap>(int(colours.size()) * height, height);
    for (int x = 0; x < picture->GetWidth(); ++x) {
        picture->SetPixel(x, height - 1, TBitmap::Opaque(clOlive));
    }
    int x = 0;
    for (TColor colour : colours) {
        for (int y = 0; y < height - 1; ++y) {
            for (int i = 0; i < height; ++i) {
                picture->SetPixel(x + i, y, TBitmap::Opaque(colour));
            }
        }
        x += height;
    }
    return picture;
}

class BitCheckBoxTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        form = NewForm<TfrmBitBoxHost>();
        form->SetBounds(0, 0, 300, 200);
        // The edit is made first and focused last, so each test starts with the focus away from
        // the box.
        edit = Create<TEdit>(form);
        edit->SetParent(form);
        box = Create<TBitCheckBox>(form);
        box->SetParent(form);
        box->SetBounds(10, 40, 97, 17);
        box->SetCaption("&Daily");
        form->cbxDaily = box;
        box->OnClick = TNotifyEvent::Bind<&TfrmBitBoxHost::BoxClick>(form);
        form->Show();
        edit->SetFocus();
    }
    // The colour of a point of the box, in its own coordinates.
    TColor At(int x, int y) { return test::ColorAt(*RenderToBitmap(*form), *form, *box, x, y); }

    TfrmBitBoxHost* form = nullptr;
    TEdit* edit = nullptr;
    TBitCheckBox* box = nullptr;
};

TEST_F(BitCheckBoxTest, ANewBoxHasItsDefaultsAndPictures) {
    auto fresh = MakeUnique<TBitCheckBox>();
    EXPECT_EQ(fresh->GetWidth(), 97);
    EXPECT_EQ(fresh->GetHeight(), 17);
    EXPECT_TRUE(fresh->GetTabStop());
    EXPECT_EQ(fresh->GetState(), cbUnchecked);
    EXPECT_EQ(fresh->GetAlignment(), taRightJustify);
    EXPECT_FALSE(fresh->GetAllowGrayed());
    EXPECT_TRUE(fresh->GetCtl3D());
    // The pictures' PNG bytes as texts: GCC 12 at -O2 warns, wrongly, inside a
    // set of byte vectors (-Wstringop-overread), which breaks optimised builds.
    std::set<std::string> distinct;
    // Each default picture is 19 x 14, holds a single image and uses at most 16 colours. The PNG
    // bytes must differ across the three states.
    for (TCheckBoxState state : {cbUnchecked, cbChecked, cbGrayed}) {
        const TBitmap& picture = *fresh->Glyph(state);
        EXPECT_EQ(picture.GetWidth(), 19) << state;
        EXPECT_EQ(picture.GetHeight(), 14) << state;
        EXPECT_EQ(fresh->NumGlyphs(state), 1) << state;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 19; ++x) {
                colours.insert(picture.Pixel(x, y));
            }
        }
        EXPECT_LE(colours.size(), 16u) << state;
        const std::vector<std::uint8_t> png = picture.SaveToPngBytes();
        distinct.emplace(png.begin(), png.end());
    }
    EXPECT_EQ(distinct.size(), 3u) << "each state has a picture of its own";
}

struct CycleCase {
    bool allowGrayed;
    std::vector<TCheckBoxState> states;
};

class ClickCycles : public BitCheckBoxTest, public ::testing::WithParamInterface<CycleCase> {};

// Each click moves on, raises OnClick after the move, and takes the focus.
TEST_P(ClickCycles, ThreeClicks) {
    box->SetAllowGrayed(GetParam().allowGrayed);
    for (int i = 0; i < 3; ++i) {
        robot.Click(*box);
    }
    EXPECT_EQ(form->clicks, GetParam().states);
    EXPECT_TRUE(box->Focused());
}

// With AllowGrayed the cycle runs unchecked, grayed, checked, unchecked. Without it, the box
// alternates between checked and unchecked.
INSTANTIATE_TEST_SUITE_P(Grayed, ClickCycles,
                         ::testing::Values(CycleCase{true, {cbGrayed, cbChecked, cbUnchecked}},
                                           CycleCase{false, {cbChecked, cbUnchecked, cbChecked}}));

TEST_F(BitCheckBoxTest, WritingTheStateRaisesNoClick) {
    // cbGrayed is written here although AllowGrayed is off. Setting the state directly raises no
    // click, whichever setter is used.
    box->SetState(cbGrayed);
    box->SetChecked(true);
    EXPECT_EQ(box->GetState(), cbChecked);
    box->SetChecked(false);
    EXPECT_EQ(box->GetState(), cbUnchecked);
    EXPECT_TRUE(form->clicks.empty());
}

TEST_F(BitCheckBoxTest, SpaceClicksAndTheAcceleratorTogglesSilently) {
    // Space on the focused box clicks it once, from unchecked to checked.
    robot.Focus(*box);
    robot.Press(VK_SPACE);
    EXPECT_THAT(form->clicks, ElementsAre(cbChecked));

    robot.Focus(*edit);
    // Alt+D matches the ampersand in "&Daily": it moves the focus to the box and toggles it back
    // to unchecked without an OnClick.
    robot.Press('D', {ssAlt});
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->GetState(), cbUnchecked);
    EXPECT_EQ(form->clicks.size(), 1u) << "the accelerator raises no OnClick";

    robot.Focus(*edit);
    // No caption has an accelerator for X, so nothing moves and nothing toggles.
    robot.Press('X', {ssAlt});
    EXPECT_FALSE(box->Focused());
    EXPECT_EQ(box->GetState(), cbUnchecked);
}

TEST_F(BitCheckBoxTest, ImageCountsAreClampedAndFollowThePicturesShape) {
    // Counts are clamped to 1 and 2. For example, 0 and -4 give 1, and 3 gives 2.
    for (auto [value, expected] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 2}, {-4, 1}}) {
        box->SetGrayedNumGlyphs(value);
        EXPECT_EQ(box->GetGrayedNumGlyphs(), expected) << value;
    }
    // The temporary picture is freed at the end of this statement, so the width of 28 read
    // afterwards shows that the box kept a copy of its own.
    box->SetCheckedGlyph(Striped({clRed, clBlue}, 14).get());
    EXPECT_EQ(box->GetCheckedNumGlyphs(), 2) << "28 x 14 holds two images";
    EXPECT_EQ(box->GetCheckedGlyph()->GetWidth(), 28) << "the picture is copied";
    box->SetCheckedGlyph(nullptr);
    EXPECT_EQ(box->GetCheckedGlyph()->GetWidth(), 19) << "null puts the default back";
}

// Where the default pictures put their marks: the box's top-left corner is
// at (3, 1), its check mark's left arm at (6, 7).
TEST_F(BitCheckBoxTest, TheDefaultPicturesShowTheState) {
    EXPECT_EQ(At(6, 7), ColorToRGB(clWhite));
    box->SetState(cbChecked);
    EXPECT_EQ(At(6, 7), ColorToRGB(clBlack));
    box->SetState(cbGrayed);
    EXPECT_EQ(At(6, 7), ColorToRGB(clGray));
    // (1, 1) lies left of the box corner at x=3, so it shows the transparent ground.
    EXPECT_EQ(At(1, 1), ColorToRGB(box->GetColor())) << "the transparent ground is the box's";

    box->SetAlignment(taLeftJustify);
    box->SetState(cbChecked);
    // Left justification moves the 19-wide picture to x = 97 - 19 = 78, so the mark's arm is at
    // 84.
    EXPECT_EQ(At(97 - 19 + 6, 7), ColorToRGB(clBlack)) << "the picture at the right edge";
}

struct DisabledCase {
    int images;
    TColor enabled;
    TColor disabled;
};

class DisabledImages : public BitCheckBoxTest,
                       public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledImages, ADisabledBoxShowsTheSecondImageWhenThereIsOne) {
    const DisabledCase c = GetParam();
    box->SetCheckedGlyph(Striped({clRed, clBlue}, 14).get());
    box->SetCheckedNumGlyphs(c.images);
    box->SetChecked(true);
    // With 2 images each is 14 wide, so the point is at x=5. With 1 image it is 28 wide and the
    // point is at x=12. Both points fall in the red half, on row 8 above the olive row.
    const int imageWidth = 28 / c.images;
    EXPECT_EQ(At(imageWidth / 2 - 2, 8), ColorToRGB(c.enabled));
    box->SetEnabled(false);
    EXPECT_EQ(At(imageWidth / 2 - 2, 8), ColorToRGB(c.disabled));
}

INSTANTIATE_TEST_SUITE_P(Images, DisabledImages,
                         ::testing::Values(DisabledCase{2, clRed, clBlue},
                                           DisabledCase{1, clRed, clRed}));

struct RepaintCase {
    const char* change;
    void (*apply)(TBitCheckBox& box, TEdit& other);
};

class Repaints : public BitCheckBoxTest, public ::testing::WithParamInterface<RepaintCase> {};

// Every change of what the box shows asks for it to be painted again.
TEST_P(Repaints, AChangeAsksForARepaint) {
    // Clears the pending update area, so only the change made next can mark the box's middle, (48,
    // 8), as needing paint.
    form->TakeUpdateRect();
    ASSERT_FALSE(form->NeedsRepaint());
    GetParam().apply(*box, *edit);
    TPoint middle = test::PicturePoint(*form, *box, 48, 8);
    EXPECT_TRUE(PtInRect(form->TakeUpdateRect(), middle)) << GetParam().change;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Repaints,
    ::testing::Values(
        RepaintCase{"state", [](TBitCheckBox& b, TEdit&) { b.SetState(cbGrayed); }},
        RepaintCase{"enabled", [](TBitCheckBox& b, TEdit&) { b.SetEnabled(false); }},
        RepaintCase{"caption", [](TBitCheckBox& b, TEdit&) { b.SetCaption("Weekly"); }},
        RepaintCase{"font", [](TBitCheckBox& b, TEdit&) { b.GetFont()->SetSize(12); }},
        RepaintCase{"3-D look", [](TBitCheckBox& b, TEdit&) { b.SetCtl3D(false); }},
        RepaintCase{"colour", [](TBitCheckBox& b, TEdit&) { b.SetColor(clWindow); }},
        RepaintCase{"alignment", [](TBitCheckBox& b, TEdit&) { b.SetAlignment(taLeftJustify); }},
        RepaintCase{"picture", [](TBitCheckBox& b, TEdit&) { b.SetGrayedGlyph(nullptr); }},
        RepaintCase{"focus gained", [](TBitCheckBox& b, TEdit&) { b.SetFocus(); }},
        RepaintCase{"focus lost", [](TBitCheckBox& b, TEdit& other) {
                        b.SetFocus();
                        // The update from gaining the focus is cleared, so only the loss of the
                        // focus is measured.
                        b.GetParentForm()->TakeUpdateRect();
                        other.SetFocus();
                    }}));

struct CaptionCase {
    TAlignment alignment;
    const char* caption;
    TRect expected; // for text 40 wide, "&" 5 wide, text 13 high, in a 97 x 17 box
};

class CaptionRects : public BitCheckBoxTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionRects, TheCaptionSitsBesideThePicture) {
    const CaptionCase c = GetParam();
    box->SetAlignment(c.alignment);
    box->SetCaption(c.caption);
    EXPECT_EQ(BitCheckBoxCaptionRect(*box, 40, 5, 13), c.expected);
}

// Right-justified text starts at 23. "&Daily" is 40 - 5 = 35 wide, ending at 58, while "Daily"
// keeps all 40 and ends at 63. Left-justified text starts at 1 and ends at 36.
INSTANTIATE_TEST_SUITE_P(Alignments, CaptionRects,
                         ::testing::Values(CaptionCase{taRightJustify, "&Daily", {23, 0, 58, 16}},
                                           CaptionCase{taRightJustify, "Daily", {23, 0, 63, 16}},
                                           CaptionCase{taLeftJustify, "&Daily", {1, 0, 36, 16}}));

TEST_F(BitCheckBoxTest, TheCaptionIsClippedToTheBox) {
    box->SetCaption("Daily");
    // A caption 500 wide and 30 high is cut to the box's right edge at 97 and its height of 17.
    EXPECT_EQ(BitCheckBoxCaptionRect(*box, 500, 5, 30), (TRect{23, 0, 97, 17}));
}

constexpr const char* kBoxForm = R"(object frmBitBoxLoad: TfrmBitBoxHost
  Left = 0
  Top = 0
  Width = 200
  Height = 100
  object cbxDaily: TBitCheckBox
    Left = 8
    Top = 8
    Width = 120
    Height = 17
    Alignment = taLeftJustify
    AllowGrayed = True
    Caption = '每日'
    State = cbGrayed
    GrayedNumGlyphs = 2
    Ctl3D = False
    TabOrder = 0
    OnClick = BoxClick
  end
end
)";

TEST(BitCheckBoxDefinition, ABoxLoadsFromAFormDefinition) {
    RegisterControlClasses();
    // The definition sets every published property away from its default. It is removed again at
    // the end of the test.
    RegisterFormDefinition("TfrmBitBoxHost", "frmBitBoxLoad.dfm", kBoxForm);
    TfrmBitBoxHost* form = Create<TfrmBitBoxHost>(&Application());
    ASSERT_NE(form->cbxDaily, nullptr);
    TBitCheckBox& box = *form->cbxDaily;
    EXPECT_EQ(box.GetAlignment(), taLeftJustify);
    EXPECT_TRUE(box.GetAllowGrayed());
    EXPECT_EQ(box.GetCaption(), "每日");
    EXPECT_EQ(box.GetState(), cbGrayed);
    EXPECT_EQ(box.GetGrayedNumGlyphs(), 2);
    EXPECT_FALSE(box.GetCtl3D());
    EXPECT_TRUE(form->clicks.empty()) << "reading the state raises nothing";
    // From grayed, with AllowGrayed, one click moves to checked.
    box.Click();
    EXPECT_THAT(form->clicks, ElementsAre(cbChecked));
    form->Free();
    UnregisterFormDefinition("TfrmBitBoxHost");
}

} // namespace
} // namespace kvc::controls
