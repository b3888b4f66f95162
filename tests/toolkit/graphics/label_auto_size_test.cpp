// Labels that size themselves: an auto-sized label takes the extent of its
// caption as painted, in its font, whenever what it shows changes; the
// expected sizes come from a canvas measuring the same text.
#include "toolkit/controls/label.h"
#include "toolkit/forms/form_loader.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/paint/render.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kvc {
namespace {

// Measures text on a scratch 1 x 1 bitmap whose canvas takes a copy of the font, so each expected
// size comes from the same measuring the label is checked against.
TSize Extent(const TFont& font, const std::string& text) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Font.Assign(font);
    return bitmap.Canvas().TextExtent(text);
}

// Packs the control's size as a TSize so it compares directly with an Extent result.
TSize SizeOf(const TControl& control) {
    return {control.GetWidth(), control.GetHeight()};
}

class LabelAutoSizeTest : public ::testing::Test {
protected:
    LabelAutoSizeTest() {
        label->SetParent(form.get());
        label->SetCaption("选择工厂");
        label->SetBounds(100, 20, 48, 13);
    }

    // The form is declared before the label, so it already exists when the label's initializer
    // passes it as owner; swapping the two members would hand a null owner to Create.
    TOwned<TForm> form = MakeUnique<TForm>();
    TLabel* label = Create<TLabel>(form.get());
};

TEST_F(LabelAutoSizeTest, TheBoundsFollowWhatTheLabelShows) {
    const std::string longer = "Warehouses counted for stock and available quantity";
    struct Case {
        const char* what;
        std::function<void(TLabel&)> change;
        TAlignment alignment;
        bool autoSize;
        // The expected rectangle from the label's bounds before the change
        // and the caption's extent after it.
        std::function<TRect(const TRect& before, TSize extent)> expected;
    };
    // Keeps the top-left corner and takes the extent as the size: before {100, 20, 148, 33} with
    // extent {90, 15} gives {100, 20, 190, 35}.
    auto leftKept = [](const TRect& before, TSize extent) {
        return TRect{before.Left, before.Top, before.Left + extent.cx, before.Top + extent.cy};
    };
    const Case cases[] = {
        {"a longer caption grows it", [&](TLabel& l) { l.SetCaption(longer); }, taLeftJustify, true,
         leftKept},
        {"a shorter caption shrinks it", [](TLabel& l) { l.SetCaption("厂"); }, taLeftJustify, true,
         leftKept},
        {"a larger font", [](TLabel& l) { l.GetFont()->SetHeight(-24); }, taLeftJustify, true,
         leftKept},
        {"a right-justified label keeps its right edge", [&](TLabel& l) { l.SetCaption(longer); },
         taRightJustify, true,
         [](const TRect& before, TSize extent) {
             // Keeps the right edge instead: with Right 148 and extent width 90 the new Left is
             // 58.
             return TRect{before.Right - extent.cx, before.Top, before.Right,
                          before.Top + extent.cy};
         }},
        {"a centred label keeps its left edge, as classically",
         [&](TLabel& l) { l.SetCaption(longer); }, taCenter, true, leftKept},
        {"without AutoSize the bounds stay", [&](TLabel& l) { l.SetCaption(longer); },
         taLeftJustify, false, [](const TRect& before, TSize) { return before; }},
        {"turning AutoSize on sizes it at once", [](TLabel& l) { l.SetAutoSize(true); },
         taLeftJustify, false, leftKept},
    };
    // Each case resets the label: AutoSize goes off first so the restored font, caption and bounds
    // stick as set, and only then do the case's alignment and AutoSize apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        label->SetAutoSize(false);
        label->GetFont()->SetHeight(-12);
        label->SetCaption("选择工厂");
        label->SetBounds(100, 20, 48, 13);
        label->SetAlignment(c.alignment);
        label->SetAutoSize(c.autoSize);
        // Taken after AutoSize is applied, so in the auto-sized cases this is already sized to the
        // original caption; only its left, top or right edge feeds the expectation.
        TRect before = label->BoundsRect();
        c.change(*label);
        // The extent is measured after the change, with the label's current font and caption, so
        // the larger-font case is checked against height -24.
        EXPECT_EQ(label->BoundsRect(),
                  c.expected(before, Extent(*label->GetFont(), label->GetCaption())));
    }
}

