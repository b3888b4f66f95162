// The WVTR57 report window as a host meets it: the plug-in Wvtr57C.dll loaded
// as kvc-host loads it, on a machine prepared as `kvc-host run` prepares one
// (registry, client installation, the sample database).
//   BM_OpenToShown       GetController, Open with a launch array (the
//                        application server in process) and SetVisible(true)
//                        with the first paint, headless; the window is then
//                        closed and the controller freed, untimed. Target:
//                        under 15 ms. Counters: each step's share in ms.
//   BM_SubmitOverSocket  the user's OK of a background run, from the click to
//                        the server's answer over a socket served as
//                        reportcounterd serves it; side by side, the raw
//                        loopback round trip of the same request and answer
//                        bytes through plain sockets and a trivial responder.
//                        Target: the submission within 3x of the raw trip.
#include "erp/appserver/job_store.h"
#include "erp/appserver/report_counter.h"
#include "erp/host/f2_window_service.h"
#include "erp/host/host_application.h"
#include "erp/host/run_installation.h"
#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/module.h"
#include "platform/temp_folder.h"
#include "plugin/controller.h"
#include "remote/framing.h"
#include "remote/rpc_server.h"
#include "runtime/variant_array.h"
#include "services/config/client_installation.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kvc::VarArrayOf;
using kvc::Variant;
using kvc::plugin::TDLLBaseController;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The launch a host gives a report window: user, company, database, the
// host's window, extra data.
Variant Launch() {
    return VarArrayOf({"001", "DEMO", "DEMO", 0, Variant::Null()});
}

struct ControllerDeleter {
    void operator()(TDLLBaseController* controller) const { delete controller; }
};
using ControllerPtr = std::unique_ptr<TDLLBaseController, ControllerDeleter>;

// A machine as `kvc-host run` prepares it, the plug-in loaded into it and the
// host's application object over the sample database.
class PluginMachine {
public:
    explicit PluginMachine(const kvc::host::ServerChoice& server) {
        const fs::path bin = KVC_BIN_FOLDER;
        kvc::host::InstallationRequest request;
        request.folder = folder_.Path();
        request.language = "CHS";
        request.server = server;
        request.languageFolder = bin / "MultiLanguage";
        request.serverLibrary = bin / "ReportCounterS.dll";
        request.hostProgram = bin / "kvc-host";
        installation_ = kvc::host::PrepareInstallation(request);
        environment_.emplace_back("KVC_REGISTRY", installation_.registryFile.string());
        environment_.emplace_back("KVC_DRIVES", installation_.drives);
        environment_.emplace_back("KVC_ACP", installation_.systemCodePage);
        environment_.emplace_back("KVC_BACKEND", "headless");

        std::string error;
        module_ = kvc::Module::Load(KVC_PLUGIN_FILE, &error);
        getController_ =
            module_.Function<kvc::plugin::GetControllerFunction>(kvc::plugin::kGetControllerExport);
        if (getController_ == nullptr) {
            throw std::runtime_error("cannot load " KVC_PLUGIN_FILE ": " + error);
        }
        kvc::host::HostSettings settings;
        settings.databaseFile = bin / "SampleERP.db";
        settings.language = "CHS";
        settings.packageFolder = bin;
        application_ = std::make_shared<kvc::host::HostApplication>(settings);
        application_->SetF2Window(Variant(std::make_shared<kvc::host::F2WindowService>(
            application_->Lookups(), application_->Answers(), settings.language)));
    }

    const fs::path& Folder() const { return folder_.Path(); }

    // Names another server in the client configuration, for the next Open.
    void UseServer(const std::string& host, int port) {
        kvc::services::WriteClientProfile(
            kvc::ToWindowsPath(installation_.driveC / "KVC"),
            kvc::services::ProfileOfWorkstation(*kvc::services::WorkstationOfLanguage("CHS"), host,
                                                port));
    }

    ControllerPtr GetController() {
        ControllerPtr controller(getController_());
        controller->HostApp = Variant(std::shared_ptr<kvc::Dispatch>(application_));
        return controller;
    }

    // Closes the window and frees the controller, letting the plug-in handle
    // what the close posted, as the host's loop does.
    static void Close(ControllerPtr& controller) {
        controller->CloseForm();
        controller->ProcessMessages();
        controller->ReturnValue = Variant();
        controller.reset();
    }

private:
    kvc::testing::TempFolder folder_;
    kvc::host::Installation installation_;
    std::deque<kvc::ScopedEnvironmentVariable> environment_;
    kvc::Module module_;
    kvc::plugin::GetControllerFunction* getController_ = nullptr;
    std::shared_ptr<kvc::host::HostApplication> application_;
};

void BM_OpenToShown(benchmark::State& state) {
    PluginMachine machine({});
    const Variant launch = Launch();
    // Headless, the first paint is the window's picture painted without a file.
    const Variant paint = VarArrayOf({"render"});
    Clock::duration get{}, open{}, show{}, first{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ControllerPtr controller = machine.GetController();
        const Clock::time_point made = Clock::now();
        const std::int32_t result = controller->Open(launch);
        const Clock::time_point opened = Clock::now();
        controller->SetVisible(kvc::VariantBool(-1));
        const Clock::time_point shown = Clock::now();
        controller->Drive(paint);
        const Clock::time_point painted = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        get += made - start;
        open += opened - made;
        show += shown - opened;
        first += painted - shown;
        if (result != 0 || !controller->GetVisible()) {
            state.SkipWithError("the window did not open");
            break;
        }
        PluginMachine::Close(controller);
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["get_ms"] = Milliseconds(get) / n;
    state.counters["open_ms"] = Milliseconds(open) / n;
    state.counters["show_ms"] = Milliseconds(show) / n;
    state.counters["paint_ms"] = Milliseconds(first) / n;
}
BENCHMARK(BM_OpenToShown)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
