/*
 * Converts a Variant to JSON text and back. Plain JSON carries Null, booleans, integers, Doubles,
 * strings and zero-based one-dimensional arrays; the other kinds each become an object keyed by a
 * marker such as "$date", "$lo" or "$dims". ToJson has JsonWriter append text directly while
 * counting enclosing arrays against kMaxJsonArrayNesting. FromJson first runs nlohmann's SAX
 * parser into BoundedTreeBuilder, which refuses deep nesting, duplicate keys and integers beyond
 * 64 bits as the tree is built. VariantReader then walks that tree, applying the same array bound
 * and checking the shape of each marker object.
 */
#include "runtime/variant_json.h"

#include "runtime/datetime.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace kvc {
namespace {

using Json = nlohmann::json;

// Each array level takes at most three JSON levels (object, items, row), and
// the innermost element one more.
constexpr std::size_t kMaxJsonDepth = 3 * kMaxJsonArrayNesting + 3;

// 24 hours of 60 minutes of 60 seconds of 1000 milliseconds.
constexpr std::int64_t kMsPerDay = 86400000;
// Days from 1970-01-01 back to the day count's origin, 1899-12-30.
constexpr std::int64_t kUnixDayOfOrigin = -25569;

// Each reading and writing error raised here carries this common prefix; Fail never returns, which
// lets callbacks and readers end on it without a return value.
[[noreturn]] void Fail(const std::string& detail) {
    throw EConvertError("Invalid variant JSON: " + detail);
}

// Day numbers of the proleptic Gregorian calendar, counted from 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counts years from March so the leap day ends the year; an era is a 400-year cycle of 146097
    // days, and year - 399 makes the division floor for negative years. Example: 1970-01-01
    // becomes year 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4 * 146097 +
    // 135080 = 719468, which is subtracted to give 0.
    year -= month <= 2 ? 1 : 0;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = unsigned(year - era * 400);
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + std::int64_t(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil on the same March-based year: day 0 gives back 1970-01-01, and days -
// 146096 makes the era division floor for days before 1970.
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto dayOfEra = unsigned(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = std::int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// ---- writing ----

class JsonWriter {
public:
    std::string Take() { return std::move(out_); }

    // enclosingArrays counts the arrays around value; only an Array adds one, and WriteArray
    // refuses it past kMaxJsonArrayNesting.
    void Write(const Variant& value, int enclosingArrays) {
        switch (value.Kind()) {
        // Empty needs a marker object because JSON null already stands for Null.
        case VariantKind::Empty:
            out_ += R"({"$":"empty"})";
            break;
        case VariantKind::Null:
            out_ += "null";
            break;
        // Both integer kinds are written as plain digits; the reader chooses Integer or Int64 by
        // the value's size.
        case VariantKind::Integer:
        case VariantKind::Int64:
            out_ += std::to_string(value.AsInt64());
            break;
        case VariantKind::Boolean:
            out_ += value.AsBoolean() ? "true" : "false";
            break;
        case VariantKind::Double:
            WriteDouble(value.AsDouble());
            break;
        case VariantKind::Currency:
            out_ += R"({"$currency":")";
            WriteCurrency(value.AsCurrency());
            out_ += "\"}";
            break;
        case VariantKind::Date:
            out_ += R"({"$date":")";
            WriteDate(value.AsDate());
            out_ += "\"}";
            break;
        case VariantKind::OleStr:
            WriteText(value.AsString());
            break;
        case VariantKind::AnsiStr:
            WriteAnsi(value.AnsiBytes(), value.AnsiCodePage());
            break;
        case VariantKind::Array:
            WriteArray(value.Array(), enclosingArrays + 1);
            break;
        case VariantKind::Dispatch:
            // Only the class name is kept; FromJson turns it into an unbound dispatch object, and
            // null into a null pointer.
            out_ += R"({"$dispatch":)";
            if (value.AsDispatch() == nullptr) {
                out_ += "null";
            } else {
                WriteText(value.AsDispatch()->ClassName());
            }
            out_ += "}";
            break;
        }
    }

private:
    void WriteText(const std::string& text) {
        // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing, and
        // ensure_ascii false leaves other characters unescaped.
        out_ += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void WriteInteger(std::int64_t value) { out_ += std::to_string(value); }

    // Shortest digits that read back as the same double, with a decimal point
    // so that it reads back as a Double and not an integer.
    void WriteDouble(double value) {
        // JSON has no spelling for NaN or infinity.
        if (!std::isfinite(value)) {
            throw EConvertError("A Double that is not finite has no JSON form");
        }
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string digits(buffer, result.ptr);
        // to_chars gives the shortest round-trip digits, which may lack a point; ".0" goes before
        // any exponent. Example: 2.0 gives "2" then "2.0", and 1e20 gives "1e+20" then "1.0e+20".
        if (digits.find('.') == std::string::npos) {
            std::size_t exponent = digits.find('e');
            digits.insert(exponent == std::string::npos ? digits.size() : exponent, ".0");
        }
        out_ += digits;
    }

    void WriteCurrency(Currency value) {
        std::int64_t scaled = value.Scaled();
        // The magnitude is negated in unsigned arithmetic so the int64 minimum does not overflow;
        // the sign is written on its own.
        std::uint64_t magnitude = scaled < 0 ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
        if (scaled < 0) {
            out_ += '-';
        }
        out_ += std::to_string(magnitude / Currency::kScale);
        out_ += '.';
        // Adding kScale before printing and dropping the first character pads the remainder with
        // leading zeros to a fixed width, which ReadCurrency requires to be exactly four digits.
        out_ += std::to_string(magnitude % Currency::kScale + Currency::kScale).substr(1);
    }

    // The day is the integer part toward zero; the time of day is the
    // fraction's size, whatever the sign, as in the day count.
    void WriteDate(TDateTime value) {
        if (!std::isfinite(value)) {
            throw EConvertError("A Date that is not finite has no JSON form");
        }
        // Example: -1.25 has the day part -1 and a fraction of size 0.25, which is 21600000 ms or
        // 06:00, giving 1899-12-29T06:00:00.000; ReadDate turns that text back into -1.25.
        double dayPart = std::trunc(value);
        std::int64_t day = 0;
        std::int64_t ms = 0;
        if (std::fabs(dayPart) < 1e9) {
            day = std::int64_t(dayPart);
            ms = std::llround(std::fabs(value - dayPart) * double(kMsPerDay));
            // Rounding can reach a whole day, which is carried into the day so the time stays
            // below 24:00.
            if (ms >= kMsPerDay) {
                ++day;
                ms -= kMsPerDay;
            }
        } else {
            // A day part this large is swapped for the int32 maximum, millions of years away, so
            // it reaches the year check below instead of overflowing the int64 conversion.
            day = std::numeric_limits<std::int32_t>::max();
        }
        std::int64_t year = 0;
        unsigned month = 0;
        unsigned dayOfMonth = 0;
        CivilFromDays(day + kUnixDayOfOrigin, year, month, dayOfMonth);
        if (year < kMinYear || year > kMaxYear) {
            throw EConvertError("A Date outside the years 1 to 9999 has no JSON form");
        }
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(year), month,
                      dayOfMonth, int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                      int(ms % 1000));
        out_ += text;
    }

    void WriteAnsi(const std::string& bytes, std::uint32_t codePage) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += R"({"$ansi":")";
        // Each byte becomes two lower-case hex digits, high nibble first, so the byte 0xE9 is
        // written "e9".
        for (char c : bytes) {
            auto byte = static_cast<unsigned char>(c);
            out_ += kHex[byte >> 4];
            out_ += kHex[byte & 0xF];
        }
        out_ += '"';
        // A code page of 0 is left out; the reader takes a missing "cp" as 0.
        if (codePage != 0) {
            out_ += R"(,"cp":)";
            out_ += std::to_string(codePage);
        }
        out_ += '}';
    }

    void WriteItems(std::span<const Variant> items, int nesting) {
        out_ += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i != 0) {
                out_ += ',';
            }
            Write(items[i], nesting);
        }
        out_ += ']';
    }

    void WriteArray(const VarArray& array, int nesting) {
        // Checked before anything is written for this array; the exception leaves a partial out_
        // that ToJson never returns.
        if (nesting > kMaxJsonArrayNesting) {
            throw EConvertError("Variant arrays nested deeper than " +
                                std::to_string(kMaxJsonArrayNesting) + " levels");
        }
        if (array.DimCount() == 1) {
            int low = array.LowBound(1);
            // A zero-based one-dimensional array is a plain JSON array; any other low bound is
            // kept in "$lo".
            if (low == 0) {
                WriteItems(array.Elements(), nesting);
                return;
            }
            out_ += R"({"$lo":)";
            WriteInteger(low);
            out_ += R"(,"items":)";
            WriteItems(array.Elements(), nesting);
            out_ += '}';
            return;
        }
        // Any other array is written with its first two bounds and its elements row by row.
        // Example: rows 1..2 and columns 0..2 give
        // {"$dims":[[1,2],[0,2]],"items":[[a,b,c],[d,e,f]]}.
        VarArrayBound rows = array.Bound(1);
        VarArrayBound columns = array.Bound(2);
        out_ += R"({"$dims":[[)";
        WriteInteger(rows.Low);
        out_ += ',';
        WriteInteger(rows.High);
        out_ += "],[";
        WriteInteger(columns.Low);
        out_ += ',';
        WriteInteger(columns.High);
        out_ += R"(]],"items":[)";
        auto elements = array.Elements();
        for (std::size_t r = 0; r < rows.Count(); ++r) {
            if (r != 0) {
                out_ += ',';
            }
            // Elements are stored row after row, so row r starts at r times the column count.
            WriteItems(elements.subspan(r * columns.Count(), columns.Count()), nesting);
        }
        out_ += "]}";
    }

    std::string out_;
};

