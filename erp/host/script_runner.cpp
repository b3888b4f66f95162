/*
 * Runs parsed steps against a plug-in controller and prints one JSON line to out for each step,
 * dialog and notification. Most steps are sent to the controller as Drive arrays whose first
 * element names the action. Expect steps compare against state gathered along the way: dialogs
 * collected after each step, codes recorded by OnNotify, the return code and value, the newest job
 * in the job store, the call log and the report folder. The constructor hands the plug-in a
 * ModalHook; when the plug-in shows a modal form it calls Modal, and the runner continues the same
 * step list inside that modal loop.
 */
#include "erp/host/script_runner.h"

#include "erp/appserver/job_store.h"
#include "erp/host/report_site.h"
#include "erp/host/server_process.h"
#include "platform/codepage.h"
#include "remote/wire_format.h"
#include "runtime/dispatch.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

namespace kvc::host {

namespace fs = std::filesystem;

namespace {

// The notification that the form is gone: the host takes the result with it.
constexpr std::int32_t kFormDestroyed = 0x130;

std::string NotificationText(std::int32_t code) {
    char text[16];
    // Lowercase hexadecimal without padding: 0x130 prints "0x130", and 272 prints "0x110".
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(code));
    return text;
}

// Whether a value read from the plug-in is what the script expects: the same
// Variant JSON, the same number, or a text that reads as the expected number
// or Boolean (and the other way round), as a script writes it bare.
bool Matches(const Variant& actual, const Variant& expected) {
    // Identical JSON forms match first. Two numbers compare as doubles, so 3 matches 3.0. A text
    // matches a number or Boolean only when it equals that value's JSON form exactly, so "3"
    // matches 3 and "true" matches true, but "3.0" does not match 3.
    if (ToJson(actual) == ToJson(expected)) {
        return true;
    }
    if (actual.IsNumeric() && expected.IsNumeric()) {
        return actual.AsDouble() == expected.AsDouble();
    }
    auto scalar = [](const Variant& v) {
        return v.IsNumeric() || v.Kind() == VariantKind::Boolean;
    };
    if (actual.IsString() && scalar(expected)) {
        return actual.AsString() == ToJson(expected);
    }
    if (expected.IsString() && scalar(actual)) {
        return expected.AsString() == ToJson(actual);
    }
    return false;
}

} // namespace

Json VariantJson(const Variant& value) {
    // Converts through JSON text, so the result is whatever Json::parse makes of ToJson's output.
    return Json::parse(ToJson(value));
}

