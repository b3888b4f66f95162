// The script language of `kvc-host run`: one command per line, "#" comments,
// arguments as Variant JSON or bare words. ParseScript checks a whole script
// before anything runs, so a bad line stops a run before its first step.
//
//   open [LAUNCH]            show  hide  modal  close
//   preset JSON              receive KIND JSON
//   focus NAME               type TEXT           key KEY...
//   click NAME               select NAME INDEX   check NAME on|off
//   set NAME.PROP VALUE      answer BUTTON...
//   pick ROWS-JSON           pickdate YYYYMMDD
//   expect dialog KIND NUMBER | expect dialog none
//   expect NAME.PROP VALUE   expect notify CODE  expect result CODE [VALUE]
//   dump request             dump lookup         render FILE.png
//   expect call PROGID METHOD  expect request PATH VALUE
//   dump calls  dump reports  dump site  server stop
//
// An argument that begins with "[", "{" or '"' is one Variant JSON value (it
// may hold blanks); any other runs to the next blank and is a bare word: a
// JSON number, true, false or null when it reads as one, else a text. A "#"
// that begins an argument starts a comment. `type` takes the rest of its line
// as the text, or one JSON string. Keys are Enter, Tab, Esc, Space,
// Backspace, Delete, Insert, Home, End, PgUp, PgDn, Left, Up, Right, Down,
// F1..F12, a letter or a digit, each with any of the prefixes "Ctrl+",
// "Shift+" and "Alt+".
#pragma once

#include "runtime/variant.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvc::host {

// A key as the robot presses it: the virtual-key code and the shift keys
// (1 Shift, 2 Alt, 4 Ctrl), and the name as written.
struct ScriptKey {
    int key = 0;
    int shift = 0;
    std::string name;
};

struct ScriptStep {
    int line = 0;
    // The command, with "expect" and "dump" joined to their first word:
    // "expect dialog", "expect notify", "expect result", "expect call",
    // "expect request",
    // "expect" (a property), "dump request", "dump calls", "dump reports",
    // "dump site", "server stop".
    std::string command;
    // The arguments after the command's words, as read. A name or a text is a
    // string Variant; `check` holds a Boolean, `open` without a launch none.
    std::vector<Variant> args;
    std::vector<ScriptKey> keys; // `key` only
};

// A line that does not read: its number (from 1) and why.
class EScriptError : public std::runtime_error {
public:
    EScriptError(int line, const std::string& why)
        : std::runtime_error("line " + std::to_string(line) + ": " + why), line_(line), why_(why) {}
    int Line() const { return line_; }
    const std::string& Why() const { return why_; }

private:
    int line_;
    std::string why_;
};

// Raises EScriptError for the first line that does not read.
std::vector<ScriptStep> ParseScript(std::string_view text);

// The button names `answer` takes ("Yes", "OK", ...), as message dialogs
// name their buttons.
bool IsDialogButtonName(std::string_view name);

} // namespace kvc::host