// ---- parsing ----

// Builds the JSON tree while refusing what the tree could not hold safely:
// nesting beyond the bound, duplicate keys, integers too large for 64 bits.
class BoundedTreeBuilder {
public:
    Json Take() { return std::move(root_); }

    // These lower-case methods are the SAX callbacks that nlohmann's sax_parse calls; returning
    // true lets parsing go on, and each refusal throws through Fail instead of returning false.
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        // nlohmann hands an integer too large for 64 bits to this callback as a float, and its
        // text then has no point or exponent. Example: 18446744073709551616 fails here, while 1.0
        // or 2e3 pass.
        if (text.find_first_of(".eE") == std::string::npos) {
            Fail("the integer " + text + " is out of range");
        }
        return Add(value);
    }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t&) { Fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return Enter(Json::object()); }
    bool key(Json::string_t& key) {
        Json& object = *open_.back();
        // A repeated key would make the second value overwrite the first, so it fails instead.
        if (object.contains(key)) {
            Fail("the key '" + key + "' appears twice");
        }
        // slot_ points at the new member; Place puts the next value or container there.
        slot_ = &object[key];
        return true;
    }
    bool end_object() { return Leave(); }
    bool start_array(std::size_t) { return Enter(Json::array()); }
    bool end_array() { return Leave(); }

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        // nlohmann's text starts with its own "[json.exception...] " tag.
        std::string text = error.what();
        std::size_t tagEnd = text.find("] ");
        Fail(tagEnd == std::string::npos ? text : text.substr(tagEnd + 2));
    }