void PrintLine(std::ostream& out, const Json& line) {
    // The replace handler turns invalid UTF-8 in a value into replacement characters instead of
    // throwing. The flush sends each line out as soon as it is printed.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

// What the plug-in calls when it shows a modal form; the plug-in may hold it
// longer than the runner lives.
class ScriptRunner::ModalHook final : public DispatchObject {
public:
    // The hook is shared with the plug-in, which may keep it after the runner is gone. The raw
    // pointer is cleared by Detach in the destructor, so a later Modal call does nothing. Modal's
    // single argument is ignored.
    explicit ModalHook(ScriptRunner& runner)
        : DispatchObject("KvcHost.ScriptRunner"), runner_(&runner) {
        AddMethod("Modal", 1, [this](DispatchArgs) {
            if (runner_ != nullptr) {
                runner_->ContinueModal();
            }
            return Variant();
        });
    }
    void Detach() { runner_ = nullptr; }

private:
    ScriptRunner* runner_;
};

ScriptRunner::ScriptRunner(plugin::TDLLBaseController& controller, RunContext context,
                           std::ostream& out)
    : controller_(controller), context_(std::move(context)), out_(out),
      hook_(std::make_shared<ModalHook>(*this)) {
    controller_.OnNotify = plugin::TDLLNotifyEvent::Bind<&ScriptRunner::OnNotify>(this);
    // The hook is handed over as a "modalhook" Drive step, wrapped as a Dispatch so the plug-in
    // can call its Modal method.
    controller_.Drive(VarArrayOf({"modalhook", Variant(std::shared_ptr<Dispatch>(hook_))}));
}

ScriptRunner::~ScriptRunner() {
    hook_->Detach();
}

void ScriptRunner::WaitForUser() {
    Drive({"wait"});
}

// Dialogs are collected only while Run is active. The code is always recorded for ExpectNotify and
// printed. For the form-destroyed code, the line also carries the return code and value, read from
// the sender when there is one, else from this controller.
void ScriptRunner::OnNotify(std::int32_t code, plugin::TDLLBaseController* sender) {
    // The dialogs shown before the notification print before it. Once the
    // script is over the controller may be going, and is asked nothing.
    if (running_) {
        CollectDialogs();
    }
    notifications_.push_back(code);
    Json line{{"notify", NotificationText(code)}};
    if (code == kFormDestroyed) {
        const plugin::TDLLBaseController& from = sender != nullptr ? *sender : controller_;
        line["returnCode"] = from.ReturnCode;
        line["returnValue"] = VariantJson(from.ReturnValue);
    }
    Print(line);
}

int ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    // steps_ is cleared after the run, so a Modal call arriving after Run has returned finds no
    // steps and runs nothing.
    steps_ = &steps;
    next_ = 0;
    running_ = true;
    RunSteps([] { return false; });
    running_ = false;
    steps_ = nullptr;
    // 2 when a step threw and stopped the script, 1 when any expectation failed, else 0.
    return stopped_ ? 2 : failures_ > 0 ? 1 : 0;
}

void ScriptRunner::RunSteps(const std::function<bool()>& done) {
    // next_ is one cursor shared by every level. Steps run from inside a modal form advance it, so
    // the outer loop resumes after them once the form returns. done is asked before each step.
    while (!stopped_ && steps_ != nullptr && next_ < steps_->size() && !done()) {
        RunStep((*steps_)[next_++]);
    }
}

void ScriptRunner::ContinueModal() {
    // Steps run only while the controller reports that its modal form is still waiting. Once the
    // form stops waiting, the remaining steps continue in the outer loop.
    RunSteps([this] { return !Drive({"modalwaiting"}).AsBoolean(); });
    // A stopped script ends the form. Otherwise, once the script is done, a
    // headless loop ends by itself and a window waits for its user.
    if (stopped_) {
        Drive({"endmodal"});
    }
}

Variant ScriptRunner::Drive(std::initializer_list<Variant> step) {
    return controller_.Drive(VarArrayOf(step));
}

void ScriptRunner::RunStep(const ScriptStep& step) {
    // held starts true, and only expect steps can return false from Execute.
    Json line{{"line", step.line}, {"step", step.command}};
    bool held = true;
    try {
        held = Execute(step, line);
        // Pending messages are processed before dialogs are collected, so dialogs shown during the
        // step print before the step's own line. A failure a dialog recorded then becomes this
        // step's exception.
        controller_.ProcessMessages();
        CollectDialogs();
        RaiseDialogFailure();
    } catch (const std::exception& e) {
        // A dialog's failure the plug-in passed on is the step's error.
        if (context_.answers != nullptr) {
            context_.answers->failures.clear();
        }
        line["error"] = e.what();
        line["ok"] = false;
        stopped_ = true;
        Print(line);
        return;
    }
    if (stopped_) {
        // A nested step that stopped the script has already printed its error, and this outer step
        // prints no line of its own.
        return; // a step run from within this one stopped the script
    }
    if (!held) {
        // A failed expectation is counted but does not stop the script.
        ++failures_;
    }
    line["ok"] = held;
    Print(line);
}

