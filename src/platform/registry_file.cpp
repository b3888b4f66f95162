/*
 * Reads regedit export text into a map of keys and writes such text back. Parse picks the encoding
 * from a UTF-16LE BOM and hands the text to Parser. Parser walks the lines once, sharing one line
 * index and a pointer to the key named by the last key line. Ensure creates that key and its
 * parents in keys_, which is indexed by the root's number and the upper-cased path. Lookups go
 * through Find, which adds the HKEY_CLASSES_ROOT fallback. RegistryExportText builds version 5.00
 * text from strings and dwords only.
 */
#include "platform/registry_file.h"

#include "platform/text_lines.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kvc {

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

// Only the file's bytes are UTF-16LE when it starts with FF FE; surrogate pairs
// are joined, a lone surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped, because the loop takes only whole two-byte units, low byte
    // first.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += char16_t(static_cast<unsigned char>(bytes[i]) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return ToUtf8(units);
}

std::string_view TrimView(std::string_view s) {
    // Every byte up to and including space counts as blank, tabs and control characters too; bytes
    // of UTF-8 sequences lie above it and are kept.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// An empty token is rejected, and maxDigits bounds the value: 8 digits for a dword, 2 for a byte.
bool IsHexDigits(std::string_view s, std::size_t maxDigits) {
    return !s.empty() && s.size() <= maxDigits && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Expects digits already checked by IsHexDigits; "d3" gives 13 * 16 + 3 = 211.
std::uint32_t HexValue(std::string_view s) {
    std::uint32_t value = 0;
    for (char c : s) {
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// A quoted text at s[pos] == '"' with the \\ and \" escapes; pos ends after
// the closing quote. False when the quote is not closed.
bool ReadQuoted(std::string_view s, std::size_t& pos, std::string& out) {
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '\\' || s[pos + 1] == '"')) {
            c = s[++pos];
        }
        out += c;
    }
    return false;
}

// "01,02, ff" -> bytes; a trailing "," is allowed. False on any other token.
bool ReadHexBytes(std::string_view text, std::string& out) {
    text = TrimView(text);
    if (text.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view token = TrimView(text.substr(start, end - start));
        bool last = end == text.size();
        // An empty last token after at least one comma is the allowed trailing comma, so "01,"
        // gives one byte. "," alone and "01,,02" fail on their empty token.
        if (token.empty() && last && start > 0) {
            return true;
        }
        if (!IsHexDigits(token, 2)) {
            return false;
        }
        out += static_cast<char>(HexValue(token));
        start = end + 1;
    }
    return true;
}

// Kinds 1 and 2 usually end in a NUL; the text stops at the first one.
std::string UntilNul(std::string text) {
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

// The id is the root's number followed by each upper-cased component after a backslash. A root
// alone is just the number, and names that differ only in letter case share one key.
std::string KeyId(RootKey root, const std::vector<std::string>& components) {
    std::string id = std::to_string(static_cast<std::uint32_t>(root));
    for (const auto& c : components) {
        id += '\\';
        id += AnsiUpperCase(c);
    }
    return id;
}

// Empty components are dropped, so a doubled or trailing backslash splits as if it were absent;
// ReadKeyLine rejects such key lines on its own.
std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) {
            components.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return components;
}

} // namespace

class RegistryFile::Parser {
public:
    Parser(RegistryFile& registry, std::string_view text)
        : registry_(registry), lines_(SplitTextLines(text).lines) {}

    // A line starting with any other character is skipped; a value line counts only while current_
    // names a key.
    void Run() {
        if (!ReadHeader()) {
            return;
        }
        for (; index_ < lines_.size(); ++index_) {
            std::string_view line = TrimView(lines_[index_]);
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                ReadKeyLine(line);
            } else if (line.front() == '"' || line.front() == '@') {
                ReadValueLine(line);
            }
        }
    }

