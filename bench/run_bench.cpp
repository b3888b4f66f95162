// The run layer: one OK of a report window in mode 2, from the click to the
// job committed by the real report-counter server in this process and the
// confirmation shown; and the options form created from its definitions and
// shown, as the controller does each time the program is opened.
#include "controls/kv_radio.h"
#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter.h"
#include "framework/host_app.h"
#include "platform/ole_objects.h"
#include "platform/temp_folder.h"
#include "run/base_opt.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/dialogs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace kvc::run {
namespace {

struct Machine {
    Machine() { setenv("KVC_ACP", "936", 1); }
    std::unique_ptr<::kvc::testing::TestInstallation> installation =
        framework::testing::InstallClient("936", "936");
};

TOwned<TfrmBaseOpt> LaunchedForm(const Variant& server) {
    TOwned<TfrmBaseOpt> form = MakeUnique<TfrmBaseOpt>();
    form->SetName("frmWvtr57");
    form->SetModuleFileName("C:\\ERP\\WVTR57C.dll");
    form->AppObject = framework::testing::MakeHostApp().first;
    form->ServerObject = server;
    form->Launch(VarArrayOf({"796", "TqTest60", "TqTest60", 0, Variant::Null()}));
    form->Show();
    return form;
}

void BM_OkToCommittedJob(benchmark::State& state) {
    Machine machine;
    ::kvc::testing::TempFolder folder;
    auto store = std::make_shared<erp::JobStore>((folder.Path() / "jobs.db").string());
    const auto registration = erp::RegisterReportCounter(store);
    TOwned<TfrmBaseOpt> form = LaunchedForm(Variant(CreateOleObject(erp::kReportCounterProgId)));
    form->ExitAfterOK = false;
    form->rdoExceptTime->SetChecked(true);
    form->edDate->SetText("2024/05/20");
    form->edHour->SetText("8");
    for (auto _ : state) {
        form->btnOk->Click();
        state.PauseTiming();
        if (form->ResultCode != 1) {
            state.SkipWithError("the job was not taken");
            break;
        }
        form->ResultCode = 0;
        Application().DialogResponder().ClearLog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OkToCommittedJob)->Unit(benchmark::kMicrosecond);

void BM_CreateAndShowOptionsForm(benchmark::State& state) {
    Machine machine;
    for (auto _ : state) {
        TOwned<TfrmBaseOpt> form = MakeUnique<TfrmBaseOpt>();
        form->AppObject = framework::testing::MakeHostApp().first;
        form->Show();
        benchmark::DoNotOptimize(form.get());
        form->Hide();
    }
}
BENCHMARK(BM_CreateAndShowOptionsForm)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvc::run