// Relies on the argument shapes the parser guarantees for each command, so indexes such as a[1]
// are not checked here.
bool ScriptRunner::Execute(const ScriptStep& step, Json& line) {
    const std::string& c = step.command;
    const std::vector<Variant>& a = step.args;
    plugin::TDLLBaseController& ctl = controller_;
    if (c == "open") {
        const Variant launch = a.empty() ? context_.defaultLaunch : a[0];
        line["launch"] = VariantJson(launch);
        const std::int32_t result = ctl.Open(launch);
        line["result"] = result;
        // When opening fails on a controller that holds a plug-in, the log step returns a code and
        // a text that explain the failure.
        if (result != 0 && !ctl.IsEmpty()) {
            const Variant log = Drive({"log"});
            line["log"] = Json{{"code", log[0].AsString()}, {"text", log[1].AsString()}};
        }
    } else if (c == "show" || c == "hide") {
        ctl.SetVisible(c == "show");
        line["visible"] = ctl.GetVisible().AsBool();
    } else if (c == "modal") {
        line["result"] = VariantJson(ctl.ShowModal());
    } else if (c == "close") {
        ctl.CloseForm();
        line["isEmpty"] = ctl.IsEmpty();
        line["returnCode"] = ctl.ReturnCode;
        line["returnValue"] = VariantJson(ctl.ReturnValue);
    } else if (c == "preset") {
        line["result"] = ctl.SetPreset(a[0]);
    } else if (c == "receive") {
        line["kind"] = a[0].AsInteger();
        line["result"] = ctl.Receive(a[0].AsInteger(), 0, a[1]);
    } else if (c == "focus" || c == "click") {
        line["name"] = a[0].AsString();
        Drive({c, a[0]});
    } else if (c == "type") {
        line["text"] = a[0].AsString();
        Drive({"type", a[0]});
    } else if (c == "key") {
        line["keys"] = Json::array();
        for (const ScriptKey& key : step.keys) {
            line["keys"].push_back(key.name);
            Drive({"key", key.key, key.shift});
        }
    } else if (c == "select") {
        line["name"] = a[0].AsString();
        line["item"] = VariantJson(a[1]);
        Drive({"select", a[0], a[1]});
    } else if (c == "check") {
        line["name"] = a[0].AsString();
        line["on"] = a[1].AsBoolean();
        Drive({"check", a[0], a[1]});
    } else if (c == "set") {
        line["name"] = a[0].AsString();
        line["value"] = VariantJson(a[1]);
        Drive({"set", a[0], a[1]});
    } else if (c == "answer") {
        line["buttons"] = VariantJson(VarArrayOf(a));
        Drive({"answer", VarArrayOf(a)});
    } else if (c == "pick") {
        line["rows"] = VariantJson(a[0]);
        // pick and pickdate only queue an answer in the shared answers and drive nothing
        // themselves.
        context_.answers->picks.push_back(a[0]);
    } else if (c == "pickdate") {
        line["date"] = a[0].AsString();
        context_.answers->dates.push_back(a[0].AsString());
    } else if (c == "expect dialog") {
        return ExpectDialog(step, line);
    } else if (c == "expect notify") {
        return ExpectNotify(step, line);
    } else if (c == "expect result") {
        return ExpectResult(step, line);
    } else if (c == "expect") {
        line["name"] = a[0].AsString();
        line["expected"] = VariantJson(a[1]);
        // The property is read through a get step and compared with Matches, so a bare 5 also
        // matches the text "5".
        const Variant actual = Drive({"get", a[0]});
        line["actual"] = VariantJson(actual);
        return Matches(actual, a[1]);
    } else if (c == "dump request") {
        DumpRequest(line);
    } else if (c == "dump lookup") {
        DumpLookup(line);
    } else if (c == "expect request") {
        return ExpectRequest(step, line);
    } else if (c == "expect call") {
        return ExpectCall(step, line);
    } else if (c == "dump calls") {
        line["calls"] = Calls();
    } else if (c == "dump reports") {
        DumpReports(line);
    } else if (c == "dump site") {
        if (context_.site == nullptr) {
            throw EInvalidOperation("the run serves no web report site (--web-site)");
        }
        line["site"] = context_.site->Url();
        line["requests"] = Json::array();
        for (const SiteRequest& request : context_.site->Requests()) {
            line["requests"].push_back(
                Json{{"method", request.method}, {"path", request.path}, {"query", request.query}});
        }
    } else if (c == "server stop") {
        StopServer(line);
    } else if (c == "render") {
        std::error_code error;
        const fs::path file = fs::absolute(a[0].AsString(), error);
        line["file"] = a[0].AsString();
        // The render step returns the form's name, width and height, in that order.
        const Variant shown = Drive({"render", file.string()});
        line["form"] = shown[0].AsString();
        line["width"] = shown[1].AsInteger();
        line["height"] = shown[2].AsInteger();
    } else {
        throw EInvalidOperation("no step " + c); // the parser knows every command
    }
    return true;
}

