/*
 * Loads a plug-in module, gets its controller from the exported factory and drives it through
 * Open, show, GetInfo, hide and CloseForm, printing one JSON object per line to out for each step
 * and each notification. Setup failures (bad launch text, missing module or export) go to err and
 * give exit code 2. A step that raises prints its error, skips the rest and gives 1, and 0 means
 * every step passed. The controller gets a HostApplication as host and reports notifications to
 * the SmokeRun, which must outlive it.
 */
#include "erp/host/smoke.h"

#include "erp/host/host_application.h"
#include "platform/module.h"
#include "plugin/controller.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace kvc::host {

namespace {

using Json = nlohmann::ordered_json;
using plugin::TDLLBaseController;

// Used when the options give no launch text, parsed by FromJson just like a given one.
constexpr const char* kDefaultLaunch = R"(["796","TqTest60","TqTest60",0,null])";

Json VariantJson(const Variant& value) {
    return Json::parse(ToJson(value));
}

class SmokeRun {
public:
    explicit SmokeRun(std::ostream& out) : out_(out) {}

    // Flushing after each line means lines already printed are out before any later step runs.
    void Print(const Json& line) { out_ << line.dump() << '\n' << std::flush; }

    void OnNotify(std::int32_t code, TDLLBaseController* /*sender*/) {
        Print(Json{{"notify", code}});
    }

    // Runs one step; a step that raises prints its error and stops the run.
    bool Step(const char* name, TDLLBaseController& controller,
              const std::function<void(Json&)>& body) {
        Json line{{"step", name}};
        try {
            body(line);
            // Queued messages are processed inside the try, so an error they raise is charged to
            // this step.
            controller.ProcessMessages();
        } catch (const std::exception& e) {
            line["error"] = e.what();
            Print(line);
            return false;
        }
        Print(line);
        return true;
    }

private:
    std::ostream& out_;
};

struct ControllerDeleter {
    void operator()(TDLLBaseController* c) const { delete c; }
};

} // namespace

int RunSmoke(const SmokeOptions& options, std::ostream& out, std::ostream& err) {
    Variant launch;
    try {
        // An empty launch option falls back to the default, and text that does not parse returns 2
        // before any module is loaded.
        launch = FromJson(options.launchJson.empty() ? kDefaultLaunch : options.launchJson);
    } catch (const std::exception& e) {
        err << "kvc-host: --launch is not a valid launch value: " << e.what() << '\n';
        return 2;
    }
    std::string error;
    Module module = Module::Load(options.pluginPath, &error);
    if (!module) {
        err << "kvc-host: cannot load the plug-in " << options.pluginPath << ": " << error << '\n';
        return 2;
    }
    auto* getController =
        module.Function<plugin::GetControllerFunction>(plugin::kGetControllerExport);
    if (getController == nullptr) {
        err << "kvc-host: " << options.pluginPath << " does not export "
            << plugin::kGetControllerExport << '\n';
        return 2;
    }

    SmokeRun run(out);
    // Declared after module, so on every return path the controller is destroyed before the module
    // unloads.
    std::unique_ptr<TDLLBaseController, ControllerDeleter> controller;
    try {
        // A raising factory is reported as a failed GetController step with exit code 1, not 2.
        controller.reset(getController());
    } catch (const std::exception& e) {
        run.Print(Json{{"step", "GetController"}, {"error", e.what()}});
        return 1;
    }
    run.Print(Json{{"step", "GetController"}});
    TDLLBaseController& c = *controller;
    c.HostApp = Variant(std::make_shared<HostApplication>(DefaultHostSettings()));
    // Binds the callback to run, which stays alive until the controller is reset below.
    c.OnNotify = plugin::TDLLNotifyEvent::Bind<&SmokeRun::OnNotify>(&run);

    // The steps are chained with &&, so the first failing step stops the rest and leaves ok false.
    bool ok = run.Step("Open", c, [&](Json& line) {
        line["result"] = c.Open(launch);
    }) && run.Step("SetVisible", c, [&](Json& line) {
        c.SetVisible(true);
        line["show"] = true;
        line["visible"] = c.GetVisible().AsBool();
    }) && run.Step("GetInfo", c, [&](Json& line) {
        Variant info;
        line["result"] = c.GetInfo(info);
        line["info"] = VariantJson(info);
        line["version"] = ToUtf8(c.GetVersion());
    }) && run.Step("SetVisible", c, [&](Json& line) {
        c.SetVisible(false);
        line["show"] = false;
        line["visible"] = c.GetVisible().AsBool();
    }) && run.Step("CloseForm", c, [&](Json& line) {
        c.CloseForm();
        line["isEmpty"] = c.IsEmpty();
        line["returnCode"] = c.ReturnCode;
        line["returnValue"] = VariantJson(c.ReturnValue);
    });
    // The controller and every value it made go before the plug-in does.
    c.ReturnValue = Variant();
    controller.reset();
    return ok ? 0 : 1;
}

} // namespace kvc::host
