// The scripts of a folder, each run by the real `kvc-host run` on one
// plug-in over the sample database and the in-process server, as a person
// writing scripts runs them. A script says what it expects in comment lines,
// which the host passes over:
//
//   #| exit 1                the exit code of the run (0 when not given)
//   #| options --lang ENG    more options of the command line
//   #> {"line":7,"ok":true}  a line the run prints: it holds at least these
//                           keys with these values (objects and arrays
//                           compared the same way, element by element); the
//                           lines are expected in the order written
//   #! {"line":9}            no line the run prints holds these keys
//
// A text expected where the run prints a text of a code page
// ({"$ansi":"<hex>","cp":936}, as the condition request holds them) matches
// when those bytes read as that text. An expected {"$regex":"[0-9]{8}"}
// matches a text (or such bytes) that the pattern matches whole, for what
// changes from run to run, such as today's date.
#include "erp/host/kvc_host_process.h"
#include "platform/codepage.h"
#include "platform/temp_folder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::kvc::testing::Json;
using ::kvc::testing::Output;
using ::kvc::testing::RunHost;

struct Expectations {
    int exit = 0;
    std::vector<std::string> options;
    // Each with the script line that states it.
    std::vector<std::pair<int, Json>> lines;
    std::vector<std::pair<int, Json>> absent;
};

Expectations ReadExpectations(const fs::path& script) {
    std::ifstream in(script);
    Expectations expected;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.starts_with("#|")) {
            std::istringstream words(line.substr(2));
            std::string key;
            words >> key;
            if (key == "exit") {
                words >> expected.exit;
            } else if (key == "options") {
                for (std::string option; words >> option;) {
                    expected.options.push_back(option);
                }
            } else {
                ADD_FAILURE() << script << ":" << number << ": unknown setting " << key;
            }
        } else if (line.starts_with("#>") || line.starts_with("#!")) {
            auto& list = line[1] == '>' ? expected.lines : expected.absent;
            try {
                list.emplace_back(number, Json::parse(line.substr(2)));
            } catch (const Json::parse_error& e) {
                ADD_FAILURE() << script << ":" << number << ": " << e.what();
            }
        }
    }
    return expected;
}

// The text of a code page's bytes as the run prints them; none for any
// other value.
std::optional<std::string> AnsiText(const Json& actual) {
    if (!actual.is_object() || !actual.contains("$ansi") || !actual.contains("cp")) {
        return std::nullopt;
    }
    const std::string hex = actual["$ansi"].get<std::string>();
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return kvc::CodePageToUtf8(bytes, actual["cp"].get<int>());
}

// The text of a printed text value, or of a code page's bytes.
std::optional<std::string> TextOf(const Json& actual) {
    if (actual.is_string()) {
        return actual.get<std::string>();
    }
    return AnsiText(actual);
}

bool Matches(const Json& expected, const Json& actual) {
    if (expected.is_object() && expected.size() == 1 && expected.contains("$regex")) {
        const std::optional<std::string> text = TextOf(actual);
        return text && std::regex_match(*text, std::regex(expected["$regex"].get<std::string>()));
    }
    if (expected.is_string()) {
        if (const std::optional<std::string> text = AnsiText(actual)) {
            return *text == expected.get<std::string>();
        }
    }
    if (expected.is_object()) {
        if (!actual.is_object()) {
            return false;
        }
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key) || !Matches(value, actual[key])) {
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) {
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!Matches(expected[i], actual[i])) {
                return false;
            }
        }
        return true;
    }
    return expected == actual;
}

std::vector<fs::path> Scripts() {
    std::vector<fs::path> scripts;
    std::istringstream names(KVC_HOST_SCRIPTS);
    for (std::string name; std::getline(names, name, '|');) {
        scripts.emplace_back(name);
    }
    return scripts;
}

class HostScript : public ::testing::TestWithParam<fs::path> {
protected:
    kvc::testing::TempFolder folder_;
};

TEST_P(HostScript, RunsAsItSays) {
    const fs::path& script = GetParam();
    const Expectations expected = ReadExpectations(script);
    std::vector<std::string> args{"run",
                                  "--plugin",
                                  KVC_TEST_PLUGIN,
                                  "--script",
                                  script.string(),
                                  "--folder",
                                  (folder_.Path() / "machine").string()};
    args.insert(args.end(), expected.options.begin(), expected.options.end());
    const Output out = RunHost(args);
    EXPECT_EQ(out.exit, expected.exit) << out.Text();
    ASSERT_FALSE(out.lines.empty());
    EXPECT_EQ(out.lines.back(), Json({{"exit", expected.exit}}));
    std::size_t next = 0;
    for (const auto& [number, line] : expected.lines) {
        std::size_t at = next;
        while (at < out.lines.size() && !Matches(line, out.lines[at])) {
            ++at;
        }
        if (at == out.lines.size()) {
            ADD_FAILURE() << script.filename().string() << ":" << number << ": no line "
                          << line.dump() << " after line " << next << " of the output:\n"
                          << out.Text();
            return;
        }
        next = at + 1;
    }
    for (const auto& [number, line] : expected.absent) {
        for (const Json& printed : out.lines) {
            EXPECT_FALSE(Matches(line, printed)) << script.filename().string() << ":" << number
                                                 << ": the run printed " << printed.dump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