void ScriptRunner::CollectDialogs() {
    // Each dialog's first element is "KIND;NUMBER": "E;000123" gives kind E and number 000123.
    // With no semicolon, both stay empty and ExpectDialog shows the dialog as "(no message)".
    // Dialogs pile up in dialogs_ until an expectation consumes them.
    const Variant shown = Drive({"dialogs"});
    for (const Variant& d : shown.Array().Elements()) {
        const std::string id = d[0].AsString();
        const std::size_t semicolon = id.find(';');
        Dialog dialog;
        if (semicolon != std::string::npos) {
            dialog.kind = id.substr(0, semicolon);
            dialog.number = id.substr(semicolon + 1);
        }
        dialogs_.push_back(dialog);
        Print(Json{{"dialog",
                    {{"kind", dialog.kind},
                     {"number", dialog.number},
                     {"type", d[1].AsString()},
                     {"caption", d[2].AsString()},
                     {"text", d[3].AsString()},
                     {"answer", d[4].AsString()}}}});
    }
}

void ScriptRunner::RaiseDialogFailure() {
    if (context_.answers == nullptr || context_.answers->failures.empty()) {
        return;
    }
    // Only the first recorded failure is raised, and the rest are cleared with it.
    const std::string why = context_.answers->failures.front();
    context_.answers->failures.clear();
    throw EInvalidOperation(why);
}

bool ScriptRunner::ExpectDialog(const ScriptStep& step, Json& line) {
    const bool none = step.args[0].AsString() == "none";
    const std::string kind = step.args[0].AsString();
    const std::string number = none ? std::string() : step.args[1].AsString();
    line["expected"] = none ? kind : kind + " " + number;
    Json seen = Json::array();
    for (const Dialog& d : dialogs_) {
        seen.push_back(d.kind.empty() ? std::string("(no message)") : d.kind + " " + d.number);
    }
    line["actual"] = seen;
    // `expect dialog none` holds only when no dialog is waiting, and it clears them whether it
    // holds or not.
    if (none) {
        const bool held = dialogs_.empty();
        dialogs_.clear();
        return held;
    }
    for (std::size_t i = 0; i < dialogs_.size(); ++i) {
        if (dialogs_[i].kind == kind && dialogs_[i].number == number) {
            // A match consumes the dialog and every dialog before it. Waiting [W 1, E 2, I 3],
            // `expect dialog E 2` leaves [I 3], so a later expect cannot match an earlier dialog
            // again.
            dialogs_.erase(dialogs_.begin(), dialogs_.begin() + std::ptrdiff_t(i) + 1);
            return true;
        }
    }
    return false;
}