private:
    bool ReadHeader() {
        for (; index_ < lines_.size(); ++index_) {
            std::string_view line = TrimView(lines_[index_]);
            if (line.empty()) {
                continue;
            }
            // Only the first non-blank line is tested. unicode_ later decides how hex(1) and
            // hex(2) bytes are decoded, and index_ moves past the header so Run starts on the next
            // line.
            unicode_ = line == kHeader5;
            ++index_;
            return unicode_ || line == kHeader4;
        }
        return false;
    }

    void ReadKeyLine(std::string_view line) {
        // Cleared first, so value lines under a key line that does not read, or under a "[-key]"
        // deletion, are skipped rather than landing in the previous key.
        current_ = nullptr;
        if (line.size() < 2 || line.back() != ']' || line[1] == '-') {
            return;
        }
        std::string_view inner = line.substr(1, line.size() - 2);
        std::size_t sep = std::min(inner.find('\\'), inner.size());
        auto root = RootKeyFromName(inner.substr(0, sep));
        if (!root) {
            return;
        }
        std::vector<std::string> components;
        // A bare root such as "[HKLM]" leaves components empty and names the root key itself.
        if (sep < inner.size()) {
            std::string_view rest = inner.substr(sep + 1);
            components = SplitKeyPath(rest);
            // An empty component ("A\\B", a trailing "\") does not name a key.
            if (rest.empty() || rest.back() == '\\' ||
                rest.find("\\\\") != std::string_view::npos) {
                return;
            }
        }
        current_ = &registry_.Ensure(*root, components);
    }

    void ReadValueLine(std::string_view line) {
        if (current_ == nullptr) {
            return;
        }
        std::string name;
        std::size_t pos = 0;
        // The "@" name stays empty and means the key's default value; a quoted name is unescaped
        // by ReadQuoted.
        if (line.front() == '@') {
            pos = 1;
        } else if (!ReadQuoted(line, pos, name)) {
            return;
        }
        std::string_view rest = TrimView(line.substr(pos));
        if (rest.empty() || rest.front() != '=') {
            return;
        }
        std::string_view data = TrimView(rest.substr(1));
        if (auto value = ReadData(data)) {
            Store(std::move(name), std::move(*value));
        }
    }

    std::optional<RegistryValue> ReadData(std::string_view data) {
        RegistryValue value;
        // A string must end exactly at its closing quote; anything after it makes the line
        // unreadable.
        if (!data.empty() && data.front() == '"') {
            std::size_t pos = 0;
            if (!ReadQuoted(data, pos, value.text) || pos != data.size()) {
                return std::nullopt;
            }
            value.type = TRegDataType::rdString;
            return value;
        }
        // The prefix is matched ignoring case, so "DWORD:000000d3" gives 211. More than eight
        // digits would not fit 32 bits and are refused.
        if (StartsWithIgnoringCase(data, "dword:")) {
            std::string_view digits = TrimView(data.substr(6));
            if (!IsHexDigits(digits, 8)) {
                return std::nullopt;
            }
            value.type = TRegDataType::rdInteger;
            value.integer = HexValue(digits);
            return value;
        }
        if (StartsWithIgnoringCase(data, "hex")) {
            return ReadHexData(data.substr(3));
        }
        return std::nullopt; // a deletion ("-") or not a value
    }

    // After "hex": ":bytes" or "(kind):bytes", continued over lines ending in "\".
    std::optional<RegistryValue> ReadHexData(std::string_view data) {
        // Plain "hex:" means kind 3, binary; "hex(2):" gives kind 2, and an empty or non-hex "()"
        // fails.
        std::uint32_t kind = 3;
        if (!data.empty() && data.front() == '(') {
            std::size_t close = data.find(')');
            if (close == std::string_view::npos || !IsHexDigits(data.substr(1, close - 1), 8)) {
                return std::nullopt;
            }
            kind = HexValue(data.substr(1, close - 1));
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != ':') {
            return std::nullopt;
        }
        std::string text(TrimView(data.substr(1)));
        // The trailing backslash is dropped and the next trimmed line appended, so "01,02,ff,\"
        // followed by "03" reads as "01,02,ff,03". index_ moves along, so Run resumes after the
        // continuation lines. A backslash on the file's last line stays and makes ReadHexBytes
        // fail.
        while (!text.empty() && text.back() == '\\' && index_ + 1 < lines_.size()) {
            text.pop_back();
            text += TrimView(lines_[++index_]);
        }
        std::string bytes;
        if (!ReadHexBytes(text, bytes)) {
            return std::nullopt;
        }
        return ValueOfKind(kind, std::move(bytes));
    }

    RegistryValue ValueOfKind(std::uint32_t kind, std::string bytes) const {
        RegistryValue value;
        switch (kind) {
        case 1: // REG_SZ
        case 2: // REG_EXPAND_SZ
            value.type = kind == 1 ? TRegDataType::rdString : TRegDataType::rdExpandString;
            // In version 5.00 files the bytes are UTF-16LE, so the header's 25,00,54,00,00,00 are
            // three units, and UntilNul cuts the last one, a NUL. REGEDIT4 bytes are taken as they
            // are.
            value.text = UntilNul(unicode_ ? Utf16LeToUtf8(bytes) : bytes);
            return value;
        case 3: // REG_BINARY
            value.type = TRegDataType::rdBinary;
            value.bytes = std::move(bytes);
            return value;
        case 4: // REG_DWORD, little-endian
            if (bytes.size() == 4) {
                value.type = TRegDataType::rdInteger;
                // Little-endian: the loop starts at the most significant byte, so d3,00,00,00
                // gives 0xd3 = 211. Any other length falls through to rdUnknown.
                for (int i = 3; i >= 0; --i) {
                    value.integer = (value.integer << 8) | static_cast<unsigned char>(bytes[i]);
                }
                return value;
            }
            break;
        default:
            break;
        }
        value.type = TRegDataType::rdUnknown;
        value.bytes = std::move(bytes);
        return value;
    }

    void Store(std::string name, RegistryValue value) {
        std::string id = AnsiUpperCase(name);
        // A repeated name, in any letter case, replaces the value but keeps the spelling and place
        // of its first appearance. "Port" followed by "PORT" leaves one "Port" holding the second
        // value.
        auto [it, inserted] = current_->values.insert_or_assign(id, std::move(value));
        if (inserted) {
            current_->valueNames.push_back(std::move(name));
        }
    }

    RegistryFile& registry_;
    std::vector<std::string_view> lines_;
    std::size_t index_ = 0;
    bool unicode_ = true;
    // Points into registry_.keys_, and std::map keeps references valid while Ensure inserts, so it
    // stays usable across later key lines.
    Key* current_ = nullptr;
};

