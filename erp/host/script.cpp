/*
 * Turns a script's text into ScriptSteps, reading every line before any step runs. ParseScript
 * splits the text into lines numbered from 1. ParseLine skips blank and comment lines, takes the
 * first word as the command, and handles `type` itself; every other command's rest goes to
 * Tokenize, which yields JSON values and bare words. A LineReader checks those tokens against the
 * command in ReadArguments (ReadExpect for `expect`) and appends the converted values to the
 * step's args, or its keys for `key`. Every rejection is an EScriptError carrying the line number.
 */
#include "erp/host/script.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"
#include "toolkit/core/messages.h"
#include "toolkit/dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <utility>

namespace kvc::host {

namespace {

// Only space and tab separate words, so any other whitespace counts as part of a word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One argument: its value, and whether it was a bare word that reads as text.
struct Token {
    Variant value;
    // Set only for a bare word that did not read as a JSON literal. This lets IsWord match
    // keywords such as on, none or dialog, while the same word written as a JSON string stays a
    // plain value.
    bool text = false;
};

// Where the JSON value that begins at from ends (one past it); npos when it
// does not end on the line.
std::size_t JsonEnd(std::string_view line, std::size_t from) {
    // Counts bracket depth outside strings, and a backslash inside a string skips the next
    // character so an escaped quote does not close it. A top-level string ends at its closing
    // quote, and an array or object ends when the depth returns to zero. In `[1,"]"] x` from 0,
    // the "]" inside quotes is skipped and the result is 7.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = from; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) {
                    return i + 1;
                }
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

Variant ReadJson(std::string_view json, int line) {
    try {
        return FromJson(json);
    } catch (const EConvertError& e) {
        // The conversion error becomes a script error that names the line and the text.
        throw EScriptError(line, "malformed JSON " + std::string(json) + ": " + e.Message());
    }
}

// A bare word: a JSON number, true, false or null when it reads as one.
Token BareWord(std::string_view word) {
    // Tokenize passes only non-empty runs, so front() is safe. A word is tried as JSON only when
    // it is exactly true, false or null, or starts with a digit or "-". Comparison is
    // case-sensitive, so "True" stays text. A candidate that does not parse, such as "3rd", falls
    // back to text.
    const char c = word.front();
    const bool literal = word == "true" || word == "false" || word == "null" ||
                         std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-';
    if (literal) {
        try {
            return {FromJson(word), false};
        } catch (const EConvertError&) {
        }
    }
    return {Variant(std::string(word)), true};
}

std::vector<Token> Tokenize(std::string_view rest, int line) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (true) {
        while (pos < rest.size() && IsBlank(rest[pos])) {
            ++pos;
        }
        // A "#" starts a comment only at the start of a token, so "a#b" is one word.
        if (pos == rest.size() || rest[pos] == '#') {
            return tokens;
        }
        const char c = rest[pos];
        if (c == '[' || c == '{' || c == '"') {
            const std::size_t end = JsonEnd(rest, pos);
            if (end == std::string_view::npos) {
                throw EScriptError(line, "malformed JSON " + std::string(rest.substr(pos)) +
                                             ": it does not end on this line");
            }
            // A JSON value must be followed by a blank or the end of the line, so `[1]x` is an
            // error rather than two arguments.
            if (end < rest.size() && !IsBlank(rest[end])) {
                throw EScriptError(line, "malformed JSON " + std::string(rest.substr(pos)) +
                                             ": something follows it without a blank");
            }
            tokens.push_back({ReadJson(rest.substr(pos, end - pos), line), false});
            pos = end;
            continue;
        }
        std::size_t end = pos;
        while (end < rest.size() && !IsBlank(rest[end])) {
            ++end;
        }
        tokens.push_back(BareWord(rest.substr(pos, end - pos)));
        pos = end;
    }
}

struct NamedKey {
    std::string_view name;
    int key;
};

// Several names share a code (Esc and Escape, PgUp and PageUp), and KeyCode compares them
// case-insensitively.
constexpr std::array kKeys{
    NamedKey{"Enter", VK_RETURN},   NamedKey{"Return", VK_RETURN}, NamedKey{"Tab", VK_TAB},
    NamedKey{"Esc", VK_ESCAPE},     NamedKey{"Escape", VK_ESCAPE}, NamedKey{"Space", VK_SPACE},
    NamedKey{"Backspace", VK_BACK}, NamedKey{"Delete", VK_DELETE}, NamedKey{"Del", VK_DELETE},
    NamedKey{"Insert", VK_INSERT},  NamedKey{"Ins", VK_INSERT},    NamedKey{"Home", VK_HOME},
    NamedKey{"End", VK_END},        NamedKey{"PgUp", VK_PRIOR},    NamedKey{"PageUp", VK_PRIOR},
    NamedKey{"PgDn", VK_NEXT},      NamedKey{"PageDown", VK_NEXT}, NamedKey{"Left", VK_LEFT},
    NamedKey{"Up", VK_UP},          NamedKey{"Right", VK_RIGHT},   NamedKey{"Down", VK_DOWN},
};

std::optional<int> KeyCode(std::string_view name) {
    for (const NamedKey& k : kKeys) {
        if (SameText(k.name, name)) {
            return k.key;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) != 0) {
        // Letters and digits are uppercased, so "a" and "A" both give the code of 'A', which is
        // the virtual-key code of that key. A lone "F" is taken here as a letter before the
        // function-key test.
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        // "F5" gives VK_F1 + 4. "F0", "F13" and "Fx" fall through to nullopt.
        if (TryStrToInt(std::string(name.substr(1)), n) && n >= 1 && n <= 12) {
            return VK_F1 + n - 1;
        }
    }
    return std::nullopt;
}

ScriptKey ParseKey(const std::string& written, int line) {
    constexpr std::array<std::pair<std::string_view, int>, 3> kShifts{
        {{"Shift+", 1}, {"Alt+", 2}, {"Ctrl+", 4}}};
    ScriptKey key;
    key.name = written;
    std::string_view rest = written;
    // Prefixes are stripped until a full pass finds none, so they may come in any order and any
    // case. "ctrl+shift+F2" takes Ctrl in the first pass and Shift in the second, giving shift 5
    // and VK_F2. The length test keeps a bare "Shift+" whole, and it then fails as an unknown key.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : kShifts) {
            if (rest.size() > prefix.size() && SameText(rest.substr(0, prefix.size()), prefix)) {
                key.shift |= bit;
                rest.remove_prefix(prefix.size());
                found = true;
            }
        }
    }
    const std::optional<int> code = KeyCode(rest);
    if (!code) {
        throw EScriptError(line, "unknown key " + written);
    }
    key.key = *code;
    return key;
}

