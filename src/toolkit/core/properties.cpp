/*
 * Reads and writes published properties by name through the property records each class registers.
 * FindPropertyPath walks a dotted path one segment at a time, stepping into owned object-valued
 * properties, and every getter and setter here starts from the object and property record it
 * returns. The ByName functions each handle one family of kinds and answer an empty value or false
 * on any mismatch. SetPropertyPath and GetPropertyPath convert between Variants and the property's
 * kind, and raise EPropertyError instead. Texts for enumerations, sets and named integers are
 * matched through the enumeration and identifier maps, with letter case ignored.
 */
#include "toolkit/core/properties.h"

#include "runtime/string_list.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "toolkit/core/component.h"

namespace kvc {

namespace {

// A character property stores a code point through the ordinal accessors but is read and written
// as a one-character text, so it counts as text here.
bool IsText(const TPropInfo& p) {
    return p.kind == TPropKind::String || p.kind == TPropKind::Char;
}

// Whether value fits the ordinal property.
bool ValidOrdinal(const TPropInfo& p, std::int64_t value) {
    switch (p.kind) {
    case TPropKind::Enumeration:
        // An enumeration with Count names takes 0 to Count-1; with five names, 5 is refused.
        return value >= 0 && value < p.enumInfo->Count();
    case TPropKind::Set:
        // A set may use only the bits below Count: with three names, 7 passes, while 8 (bit 3)
        // leaves 1 after the shift and fails; negatives fail too.
        return value >= 0 && (value >> p.enumInfo->Count()) == 0;
    case TPropKind::Boolean:
        return value == 0 || value == 1;
    case TPropKind::Char:
        // 0x10FFFF is the highest Unicode code point; 0 is allowed and reads back as an empty
        // text.
        return value >= 0 && value <= 0x10FFFF;
    default:
        // Integers and the other ordinal kinds take any value.
        return true;
    }
}

// Parses "[a, b]" or a bare "a,b" into a mask with bit n set for enumeration value n; with names
// x,y,z the text "[z, x]" gives 0b101 = 5. Empty elements, as in "[]" or "a,,b", are skipped.
std::int64_t SetBitsFromText(const TPropInfo& p, std::string_view text) {
    std::string s = Trim(text);
    // Brackets are optional, but an opening bracket needs a closing one.
    if (!s.empty() && s.front() == '[') {
        if (s.back() != ']') {
            throw EPropertyError("Invalid set value '" + s + "' for property " + p.name);
        }
        s = s.substr(1, s.size() - 2);
    }
    std::int64_t bits = 0;
    std::size_t start = 0;
    // The <= visits the element after the last comma, and an empty text, exactly once; the npos
    // test below ends the loop.
    while (start <= s.size()) {
        std::size_t comma = s.find(',', start);
        std::string element =
            Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!element.empty()) {
            auto v = p.enumInfo->ValueOf(element);
            if (!v) {
                throw EPropertyError("Invalid property value '" + element + "' for property " +
                                     p.name);
            }
            // A repeated name sets the same bit again, so duplicates are harmless.
            bits |= std::int64_t(1) << *v;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return bits;
}

} // namespace

// Each segment before a dot must name an owned object property that currently holds an object; the
// last segment may be of any kind. For "Font.Name", Font is looked up, the walk moves to the font
// object, and Name is looked up there.
TPropertyRef FindPropertyPath(TObject* object, std::string_view path) {
    if (object == nullptr || path.empty()) {
        return {};
    }
    while (true) {
        std::size_t dot = path.find('.');
        // When there is no dot, substr(0, npos) takes the whole remaining path.
        const TPropInfo* prop = object->ClassType().FindProperty(path.substr(0, dot));
        if (prop == nullptr) {
            return {};
        }
        if (dot == std::string_view::npos) {
            return {object, prop};
        }
        // Only owned sub-objects are walked; a reference property in the middle of the path, like
        // a null sub-object below, makes the whole path missing.
        if (prop->kind != TPropKind::Object || prop->isReference) {
            return {};
        }
        object = prop->getObject(*object);
        if (object == nullptr) {
            return {};
        }
        path = path.substr(dot + 1);
    }
}

// The readers take const objects but share the walk with the writers; each reader here calls only
// getters on what it finds.
static TPropertyRef FindConst(const TObject* object, std::string_view path) {
    return FindPropertyPath(const_cast<TObject*>(object), path);
}

bool HasPublishedProperty(const TObject* component, std::string_view name) {
    return bool(FindConst(component, name));
}

std::string GetStrPropertyByName(const TObject* component, std::string_view name) {
    TPropertyRef ref = FindConst(component, name);
    if (!ref || !IsText(*ref.prop)) {
        return {};
    }
    // A character is held as a code point; 0 means no character and gives an empty text, and any
    // other value is encoded as UTF-8.
    if (ref.prop->kind == TPropKind::Char) {
        std::string out;
        if (auto c = ref.prop->getOrd(*ref.object); c != 0) {
            AppendUtf8(out, char32_t(c));
        }
        return out;
    }
    return ref.prop->getStr(*ref.object);
}

bool SetStrPropertyByName(TObject* component, std::string_view name, const std::string& value) {
    TPropertyRef ref = FindPropertyPath(component, name);
    if (!ref || !IsText(*ref.prop) || ref.prop->IsReadOnly()) {
        return false;
    }
    if (ref.prop->kind == TPropKind::Char) {
        // More than one code point is refused, and an empty text stores 0; "é" is one code point
        // in two bytes, so it is accepted.
        if (Utf8Length(value) > 1) {
            return false;
        }
        std::size_t pos = 0;
        ref.prop->setOrd(*ref.object, value.empty() ? 0 : NextCodePoint(value, pos));
        return true;
    }
    ref.prop->setStr(*ref.object, value);
    return true;
}

// A missing or non-ordinal property answers 0, which cannot be told apart from a stored 0.
std::int64_t GetOrdPropertyByName(const TObject* control, std::string_view name) {
    TPropertyRef ref = FindConst(control, name);
    if (!ref || !ref.prop->IsOrdinal()) {
        return 0;
    }
    return ref.prop->getOrd(*ref.object);
}

bool SetOrdPropertyByName(TObject* component, std::string_view name, std::int64_t value) {
    TPropertyRef ref = FindPropertyPath(component, name);
    // Being ordinal does not imply a setter, so setOrd is tested directly; a value outside
    // ValidOrdinal's range is refused with no write, so 3 for a three-name enumeration returns
    // false.
    if (!ref || !ref.prop->IsOrdinal() || !ref.prop->setOrd || !ValidOrdinal(*ref.prop, value)) {
        return false;
    }
    ref.prop->setOrd(*ref.object, value);
    return true;
}

TMethod GetEventByName(const TObject* object, std::string_view name) {
    TPropertyRef ref = FindConst(object, name);
    if (!ref || ref.prop->kind != TPropKind::Event) {
        return {};
    }
    return ref.prop->getEvent(*ref.object);
}

bool SetEventByName(TObject* object, std::string_view name, const TMethod& handler) {
    TPropertyRef ref = FindPropertyPath(object, name);
    if (!ref || ref.prop->kind != TPropKind::Event || ref.prop->IsReadOnly()) {
        return false;
    }
    // A handler with null Code clears the event and skips the signature check.
    if (handler.Code != nullptr && handler.Code->signature != ref.prop->signature) {
        return false;
    }
    ref.prop->setEvent(*ref.object, handler);
    return true;
}

void SetPropertyPath(TObject* object, std::string_view path, const Variant& value) {
    TPropertyRef ref = FindPropertyPath(object, path);
    if (!ref) {
        throw EPropertyError("Property " + std::string(path) + " does not exist");
    }
    const TPropInfo& p = *ref.prop;
    TObject& target = *ref.object;
    if (p.IsReadOnly()) {
        throw EPropertyError("Property " + p.name + " is read-only");
    }
    // Integers, 64-bit integers and Booleans count as numeric input for enumerations, sets and
    // characters; any other variant is read as text.
    bool integral = value.Kind() == VariantKind::Integer || value.Kind() == VariantKind::Int64 ||
                    value.Kind() == VariantKind::Boolean;
    switch (p.kind) {
    case TPropKind::Integer: {
        std::int64_t v = 0;
        // A named integer accepts a name such as "clWindow" or, failing that, number text.
        // Non-text variants, and properties without names, convert straight to Int64.
        if (p.identMap != nullptr && value.IsString()) {
            std::string text = Trim(value.AsString());
            auto named = p.identMap->ValueOf(text);
            if (named) {
                v = *named;
            } else if (!TryStrToInt64(text, v)) {
                throw EPropertyError("Invalid property value '" + text + "' for property " +
                                     p.name);
            }
        } else {
            v = value.AsInt64();
        }
        p.setOrd(target, v);
        return;
    }
    case TPropKind::Enumeration:
    case TPropKind::Set: {
        std::int64_t v = 0;
        // A numeric value is taken as the raw ordinal (for a set, the mask itself) and is
        // range-checked below, just like converted text.
        if (integral) {
            v = value.AsInt64();
        } else if (p.kind == TPropKind::Set) {
            v = SetBitsFromText(p, value.AsString());
        } else {
            std::string text = Trim(value.AsString());
            auto e = p.enumInfo->ValueOf(text);
            if (!e) {
                throw EPropertyError("Invalid property value '" + text + "' for property " +
                                     p.name);
            }
            v = *e;
        }
        // The check comes after conversion so raw numbers obey the same ranges as names; a raw
        // mask of 8 for a three-name set is refused here.
        if (!ValidOrdinal(p, v)) {
            throw EPropertyError("Invalid property value for property " + p.name);
        }
        p.setOrd(target, v);
        return;
    }
    case TPropKind::Boolean:
        p.setOrd(target, value.AsBoolean() ? 1 : 0);
        return;
    case TPropKind::Char: {
        std::int64_t code = 0;
        if (integral) {
            code = value.AsInt64();
        } else {
            // A text is accepted only when it holds at most one code point; a numeric code goes
            // straight to the Unicode range check.
            std::string text = value.AsString();
            if (Utf8Length(text) > 1) {
                throw EPropertyError("Invalid property value '" + text + "' for property " +
                                     p.name);
            }
            std::size_t pos = 0;
            code = text.empty() ? 0 : NextCodePoint(text, pos);
        }
        if (!ValidOrdinal(p, code)) {
            throw EPropertyError("Invalid property value for property " + p.name);
        }
        p.setOrd(target, code);
        return;
    }
    case TPropKind::String:
        // AsString and AsDouble raise their own conversion errors before anything is written.
        p.setStr(target, value.AsString());
        return;
    case TPropKind::Float:
        p.setFloat(target, value.AsDouble());
        return;
    // The remaining kinds, including events and object properties, have no Variant form and are
    // refused.
    default:
        throw EPropertyError("Property " + p.name + " of kind " +
                             std::string(PropKindName(p.kind)) + " cannot take a variant value");
    }
}

// Turns any Exception-derived error from the lookup, the checks or the conversion into false.
bool TrySetPropertyPath(TObject* object, std::string_view path, const Variant& value) {
    try {
        SetPropertyPath(object, path, value);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

Variant GetPropertyPath(TObject* object, std::string_view path) {
    TPropertyRef ref = FindPropertyPath(object, path);
    if (!ref) {
        throw EPropertyError("Property " + std::string(path) + " does not exist");
    }
    const TPropInfo& p = *ref.prop;
    const TObject& source = *ref.object;
    switch (p.kind) {
    case TPropKind::String:
        return Variant(p.getStr(source));
    case TPropKind::Char: {
        std::string text;
        if (auto c = p.getOrd(source); c != 0) {
            AppendUtf8(text, char32_t(c));
        }
        return Variant(text);
    }
    case TPropKind::Integer: {
        const std::int64_t v = p.getOrd(source);
        // A named integer is written as its first name, so a value mapped to "clWindow" becomes
        // that text; a value with no name falls back to a number.
        if (p.identMap != nullptr) {
            if (std::string_view name = p.identMap->NameOf(v); !name.empty()) {
                return Variant(std::string(name));
            }
        }
        // Values that fit in 32 bits become an Integer variant and larger ones an Int64, so
        // 5000000000 stays Int64.
        return v >= INT32_MIN && v <= INT32_MAX ? Variant(std::int32_t(v)) : Variant(v);
    }
    case TPropKind::Boolean:
        return Variant(p.getOrd(source) != 0);
    case TPropKind::Enumeration:
        // A stored value outside the enumeration yields an empty name.
        return Variant(std::string(p.enumInfo->NameOf(int(p.getOrd(source)))));
    case TPropKind::Set: {
        // Names are listed in value order with commas and no spaces; bits 0b101 over x,y,z give
        // "[x,z]". The size > 1 test leaves out the comma before the first name.
        const std::int64_t bits = p.getOrd(source);
        std::string text = "[";
        for (int i = 0; i < p.enumInfo->Count(); ++i) {
            if ((bits >> i) & 1) {
                text += (text.size() > 1 ? "," : "") + std::string(p.enumInfo->NameOf(i));
            }
        }
        return Variant(text + "]");
    }
    case TPropKind::Float:
        return Variant(p.getFloat(source));
    case TPropKind::StringList: {
        std::vector<Variant> lines;
        // A null list gives an empty array.
        if (const TStringList* list = p.getList(source)) {
            for (int i = 0; i < list->Count(); ++i) {
                lines.emplace_back((*list)[i]);
            }
        }
        return VarArrayOf(lines);
    }
    case TPropKind::Object:
        // A reference yields the component's name, or Null when it holds nothing or an object that
        // is not a TComponent; owned objects fall through to the error.
        if (p.isReference) {
            const auto* component = As<TComponent>(p.getObject(source));
            return component != nullptr ? Variant(component->GetName()) : Variant::Null();
        }
        break;
    default:
        break;
    }
    throw EPropertyError("Property " + p.name + " of kind " + std::string(PropKindName(p.kind)) +
                         " has no variant value");
}

TObject* GetObjectProperty(const TObject* object, std::string_view name) {
    TPropertyRef ref = FindConst(object, name);
    // Both owned and reference object properties are answered, along with collections.
    if (!ref || (ref.prop->kind != TPropKind::Object && ref.prop->kind != TPropKind::Collection)) {
        return nullptr;
    }
    return ref.prop->getObject(*ref.object);
}

} // namespace kvc
