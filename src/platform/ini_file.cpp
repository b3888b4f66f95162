/*
 * Holds an INI profile as its text lines, builds a case-insensitive index of sections and keys
 * over them, answers every read from that index, and writes by editing the lines and saving the
 * whole file at once. The constructor and FromText keep the byte-order mark and line ending, so
 * Save writes them back the same way. Index must run again after any change to the lines, because
 * each entry records the line it came from. When a section name or key appears twice, lookups use
 * the first one.
 */
#include "platform/ini_file.h"

#include "platform/file_system.h"
#include "platform/text_lines.h"
#include "runtime/exceptions.h"
#include "runtime/string_list.h"
#include "runtime/strings.h"

namespace kvc {

namespace {

// A value in matching quotes loses them, as GetPrivateProfileString does.
std::string Unquote(std::string value) {
    // Only a pair of the same quote is removed: "\"abc\"" gives abc, while "'abc\"" and a lone
    // "\"" stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string content;
    // An empty name or a missing file gives an empty profile, so every read returns its fallback.
    if (!fileName_.empty() && FileExists(fileName_)) {
        try {
            content = ReadFileBytes(fileName_);
        } catch (const EInOutError&) {
            // An unreadable profile reads as empty, as GetPrivateProfileString
            // answers the defaults; the caller sees every default.
        }
    }
    *this = FromText(content, std::move(fileName_));
}

TIniFile TIniFile::FromText(std::string_view text, std::string fileName) {
    TIniFile ini;
    ini.fileName_ = std::move(fileName);
    const TextLines split = SplitTextLines(text);
    ini.bom_ = split.bom;
    ini.lines_.assign(split.lines.begin(), split.lines.end());
    // A text without a newline gets CRLF; otherwise the first line's ending decides, so "a\r\nb"
    // gives CRLF and "a\nb" gives LF.
    const std::size_t firstNewline = text.find('\n');
    ini.crlf_ = firstNewline == std::string_view::npos ||
                (firstNewline > 0 && text[firstNewline - 1] == '\r');
    ini.Index();
    return ini;
}

void TIniFile::Index() {
    sections_.clear();
    firstOfName_.clear();
    Section* current = nullptr;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string line = Trim(lines_[i]);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A '[' without a ']' is skipped and does not change the current section, so the keys
            // below it stay in the section above.
            if (close != std::string::npos) {
                std::string name = Trim(line.substr(1, close - 1));
                // A repeated section, compared case-insensitively, is still indexed but is never
                // the one FindSection returns.
                const bool first =
                    firstOfName_.try_emplace(AnsiUpperCase(name), sections_.size()).second;
                sections_.push_back({std::move(name), i, first, {}, {}});
                current = &sections_.back();
            }
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines before the first section, and lines without '=', hold no key.
        if (current == nullptr || eq == std::string::npos) {
            continue;
        }
        std::string key = Trim(line.substr(0, eq));
        if (!key.empty()) {
            // Each entry stores the index of the first entry with its key, so a repeated key
            // always reads the first value.
            const std::size_t first =
                current->keys.try_emplace(AnsiUpperCase(key), current->entries.size())
                    .first->second;
            current->entries.push_back(
                {std::move(key), Unquote(Trim(line.substr(eq + 1))), i, first});
        }
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    // Names are trimmed and upper-cased, so " main " finds [MAIN].
    const auto found = firstOfName_.find(AnsiUpperCase(Trim(name)));
    return found != firstOfName_.end() ? &sections_[found->second] : nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(std::string_view section, std::string_view ident) const {
    const Section* s = FindSection(section);
    if (s == nullptr) {
        return nullptr;
    }
    const auto found = s->keys.find(AnsiUpperCase(Trim(ident)));
    return found != s->keys.end() ? &s->entries[found->second] : nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view fallback) const {
    const Entry* e = FindEntry(section, ident);
    return e != nullptr ? e->value : std::string(fallback);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int32_t fallback) const {
    const Entry* e = FindEntry(section, ident);
    // A value that is not an integer gives the fallback, as a missing one does.
    return e != nullptr ? StrToIntDef(e->value, fallback) : fallback;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool fallback) const {
    // Any nonzero integer reads as true; a text such as "yes" gives the fallback.
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const {
    keys.Clear();
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries) {
            keys.Add(e.key);
        }
    }
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& lines) const {
    lines.Clear();
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries) {
            // A repeated key is listed once for each line it has, but always with the first value.
            lines.Add(e.key + "=" + s->entries[e.first].value);
        }
    }
}

void TIniFile::ReadSections(TStringList& sections) const {
    sections.Clear();
    for (const Section& s : sections_) {
        // A section name is listed once, however often it repeats.
        if (s.first) {
            sections.Add(s.name);
        }
    }
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    return FindEntry(section, ident) != nullptr;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    std::string key = Trim(ident);
    std::string line = key + "=" + std::string(value);
    if (const Entry* e = FindEntry(section, ident)) {
        // The stored spelling of the key is kept; only that line's text is replaced.
        lines_[e->line] = e->key + "=" + std::string(value);
    } else if (const Section* s = FindSection(section)) {
        // A new key goes after the section's last entry, or straight after the header when the
        // section has no entries. Blank and comment lines after the entries stay below it.
        std::size_t after = s->entries.empty() ? s->line : s->entries.back().line;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), line);
    } else {
        // A new section is added at the end, after trailing blank lines are removed and one blank
        // line is added before it.
        while (!lines_.empty() && Trim(lines_.back()).empty()) {
            lines_.pop_back();
        }
        if (!lines_.empty()) {
            lines_.emplace_back();
        }
        lines_.push_back("[" + Trim(section) + "]");
        lines_.push_back(line);
    }
    // An insert moves line numbers and invalidates the Section pointers, so the index is rebuilt
    // before the next lookup.
    Index();
    Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value) {
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::Save() const {
    // Every line, the last one included, ends with the recorded line ending.
    std::string text(bom_ ? kUtf8Bom : "");
    const char* eol = crlf_ ? "\r\n" : "\n";
    for (const auto& line : lines_) {
        text += line;
        text += eol;
    }
    WriteFileBytes(fileName_, text);
}

} // namespace kvc