// Checks a parsed line against what its command takes.
class LineReader {
public:
    // Keeps a reference to the step and appends to its args through Add, so it must not outlive
    // the step it was given.
    LineReader(ScriptStep& step, std::vector<Token> tokens)
        : step_(step), tokens_(std::move(tokens)) {}

    // Marked noreturn, so callers such as Integer may end on Fail without returning a value.
    [[noreturn]] void Fail(const std::string& why) const { throw EScriptError(step_.line, why); }

    std::size_t Count() const { return tokens_.size(); }
    void Expect(std::size_t least, std::size_t most, const std::string& usage) const {
        if (tokens_.size() < least || tokens_.size() > most) {
            Fail("usage: " + usage);
        }
    }
    // Uses at(), so an index past the tokens throws std::out_of_range rather than EScriptError.
    // Callers check the count with Expect first.
    const Variant& Value(std::size_t i) const { return tokens_.at(i).value; }
    // A name, a path, a file or a word: text written bare or as a JSON string.
    std::string Text(std::size_t i, const std::string& what) const {
        // A bare word that read as a number is not text, so a control named 42 must be written
        // "42" in quotes.
        const Variant& v = Value(i);
        if (!v.IsString()) {
            Fail(what + " must be a text, not " + ToJson(v));
        }
        return v.AsString();
    }
    bool IsWord(std::size_t i, std::string_view word) const {
        // Bounds-checked, and true only for a bare word equal to the given one in any case.
        return i < tokens_.size() && tokens_[i].text && SameText(Value(i).AsString(), word);
    }
    std::int32_t Integer(std::size_t i, const std::string& what) const {
        const Variant& v = Value(i);
        // An integer is taken as it is. A text counts when TryStrToInt reads it, and anything
        // else, such as 1.5, fails.
        if (v.Kind() == VariantKind::Integer) {
            return v.AsInteger();
        }
        std::int32_t n = 0;
        // Hexadecimal as the notification codes are written ("0x110").
        if (v.IsString() && TryStrToInt(v.AsString(), n)) {
            return n;
        }
        Fail(what + " must be a whole number, not " + ToJson(v));
    }
    void Add(Variant v) { step_.args.push_back(std::move(v)); }

private:
    ScriptStep& step_;
    std::vector<Token> tokens_;
};

