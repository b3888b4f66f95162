/*
 * TField reads and writes one value of its data set's current record, and its subclasses differ in
 * how text converts to and from that value. Writing text runs SetText, then OnSetText or
 * SetAsString, then TextToValue, SetValue and the data set's SetFieldValue; reading runs Text or
 * DisplayText, then OnGetText or GetText, then GetAsString. Typed getters turn null into zero-like
 * values instead of converting. FieldClasses lists the field classes for the class registry, and
 * FieldClassOf picks the class a data set makes for a column type.
 */
#include "toolkit/data/fields.h"

#include "runtime/datetime.h"
#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/data/data_set.h"

#include <array>

namespace kvc {

KVC_REGISTER_CLASS(TField) {
    c.Property("Alignment", &TField::GetAlignment, &TField::SetAlignment);
    c.Property("DisplayLabel", &TField::GetDisplayLabel, &TField::SetDisplayLabel);
    c.Property("DisplayWidth", &TField::GetDisplayWidth, &TField::SetDisplayWidth);
    c.Property("EditMask", &TField::GetEditMask, &TField::SetEditMask);
    c.Property("FieldKind", &TField::GetFieldKind, &TField::SetFieldKind);
    c.Property("FieldName", &TField::GetFieldName, &TField::SetFieldName);
    c.Property("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly);
    c.Property("Required", &TField::GetRequired, &TField::SetRequired);
    c.Property("Size", &TField::GetSize, &TField::SetSize);
    c.Property("Visible", &TField::GetVisible, &TField::SetVisible);
    c.Event("OnChange", &TField::OnChange);
    c.Event("OnGetText", &TField::OnGetText);
    c.Event("OnSetText", &TField::OnSetText);
    c.Event("OnValidate", &TField::OnValidate);
}

void TField::SetDataSet(TDataSet* dataSet) {
    // Joining the same data set again is a no-op, so the field is not removed and re-added.
    if (dataSet == dataSet_) {
        return;
    }
    // The throw happens before any change, so on failure the field stays with its old data set.
    if (dataSet != nullptr && dataSet->GetActive()) {
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    }
    if (dataSet_ != nullptr) {
        // dataSet_ is not assigned in this method.
        dataSet_->RemoveField(this);
    }
    if (dataSet != nullptr) {
        dataSet->AddField(this);
    }
}

void TField::SetParentComponent(TComponent* parent) {
    // A field streamed with a data set as its parent joins that data set's fields; any other
    // parent takes the base route.
    if (auto* dataSet = As<TDataSet>(parent)) {
        SetDataSet(dataSet);
    } else {
        TComponent::SetParentComponent(parent);
    }
}

// Linear search; -1 both without a data set and when the field is not in its list.
int TField::Index() const {
    if (dataSet_ == nullptr) {
        return -1;
    }
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
        if (dataSet_->Fields(i) == this) {
            return i;
        }
    }
    return -1;
}

Variant TField::GetValue() const {
    if (dataSet_ == nullptr) {
        throw EDatabaseError("Field '" + GetDisplayLabel() + "' has no dataset");
    }
    return dataSet_->FieldValue(*this);
}

void TField::SetValue(const Variant& value) {
    if (dataSet_ == nullptr) {
        throw EDatabaseError("Field '" + GetDisplayLabel() + "' has no dataset");
    }
    // Read-only is rejected here before the data set sees the value; the data set may still refuse
    // on its own terms.
    if (readOnly_) {
        throw EDatabaseError("Field '" + GetDisplayLabel() + "' cannot be modified");
    }
    dataSet_->SetFieldValue(*this, value);
}

bool TField::IsNull() const {
    Variant v = GetValue();
    // Both an explicit Null and an unassigned (Empty) variant count as null.
    return v.IsNull() || v.IsEmpty();
}

// Null gives 0, 0.0, false or a default TDateTime rather than a conversion error; the value is
// read twice, once for the null test.
std::int32_t TField::AsInteger() const {
    return IsNull() ? 0 : GetValue().AsInteger();
}

double TField::AsFloat() const {
    return IsNull() ? 0.0 : GetValue().AsDouble();
}

bool TField::AsBoolean() const {
    return !IsNull() && GetValue().AsBoolean();
}

TDateTime TField::AsDateTime() const {
    return IsNull() ? TDateTime{} : GetValue().AsDate();
}

std::string TField::GetAsString() const {
    return VarToStr(GetValue());
}

std::string TField::TextFor(bool display) const {
    // The handler replaces GetText completely and starts from an empty string, so a handler that
    // writes nothing yields empty text; const_cast is needed because the event takes a non-const
    // field.
    if (OnGetText.Assigned()) {
        std::string text;
        OnGetText(const_cast<TField*>(this), text, display);
        return text;
    }
    return GetText(display);
}

void TField::SetText(const std::string& text) {
    // With a handler set, no conversion or SetValue happens unless the handler does it.
    if (OnSetText.Assigned()) {
        OnSetText(this, text);
    } else {
        SetAsString(text);
    }
}

void TField::BeforeDestruction() {
    // The field leaves its data set's list first, so the data set keeps no pointer to a destroyed
    // field.
    if (dataSet_ != nullptr) {
        dataSet_->RemoveField(this);
    }
    TComponent::BeforeDestruction();
}

KVC_REGISTER_CLASS(TStringField) {}
KVC_REGISTER_CLASS(TNumericField) {}
KVC_REGISTER_CLASS(TIntegerField) {}
KVC_REGISTER_CLASS(TSmallintField) {}
KVC_REGISTER_CLASS(TWordField) {}
KVC_REGISTER_CLASS(TAutoIncField) {}
KVC_REGISTER_CLASS(TLargeintField) {}
KVC_REGISTER_CLASS(TFloatField) {}
KVC_REGISTER_CLASS(TCurrencyField) {}
KVC_REGISTER_CLASS(TBCDField) {}
KVC_REGISTER_CLASS(TBooleanField) {}
KVC_REGISTER_CLASS(TDateTimeField) {}
KVC_REGISTER_CLASS(TDateField) {}
KVC_REGISTER_CLASS(TTimeField) {}
KVC_REGISTER_CLASS(TBinaryField) {}
KVC_REGISTER_CLASS(TBytesField) {}
KVC_REGISTER_CLASS(TVarBytesField) {}
KVC_REGISTER_CLASS(TBlobField) {}
KVC_REGISTER_CLASS(TMemoField) {}
KVC_REGISTER_CLASS(TGraphicField) {}
KVC_REGISTER_CLASS(TObjectField) {}
KVC_REGISTER_CLASS(TADTField) {}
KVC_REGISTER_CLASS(TArrayField) {}
KVC_REGISTER_CLASS(TDataSetField) {}
KVC_REGISTER_CLASS(TReferenceField) {}
KVC_REGISTER_CLASS(TAggregateField) {}

namespace {

// Blank text after trimming gives Null; any other text gives an unassigned Variant.
Variant NullIfBlank(const std::string& text) {
    return Trim(text).empty() ? Variant::Null() : Variant();
}

// The message quotes the untrimmed text, as in "' 12x' is not a valid integer value".
[[noreturn]] void NotValid(const std::string& text, const char* kind) {
    throw EConvertError("'" + text + "' is not a valid " + kind);
}

} // namespace

// Blank text (" " or "") clears the field to Null; " 42 " becomes the int32 42; "abc" fails
// TryStrToInt and raises EConvertError.
Variant TIntegerField::TextToValue(const std::string& text) const {
    if (Trim(text).empty()) {
        return NullIfBlank(text);
    }
    std::int32_t value = 0;
    if (!TryStrToInt(Trim(text), value)) {
        NotValid(text, "integer value");
    }
    return value;
}

// As for integers, but parsed into 64 bits with TryStrToInt64.
Variant TLargeintField::TextToValue(const std::string& text) const {
    if (Trim(text).empty()) {
        return NullIfBlank(text);
    }
    std::int64_t value = 0;
    if (!TryStrToInt64(Trim(text), value)) {
        NotValid(text, "integer value");
    }
    return value;
}

Variant TFloatField::TextToValue(const std::string& text) const {
    if (Trim(text).empty()) {
        return NullIfBlank(text);
    }
    // A bad float is left to StrToFloat's own error rather than NotValid.
    return StrToFloat(Trim(text));
}

std::string TFloatField::GetAsString() const {
    // Null shows as empty text rather than "0".
    return IsNull() ? std::string() : FloatToStr(AsFloat());
}

Variant TBooleanField::TextToValue(const std::string& text) const {
    std::string t = Trim(text);
    if (t.empty()) {
        return Variant::Null();
    }
    // Matching ignores case, so "y" and "TRUE" are true, while "yes" matches nothing and raises
    // EConvertError.
    if (SameText(t, "True") || SameText(t, "T") || SameText(t, "Y")) {
        return true;
    }
    if (SameText(t, "False") || SameText(t, "F") || SameText(t, "N")) {
        return false;
    }
    // NotValid never returns, so no value is needed after it.
    NotValid(text, "boolean value");
}

std::string TBooleanField::GetAsString() const {
    return IsNull() ? std::string() : (AsBoolean() ? "True" : "False");
}

Variant TDateTimeField::TextToValue(const std::string& text) const {
    if (Trim(text).empty()) {
        return Variant::Null();
    }
    // FromDate stores a date variant, the kind AsDateTime reads back through AsDate.
    return Variant::FromDate(StrToDateTime(Trim(text)));
}

std::string TDateTimeField::GetAsString() const {
    return IsNull() ? std::string() : DateTimeToStr(AsDateTime());
}

// The same stored value shows only its date part here and only its time part in TTimeField.
std::string TDateField::GetAsString() const {
    return IsNull() ? std::string() : DateToStr(AsDateTime());
}

std::string TTimeField::GetAsString() const {
    return IsNull() ? std::string() : TimeToStr(AsDateTime());
}

std::span<const TClassInfo* const> FieldClasses() {
    // The array size must equal the number of entries; the order has no effect on registration.
    static const std::array<const TClassInfo*, 26> classes{
        &TADTField::StaticClassInfo(),       &TAggregateField::StaticClassInfo(),
        &TArrayField::StaticClassInfo(),     &TAutoIncField::StaticClassInfo(),
        &TBCDField::StaticClassInfo(),       &TBinaryField::StaticClassInfo(),
        &TBlobField::StaticClassInfo(),      &TBooleanField::StaticClassInfo(),
        &TBytesField::StaticClassInfo(),     &TCurrencyField::StaticClassInfo(),
        &TDateField::StaticClassInfo(),      &TDataSetField::StaticClassInfo(),
        &TDateTimeField::StaticClassInfo(),  &TFloatField::StaticClassInfo(),
        &TGraphicField::StaticClassInfo(),   &TIntegerField::StaticClassInfo(),
        &TLargeintField::StaticClassInfo(),  &TMemoField::StaticClassInfo(),
        &TNumericField::StaticClassInfo(),   &TObjectField::StaticClassInfo(),
        &TReferenceField::StaticClassInfo(), &TSmallintField::StaticClassInfo(),
        &TStringField::StaticClassInfo(),    &TTimeField::StaticClassInfo(),
        &TVarBytesField::StaticClassInfo(),  &TWordField::StaticClassInfo(),
    };
    return classes;
}

void RegisterFieldClasses() {
    // Registering and unregistering walk the same list, so they always cover the same classes.
    for (const TClassInfo* cls : FieldClasses()) {
        RegisterClass(*cls);
    }
}

void UnregisterFieldClasses() {
    for (const TClassInfo* cls : FieldClasses()) {
        UnregisterClass(*cls);
    }
}

// ftBlob and ftTypedBinary share TBlobField, ftMemo and ftFmtMemo share TMemoField, and any type
// not listed, ftString and ftUnknown included, gets TStringField; TNumericField, TBinaryField,
// TObjectField and TAggregateField are never chosen.
const TClassInfo& FieldClassOf(TFieldType type) {
    switch (type) {
    case ftSmallint:
        return TSmallintField::StaticClassInfo();
    case ftInteger:
        return TIntegerField::StaticClassInfo();
    case ftWord:
        return TWordField::StaticClassInfo();
    case ftAutoInc:
        return TAutoIncField::StaticClassInfo();
    case ftLargeint:
        return TLargeintField::StaticClassInfo();
    case ftBoolean:
        return TBooleanField::StaticClassInfo();
    case ftFloat:
        return TFloatField::StaticClassInfo();
    case ftCurrency:
        return TCurrencyField::StaticClassInfo();
    case ftBCD:
        return TBCDField::StaticClassInfo();
    case ftDate:
        return TDateField::StaticClassInfo();
    case ftTime:
        return TTimeField::StaticClassInfo();
    case ftDateTime:
        return TDateTimeField::StaticClassInfo();
    case ftBytes:
        return TBytesField::StaticClassInfo();
    case ftVarBytes:
        return TVarBytesField::StaticClassInfo();
    case ftBlob:
    case ftTypedBinary:
        return TBlobField::StaticClassInfo();
    case ftMemo:
    case ftFmtMemo:
        return TMemoField::StaticClassInfo();
    case ftGraphic:
        return TGraphicField::StaticClassInfo();
    case ftADT:
        return TADTField::StaticClassInfo();
    case ftArray:
        return TArrayField::StaticClassInfo();
    case ftReference:
        return TReferenceField::StaticClassInfo();
    case ftDataSet:
        return TDataSetField::StaticClassInfo();
    default:
        return TStringField::StaticClassInfo();
    }
}

} // namespace kvc
