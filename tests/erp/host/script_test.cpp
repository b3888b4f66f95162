// The script language of `kvc-host run`: what each line reads as, and the
// lines that stop a script before it runs, with their line numbers.
#include "erp/host/script.h"
#include "runtime/variant_json.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvc::host {
namespace {

// A step as one text: the command, then each argument as JSON, then the keys.
std::string Describe(const ScriptStep& step) {
    // Steps compare as one text, so each case can state its expected parse in the script's own
    // syntax: the command, each argument through ToJson, then each key as key/shift, for example
    // Ctrl+Tab as "key 9/4".
    std::string text = step.command;
    for (const Variant& arg : step.args) {
        text += " " + ToJson(arg);
    }
    for (const ScriptKey& key : step.keys) {
        text += " " + std::to_string(key.key) + "/" + std::to_string(key.shift);
    }
    return text;
}

// Each case is one script line and the single step it must read as. The cases fix the reading
// rules: a bare word becomes a JSON text, type keeps the rest of the line with its inner blanks,
// and # starts a comment only outside a quoted text. expect dialog upper-cases the kind and pads
// the number to six digits (w 4 gives "W" "000004"). dump names ignore case, and 0012 stays a text
// because it is not read as a JSON number.
TEST(ScriptTest, LinesReadAsTheirCommandsWithTheirArguments) {
    struct Case {
        const char* line;
        const char* step;
    };
    // Modifier names ignore case and add into the shift value, as Ctrl+Tab gives 9/4 and
    // shift+ctrl+TAB gives 9/5. expect notify also reads hexadecimal, so 0x110 becomes 272.
    const Case cases[] = {
        {"open", "open"},
        {R"(open ["796","DEMO","DEMO",0,null])", R"(open ["796","DEMO","DEMO",0,null])"},
        {"  show   ", "show"},
        {"hide # hidden for a while", "hide"},
        {"modal", "modal"},
        {"close", "close"},
        {R"(preset [1,[true,[["edText","x"]]]])", R"(preset [1,[true,[["edText","x"]]]])"},
        {"receive 5 [0,[false,[1]]]", "receive 5 [0,[false,[1]]]"},
        {"focus edText", R"(focus "edText")"},
        {R"(click "btnOk")", R"(click "btnOk")"},
        {"type 工单 W-001  two blanks", R"(type "工单 W-001  two blanks")"},
        {R"(type "  padded # kept ")", R"(type "  padded # kept ")"},
        {"type abc # a comment", R"(type "abc")"},
        {"key Enter Tab Esc F2 Down", "key 13/0 9/0 27/0 113/0 40/0"},
        {"key Ctrl+Tab shift+ctrl+TAB Alt+x F12 PgDn", "key 9/4 9/5 88/2 123/0 34/0"},
        {"select cbo01 2", R"(select "cbo01" 2)"},
        {"select cbo01 \"按日期\"", R"(select "cbo01" "按日期")"},
        {"check chkAll on", R"(check "chkAll" true)"},
        {"check chkAll OFF", R"(check "chkAll" false)"},
        {"set edText.Text hello", R"(set "edText.Text" "hello")"},
        {R"(set sp01.begin.Text "A 01")", R"(set "sp01.begin.Text" "A 01")"},
        {"set btnOk.Enabled false", R"(set "btnOk.Enabled" false)"},
        {"answer Yes ok NoToAll", R"(answer "Yes" "ok" "NoToAll")"},
        {R"(pick [0,"A-01"])", R"(pick [0,"A-01"])"},
        {"pick null", "pick null"},
        {"pickdate 20240507", R"(pickdate "20240507")"},
        {R"(pickdate "")", R"(pickdate "")"},
        {"expect dialog E 000038", R"(expect dialog "E" "000038")"},
        {"expect dialog w 4", R"(expect dialog "W" "000004")"},
        {"expect dialog none", R"(expect dialog "none")"},
        {"expect notify 0x110", "expect notify 272"},
        {"expect notify 304", "expect notify 304"},
        {"expect result 1", "expect result 1"},
        {R"(expect result 1 "20240507000001")", R"(expect result 1 "20240507000001")"},
        {"expect edText.Text hello", R"(expect "edText.Text" "hello")"},
        {"expect btnOk.Enabled true", R"(expect "btnOk.Enabled" true)"},
        {"expect edText.Text 0012", R"(expect "edText.Text" "0012")"},
        {R"(expect cbo01.Items ["a","b"])", R"(expect "cbo01.Items" ["a","b"])"},
        {"dump request", "dump request"},
        {"dump lookup", "dump lookup"},
        {"dump Lookup", "dump lookup"},
        {"render /tmp/form.png", R"(render "/tmp/form.png")"},
        {"expect call QueueManagerC.Class1 OpenReport",
         R"(expect call "QueueManagerC.Class1" "OpenReport")"},
        {"expect request [0,9] R", R"(expect request [0,9] "R")"},
        {"expect request [2,1] [4,\"01\",\"02\"]", R"(expect request [2,1] [4,"01","02"])"},
        {"dump calls", "dump calls"},
        {"dump Reports", "dump reports"},
        {"dump site", "dump site"},
        {"server stop", "server stop"},
    };
    // SCOPED_TRACE names the script line, so a failure says which case broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<ScriptStep> steps = ParseScript(c.line);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(Describe(steps[0]), c.step);
        EXPECT_EQ(steps[0].line, 1);
    }
}

// Line numbers count every line of the text, comments and blank ones included, so a step points at
// the script as written.
TEST(ScriptTest, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    const std::vector<ScriptStep> steps = ParseScript("\xEF\xBB\xBF# a script\r\n"
                                                      "\r\n"
                                                      "open\r\n"
                                                      "   # indented comment\n"
                                                      "\tclick btnOk\n"
                                                      "key Enter");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].line, 5);
    EXPECT_EQ(Describe(steps[1]), R"(click "btnOk")");
    EXPECT_EQ(steps[2].line, 6);
    // A key keeps the name it was written with, next to its codes.
    EXPECT_EQ(steps[2].keys[0].name, "Enter");
}