std::string MessageNumber(const LineReader& r, std::size_t i) {
    const Variant& v = r.Value(i);
    // A bare 42 reads as an integer, whose JSON form "42" is checked here like a text. It passes
    // as one to six decimal digits and is padded to "000042". A negative number fails the digit
    // check.
    const std::string digits = v.IsString() ? v.AsString() : ToJson(v);
    const bool valid = !digits.empty() && digits.size() <= 6 &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
    if (!valid) {
        r.Fail("a message number is up to six digits, not " + ToJson(v));
    }
    return std::string(6 - digits.size(), '0') + digits;
}

void ReadExpect(ScriptStep& step, LineReader& r) {
    if (r.Count() == 0) {
        r.Fail(
            "usage: expect dialog KIND NUMBER | expect NAME.PROP VALUE | expect notify "
            "CODE | expect result CODE [VALUE] | expect call PROGID METHOD | expect request PATH "
            "VALUE");
    }
    // The subcommands are matched as bare words only. A quoted "dialog" falls through to the
    // NAME.PROP form and fails there for lacking a dot.
    if (r.IsWord(0, "dialog")) {
        step.command = "expect dialog";
        if (r.Count() == 2 && r.IsWord(1, "none")) {
            // `expect dialog none` stores the single argument "none", which ExpectDialog checks
            // for.
            r.Add(Variant("none"));
            return;
        }
        r.Expect(3, 3, "expect dialog KIND NUMBER, or expect dialog none");
        const std::string kind = r.Text(1, "a message kind");
        if (kind.size() != 1 || std::isalpha(static_cast<unsigned char>(kind[0])) == 0) {
            r.Fail("a message kind is one letter (C, D, E, I, Q, W, R), not " + kind);
        }
        // The kind is stored uppercased, so "e" and "E" expect the same dialogs.
        r.Add(Variant(UpperCase(kind)));
        r.Add(Variant(MessageNumber(r, 2)));
    } else if (r.IsWord(0, "notify")) {
        step.command = "expect notify";
        r.Expect(2, 2, "expect notify CODE");
        r.Add(Variant(r.Integer(1, "a notification code")));
    } else if (r.IsWord(0, "request")) {
        step.command = "expect request";
        r.Expect(3, 3, "expect request PATH VALUE");
        const Variant& path = r.Value(1);
        // The path must be a one-dimensional array whose elements are all integers. For anything
        // else the loop runs over an empty span and the check fails. An empty array passes and
        // names the whole request.
        bool indices = path.IsArray() && path.Array().DimCount() == 1;
        for (const Variant& index :
             indices ? path.Array().Elements() : std::span<const Variant>()) {
            indices = indices && index.Kind() == VariantKind::Integer;
        }
        if (!indices) {
            r.Fail("a request path is a JSON array of indices, [0,9], not " + ToJson(path));
        }
        r.Add(path);
        r.Add(r.Value(2));
    } else if (r.IsWord(0, "call")) {
        step.command = "expect call";
        r.Expect(3, 3, "expect call PROGID METHOD");
        r.Add(Variant(r.Text(1, "a class name")));
        r.Add(Variant(r.Text(2, "a method or property name")));
    } else if (r.IsWord(0, "result")) {
        step.command = "expect result";
        r.Expect(2, 3, "expect result CODE [VALUE]");
        r.Add(Variant(r.Integer(1, "a result code")));
        if (r.Count() == 3) {
            r.Add(r.Value(2));
        }
    } else {
        // Any other first token must be a text holding a dot, read as NAME.PROP, followed by the
        // expected value.
        step.command = "expect";
        r.Expect(2, 2, "expect NAME.PROP VALUE");
        const std::string path = r.Text(0, "what to expect");
        if (path.find('.') == std::string::npos) {
            r.Fail("expect what? dialog, notify, result or NAME.PROP, not " + path);
        }
        r.Add(Variant(path));
        r.Add(r.Value(1));
    }
}