RegistryFile RegistryFile::Parse(std::string_view content) {
    RegistryFile registry;
    // Only FF FE switches the decoding; the decoded copy lives in a named local for the whole of
    // Run.
    if (content.starts_with("\xFF\xFE")) {
        const std::string text = Utf16LeToUtf8(content.substr(2));
        Parser(registry, text).Run();
    } else {
        Parser(registry, content).Run();
    }
    return registry;
}

RegistryFile RegistryFile::Load(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as stored, so the BOM reaches Parse intact; a file that does not
    // open gives an empty registry.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(content);
}

RegistryFile::Key& RegistryFile::Ensure(RootKey root, const std::vector<std::string>& components) {
    std::vector<std::string> prefix;
    // operator[] creates the root's own entry even when components is empty, so every key has its
    // root above it.
    Key* key = &keys_[KeyId(root, prefix)];
    for (const auto& component : components) {
        Key* parent = key;
        prefix.push_back(component);
        auto [it, inserted] = keys_.try_emplace(KeyId(root, prefix));
        // Only a newly made child is added to its parent's childNames, so each child is listed
        // once, in the letter case of its first appearance.
        if (inserted) {
            parent->childNames.push_back(component);
        }
        key = &it->second;
    }
    return *key;
}

const RegistryFile::Key* RegistryFile::FindExact(RootKey root, std::string_view path) const {
    // SplitKeyPath and KeyId upper-case the path and drop empty components, so the lookup ignores
    // letter case and stray backslashes.
    auto it = keys_.find(KeyId(root, SplitKeyPath(path)));
    return it == keys_.end() ? nullptr : &it->second;
}