bool ScriptRunner::ExpectNotify(const ScriptStep& step, Json& line) {
    const std::int32_t code = step.args[0].AsInteger();
    line["expected"] = NotificationText(code);
    Json seen = Json::array();
    for (std::int32_t n : notifications_) {
        seen.push_back(NotificationText(n));
    }
    line["actual"] = seen;
    for (std::size_t i = 0; i < notifications_.size(); ++i) {
        if (notifications_[i] == code) {
            // Like dialogs, a match consumes that notification and all the ones before it. A
            // failed expectation leaves the list unchanged.
            notifications_.erase(notifications_.begin(),
                                 notifications_.begin() + std::ptrdiff_t(i) + 1);
            return true;
        }
    }
    return false;
}

bool ScriptRunner::ExpectResult(const ScriptStep& step, Json& line) {
    const std::int32_t code = step.args[0].AsInteger();
    const bool withValue = step.args.size() > 1;
    line["expected"] = Json{{"code", code}};
    if (withValue) {
        line["expected"]["value"] = VariantJson(step.args[1]);
    }
    line["actual"] =
        Json{{"code", controller_.ReturnCode}, {"value", VariantJson(controller_.ReturnValue)}};
    // Reads the controller's current return code and value. The value is compared only when the
    // script gave one.
    return controller_.ReturnCode == code &&
           (!withValue || Matches(controller_.ReturnValue, step.args[1]));
}

std::optional<std::pair<std::string, Variant>> ScriptRunner::NewestRequest() const {
    if (!context_.jobStore) {
        // A run without a job store throws the message the run context supplies, which stops the
        // script.
        throw EInvalidOperation(context_.noJobStore);
    }
    const fs::path& file = *context_.jobStore;
    std::error_code error;
    if (!fs::exists(file, error)) {
        // The server has not opened its store: it has received nothing.
        return std::nullopt;
    }
    // The store is opened anew on every call, and the last record it lists is taken as the newest.
    const std::vector<erp::JobRecord> jobs = erp::JobStore(file.string()).Jobs();
    if (jobs.empty()) {
        return std::nullopt;
    }
    const erp::JobRecord& newest = jobs.back();
    return std::pair{newest.jobNumber, remote::DecodeVariant(newest.request)};
}

void ScriptRunner::DumpRequest(Json& line) {
    const auto newest = NewestRequest();
    line["jobStore"] = context_.jobStore->string();
    // Both fields are null when the server has received nothing yet.
    line["job"] = newest ? Json(newest->first) : Json(nullptr);
    line["request"] = newest ? VariantJson(newest->second) : Json(nullptr);
}

bool ScriptRunner::ExpectRequest(const ScriptStep& step, Json& line) {
    const Variant& path = step.args[0];
    line["path"] = VariantJson(path);
    line["expected"] = VariantJson(step.args[1]);
    const auto newest = NewestRequest();
    // No request yet fails the expectation but does not stop the script.
    if (!newest) {
        line["actual"] = nullptr;
        return false;
    }
    Variant element = newest->second;
    // Each index descends one level into a one-dimensional array and must lie inside its bounds.
    // [0,9] takes element 0 of the request, then element 9 of that. A missing element throws and
    // stops the script, rather than failing the expectation.
    for (const Variant& index : path.Array().Elements()) {
        const int i = index.AsInteger();
        if (!element.IsArray() || element.Array().DimCount() != 1 ||
            i < element.Array().LowBound(1) || i > element.Array().HighBound(1)) {
            throw EInvalidOperation("the request has no element " + ToJson(path));
        }
        element = Variant(element.Array().At(i));
    }
    // A text of the server's code page compares as the text it is.
    if (element.Kind() == VariantKind::AnsiStr) {
        // An ANSI string is converted to UTF-8 using its own code page, or 936 when it records
        // none, so it compares as the text it holds.
        element = Variant(CodePageToUtf8(
            element.AnsiBytes(), element.AnsiCodePage() != 0 ? int(element.AnsiCodePage()) : 936));
    }
    line["job"] = newest->first;
    line["actual"] = VariantJson(element);
    return Matches(element, step.args[1]);
}