void ReadArguments(ScriptStep& step, LineReader& r) {
    const std::string& c = step.command;
    // Commands are compared case-sensitively. For these four, the usage shown on error is just the
    // command, since they take nothing.
    if (c == "show" || c == "hide" || c == "modal" || c == "close") {
        r.Expect(0, 0, c);
    } else if (c == "open") {
        r.Expect(0, 1, "open [LAUNCH]");
        if (r.Count() == 1) {
            if (!r.Value(0).IsArray()) {
                r.Fail("the launch is a JSON array, not " + ToJson(r.Value(0)));
            }
            r.Add(r.Value(0));
        }
    } else if (c == "preset") {
        r.Expect(1, 1, "preset JSON");
        r.Add(r.Value(0));
    } else if (c == "receive") {
        r.Expect(2, 2, "receive KIND JSON");
        r.Add(Variant(r.Integer(0, "a message kind")));
        r.Add(r.Value(1));
    } else if (c == "focus" || c == "click") {
        r.Expect(1, 1, c + " NAME");
        r.Add(Variant(r.Text(0, "a control name")));
    } else if (c == "select") {
        r.Expect(2, 2, "select NAME INDEX");
        r.Add(Variant(r.Text(0, "a control name")));
        const Variant& item = r.Value(1);
        // A text selects an item by its text and is kept as written. Anything else must be a
        // whole-number index.
        r.Add(item.IsString() ? item : Variant(r.Integer(1, "an index")));
    } else if (c == "check") {
        r.Expect(2, 2, "check NAME on|off");
        r.Add(Variant(r.Text(0, "a control name")));
        const Variant& state = r.Value(1);
        // A bare on or off becomes a Boolean, and JSON true or false is kept. A quoted "on" fails,
        // because IsWord accepts only bare words.
        if (r.IsWord(1, "on") || r.IsWord(1, "off")) {
            r.Add(Variant(r.IsWord(1, "on")));
        } else if (state.Kind() == VariantKind::Boolean) {
            r.Add(state);
        } else {
            r.Fail("check takes on or off, not " + ToJson(state));
        }
    } else if (c == "set") {
        r.Expect(2, 2, "set NAME.PROP VALUE");
        const std::string path = r.Text(0, "a property path");
        if (path.find('.') == std::string::npos) {
            r.Fail("set needs NAME.PROP, not " + path);
        }
        r.Add(Variant(path));
        r.Add(r.Value(1));
    } else if (c == "key") {
        if (r.Count() == 0) {
            r.Fail("usage: key KEY...");
        }
        for (std::size_t i = 0; i < r.Count(); ++i) {
            // Each argument becomes a ScriptKey in step.keys, and args stay empty for `key`.
            step.keys.push_back(ParseKey(r.Text(i, "a key"), step.line));
        }
    } else if (c == "answer") {
        if (r.Count() == 0) {
            r.Fail("usage: answer BUTTON...");
        }
        for (std::size_t i = 0; i < r.Count(); ++i) {
            const std::string button = r.Text(i, "a button name");
            if (!IsDialogButtonName(button)) {
                r.Fail("no dialog button named " + button +
                       " (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, "
                       "Help)");
            }
            r.Add(Variant(button));
        }
    } else if (c == "pick") {
        r.Expect(1, 1, "pick ROWS-JSON");
        // null is allowed as well as an array of rows; the error text names it as cancelling.
        if (!r.Value(0).IsArray() && !r.Value(0).IsNull()) {
            r.Fail("pick takes a JSON array of rows (or null to cancel), not " +
                   ToJson(r.Value(0)));
        }
        r.Add(r.Value(0));
    } else if (c == "pickdate") {
        r.Expect(1, 1, "pickdate YYYYMMDD");
        const Variant& v = r.Value(0);
        // A bare eight-digit number reads as an integer, and its JSON form supplies the digits. An
        // empty string is allowed. The date is always stored as text.
        const std::string date = v.IsString() ? v.AsString() : ToJson(v);
        const bool valid =
            date.empty() ||
            (date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos);
        if (!valid) {
            r.Fail("pickdate takes YYYYMMDD (or \"\" to cancel), not " + ToJson(v));
        }
        r.Add(Variant(date));
    } else if (c == "expect") {
        ReadExpect(step, r);
    } else if (c == "dump") {
        constexpr std::array<std::string_view, 5> kDumps{"request", "lookup", "calls", "reports",
                                                         "site"};
        const auto what = std::find_if(kDumps.begin(), kDumps.end(),
                                       [&r](std::string_view w) { return r.IsWord(0, w); });
        if (r.Count() != 1 || what == kDumps.end()) {
            r.Fail("usage: dump request | dump lookup | dump calls | dump reports | dump site");
        }
        // The chosen word is joined to the command, and the step keeps no args.
        step.command = "dump " + std::string(*what);
    } else if (c == "server") {
        if (r.Count() != 1 || !r.IsWord(0, "stop")) {
            r.Fail("usage: server stop");
        }
        step.command = "server stop";
    } else if (c == "render") {
        r.Expect(1, 1, "render FILE.png");
        r.Add(Variant(r.Text(0, "a file name")));
    } else {
        r.Fail("unknown command " + c);
    }
}