const RegistryFile::Key* RegistryFile::Find(RootKey root, std::string_view path) const {
    if (const Key* key = FindExact(root, path)) {
        return key;
    }
    // Only HKEY_CLASSES_ROOT falls back, and only when nothing is written under it at exactly this
    // path; HKEY_CURRENT_USER is then tried before HKEY_LOCAL_MACHINE.
    if (root != RootKey::ClassesRoot) {
        return nullptr;
    }
    std::string classes = "Software\\Classes\\" + std::string(path);
    if (const Key* key = FindExact(RootKey::CurrentUser, classes)) {
        return key;
    }
    return FindExact(RootKey::LocalMachine, classes);
}

bool RegistryFile::KeyExists(RootKey root, std::string_view path) const {
    return Find(root, path) != nullptr;
}

std::optional<RegistryValue> RegistryFile::Value(RootKey root, std::string_view path,
                                                 std::string_view name) const {
    const Key* key = Find(root, path);
    if (key == nullptr) {
        return std::nullopt;
    }
    // Names are matched upper-cased; an empty name asks for the default value written as "@".
    auto it = key->values.find(AnsiUpperCase(name));
    if (it == key->values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> RegistryFile::ValueNames(RootKey root, std::string_view path) const {
    const Key* key = Find(root, path);
    // A missing key gives an empty list; otherwise a copy in first-seen order.
    return key == nullptr ? std::vector<std::string>{} : key->valueNames;
}

std::vector<std::string> RegistryFile::KeyNames(RootKey root, std::string_view path) const {
    const Key* key = Find(root, path);
    return key == nullptr ? std::vector<std::string>{} : key->childNames;
}

// Values keep call order and a repeated name is kept twice; returning *this lets calls be chained.
RegistryExportKey& RegistryExportKey::String(std::string name, std::string text) {
    RegistryValue value;
    value.type = TRegDataType::rdString;
    value.text = std::move(text);
    values.emplace_back(std::move(name), std::move(value));
    return *this;
}

RegistryExportKey& RegistryExportKey::Dword(std::string name, std::uint32_t integer) {
    RegistryValue value;
    value.type = TRegDataType::rdInteger;
    value.integer = integer;
    values.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string RegistryExportText(const std::vector<RegistryExportKey>& keys) {
    // Escapes backslash and quote, the two escapes ReadQuoted undoes, so the text reads back as
    // the same string.
    auto quoted = [](std::string_view text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '\\' || c == '"') {
                out += '\\';
            }
            out += c;
        }
        return out + "\"";
    };
    std::string text(kHeader5);
    text += "\r\n";
    for (const RegistryExportKey& key : keys) {
        // A blank line comes before each key line, and every line ends in CRLF.
        text += "\r\n[" + std::string(RootKeyName(key.root)) + "\\" + key.path + "]\r\n";
        for (const auto& [name, value] : key.values) {
            text += name.empty() ? std::string("@") : quoted(name);
            if (value.type == TRegDataType::rdString) {
                text += "=" + quoted(value.text) + "\r\n";
            } else if (value.type == TRegDataType::rdInteger) {
                char hex[9];
                // Eight lower-case hex digits, so 211 becomes "dword:000000d3".
                std::snprintf(hex, sizeof hex, "%08x", value.integer);
                text += "=dword:" + std::string(hex) + "\r\n";
            } else {
                // Any other type stops the export, and the partial text is thrown away.
                throw ERegistryException("A registry export holds strings and dwords only ('" +
                                         name + "')");
            }
        }
    }
    return text;
}

void WriteRegistryExport(const std::filesystem::path& file,
                         const std::vector<RegistryExportKey>& keys) {
    // The text is built before the file is opened, so a value of the wrong type throws without
    // truncating the file.
    const std::string text = RegistryExportText(keys);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open or write leaves the stream failed after the flush, and that is reported as
    // EInOutError.
    if (!out.flush()) {
        throw EInOutError("Cannot write " + file.string());
    }
}

} // namespace kvc