void ScriptRunner::DumpLookup(Json& line) {
    // Prints null when no lookup has been asked yet.
    if (context_.answers == nullptr || !context_.answers->asked) {
        line["lookup"] = nullptr;
        return;
    }
    const LookupRequest& asked = *context_.answers->asked;
    line["lookup"] = Json{{"table", asked.table},
                          {"query", asked.queryNumber},
                          {"condition", SplitCondition(asked.condition)},
                          {"extra", asked.extra},
                          {"multiple", asked.multiple}};
}

std::vector<Json> ScriptRunner::Calls() const {
    if (!context_.callLog) {
        throw EInvalidOperation("the run prepared no call log (--registry names the machine)");
    }
    std::vector<Json> calls;
    // Each call rereads the whole log, one JSON object per non-empty line. A line that does not
    // parse is kept as {"unreadable": text} instead of throwing.
    std::ifstream in(*context_.callLog, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
        if (!text.empty()) {
            Json call = Json::parse(text, nullptr, false);
            calls.push_back(call.is_discarded() ? Json{{"unreadable", text}} : std::move(call));
        }
    }
    return calls;
}

bool ScriptRunner::ExpectCall(const ScriptStep& step, Json& line) {
    const std::string progId = step.args[0].AsString();
    const std::string member = step.args[1].AsString();
    line["expected"] = progId + " " + member;
    const std::vector<Json> calls = Calls();
    Json seen = Json::array();
    // The search starts after the last call matched, so expectations move forward through the log
    // in order. The name comes from "call", else "put", else is empty, and both names compare
    // case-insensitively.
    for (std::size_t i = callsExpected_; i < calls.size(); ++i) {
        const Json& call = calls[i];
        const std::string name = call.value("call", call.value("put", std::string()));
        seen.push_back(call.value("progid", std::string()) + " " + name);
        if (SameText(call.value("progid", std::string()), progId) && SameText(name, member)) {
            callsExpected_ = i + 1;
            line["actual"] = seen;
            line["call"] = call;
            return true;
        }
    }
    line["actual"] = seen;
    return false;
}

void ScriptRunner::DumpReports(Json& line) const {
    if (!context_.reportFolder) {
        throw EInvalidOperation("the run prepared no report folder (--registry names the machine)");
    }
    line["folder"] = context_.reportFolder->string();
    std::vector<std::string> names;
    std::error_code error;
    // A listing error ends the listing quietly with the names read so far, and the names are
    // sorted.
    for (fs::directory_iterator it(*context_.reportFolder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Report_<job>_<report number>.html: the number follows the last "_".
    Json reports = Json::array();
    constexpr std::string_view kPrefix = "Report_";
    constexpr std::string_view kSuffix = ".html";
    for (const std::string& name : names) {
        Json report{{"file", name}};
        const std::size_t last = name.rfind('_');
        // "Report_J1_7.html" gives job "J1" and report number "7". The number follows the last
        // underscore, so a job may itself contain underscores. Names that do not fit the pattern
        // keep only their file field.
        if (name.starts_with(kPrefix) && name.ends_with(kSuffix) && last >= kPrefix.size()) {
            report["job"] = name.substr(kPrefix.size(), last - kPrefix.size());
            report["reportNumber"] = name.substr(last + 1, name.size() - kSuffix.size() - last - 1);
        }
        reports.push_back(report);
    }
    line["reports"] = reports;
}

void ScriptRunner::StopServer(Json& line) {
    // Throws, and so stops the script, when the run started no server or the server has already
    // stopped. Otherwise it prints the port and the exit code Stop returns.
    if (context_.server == nullptr || !context_.server->Running()) {
        throw EInvalidOperation(context_.server == nullptr
                                    ? "the run started no server (--server reportcounterd)"
                                    : "the server has stopped already");
    }
    line["port"] = context_.server->Port();
    line["exitCode"] = context_.server->Stop();
}

} // namespace kvc::host