std::optional<ScriptStep> ParseLine(std::string_view text, int line) {
    if (!text.empty() && text.back() == '\r') {
        // Dropping a trailing carriage return lets scripts with CRLF line ends read like LF ones.
        text.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    if (start == text.size() || text[start] == '#') {
        return std::nullopt;
    }
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    ScriptStep step;
    step.line = line;
    step.command = std::string(text.substr(start, end - start));
    std::string_view rest = text.substr(end);
    // `type` reads its own arguments. If the rest starts with a quote it must be exactly one JSON
    // string. Otherwise the rest is cut at the first " #" and trimmed on the right, so `type hello
    // # greet` types "hello", while "a#b" keeps its "#".
    if (step.command == "type") {
        // The rest of the line as written, unless it is one JSON string.
        const std::size_t first = rest.find_first_not_of(" \t");
        if (first != std::string_view::npos && rest[first] == '"') {
            std::vector<Token> tokens = Tokenize(rest, line);
            if (tokens.size() != 1) {
                throw EScriptError(line, "usage: type TEXT, or type followed by one JSON string");
            }
            step.args.push_back(tokens[0].value);
        } else {
            std::string typed =
                first == std::string_view::npos ? std::string() : std::string(rest.substr(first));
            if (const std::size_t comment = typed.find(" #"); comment != std::string::npos) {
                typed.resize(comment);
            }
            typed = TrimRight(typed);
            if (typed.empty()) {
                throw EScriptError(line, "usage: type TEXT");
            }
            step.args.push_back(Variant(typed));
        }
        return step;
    }
    // Every other command is split into tokens and checked against what it takes.
    LineReader reader(step, Tokenize(rest, line));
    ReadArguments(step, reader);
    return step;
}

} // namespace

bool IsDialogButtonName(std::string_view name) {
    // Compares case-insensitively with the names ButtonName gives for these eleven buttons.
    for (TMsgDlgBtn button : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll,
                              mbNoToAll, mbYesToAll, mbHelp}) {
        if (SameText(ButtonName(button), name)) {
            return true;
        }
    }
    return false;
}

std::vector<ScriptStep> ParseScript(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
    }
    std::vector<ScriptStep> steps;
    int line = 0;
    std::size_t pos = 0;
    // The loop runs while pos <= size, so a text ending in "\n" yields one last empty line that
    // gives no step, and an empty text gives one empty line. When no newline remains, find returns
    // npos and min clamps end to the size, and pos = end + 1 then ends the loop.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        ++line;
        if (auto step = ParseLine(text.substr(pos, end - pos), line)) {
            steps.push_back(std::move(*step));
        }
        pos = end + 1;
    }
    return steps;
}

} // namespace kvc::host