private:
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }

    // Returns where the value now lives so Enter can keep the container open. Pointers in open_
    // stay usable because only the innermost open container grows, and each child of an array is
    // closed before the array takes another element.
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool Enter(Json container) {
        // open_ holds one pointer per open container, so a container that would go past
        // kMaxJsonDepth is refused before it is placed.
        if (open_.size() >= kMaxJsonDepth) {
            Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }

    bool Leave() {
        open_.pop_back();
        return true;
    }

    // The whole tree, or the single value when the text is a scalar.
    Json root_;
    // The open containers from the outermost to the innermost; the back is where values go.
    std::vector<Json*> open_;
    // The member of the innermost object created by the last key; unused while an array is
    // innermost.
    Json* slot_ = nullptr;
};

std::string Describe(const Json& value) {
    // Compact text of a value for error messages, with invalid UTF-8 replaced so the message can
    // always be built.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The object has the key `marker` and otherwise only keys from `optional`.
void ExpectKeys(const Json& object, std::string_view marker,
                std::initializer_list<std::string_view> others) {
    // Each key must be the marker or one of others; a second marker fails here, so
    // {"$date":...,"$currency":...} is refused as an unexpected key beside "$date".
    for (const auto& [key, _] : object.items()) {
        bool known = key == marker;
        for (std::string_view other : others) {
            known = known || key == other;
        }
        if (!known) {
            Fail("unexpected key '" + key + "' beside \"" + std::string(marker) + "\"");
        }
    }
}

const Json& Member(const Json& object, const char* key, std::string_view marker) {
    // find does not insert, and a missing key fails with a message naming the marker.
    auto it = object.find(key);
    if (it == object.end()) {
        Fail("\"" + std::string(marker) + "\" needs the key '" + key + "'");
    }
    return *it;
}

std::int64_t ReadInteger(const Json& value, std::int64_t low, std::int64_t high,
                         std::string_view what) {
    if (!value.is_number_integer()) {
        Fail(std::string(what) + " must be an integer, not " + Describe(value));
    }
    // Unsigned first: a number above the int64 range must not wrap.
    bool inRange = false;
    // nlohmann stores a non-negative integer read from text as unsigned, so it is compared as
    // uint64 and a negative low bound is always met. Example: 9223372036854775808 against the
    // int64 maximum is out of range.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        inRange = high >= 0 && number <= std::uint64_t(high) &&
                  (low <= 0 || number >= std::uint64_t(low));
    } else {
        auto number = value.get<std::int64_t>();
        inRange = number >= low && number <= high;
    }
    if (!inRange) {
        Fail(std::string(what) + " " + Describe(value) + " is out of range");
    }
    // The check above has shown the value lies between low and high, which are both int64.
    return value.get<std::int64_t>();
}

