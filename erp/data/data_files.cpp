/*
 * Parses the sample data's text files into records and turns malformed input into ESampleDataError
 * "file:line: what" through ThrowAt. Both readers check UTF-8 line by line, then drop one leading
 * byte-order mark. ReadCsv walks the text once with one index and counts the line breaks inside
 * quoted fields, so each record keeps the line it starts on. ReadMessageCatalogue cuts the text
 * into trimmed lines for CatalogueReader, which holds the message being read, refuses a repeated
 * header, and checks the three texts when the next header or the end closes the message.
 */
#include "erp/data/data_files.h"

#include "runtime/strings.h"
#include "runtime/utf8.h"

#include <cctype>
#include <map>
#include <optional>

namespace kvc::erp {

void ThrowAt(std::string_view file, int line, std::string_view what) {
    throw ESampleDataError(std::string(file) + ":" + std::to_string(line) + ": " +
                           std::string(what));
}

void RequireUtf8(std::string_view text, std::string_view file) {
    int line = 1;
    std::size_t start = 0;
    // Each piece between '\n' bytes is checked alone so the error can name its line; no valid
    // multi-byte sequence contains a '\n' byte, so the cut loses nothing. The "<=" also checks
    // empty text and the empty piece after a final '\n'.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!IsValidUtf8(text.substr(start, end - start))) {
            ThrowAt(file, line, "the text is not UTF-8");
        }
        start = end + 1;
        ++line;
    }
}

namespace {

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

} // namespace

std::vector<CsvRecord> ReadCsv(std::string_view text, std::string_view file) {
    RequireUtf8(text, file);
    text = WithoutByteOrderMark(text);
    std::vector<CsvRecord> records;
    std::size_t i = 0;
    int line = 1;
    // A lone '\r' is no record end; outside quotes it stays in the field.
    const auto atRecordEnd = [&] {
        return i == text.size() || text[i] == '\n' || text.substr(i, 2) == "\r\n";
    };
    // A final line break starts no empty record, but an empty line inside the text gives a record
    // of one empty field.
    while (i < text.size()) {
        CsvRecord record{line, {}};
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                // An unclosed quote is reported at the line where it opened.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i == text.size()) {
                        ThrowAt(file, opened, "a quoted field is not closed");
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        // A doubled quote inside quotes is one literal quote; a single one closes
                        // the field.
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // Line breaks inside quotes stay in the field and advance the count, so later
                    // records keep their own line numbers.
                    line += c == '\n' ? 1 : 0;
                    field += c;
                }
                if (!atRecordEnd() && text[i] != ',') {
                    ThrowAt(file, line, "text after the closing quote of a field");
                }
            } else {
                while (!atRecordEnd() && text[i] != ',') {
                    if (text[i] == '"') {
                        ThrowAt(file, line, "a quote inside a field that does not start with one");
                    }
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            // A comma always starts another field, so "a," gives the fields "a" and "".
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < text.size()) {
            // Here i stands on '\n' or on the '\r' of "\r\n", so CR LF steps by 2.
            i += text[i] == '\r' ? 2 : 1;
            ++line;
        }
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

struct Language {
    std::string_view code;
    // Member pointer naming the CatalogueMessage string this language's text fills.
    std::string CatalogueMessage::*text;
};

constexpr Language kLanguages[] = {
    {"CHS", &CatalogueMessage::chs},
    {"CHT", &CatalogueMessage::cht},
    {"ENG", &CatalogueMessage::eng},
};

class CatalogueReader {
public:
    explicit CatalogueReader(std::string_view file) : file_(file) {}

    void Header(std::string_view text, int line) {
        // Closing the open message checks its texts before the new header replaces it.
        Close();
        // Exactly ten characters: in "[E 000013]" the kind is at index 1 and the number at 3 to 8.
        if (text.size() != 10 || text[0] != '[' || text[2] != ' ' || text[9] != ']') {
            ThrowAt(file_, line, "a message header reads [KIND NUMBER], as [E 000013]");
        }
        const std::string kind(text.substr(1, 1));
        const std::string number(text.substr(3, 6));
        if (std::string_view("CDEIQWR").find(kind) == std::string_view::npos) {
            ThrowAt(file_, line, "no message kind " + kind + " (C, D, E, I, Q, W or R)");
        }
        for (char c : number) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                ThrowAt(file_, line, "a message number has six digits: " + number);
            }
        }
        // The key "E 000013" keeps the first header's line, which the repeat's error names.
        if (auto [it, added] = lines_.emplace(kind + " " + number, line); !added) {
            ThrowAt(file_, line,
                    kind + " " + number + " is defined already on line " +
                        std::to_string(it->second));
        }
        current_ = CatalogueMessage{line, kind, number, {}, {}, {}};
    }

    void Text(std::string_view text, int line) {
        const std::size_t equals = text.find('=');
        const std::string code = equals == std::string_view::npos
                                     ? std::string()
                                     : Trim(std::string(text.substr(0, equals)));
        const Language* language = nullptr;
        for (const Language& l : kLanguages) {
            language = l.code == code ? &l : language;
        }
        // A line without '=' has an empty code and fails here, before the check for a missing
        // header.
        if (language == nullptr) {
            ThrowAt(file_, line, "a text line reads CHS = text, CHT = text or ENG = text");
        }
        if (!current_) {
            ThrowAt(file_, line, "a text before the first message header");
        }
        std::string& slot = (*current_).*(language->text);
        if (!slot.empty()) {
            ThrowAt(file_, line, "a second " + code + " text for " + Name());
        }
        // Only the first '=' splits, so the text may hold '='; equals was found because the code
        // matched.
        slot = Trim(std::string(text.substr(equals + 1)));
        if (slot.empty()) {
            ThrowAt(file_, line, "the " + code + " text of " + Name() + " is empty");
        }
    }

    std::vector<CatalogueMessage> Finish() {
        Close();
        // The messages are moved out, so Finish belongs at the end, once.
        return std::move(messages_);
    }

private:
    std::string Name() const { return current_->kind + " " + current_->number; }

    void Close() {
        if (!current_) {
            return;
        }
        for (const Language& language : kLanguages) {
            if (((*current_).*(language.text)).empty()) {
                // A missing text is reported at the message's header line.
                ThrowAt(file_, current_->line,
                        Name() + " has no " + std::string(language.code) + " text");
            }
        }
        messages_.push_back(std::move(*current_));
        current_.reset();
    }

    std::string_view file_;
    std::optional<CatalogueMessage> current_;
    std::map<std::string, int> lines_;
    std::vector<CatalogueMessage> messages_;
};

} // namespace

std::vector<CatalogueMessage> ReadMessageCatalogue(std::string_view text, std::string_view file) {
    RequireUtf8(text, file);
    text = WithoutByteOrderMark(text);
    CatalogueReader reader(file);
    int line = 0;
    std::size_t start = 0;
    // A final '\n' adds no line. Lines are trimmed, so '#' or '[' may follow leading blanks.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string content = Trim(std::string(text.substr(start, end - start)));
        start = end + 1;
        ++line;
        if (content.empty() || content.front() == '#') {
            continue;
        }
        if (content.front() == '[') {
            reader.Header(content, line);
        } else {
            reader.Text(content, line);
        }
    }
    return reader.Finish();
}

} // namespace kvc::erp
