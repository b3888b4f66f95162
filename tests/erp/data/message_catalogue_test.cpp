#include "erp/data/sample_db.h"
#include "platform/codepage.h"
#include "runtime/exceptions.h"
#include "runtime/format.h"

#include <gtest/gtest.h>
#include <regex>

namespace kvc::erp {
namespace {

using testing::SampleDb;

enum class Arg { Text, Number };

// How the system passes a message its arguments.
enum class Use {
    Listed, // a message list "K;NNNNNN;arg": ten text arguments, the unused ones empty
    Shown,  // shown with arguments of their own kinds
    Quoted, // its text is an argument of another listed message
};

struct UsedMessage {
    const char* kind;
    const char* number;
    Use use;
    std::vector<Arg> arguments;
};

const UsedMessage kUsed[] = {
    {"E", "000001", Use::Listed, {Arg::Text}}, // refused value; the text of I 000008
    {"E", "000005", Use::Listed, {Arg::Text}}, // bad date; I 000009 and I 000010, or nothing
    {"E", "000006", Use::Listed, {}},
    {"E", "000013", Use::Listed, {Arg::Text}}, // the server's reason
    {"E", "000015", Use::Listed, {}},
    {"E", "000016", Use::Listed, {}},
    {"E", "000030", Use::Listed, {Arg::Text}}, // the text of I 000011, or nothing
    {"E", "000036", Use::Listed, {}},
    {"E", "000037", Use::Listed, {}},
    {"E", "000038", Use::Listed, {}},
    {"E", "100082", Use::Listed, {Arg::Text, Arg::Text}}, // end-date and start-date captions
    {"I", "000003", Use::Shown, {Arg::Text}},             // one empty argument
    {"I", "000004", Use::Listed, {Arg::Text}},            // the job number
    {"I", "000005", Use::Shown, {Arg::Text}},             // one empty argument
    {"I", "000008", Use::Quoted, {}},
    {"I", "000009", Use::Quoted, {}},
    {"I", "000010", Use::Quoted, {}},
    {"I", "000011", Use::Quoted, {}},
    {"R", "100235", Use::Quoted, {}},
    {"R", "100236", Use::Quoted, {}},
    {"R", "200235", Use::Shown, {}},
    {"W", "000002", Use::Shown, {Arg::Text, Arg::Number, Arg::Number}}, // caption, size, bound
    {"W", "000003", Use::Shown, {Arg::Text, Arg::Number, Arg::Number}}, // caption, size, index
    {"W", "000004", Use::Listed, {Arg::Text}}, // I 000008, R 100235 or R 100236
    {"W", "000014", Use::Listed, {}},
};

struct Language {
    const char* code;
    const char* column;
    int codePage; // the interface code page its texts are shown in
};

const Language kLanguages[] = {{"CHS", "MC003", 936}, {"CHT", "MC004", 950}, {"ENG", "MC005", 437}};

// The arguments of a use: "<1>", "<2>", ... for texts, 4701, 4702, ... for
// numbers, so that each can be found in the formatted text.
std::vector<std::string> Samples(const UsedMessage& message) {
    std::vector<std::string> samples;
    for (std::size_t i = 0; i < message.arguments.size(); ++i) {
        samples.push_back(message.arguments[i] == Arg::Text ? "<" + std::to_string(i + 1) + ">"
                                                            : std::to_string(4701 + i));
    }
    return samples;
}

std::vector<FormatArg> AsArguments(const UsedMessage& message,
                                   const std::vector<std::string>& samples, std::size_t count) {
    std::vector<FormatArg> arguments;
    for (std::size_t i = 0; i < count; ++i) {
        if (message.arguments[i] == Arg::Text) {
            arguments.emplace_back(samples[i]);
        } else {
            arguments.emplace_back(std::stoi(samples[i]));
        }
    }
    return arguments;
}

void PrintTo(const UsedMessage& message, std::ostream* out) {
    *out << message.kind << " " << message.number;
}

class CatalogueMessages : public ::testing::TestWithParam<UsedMessage> {};

TEST_P(CatalogueMessages, ExistInEveryLanguageWithTheirArguments) {
    const UsedMessage& message = GetParam();
    SCOPED_TRACE(std::string(message.kind) + " " + message.number);
    SampleDb db(KVC_SAMPLE_DATABASE);
    const auto rows = db.Query("SELECT MC003, MC004, MC005 FROM KVCMC WHERE MC001 = ?1 AND "
                               "MC002 = ?2",
                               {message.kind, message.number});
    ASSERT_EQ(rows.size(), 1u) << "not in the catalogue";
    const std::vector<std::string> samples = Samples(message);
    for (std::size_t l = 0; l < std::size(kLanguages); ++l) {
        const Language& language = kLanguages[l];
        const std::string& text = rows[0][l];
        SCOPED_TRACE(std::string(language.code) + ": " + text);
        ASSERT_FALSE(text.empty());

        // Each argument lands in the text, in the order it is passed...
        std::string shown;
        ASSERT_NO_THROW(shown = Format(text, AsArguments(message, samples, samples.size())));
        std::size_t at = 0;
        for (const auto& sample : samples) {
            at = shown.find(sample, at);
            ASSERT_NE(at, std::string::npos) << sample << " missing from " << shown;
        }
        // ...and the text takes no more of them than are passed.
        if (!samples.empty()) {
            EXPECT_THROW(Format(text, AsArguments(message, samples, samples.size() - 1)),
                         EConvertError);
        }
        if (message.use == Use::Listed) {
            const std::vector<FormatArg> ten(10, FormatArg("x"));
            EXPECT_NO_THROW(Format(text, ten));
        }
        if (message.use == Use::Quoted) {
            EXPECT_EQ(text.find(';'), std::string::npos) << "would cut the quoting list apart";
        }

        // The text survives the interface code page of its language: Traditional
        // Chinese in Big5 (where Simplified characters have no place), English
        // in plain ASCII.
        if (language.codePage == 437) {
            EXPECT_TRUE(std::regex_match(text, std::regex("[ -~]+")));
        } else {
            EXPECT_EQ(CodePageToUtf8(Utf8ToCodePage(text, language.codePage), language.codePage),
                      text);
        }
    }
    EXPECT_NE(rows[0][0], rows[0][2]);
    if (std::regex_search(rows[0][0], std::regex("[^ -~]"))) {
        EXPECT_NE(rows[0][0], rows[0][1]) << "the Traditional text is the Simplified one";
    }
}

INSTANTIATE_TEST_SUITE_P(SampleDatabase, CatalogueMessages, ::testing::ValuesIn(kUsed));

} // namespace
} // namespace kvc::erp