int ReadBound(const Json& value) {
    return int(ReadInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           "an array bound"));
}

const std::string& ReadString(const Json& value, std::string_view marker) {
    if (!value.is_string()) {
        Fail("\"" + std::string(marker) + "\" must be a string, not " + Describe(value));
    }
    // The reference points into the parsed tree, which must outlive its use.
    return value.get_ref<const std::string&>();
}

// Exactly n digits at text[pos...].
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t n, int& value) {
    // The digit loop is needed because from_chars would also take a leading '-'.
    if (pos + n > text.size()) {
        return false;
    }
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    auto result = std::from_chars(text.data() + pos, text.data() + pos + n, value);
    return result.ec == std::errc();
}

TDateTime ReadDate(const std::string& text) {
    // YYYY-MM-DDThh:mm:ss.zzz
    static constexpr std::string_view kShape = "0000-00-00T00:00:00.000";
    // The shape check fixes punctuation and positions, so each ReadDigits below reads a known
    // field. The milliseconds need no range check, as three digits are at most 999, and four
    // digits cap the year at 9999.
    bool shaped = text.size() == kShape.size();
    for (std::size_t i = 0; shaped && i < kShape.size(); ++i) {
        shaped = kShape[i] == '0' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    shaped = shaped && ReadDigits(text, 0, 4, year) && ReadDigits(text, 5, 2, month) &&
             ReadDigits(text, 8, 2, day) && ReadDigits(text, 11, 2, hour) &&
             ReadDigits(text, 14, 2, minute) && ReadDigits(text, 17, 2, second) &&
             ReadDigits(text, 20, 3, ms);
    if (!shaped || year < kMinYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
        Fail("'" + text + "' is not a date of the form YYYY-MM-DDThh:mm:ss.zzz");
    }
    // dayCount counts from 1899-12-30: subtracting the negative kUnixDayOfOrigin moves from the
    // 1970 count. The time is subtracted before that day, as WriteDate reads it, so
    // 1899-12-29T06:00:00.000 gives -1 - 0.25 = -1.25.
    std::int64_t dayCount = DaysFromCivil(year, unsigned(month), unsigned(day)) - kUnixDayOfOrigin;
    double time = double(((hour * 60 + minute) * 60 + second) * 1000 + ms) / double(kMsPerDay);
    return dayCount >= 0 ? double(dayCount) + time : double(dayCount) - time;
}

Currency ReadCurrency(const std::string& text) {
    auto bad = [&text] { Fail("'" + text + "' is not an amount of the form -123.4500"); };
    // The form is an optional '-', at least one digit, a point and exactly four digits; point ==
    // pos refuses ".5000" and "-.5000".
    std::size_t pos = text.starts_with('-') ? 1 : 0;
    std::size_t point = text.find('.');
    if (point == std::string::npos || point == pos || text.size() != point + 5) {
        bad();
    }
    // The magnitude, counted in ten-thousandths, may reach 2^63 for a negative amount.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + pos;
    std::uint64_t magnitude = 0;
    // Digits are accumulated past the point, so "-12.3400" gives the magnitude 123400 and the
    // amount -123400 ten-thousandths; a second point or sign is not a digit and fails.
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (i == point) {
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            bad();
        }
        // The checked operations catch a wrap past 2^64 that the comparison with limit alone could
        // miss.
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, unsigned(text[i] - '0'), &magnitude) ||
            magnitude > limit) {
            Fail("the amount '" + text + "' is out of range");
        }
    }
    return Currency::FromScaled(pos == 1 ? std::int64_t(0 - magnitude) : std::int64_t(magnitude));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string ReadHex(const std::string& hex) {
    // Two digits make one byte, high digit first.
    if (hex.size() % 2 != 0) {
        Fail("the hex bytes '" + hex + "' have an odd number of digits");
    }
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = HexDigit(hex[2 * i]);
        int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            Fail("'" + hex + "' is not hex bytes");
        }
        bytes[i] = char(high * 16 + low);
    }
    return bytes;
}