TEST(ScriptTest, BadLinesStopTheScriptWithTheirLineNumber) {
    struct Case {
        const char* script;
        int line;
        const char* why; // the start of the reason
    };
    const Case cases[] = {
        {"open\nclik btnOk", 2, "unknown command clik"},
        {"open\n\n\nopen [\"796\",", 4, "malformed JSON [\"796\","},
        {"preset [1,[true,]]", 1, "malformed JSON [1,[true,]]"},
        {"preset {\"$date\":\"soon\"}", 1, "malformed JSON"},
        {"set edText.Text \"unterminated", 1, "malformed JSON"},
        {"set edText.Text [1]x", 1, "malformed JSON"},
        {"open \"not an array\"", 1, "the launch is a JSON array"},
        {"show now", 1, "usage: show"},
        {"click", 1, "usage: click NAME"},
        {"click 12", 1, "a control name must be a text"},
        {"type", 1, "usage: type TEXT"},
        {"type \"a\" \"b\"", 1, "usage: type TEXT"},
        {"key", 1, "usage: key KEY..."},
        {"key Enter Ctrl+", 1, "unknown key Ctrl+"},
        {"key F13", 1, "unknown key F13"},
        {"key Hyper+A", 1, "unknown key Hyper+A"},
        {"select cbo01", 1, "usage: select NAME INDEX"},
        {"select cbo01 1.5", 1, "an index must be a whole number"},
        {"check chkAll maybe", 1, "check takes on or off"},
        {"set edText hello", 1, "set needs NAME.PROP"},
        {"answer", 1, "usage: answer BUTTON..."},
        {"answer Yes Maybe", 1, "no dialog button named Maybe"},
        {"pick 3", 1, "pick takes a JSON array"},
        {"pickdate 2024-05-07", 1, "pickdate takes YYYYMMDD"},
        {"expect", 1, "usage: expect"},
        {"expect dialog E", 1, "usage: expect dialog KIND NUMBER"},
        {"expect dialog EE 1", 1, "a message kind is one letter"},
        {"expect dialog E 1234567", 1, "a message number is up to six digits"},
        {"expect notify shown", 1, "a notification code must be a whole number"},
        {"expect result", 1, "usage: expect result CODE [VALUE]"},
        {"expect edText hello", 1, "expect what?"},
        {"expect edText.Text", 1, "usage: expect NAME.PROP VALUE"},
        {"dump", 1, "usage: dump request"},
        {"dump schemes", 1, "usage: dump request"},
        {"dump lookup now", 1, "usage: dump request | dump lookup"},
        {"render", 1, "usage: render FILE.png"},
        {"receive five [1]", 1, "a message kind must be a whole number"},
        {"expect call QueueManagerC.Class1", 1, "usage: expect call PROGID METHOD"},
        {"expect call 12 OpenReport", 1, "a class name must be a text"},
        {"expect request 9 R", 1, "a request path is a JSON array of indices"},
        {"expect request [0,\"9\"] R", 1, "a request path is a JSON array of indices"},
        {"expect request [0,9]", 1, "usage: expect request PATH VALUE"},
        {"dump calls site", 1, "usage: dump request | dump lookup | dump calls"},
        {"server", 1, "usage: server stop"},
        {"server start", 1, "usage: server stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // Reaching the next line means the script parsed, which no case here may do.
            ParseScript(c.script);
            ADD_FAILURE() << "the script read";
        } catch (const EScriptError& e) {
            EXPECT_EQ(e.Line(), c.line);
            // rfind from position 0 can only match at the start, so this checks that Why() begins
            // with the expected reason and may go on with more detail.
            EXPECT_EQ(e.Why().rfind(c.why, 0), 0u) << e.Why();
            // what() puts "line N: " before the reason, so the caught error reads on its own.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        }
    }
}

// Button names match without regard to case, as cancel passes.
TEST(ScriptTest, AnswerTakesTheDialogButtonNames) {
    for (const char* name : {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All",
                             "NoToAll", "YesToAll", "Help", "cancel"}) {
        EXPECT_TRUE(IsDialogButtonName(name)) << name;
    }
    // A name outside the list, or an empty one, is refused.
    EXPECT_FALSE(IsDialogButtonName("Close"));
    EXPECT_FALSE(IsDialogButtonName(""));
}

} // namespace
} // namespace kvc::host
