// Painting a form of 120 components at 573 x 460 into its bitmap: the whole
// window (frame, caption, panels, labels, edits, page control, buttons), as
// a backend repaints it after a change.
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/forms/form_definitions.h"
#include "toolkit/paint/render.h"

#include <benchmark/benchmark.h>
#include <string>

namespace kvc {
namespace {

// Declares no members of its own: the 120 components the benchmark checks for come from the
// definition registered under this class's name before the form is made.
class TfrmPaintBench : public TForm {
    KVC_CLASS(TfrmPaintBench, TForm)
};

KVC_REGISTER_CLASS(TfrmPaintBench) {}

// Emits one TLabel and one TEdit numbered n, with the label 4 below the edit's top and the edit 60
// to its right. For n=0, left=4, top=4, the label sits at (4,8) and the edit at (64,4), 100 by 21.
std::string Pair(const std::string& indent, int n, int left, int top) {
    std::string id = std::to_string(n);
    return indent + "object lbl" + id + ": TLabel\n" + indent + "  Left = " + std::to_string(left) +
           "\n" + indent + "  Top = " + std::to_string(top + 4) + "\n" + indent +
           "  Caption = '条件" + id + "'\n" + indent + "end\n" + indent + "object ed" + id +
           ": TEdit\n" + indent + "  Left = " + std::to_string(left + 60) + "\n" + indent +
           "  Top = " + std::to_string(top) + "\n" + indent + "  Width = 100\n" + indent +
           "  Height = 21\n" + indent + "  Text = 'value " + id + "'\n" + indent + "end\n";
}

// 2 panels of 16 label/edit pairs (66), a page control of 3 pages of 8
// pairs (52) and 2 buttons: 120 components.
std::string Definition() {
    std::string text = "object frmPaintBench: TfrmPaintBench\n  Width = 573\n  Height = 460\n"
                       "  Caption = '工单缺料表'\n  Font.Charset = GB2312_CHARSET\n"
                       "  Font.Height = -13\n  Font.Name = '宋体'\n";
    // One counter shared by panels and tab sheets keeps every lbl/ed name distinct: lbl0 to lbl31
    // go in the panels and lbl32 to lbl55 on the pages.
    int n = 0;
    for (int p = 0; p < 2; ++p) {
        text += "  object pnl" + std::to_string(p) +
                ": TPanel\n    Left = " + std::to_string(4 + p * 282) +
                "\n    Top = 4\n    Width = 276\n    Height = 200\n";
        for (int i = 0; i < 16; ++i) {
            // Two columns 136 apart and rows 24 apart, so i=15 lands at left 140, top 172.
            text += Pair("    ", n++, 4 + (i % 2) * 136, 4 + (i / 2) * 24);
        }
        text += "  end\n";
    }
    text += "  object pgMain: TPageControl\n    Left = 4\n    Top = 210\n    Width = 557\n"
            "    Height = 180\n    ActivePage = ts0\n";
    for (int s = 0; s < 3; ++s) {
        text += "    object ts" + std::to_string(s) + ": TTabSheet\n      Caption = '选项" +
                std::to_string(s) + "'\n";
        for (int i = 0; i < 8; ++i) {
            // Columns 270 apart and rows 30 apart, so i=7 lands at left 274, top 94.
            text += Pair("      ", n++, 4 + (i % 2) * 270, 4 + (i / 2) * 30);
        }
        text += "    end\n";
    }
    text += "  end\n";
    for (int b = 0; b < 2; ++b) {
        text += "  object btn" + std::to_string(b) +
                ": TButton\n    Left = " + std::to_string(400 + b * 80) +
                "\n    Top = 398\n    Caption = '按钮'\n  end\n";
    }
    return text + "end\n";
}

void BM_RenderForm(benchmark::State& state) {
    // Registered before the form is constructed, which is then expected to hold the definition's
    // 120 components. The inner block frees the form before the definition is unregistered.
    RegisterFormDefinition("TfrmPaintBench", "frmPaintBench.dfm", Definition());
    {
        auto form = MakeUnique<TfrmPaintBench>();
        if (form->ComponentCount() != 120) {
            state.SkipWithError("the definition does not make 120 components");
            return;
        }
        form->Show();
        // One bitmap of the form's size is reused, so no allocation falls inside the timed loop.
        TBitmap bitmap(form->GetWidth(), form->GetHeight());
        RenderInto(*form, bitmap); // opens the fonts once
        for (auto _ : state) {
            RenderInto(*form, bitmap);
            // Reading a pixel keeps the painting from being optimised away.
            benchmark::DoNotOptimize(bitmap.Pixel(0, 0));
        }
    }
    UnregisterFormDefinition("TfrmPaintBench");
}
BENCHMARK(BM_RenderForm)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvc
