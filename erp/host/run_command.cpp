#include "erp/host/run_command.h"

#include "erp/host/f2_window_service.h"
#include "erp/host/host_application.h"
#include "erp/host/host_registration.h"
#include "erp/host/lookup_table.h"
#include "erp/host/report_site.h"
#include "erp/host/run_installation.h"
#include "erp/host/script.h"
#include "erp/host/script_runner.h"
#include "erp/host/served_application.h"
#include "erp/host/server_process.h"
#include "platform/environment.h"
#include "platform/module.h"
#include "plugin/controller.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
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

// The --server value that starts a reportcounterd of the run's own.
constexpr const char* kOwnServer = "reportcounterd";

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
        fs::path database = options_.databaseFile.empty() ? program.parent_path() / "SampleERP.db"
                                                          : fs::path(options_.databaseFile);
        if (!fs::is_regular_file(database)) {
            throw ERunError("no database file " + database.string());
        }
        RunContext context = PrepareMachine(program);
        if (!options_.webSite.empty()) {
            database = WithReportSite(database);
            context.site = site_.get();
        }
        context.server = server_.get();
        context.defaultLaunch =
            VarArrayOf({options_.user, options_.company, options_.database, 0, Variant::Null()});
        header_["database"] = database.string();
        header_.update(added_);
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

    // The run's own copy of the database, naming the site the run chose.
    fs::path WithReportSite(const fs::path& database) {
        if (folder_.empty()) {
            throw ERunError("--web-site needs a machine the run prepares, not --registry");
        }
        site_ = std::make_unique<ReportSite>(options_.webSite);
        const fs::path copy = folder_ / "SampleERP.db";
        std::error_code error;
        fs::copy_file(database, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            throw ERunError("cannot copy " + database.string() + " to " + copy.string() + ": " +
                            error.message());
        }
        WriteReportSite(copy, site_->Url());
        added_["webSite"] = site_->Url();
        return copy;
    }

    // reportcounterd beside this program, on a free port, over the job store
    // of the run; the client reaches it by name, so that it is not taken for
    // the server in process.
    ServerChoice StartServer(const fs::path& program, const fs::path& folder) {
        ownStore_ = folder / "c" / "KVC" / "ReportCounterS.db";
        std::error_code error;
        if (!fs::create_directories(ownStore_.parent_path(), error) && error) {
            throw ERunError("cannot make the folder " + ownStore_.parent_path().string() + ": " +
                            error.message());
        }
        server_ = std::make_unique<ServerProcess>(program.parent_path() / "reportcounterd",
                                                  ownStore_, folder / "reportcounterd.log");
        return ServerChoice{false, "localhost", server_->Port()};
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
            const bool ownServer = options_.server == kOwnServer;
            request.server = ownServer ? StartServer(program, fs::absolute(request.folder))
                                       : ParseServerChoice(options_.server);
            const fs::path bin = program.parent_path();
            request.languageFolder = bin / "MultiLanguage";
            request.serverLibrary = bin / "ReportCounterS.dll";
            request.hostProgram = program;
            request.programServerLibrary = ProgramServerLibrary(bin);
            request.queueLibrary = bin / "QueueManagerC.dll";
            request.browserLibrary = bin / "KvcBrowser.dll";
            const Installation made = PrepareInstallation(request);
            folder_ = made.folder;
            header_["folder"] = made.folder.string();
            header_["registry"] = made.registryFile.string();
            header_["driveC"] = made.driveC.string();
            header_["clientPath"] = made.clientPath;
            environment_.Set("KVC_REGISTRY", made.registryFile.string());
            environment_.Set("KVC_DRIVES", made.drives);
            environment_.Set("KVC_ACP", made.systemCodePage);
            // Local runs leave their reports in the run's own folder.
            environment_.Set("TMPDIR", made.tempFolder.string());
            context.jobStore = made.jobStore;
            context.noJobStore = "the application server " + options_.server +
                                 " keeps its job store on its own machine";
            if (ownServer) {
                context.jobStore = ownStore_;
                added_["serverAddress"] = "localhost:" + std::to_string(server_->Port());
            }
            context.callLog = made.callLog;
            context.reportFolder = made.tempFolder / "KvcReports";
            added_["callLog"] = made.callLog.string();
            added_["reports"] = context.reportFolder->string();
        }
        if (context.jobStore) {
            header_["jobStore"] = context.jobStore->string();
        }
        return context;
    }

    // The program's server library of the build, named after the plug-in
    // as the report programs name theirs (Wvtr57C.dll, WVTR57S.DLL); none
    // when the build has none.
    fs::path ProgramServerLibrary(const fs::path& bin) const {
        std::string code = UpperCase(fs::path(options_.pluginPath).stem().string());
        if (code.ends_with('C')) {
            code.pop_back();
        }
        const fs::path library = bin / (code + "S.DLL");
        return fs::is_regular_file(library) ? library : fs::path();
    }

    const RunOptions& options_;
    std::istream& in_;
    std::ostream& out_;
    RunEnvironment environment_;
    Json header_;
    // What the first line says after the keys it always had.
    Json added_ = Json::object();
    fs::path folder_; // the private folder, when the run prepared one
    // Both outlive the plug-in and the host of the run.
    std::unique_ptr<ServerProcess> server_;
    fs::path ownStore_; // the job store of server_
    std::unique_ptr<ReportSite> site_;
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