TEST_F(LabelAutoSizeTest, TheAcceleratorMarkAndAnEmptyCaptionAreMeasuredAsPainted) {
    // The single ampersand marks an accelerator and is not painted, so the width is that of the
    // caption without it.
    label->SetCaption("工厂(&F)");
    EXPECT_EQ(label->GetWidth(), Extent(*label->GetFont(), "工厂(F)").cx)
        << "the mark is not drawn";
    // With accelerators off, both ampersands of "&&" are painted and measured.
    label->SetShowAccelChar(false);
    label->SetCaption("A&&B");
    EXPECT_EQ(label->GetWidth(), Extent(*label->GetFont(), "A&&B").cx);
    // An empty caption measures as one space, which keeps one line's height.
    label->SetCaption("");
    EXPECT_EQ(SizeOf(*label), Extent(*label->GetFont(), " "))
        << "an empty label keeps one line's height";
}

TEST_F(LabelAutoSizeTest, AWrappingLabelBreaksAtItsWidthAndTakesTheLinesHeight) {
    const TFont& font = *label->GetFont();
    const std::string line = "Shortages only";
    // Wide enough for "Shortages only" and part of the next word, but not for "Shortages", so each
    // repeat of the line starts a new line.
    const int width = Extent(font, line + " in").cx; // the second word does not fit
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetCaption(line + " " + line);
    label->SetBounds(100, 20, width, 13);
    // AutoSize goes on only after the bounds are set, so the wrap width is the one just given.
    label->SetAutoSize(true);
    EXPECT_EQ(label->BoundsRect(),
              (TRect{100, 20, 100 + Extent(font, line).cx, 20 + 2 * Extent(font, line).cy}))
        << "two lines; as classically, the width closes on the longest line";
    // The width has shrunk to one line's extent, which still holds exactly one "Shortages only",
    // so three repeats give three lines.
    label->SetCaption(line + " " + line + " " + line);
    EXPECT_EQ(SizeOf(*label), (TSize{Extent(font, line).cx, 3 * Extent(font, line).cy}))
        << "a longer caption: more lines of the same width";
    label->SetWordWrap(false);
    EXPECT_EQ(SizeOf(*label), Extent(font, line + " " + line + " " + line)) << "one line again";
}

TEST_F(LabelAutoSizeTest, AParentFontReachesTheLabel) {
    label->SetParentFont(true);
    // With ParentFont on, changing the form's font height resizes the label to its caption in the
    // form's font.
    form->GetFont()->SetHeight(-20);
    EXPECT_EQ(SizeOf(*label), Extent(*form->GetFont(), "选择工厂"));
}

// As a form's definition sets it: the designed bounds are read first, and
// the label sizes itself once, when the definition has been read.
TEST(LabelAutoSizeDefinitionTest, ALabelReadFromADefinitionSizesItselfUnlessAutoSizeIsOff) {
    auto form = MakeUnique<TForm>();
    ReadComponentDefinition(*form,
                            ParseDfm(R"(object frmX: TForm
  Font.Height = -12
  object lblAuto: TLabel
    Left = 9
    Top = 23
    Width = 20
    Height = 40
    Caption = 'Warehouses counted for stock'
  end
  object lblFixed: TLabel
    Left = 9
    Top = 50
    Width = 20
    Height = 40
    AutoSize = False
    Caption = 'Warehouses counted for stock'
  end
end
)",
                                     "frmX.dfm"),
                            "frmX.dfm");
    auto* automatic = form->Find<TLabel>("lblAuto");
    auto* fixed = form->Find<TLabel>("lblFixed");
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(fixed, nullptr);
    TSize extent = Extent(*automatic->GetFont(), "Warehouses counted for stock");
    // lblAuto names no AutoSize, so its designed 20 x 40 is replaced by the extent at (9, 23),
    // while lblFixed keeps 9 + 20 by 50 + 40.
    EXPECT_TRUE(automatic->GetAutoSize()) << "AutoSize is on unless a definition says otherwise";
    EXPECT_EQ(automatic->BoundsRect(), (TRect{9, 23, 9 + extent.cx, 23 + extent.cy}));
    EXPECT_EQ(fixed->BoundsRect(), (TRect{9, 50, 29, 90}));
}

} // namespace
} // namespace kvc
