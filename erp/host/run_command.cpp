#include "erp/host/run_command.h"

#include "erp/host/f2_window_service.h"
#include "erp/host/host_application.h"
#include "erp/host/host_registration.h"
#include "erp/host/lookup_table.h"
#include "erp/host/run_installation.h"
#include "erp/host/script.h"
#include "erp/host/script_runner.h"
#include "erp/host/served_application.h"
#include "platform/environment.h"
#include "platform/module.h"
#include "plugin/controller.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/backend/backend_select.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace kvc::host {

namespace fs = std::filesystem;

namespace {

// The host's side of a run: its application object over the sample
// database, registered as "ArborWorkCenter.Manager" in this process and
// served to the plug-in's own creation of that class, with the lookup window
// of the host plugged in.
class RunHost {
public:
    explicit RunHost(HostSettings settings)
        : registration_(std::move(settings)), served_(registration_.SharedApplication()) {
        HostApplication& application = registration_.Application();
        application.SetF2Window(Variant(std::make_shared<F2WindowService>(
            application.Lookups(), application.Answers(), application.Settings().language)));
    }

    HostApplication& Application() { return registration_.Application(); }
    Variant ApplicationObject() const {
        return Variant(std::shared_ptr<Dispatch>(registration_.SharedApplication()));
    }

private:
    HostRegistration registration_;
    ServedApplication served_;
};

// A run that cannot go on: why, as the line that says so.
KVC_DECLARE_EXCEPTION(ERunError, Exception);

fs::path ProgramFile() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

std::string ReadScript(const std::string& file, std::istream& in) {
    if (file == "-") {
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw ERunError("cannot read the script " + file);
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

fs::path NewPrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "kvc-host-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw ERunError("cannot make a private folder in " + fs::temp_directory_path().string());
    }
    return pattern;
}

struct ControllerDeleter {
    void operator()(plugin::TDLLBaseController* c) const { delete c; }
};
using ControllerPtr = std::unique_ptr<plugin::TDLLBaseController, ControllerDeleter>;

// The environment of the run, for this program and the plug-in, put back
// when the run is over.
class RunEnvironment {
public:
    void Set(const char* name, const std::string& value) { variables_.emplace_back(name, value); }

private:
    std::deque<ScopedEnvironmentVariable> variables_;
};

class Run {
public:
    Run(const RunOptions& options, std::istream& in, std::ostream& out)
        : options_(options), in_(in), out_(out) {}

    int Go() {
        const std::vector<ScriptStep> steps = Steps();
        const fs::path program = ProgramFile();
        const fs::path database = options_.databaseFile.empty()
                                      ? program.parent_path() / "SampleERP.db"
                                      : fs::path(options_.databaseFile);
        if (!fs::is_regular_file(database)) {
            throw ERunError("no database file " + database.string());
        }
        RunContext context = PrepareMachine(program);
        context.defaultLaunch =
            VarArrayOf({options_.user, options_.company, options_.database, 0, Variant::Null()});
        header_["database"] = database.string();
        Print(Json{{"run", header_}});

        std::unique_ptr<TWindowBackend> backend = MakeBackend(options_.backend);
        std::optional<TScopedBackend> scope;
        if (backend) {
            scope.emplace(*backend);
        }
        std::string error;
        Module module = Module::Load(options_.pluginPath, &error);
        if (!module) {
            throw ERunError("cannot load the plug-in " + options_.pluginPath + ": " + error);
        }
        auto* getController =
            module.Function<plugin::GetControllerFunction>(plugin::kGetControllerExport);
        if (getController == nullptr) {
            throw ERunError(options_.pluginPath + " does not export " +
                            plugin::kGetControllerExport);
        }
        ControllerPtr controller;
        try {
            controller.reset(getController());
        } catch (const std::exception& e) {
            throw ERunError(std::string("GetController: ") + e.what());
        }
        HostSettings settings;
        settings.databaseFile = database;
        settings.language = options_.language;
        // The program's folder is the server package folder of a build: the
        // report programs' server libraries land there.
        settings.packageFolder = program.parent_path();
        RunHost host(std::move(settings));
        controller->HostApp = host.ApplicationObject();
        context.answers = &host.Application().Answers();

        ScriptRunner runner(*controller, std::move(context), out_);
        const int code = runner.Run(steps);
        if (code != 2 && backend) {
            runner.WaitForUser();
        }
        // The controller and every value it made go before the plug-in does;
        // its last notifications still print.
        controller->ReturnValue = Variant();
        controller.reset();
        return code;
    }

    void Print(const Json& line) { PrintLine(out_, line); }

private:
    std::vector<ScriptStep> Steps() {
        if (options_.scriptFile.empty()) {
            if (options_.backend == "headless") {
                throw ERunError("a headless run needs a script: give --script FILE, or "
                                "--backend sdl to use the window");
            }
            // A person uses the window.
            return ParseScript("open\nshow\n");
        }
        return ParseScript(ReadScript(options_.scriptFile, in_));
    }

    RunContext PrepareMachine(const fs::path& program) {
        RunContext context;
        header_ = Json{{"plugin", options_.pluginPath},
                       {"backend", options_.backend},
                       {"language", options_.language},
                       {"server", options_.server}};
        environment_.Set("KVC_BACKEND", options_.backend);
        if (!options_.registryFile.empty()) {
            header_.erase("language");
            header_.erase("server");
            header_["registry"] = fs::absolute(options_.registryFile).string();
            environment_.Set("KVC_REGISTRY", fs::absolute(options_.registryFile).string());
            context.jobStore = ConfiguredJobStore();
            if (!context.jobStore) {
                context.noJobStore = "the job store the registry names cannot be reached";
            }
        } else {
            InstallationRequest request;
            request.folder =
                options_.folder.empty() ? NewPrivateFolder() : fs::path(options_.folder);
            request.language = options_.language;
            request.server = ParseServerChoice(options_.server);
            request.languageFolder = program.parent_path() / "MultiLanguage";
            request.serverLibrary = program.parent_path() / "ReportCounterS.dll";
            request.hostProgram = program;
            const Installation made = PrepareInstallation(request);
            header_["folder"] = made.folder.string();
            header_["registry"] = made.registryFile.string();
            header_["driveC"] = made.driveC.string();
            header_["clientPath"] = made.clientPath;
            environment_.Set("KVC_REGISTRY", made.registryFile.string());
            environment_.Set("KVC_DRIVES", made.drives);
            environment_.Set("KVC_ACP", made.systemCodePage);
            context.jobStore = made.jobStore;
            context.noJobStore = "the application server " + options_.server +
                                 " keeps its job store on its own machine";
        }
        if (context.jobStore) {
            header_["jobStore"] = context.jobStore->string();
        }
        return context;
    }

    const RunOptions& options_;
    std::istream& in_;
    std::ostream& out_;
    RunEnvironment environment_;
    Json header_;
};

} // namespace

int RunPlugin(const RunOptions& options, std::istream& in, std::ostream& out) {
    Run run(options, in, out);
    int code = 2;
    try {
        code = run.Go();
    } catch (const EScriptError& e) {
        run.Print(Json{{"line", e.Line()}, {"error", e.Why()}, {"ok", false}});
    } catch (const std::exception& e) {
        run.Print(Json{{"error", e.what()}, {"ok", false}});
    }
    run.Print(Json{{"exit", code}});
    return code;
}

} // namespace kvc::host
