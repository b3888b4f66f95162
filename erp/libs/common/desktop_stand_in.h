// What the desktop stand-ins (the report queue, the browser) share: each
// writes down every call it gets, and hands what it is asked to show to the
// desktop, unless that is switched off.
//
// Configuration, read from the class key HKEY_CLASSES_ROOT\<ProgID> (whose
// "Library" value names the serving library) at each call:
//   "CallLog"  string: the call log, a Windows path; when missing, the file
//              the environment's KVC_CALL_LOG names (a native path); when
//              neither, calls are not written down.
//   "Launch"   dword (or the string "0"): 0 leaves the desktop alone; what
//              would have been opened is still written down. Tests and
//              scripts set it, so that no real browser or viewer ever starts.
// Opening goes through the shell's desktop launcher (platform/shell.h): it
// runs xdg-open when installed, and also keeps still when KVC_SHELL_LAUNCH is "0".
//
// The call log holds one JSON object per line, keys in this order:
//   "progid"  the class;
//   "call"    the method called, or "put" the property written;
//   "args"    the arguments (the written value for a put), as Variant JSON
//             (runtime/variant_json.h), by-reference ones as they were passed;
//   "answer"  a method's answer (Variant JSON);
//   "file"    what the object looked for or opened: a Windows path or an
//             address; left out when it had nothing to open;
//   "launch"  "off" (switched off), "done" (handed to the desktop) or
//             "failed" (the desktop refused it); left out when nothing was
//             opened.
#pragma once

#include "runtime/variant.h"

#include <optional>
#include <string>
#include <vector>

namespace kvc::erp {

enum class LaunchOutcome { Off, Done, Failed };

// One line of the call log (the keys above).
struct CallRecord {
    std::string member{};
    bool put = false;
    std::vector<Variant> args{};
    std::optional<Variant> answer{};
    std::string file{};
    std::optional<LaunchOutcome> launch{};
};

class DesktopStandIn {
public:
    explicit DesktopStandIn(std::string progId) : progId_(std::move(progId)) {}

    // Hands target (a Windows path or an address) to the desktop, unless the
    // class's "Launch" value switches that off.
    LaunchOutcome Open(const std::string& target) const;

    // Appends the record to the call log, when one is configured. A log that
    // cannot be written raises EInOutError: a log someone asked for is never
    // silently short of a call.
    void Record(const CallRecord& record) const;

private:
    std::string progId_;
};

} // namespace kvc::erp