class VariantReader {
public:
    // Objects keep enclosingArrays unchanged; ReadObject adds a level only for the array markers.
    Variant Read(const Json& value, int enclosingArrays) {
        switch (value.type()) {
        case Json::value_t::null:
            return Variant::Null();
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return ReadNumber(value);
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::array:
            // A bare JSON array is a zero-based one-dimensional VarArray; the depth is checked
            // before its items are read.
            Nest(enclosingArrays + 1);
            return VarArray(ReadItems(value, enclosingArrays + 1));
        case Json::value_t::object:
            return ReadObject(value, enclosingArrays);
        default:
            Fail("unexpected value " + Describe(value));
        }
    }

private:
    static void Nest(int nesting) {
        if (nesting > kMaxJsonArrayNesting) {
            Fail("arrays nested deeper than " + std::to_string(kMaxJsonArrayNesting) + " levels");
        }
    }

    static Variant ReadNumber(const Json& value) {
        std::int64_t number = ReadInteger(value, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max(), "the integer");
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            // Values within int32 become Integer and others Int64, so 3000000000 reads as Int64.
            return std::int32_t(number);
        }
        return number;
    }

    std::vector<Variant> ReadItems(const Json& items, int nesting) {
        if (!items.is_array()) {
            Fail("\"items\" must be an array, not " + Describe(items));
        }
        std::vector<Variant> elements;
        elements.reserve(items.size());
        for (const Json& item : items) {
            elements.push_back(Read(item, nesting));
        }
        return elements;
    }

    Variant ReadObject(const Json& object, int enclosingArrays) {
        // Markers are tested in this order and the first one present decides; ExpectKeys then
        // refuses any other key, so an object carries one marker. An object with no marker, {}
        // included, fails at the end.
        if (object.contains("$")) {
            ExpectKeys(object, "$", {});
            // Only the string "empty" matches; any other value, of any type, fails.
            if (object["$"] != "empty") {
                Fail("unknown marker " + Describe(object));
            }
            return {};
        }
        if (object.contains("$date")) {
            ExpectKeys(object, "$date", {});
            return Variant::FromDate(ReadDate(ReadString(object["$date"], "$date")));
        }
        if (object.contains("$currency")) {
            ExpectKeys(object, "$currency", {});
            return ReadCurrency(ReadString(object["$currency"], "$currency"));
        }
        if (object.contains("$ansi")) {
            ExpectKeys(object, "$ansi", {"cp"});
            std::string bytes = ReadHex(ReadString(object["$ansi"], "$ansi"));
            // The code page must fit uint32; without "cp" it is 0, matching JsonWriter, which
            // leaves it out.
            auto codePage =
                object.contains("cp")
                    ? ReadInteger(object["cp"], 0, std::numeric_limits<std::uint32_t>::max(),
                                  "the code page")
                    : 0;
            return Variant::Ansi(std::move(bytes), std::uint32_t(codePage));
        }
        if (object.contains("$lo")) {
            ExpectKeys(object, "$lo", {"items"});
            return ReadLowBounded(object, enclosingArrays + 1);
        }
        if (object.contains("$dims")) {
            ExpectKeys(object, "$dims", {"items"});
            return ReadTwoDimensional(object, enclosingArrays + 1);
        }
        if (object.contains("$dispatch")) {
            ExpectKeys(object, "$dispatch", {});
            const Json& name = object["$dispatch"];
            // null stands for a null dispatch pointer; a name gives an object that carries only
            // that name.
            if (name.is_null()) {
                return std::shared_ptr<Dispatch>();
            }
            return MakeUnboundDispatch(ReadString(name, "$dispatch"),
                                       "was read from JSON and is not bound to a live object");
        }
        Fail("the object " + Describe(object) + " is not a variant");
    }

    Variant ReadLowBounded(const Json& object, int nesting) {
        Nest(nesting);
        int low = ReadBound(object["$lo"]);
        const Json& items = Member(object, "items", "$lo");
        // The highest index, low + size - 1, must fit an int: a low bound of the int maximum with
        // two items fails. An items value that is no array is left for ReadItems to report.
        if (items.is_array() &&
            std::int64_t(low) + std::int64_t(items.size()) - 1 > std::numeric_limits<int>::max()) {
            Fail("the items do not fit above the low bound " + std::to_string(low));
        }
        return VarArray(ReadItems(items, nesting), low);
    }

    static VarArrayBound ReadDim(const Json& pair) {
        if (!pair.is_array() || pair.size() != 2) {
            Fail("a dimension must be [low,high], not " + Describe(pair));
        }
        VarArrayBound bound{ReadBound(pair[0]), ReadBound(pair[1])};
        // High may sit one below low, an empty dimension: [5,4] passes, [5,3] fails. The int64
        // arithmetic keeps low - 1 from overflowing at the int minimum.
        if (std::int64_t(bound.High) < std::int64_t(bound.Low) - 1) {
            Fail("the dimension " + Describe(pair) + " has a high bound below its low bound");
        }
        return bound;
    }

    Variant ReadTwoDimensional(const Json& object, int nesting) {
        Nest(nesting);
        const Json& dims = object["$dims"];
        if (!dims.is_array() || dims.size() != 2) {
            Fail("\"$dims\" must hold two dimensions, not " + Describe(dims));
        }
        VarArrayBound rows = ReadDim(dims[0]);
        VarArrayBound columns = ReadDim(dims[1]);
        const Json& items = Member(object, "items", "$dims");
        // Every size is checked before the VarArray is constructed or any element is read.
        if (!items.is_array() || items.size() != rows.Count()) {
            Fail("\"items\" must hold " + std::to_string(rows.Count()) + " rows");
        }
        for (const Json& row : items) {
            if (!row.is_array() || row.size() != columns.Count()) {
                Fail("every row of \"items\" must hold " + std::to_string(columns.Count()) +
                     " elements, not " + Describe(row));
            }
        }
        VarArray array(rows, columns);
        auto elements = array.Elements();
        std::size_t next = 0;
        // Rows are read in order into row-major storage, matching how WriteArray slices its
        // elements.
        for (const Json& row : items) {
            for (const Json& item : row) {
                elements[next++] = Read(item, nesting);
            }
        }
        return array;
    }
};

} // namespace

std::string ToJson(const Variant& value) {
    JsonWriter writer;
    // Writing starts outside any array.
    writer.Write(value, 0);
    return writer.Take();
}

Variant FromJson(std::string_view json) {
    BoundedTreeBuilder builder;
    // Errors throw from the builder's callbacks, so the return value of sax_parse is not needed;
    // the tree is complete once it returns.
    Json::sax_parse(json.begin(), json.end(), &builder);
    return VariantReader().Read(builder.Take(), 0);
}

} // namespace kvc
