// Runs a parsed script on a plug-in's controller, printing one JSON line per
// step, per notification and per message dialog shown:
//
//   {"line":3,"step":"click","name":"btnOk","ok":true}
//   {"notify":"0x110"}
//   {"dialog":{"kind":"E","number":"000038","type":"mtError","caption":"...",
//              "text":"...","answer":"OK"}}
//   {"line":7,"step":"expect","name":"edText.Text","expected":"a","actual":"b","ok":false}
//   {"line":9,"step":"click","name":"ed99","error":"no control named ed99","ok":false}
//
// The controller's operations run here; the steps on the plug-in's windows
// run inside the plug-in through the controller's Drive. A failed
// expectation is reported and the script goes on; a step that cannot run
// stops the script (its line is the last step line).
#pragma once

#include "erp/host/lookup_table.h"
#include "erp/host/script.h"
#include "plugin/controller.h"
#include "runtime/variant.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kvc::host {

class ReportSite;
class ServerProcess;

using Json = nlohmann::ordered_json;

// The value as its Variant JSON.
Json VariantJson(const Variant& value);
// One line of output, flushed at once (text that is not UTF-8 shows U+FFFD).
void PrintLine(std::ostream& out, const Json& line);

struct RunContext {
    // What `open` without a launch array launches.
    Variant defaultLaunch;
    // Where `pick` and `pickdate` queue the answers of the host's dialogs.
    DialogAnswers* answers = nullptr;
    // The in-process server's job store that `dump request` reads; when
    // there is none, why not.
    std::optional<std::filesystem::path> jobStore;
    std::string noJobStore;
    // The call log of the report queue and the browser, and the folder of
    // the local runs' reports, when the run prepared its machine.
    std::optional<std::filesystem::path> callLog;
    std::optional<std::filesystem::path> reportFolder;
    // The server and the web report site the run started, if any.
    ServerProcess* server = nullptr;
    ReportSite* site = nullptr;
};

class ScriptRunner {
public:
    // Installs the runner as the controller's notification handler and as the
    // plug-in's modal hook. The controller goes first: its last
    // notifications still print.
    ScriptRunner(plugin::TDLLBaseController& controller, RunContext context, std::ostream& out);
    // The modal hook the plug-in may still hold does nothing from then on.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // 0 when every expectation held, 1 when one failed, 2 when a step could
    // not run.
    int Run(const std::vector<ScriptStep>& steps);
    // Lets the user act on the plug-in's windows until its form is hidden or
    // gone (a window backend); at once headless.
    void WaitForUser();

private:
    class ModalHook;

    void Print(const Json& line) { PrintLine(out_, line); }
    void OnNotify(std::int32_t code, plugin::TDLLBaseController* sender);
    // Runs steps until the script ends, a step cannot run, or done answers true.
    void RunSteps(const std::function<bool()>& done);
    void RunStep(const ScriptStep& step);
    // Fills the step's line; false for an expectation that does not hold.
    bool Execute(const ScriptStep& step, Json& line);
    // The plug-in shows a modal form: the script goes on from here until
    // that form has its result.
    void ContinueModal();
    Variant Drive(std::initializer_list<Variant> step);
    void CollectDialogs();
    // A host dialog could not give the answer the script queued: raises why.
    void RaiseDialogFailure();
    bool ExpectDialog(const ScriptStep& step, Json& line);
    bool ExpectNotify(const ScriptStep& step, Json& line);
    bool ExpectResult(const ScriptStep& step, Json& line);
    void DumpRequest(Json& line);
    // The newest lookup the lookup window was asked for; null before any.
    void DumpLookup(Json& line);
    // The newest request the server stored, with its job; none when it
    // received none.
    std::optional<std::pair<std::string, Variant>> NewestRequest() const;
    bool ExpectRequest(const ScriptStep& step, Json& line);
    // The call log's lines, each its JSON object.
    std::vector<Json> Calls() const;
    bool ExpectCall(const ScriptStep& step, Json& line);
    void DumpReports(Json& line) const;
    void StopServer(Json& line);

    struct Dialog {
        std::string kind;
        std::string number;
    };

    plugin::TDLLBaseController& controller_;
    RunContext context_;
    std::ostream& out_;
    std::shared_ptr<ModalHook> hook_;
    const std::vector<ScriptStep>* steps_ = nullptr;
    std::size_t next_ = 0;
    bool stopped_ = false;
    // Steps are running: the plug-in can be asked which dialogs it showed.
    bool running_ = false;
    int failures_ = 0;
    // What happened since the last expectation of its kind.
    std::deque<Dialog> dialogs_;
    std::deque<std::int32_t> notifications_;
    // The call log's lines before this one count as expected.
    std::size_t callsExpected_ = 0;
};

} // namespace kvc::host
