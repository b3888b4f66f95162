// Building a form of 120 components from its definition: parsing is done
// once per class, so the figure is the cost of every later form of that class
// (creating, naming, parenting, setting properties, resolving references and
// handlers, Loaded, OnCreate) and of destroying it again.
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/forms/form_definitions.h"

#include <benchmark/benchmark.h>
#include <string>

namespace kvc {
namespace {

// The form class the definition's root object names. Its four handlers are found by name when a
// form is built, so each OnCreate, OnChange, OnExit and OnClick in the text has a method to
// resolve to.
class TfrmBench : public TForm {
    KVC_CLASS(TfrmBench, TForm)
public:
    // Incremented by EditChange, which the definition attaches to the OnChange of all 48 edits.
    int changes = 0;
    void FormCreate(TObject*) {}
    void EditChange(TObject*) { ++changes; }
    void EditExit(TObject*) {}
    void ButtonClick(TObject*) {}
};

// Publishes the four handler names the definition refers to, so resolving handlers during a build
// can find them on TfrmBench.
KVC_REGISTER_CLASS(TfrmBench) {
    KVC_METHOD(FormCreate);
    KVC_METHOD(EditChange);
    KVC_METHOD(EditExit);
    KVC_METHOD(ButtonClick);
}

// Appends a label and an edit numbered n, with the label 4 pixels lower than the edit. For
// example, n = 13 and top = 24 give lbl13 at Top 28, and ed13 at Top 24 with TabOrder 13 % 12 = 1.
// The label's FocusControl names ed13, so the build also resolves one reference per pair.
void AddLabelAndEdit(std::string& text, const std::string& indent, int n, int top) {
    std::string id = std::to_string(n);
    text += indent + "object lbl" + id + ": TLabel\n" + indent + "  Left = 8\n" + indent +
            "  Top = " + std::to_string(top + 4) + "\n" + indent + "  Caption = '条件" + id +
            "'\n" + indent + "  FocusControl = ed" + id + "\n" + indent + "end\n";
    text += indent + "object ed" + id + ": TEdit\n" + indent + "  Left = 80\n" + indent +
            "  Top = " + std::to_string(top) + "\n" + indent + "  Width = 121\n" + indent +
            "  Height = 21\n" + indent + "  Color = clWindow\n" + indent + "  MaxLength = 20\n" +
            indent + "  TabOrder = " + std::to_string(n % 12) + "\n" + indent + "  Text = 'value " +
            id + "'\n" + indent + "  OnChange = EditChange\n" + indent + "  OnExit = EditExit\n" +
            indent + "end\n";
}

// 3 panels of 12 label/edit pairs (75), a page control of 3 pages of 4 pairs
// (28) and 17 buttons: 120 components.
std::string BenchDefinition() {
    std::string text = "object frmBench: TfrmBench\n  Width = 800\n  Height = 600\n"
                       "  Caption = '工单缺料表'\n  Font.Charset = GB2312_CHARSET\n"
                       "  Font.Height = -13\n  Font.Name = '宋体'\n  KeyPreview = True\n"
                       "  OnCreate = FormCreate\n";
    // Runs on across panels and sheets, so every lbl<n> and ed<n> name in the form is unique: 0 to
    // 35 in the panels and 36 to 47 on the sheets.
    int n = 0;
    for (int p = 0; p < 3; ++p) {
        text += "  object pnl" + std::to_string(p) +
                ": TPanel\n    Align = alTop\n"
                "    Height = 150\n    BevelOuter = bvLowered\n    TabOrder = " +
                std::to_string(p) + "\n";
        for (int i = 0; i < 12; ++i) {
            // Rows are 24 pixels apart, from 0 to 264 within the panel.
            AddLabelAndEdit(text, "    ", n++, i * 24);
        }
        text += "  end\n";
    }
    // ActivePage names ts0, a sheet that appears later in the text, so it is resolved as a
    // reference.
    text += "  object pgMain: TPageControl\n    ActivePage = ts0\n    Align = alClient\n";
    for (int s = 0; s < 3; ++s) {
        text += "    object ts" + std::to_string(s) + ": TTabSheet\n      Caption = '选项" +
                std::to_string(s) + "'\n";
        for (int i = 0; i < 4; ++i) {
            AddLabelAndEdit(text, "      ", n++, i * 24);
        }
        text += "    end\n";
    }
    text += "  end\n";
    // Buttons sit 40 pixels apart from Left 8 to Left 648, with TabOrder 4 to 20.
    for (int b = 0; b < 17; ++b) {
        text += "  object btn" + std::to_string(b) +
                ": TButton\n    Left = " + std::to_string(8 + b * 40) +
                "\n    Top = 560\n    Caption = '按钮'\n"
                "    TabOrder = " +
                std::to_string(4 + b) + "\n    OnClick = ButtonClick\n  end\n";
    }
    return text + "end\n";
}

// Registers the generated text under the class name and unregisters it after timing.
void BM_BuildFormFromDefinition(benchmark::State& state) {
    RegisterFormDefinition("TfrmBench", "frmBench.dfm", BenchDefinition());
    {
        // Built outside the timed loop, so the once-per-class parse is paid here. The check also
        // confirms that the text makes 3 + 72 + 1 + 3 + 24 + 17 = 120 components.
        auto first = MakeUnique<TfrmBench>();
        if (first->ComponentCount() != 120) {
            state.SkipWithError("the definition does not make 120 components");
            return;
        }
    }
    for (auto _ : state) {
        // Each iteration builds one form and destroys it when form leaves scope, so the figure
        // includes the teardown.
        auto form = MakeUnique<TfrmBench>();
        benchmark::DoNotOptimize(form.get());
    }
    UnregisterFormDefinition("TfrmBench");
}
BENCHMARK(BM_BuildFormFromDefinition)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kvc
