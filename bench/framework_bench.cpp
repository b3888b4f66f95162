// The condition form: the run template turns a 17-condition form into the
// request for the server, and a report window is created from its
// definition and shown. The raw conversion of the same request is measured
// beside the template so the template's own cost shows.
#include "framework/condition_form.h"
#include "framework/host_app.h"
#include "runtime/variant_array.h"
#include "services/utilities/code_page_texts.h"
#include "toolkit/application.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/paint/render.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace kvc::framework {
namespace {

// A report layer of 16 conditions before the print date: ranges, lists and
// single values, as a report form's fills leave them.
class TfrmBenchReport : public TfrmBaseGene {
    KVC_CLASS(TfrmBenchReport, TfrmBaseGene)
public:
    static constexpr const char* kCaptions[16] = {
        "查看依据", "工厂",       "查看单号", "截止日期",   "入库仓库", "领料仓库",
        "库存计算", "可用量计算", "欠料公式", "仅打印欠料", "替代料",   "审核状态",
        "品号类型", "签核",       "页脚",     "日期类型"};

    bool FillLabels(Variant& labels, int n) override {
        if (!inherited::FillLabels(labels, n)) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            labels[i + 1] = VarArrayOf({kCaptions[i], "cbo" + std::to_string(i + 1)});
        }
        return true;
    }
    bool FillValues(Variant& values, int n) override {
        if (!inherited::FillValues(values, n)) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (i % 3 == 1) {
                values[i + 1] = VarArrayOf({"\x04", "5101-0001", "5101-0099"});
            } else if (i % 3 == 2) {
                values[i + 1] = VarArrayOf({"原料仓", "成品仓", "半成品仓"});
            } else {
                values[i + 1] = "按源工单";
            }
        }
        return true;
    }
};
KVC_REGISTER_CLASS(TfrmBenchReport) {}

struct Machine {
    Machine() { setenv("KVC_ACP", "936", 1); }
    std::unique_ptr<::kvc::testing::TestInstallation> installation =
        testing::InstallClient("936", "936");
};

TOwned<TfrmBenchReport> MakeReportForm() {
    TOwned<TfrmBenchReport> form = MakeUnique<TfrmBenchReport>();
    form->AppObject = testing::MakeHostApp().first;
    form->ProgramCode = "WVTR57";
    form->ServerClassName = "WVTR57S.Class1";
    form->ConditionCount = 17;
    form->edPrintDate->SetText("2024/03/05");
    return form;
}

void BM_BuildConditionRequest(benchmark::State& state) {
    Machine machine;
    TOwned<TfrmBenchReport> form = MakeReportForm();
    for (auto _ : state) {
        if (!form->BuildConditionRequest()) {
            state.SkipWithError("the run template refused the form");
            break;
        }
        benchmark::DoNotOptimize(form->ConditionRequest);
    }
}
BENCHMARK(BM_BuildConditionRequest)->Unit(benchmark::kMicrosecond);

// The same request's labels and values converted to code page 936 and back,
// with nothing of the template around it.
void BM_VariantToAnsiRequest(benchmark::State& state) {
    Machine machine;
    TOwned<TfrmBenchReport> form = MakeReportForm();
    form->BuildConditionRequest();
    const Variant request = form->ConditionRequest;
    for (auto _ : state) {
        Variant ansi = services::VariantToAnsi(request, 936);
        Variant wide = services::VariantToWide(ansi, 936);
        benchmark::DoNotOptimize(wide);
    }
}
BENCHMARK(BM_VariantToAnsiRequest)->Unit(benchmark::kMicrosecond);

void BM_CreateAndShowConditionForm(benchmark::State& state) {
    Machine machine;
    const Variant app = testing::MakeHostApp().first;
    for (auto _ : state) {
        TOwned<TfrmBaseGene> form = MakeUnique<TfrmBaseGene>();
        form->AppObject = app;
        form->Show();
        std::unique_ptr<TBitmap> picture = RenderToBitmap(*form);
        benchmark::DoNotOptimize(picture);
        form->Hide();
    }
}
BENCHMARK(BM_CreateAndShowConditionForm)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvc::framework
