/*
 * Implements TDataSet's rows, edit buffer and navigation. Opening asks the descendant for a
 * packet, creates default fields from its definitions only when the data set has none, and
 * TakeRows binds each field to a column by name. Edits and inserts work on one buffer row that
 * Post moves into rows_ and Cancel drops. Navigation first calls CheckBrowseMode, so a pending
 * change is posted or dropped before the current record moves. Every change reaches the attached
 * data sources through DataEvent, and descendants hook in through InternalOpen, RowsLoaded and
 * RecordPosted.
 */
#include "toolkit/data/data_set.h"

#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/data/data_source.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TDataSet) {
    c.Property("Active", &TDataSet::GetActive, &TDataSet::SetActive);
    c.Event("AfterCancel", &TDataSet::AfterCancel);
    c.Event("AfterClose", &TDataSet::AfterClose);
    c.Event("AfterDelete", &TDataSet::AfterDelete);
    c.Event("AfterEdit", &TDataSet::AfterEdit);
    c.Event("AfterInsert", &TDataSet::AfterInsert);
    c.Event("AfterOpen", &TDataSet::AfterOpen);
    c.Event("AfterPost", &TDataSet::AfterPost);
    c.Event("AfterScroll", &TDataSet::AfterScroll);
    c.Event("BeforeCancel", &TDataSet::BeforeCancel);
    c.Event("BeforeClose", &TDataSet::BeforeClose);
    c.Event("BeforeDelete", &TDataSet::BeforeDelete);
    c.Event("BeforeEdit", &TDataSet::BeforeEdit);
    c.Event("BeforeInsert", &TDataSet::BeforeInsert);
    c.Event("BeforeOpen", &TDataSet::BeforeOpen);
    c.Event("BeforePost", &TDataSet::BeforePost);
    c.Event("OnNewRecord", &TDataSet::OnNewRecord);
}

// While the component is loading, the value is only remembered and Loaded opens it later; setting
// the state it already has does nothing.
void TDataSet::SetActive(bool value) {
    if (IsLoading()) {
        pendingActive_ = value;
        return;
    }
    if (value == GetActive()) {
        return;
    }
    if (value) {
        DoOpen();
    } else {
        DoClose();
    }
}

void TDataSet::Loaded() {
    TComponent::Loaded();
    // The flag is cleared before opening, so an open that raises does not leave it set.
    if (pendingActive_) {
        pendingActive_ = false;
        SetActive(true);
    }
}

void TDataSet::DoOpen() {
    BeforeOpen(this);
    TDataPacket packet = InternalOpen();
    // Fields that already exist are kept and only bound by name; defaultFields_ marks generated
    // ones so DoClose frees them again.
    if (fields_.empty()) {
        for (const TFieldDefinition& def : packet.fields) {
            auto* field = static_cast<TField*>(CreateComponent(FieldClassOf(def.type), this));
            field->SetFieldName(def.name);
            field->SetSize(def.size);
            field->SetRequired(def.required);
            AddField(field);
        }
        defaultFields_ = true;
    }
    // TakeRows can raise on an unknown field name, and then the state stays dsInactive.
    TakeRows(std::move(packet));
    SetState(dsBrowse);
    DataEvent(TDataEvent::DataSetChange);
    AfterOpen(this);
}

void TDataSet::TakeRows(TDataPacket packet) {
    // Binding ignores case: with packet fields [ID, Name], a field named "name" gets fieldNo_ 1.
    // One unmatched field resets every fieldNo_ to -1 and raises before rows_ is touched.
    for (TField* field : fields_) {
        auto def = std::find_if(packet.fields.begin(), packet.fields.end(),
                                [&](const auto& d) { return SameText(d.name, field->fieldName_); });
        if (def == packet.fields.end()) {
            for (TField* f : fields_) {
                f->fieldNo_ = -1;
            }
            throw EDatabaseError(GetName() + ": Field '" + field->fieldName_ + "' not found");
        }
        field->fieldNo_ = int(def - packet.fields.begin());
    }
    // Each row gets exactly one value per definition: with two definitions, a row [5] becomes [5,
    // Null], and longer rows are cut.
    for (auto& row : packet.rows) {
        row.resize(packet.fields.size(), Variant::Null());
    }
    rows_ = std::move(packet.rows);
    cursor_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    // The descendant sees the rows before the caller sends any DataSetChange.
    RowsLoaded();
}

void TDataSet::ReloadRows() {
    // A pending edit is posted or dropped first, because TakeRows replaces the rows the buffer
    // belongs to.
    CheckBrowseMode();
    TakeRows(InternalOpen());
    DataEvent(TDataEvent::DataSetChange);
    AfterScroll(this);
}

void TDataSet::DoClose() {
    BeforeClose(this);
    SetState(dsInactive);
    rows_.clear();
    buffer_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    // Only fields owned by this data set are freed, and the loop runs over a copy so it is
    // unaffected if freeing a field changes fields_.
    for (TField* field : fields_) {
        field->fieldNo_ = -1;
    }
    if (defaultFields_) {
        defaultFields_ = false;
        std::vector<TField*> dynamic = fields_;
        for (TField* field : dynamic) {
            if (field->Owner() == this) {
                field->Free();
            }
        }
    }
    DataEvent(TDataEvent::DataSetChange);
    AfterClose(this);
}

void TDataSet::BeforeDestruction() {
    // state_ is set directly instead of through DoClose, so no close events or notifications fire
    // during destruction.
    if (GetActive()) {
        state_ = dsInactive;
    }
    for (TField* field : fields_) {
        field->dataSet_ = nullptr;
    }
    fields_.clear();
    // Each source is told the data set is gone before the list is emptied, so none keeps a pointer
    // to it.
    for (TDataSource* source : sources_) {
        source->DataSetGone();
    }
    sources_.clear();
    TComponent::BeforeDestruction();
}

void TDataSet::CheckActive() const {
    if (!GetActive()) {
        throw EDatabaseError(GetName() + ": Cannot perform this operation on a closed dataset");
    }
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount()) {
        throw EDatabaseError(GetName() + ": Field index out of range");
    }
    return fields_[std::size_t(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
    for (TField* field : fields_) {
        if (SameText(field->GetFieldName(), name)) {
            return field;
        }
    }
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (field == nullptr) {
        throw EDatabaseError(GetName() + ": Field '" + std::string(name) + "' not found");
    }
    return field;
}

void TDataSet::AddField(TField* field) {
    fields_.push_back(field);
    field->dataSet_ = this;
}

void TDataSet::RemoveField(TField* field) {
    std::erase(fields_, field);
    field->dataSet_ = nullptr;
    field->fieldNo_ = -1;
}

Variant TDataSet::FieldValue(const TField& field) const {
    CheckActive();
    std::size_t column = std::size_t(field.fieldNo_);
    // In edit and insert mode the value comes from the buffer; otherwise from the current row, or
    // Null when there is none.
    if (state_ == dsEdit || state_ == dsInsert) {
        return buffer_[column];
    }
    return cursor_ >= 0 ? rows_[std::size_t(cursor_)][column] : Variant::Null();
}

void TDataSet::SetFieldValue(TField& field, const Variant& value) {
    if (state_ != dsEdit && state_ != dsInsert) {
        throw EDatabaseError(GetName() + ": Dataset not in edit or insert mode");
    }
    // OnValidate may destroy the field, so the guard is checked before writing. A handler that
    // raises leaves the buffer unchanged.
    TDestroyGuard guard(field);
    field.OnValidate(&field);
    if (!guard.Alive()) {
        return;
    }
    buffer_[std::size_t(field.fieldNo_)] = value;
    modified_ = true;
    DataEvent(TDataEvent::FieldChange, &field);
    field.OnChange(&field);
}

void TDataSet::SetState(TDataSetState state) {
    if (state != state_) {
        state_ = state;
        // Returning to browse or inactive clears modified_; UpdateState is sent only on a real
        // change.
        if (state == dsBrowse || state == dsInactive) {
            modified_ = false;
        }
        DataEvent(TDataEvent::UpdateState);
    }
}

void TDataSet::MoveTo(int index) {
    // No range check here; callers pass a valid row index. Both Bof and Eof are cleared.
    cursor_ = index;
    bof_ = eof_ = false;
    DataEvent(TDataEvent::DataSetScroll);
    AfterScroll(this);
}

void TDataSet::First() {
    CheckBrowseMode();
    cursor_ = rows_.empty() ? -1 : 0;
    DataEvent(TDataEvent::DataSetScroll);
    bof_ = true;
    eof_ = rows_.empty();
    AfterScroll(this);
}

void TDataSet::Last() {
    CheckBrowseMode();
    cursor_ = int(rows_.size()) - 1;
    DataEvent(TDataEvent::DataSetScroll);
    eof_ = true;
    bof_ = rows_.empty();
    AfterScroll(this);
}

// Returns the distance actually moved. With 5 rows, cursor 3 and distance 4, the target clamps to
// 4, moved is 1 and Eof becomes true.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (rows_.empty() || distance == 0) {
        // On an empty set or a zero move, Bof and Eof stay set only when they were already set and
        // the direction does not move away from that end.
        bof_ = bof_ && distance <= 0;
        eof_ = eof_ && distance >= 0;
        return 0;
    }
    int target = std::clamp(cursor_ + distance, 0, int(rows_.size()) - 1);
    int moved = target - cursor_;
    bool hitEnd = moved != distance;
    // No scroll event when already at the end, yet Eof or Bof is still set.
    if (moved != 0) {
        MoveTo(target);
    }
    eof_ = hitEnd && distance > 0;
    bof_ = hitEnd && distance < 0;
    return moved;
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

int TDataSet::RecNo() const {
    return state_ == dsInsert || cursor_ < 0 ? 0 : cursor_ + 1;
}

void TDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    // Out-of-range numbers and the current record are ignored without an event.
    if (value >= 1 && value <= RecordCount() && value - 1 != cursor_) {
        MoveTo(value - 1);
    }
}

void TDataSet::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        return;
    }
    // Editing an empty data set starts an append.
    if (rows_.empty()) {
        Append();
        return;
    }
    BeforeEdit(this);
    buffer_ = rows_[std::size_t(cursor_)];
    SetState(dsEdit);
    DataEvent(TDataEvent::DataSetChange);
    AfterEdit(this);
}

void TDataSet::BeginInsert(int position) {
    CheckBrowseMode();
    BeforeInsert(this);
    std::size_t columns = 0;
    // The buffer is as wide as the highest bound column: fields at columns 0 and 2 give 3 slots.
    for (TField* field : fields_) {
        columns = std::max(columns, std::size_t(field->fieldNo_ + 1));
    }
    buffer_.assign(columns, Variant::Null());
    insertAt_ = position;
    SetState(dsInsert);
    eof_ = bof_ = false;
    OnNewRecord(this);
    // modified_ is reset after OnNewRecord, so a record holding only its defaults is cancelled,
    // not posted, by CheckBrowseMode.
    modified_ = false;
    DataEvent(TDataEvent::DataSetChange);
    AfterInsert(this);
}

void TDataSet::Append() {
    CheckActive();
    BeginInsert(RecordCount());
}

void TDataSet::Insert() {
    CheckActive();
    // Inserts before the current record, or at 0 when there is none.
    BeginInsert(std::max(cursor_, 0));
}

void TDataSet::UpdateRecord() {
    if (state_ == dsEdit || state_ == dsInsert) {
        DataEvent(TDataEvent::UpdateRecord);
    }
}

void TDataSet::Post() {
    CheckActive();
    // Controls write their pending texts first, so the required check sees them.
    UpdateRecord();
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    for (TField* field : fields_) {
        // A required field that is Null or empty raises and leaves the data set in its editing
        // state.
        Variant v = buffer_[std::size_t(field->fieldNo_)];
        if (field->GetRequired() && (v.IsNull() || v.IsEmpty())) {
            throw EDatabaseError("Field '" + field->GetDisplayLabel() + "' must have a value");
        }
    }
    BeforePost(this);
    int index = cursor_;
    if (state_ == dsEdit) {
        rows_[std::size_t(cursor_)] = std::move(buffer_);
    } else {
        // insertAt_ is clamped to the current row count, so 7 with 5 rows inserts at 5.
        index = std::clamp(insertAt_, 0, RecordCount());
        rows_.insert(rows_.begin() + index, std::move(buffer_));
    }
    buffer_.clear();
    // A descendant may move the posted row; its answer becomes the current record.
    cursor_ = RecordPosted(index);
    SetState(dsBrowse);
    DataEvent(TDataEvent::DataSetChange);
    AfterPost(this);
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    BeforeCancel(this);
    buffer_.clear();
    SetState(dsBrowse);
    // The cursor is not changed, so a cancelled insert returns to the record that was current
    // before.
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    DataEvent(TDataEvent::DataSetChange);
    AfterCancel(this);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    UpdateRecord();
    // After UpdateRecord, only a real change is posted; otherwise the buffer is dropped.
    if (modified_) {
        Post();
    } else {
        Cancel();
    }
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a record that is being inserted just cancels it.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (rows_.empty()) {
        throw EDatabaseError(GetName() + ": Cannot perform this operation on an empty dataset");
    }
    BeforeDelete(this);
    SetState(dsBrowse);
    rows_.erase(rows_.begin() + cursor_);
    // The cursor keeps its index, now the following row, or the new last row: with 3 rows and
    // cursor 2, it becomes 1; an emptied set gives -1.
    cursor_ = std::min(cursor_, RecordCount() - 1);
    bof_ = rows_.empty();
    eof_ = rows_.empty();
    DataEvent(TDataEvent::DataSetChange);
    AfterDelete(this);
    AfterScroll(this);
}

std::vector<std::string> SplitFieldNames(std::string_view names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Using <= also handles the text after the last separator; empty pieces are dropped, so
    // "A;;B;" gives A and B.
    while (start <= names.size()) {
        std::size_t end = std::min(names.find(';', start), names.size());
        std::string name = Trim(names.substr(start, end - start));
        if (!name.empty()) {
            out.push_back(std::move(name));
        }
        start = end + 1;
    }
    return out;
}

namespace {

bool KeyMatches(const Variant& value, const Variant& key, TLocateOptions options) {
    bool keyBlank = key.IsNull() || key.IsEmpty();
    bool valueBlank = value.IsNull() || value.IsEmpty();
    // A blank key matches only a blank value, and a blank value only a blank key.
    if (keyBlank || valueBlank) {
        return keyBlank && valueBlank;
    }
    // Non-string keys are tried by value equality first; otherwise both sides are compared as
    // strings, upper-cased when case-insensitive. A partial key is a prefix: "Smithers" matches
    // "smi" with both options.
    if (!key.IsString() && !options.Contains(loPartialKey) && value == key) {
        return true;
    }
    std::string a = VarToStr(value);
    std::string b = VarToStr(key);
    if (options.Contains(loCaseInsensitive)) {
        a = AnsiUpperCase(a);
        b = AnsiUpperCase(b);
    }
    return options.Contains(loPartialKey) ? a.starts_with(b) : a == b;
}

} // namespace

bool TDataSet::Locate(std::string_view keyFields, const Variant& keyValues,
                      TLocateOptions options) {
    CheckBrowseMode();
    std::vector<TField*> fields;
    for (const std::string& name : SplitFieldNames(keyFields)) {
        fields.push_back(FieldByName(name));
    }
    std::vector<Variant> keys;
    // A single field takes a scalar; otherwise one array element per field is read from the
    // array's low bound.
    if (fields.size() == 1 && !keyValues.IsArray()) {
        keys.push_back(keyValues);
    } else {
        int low = VarArrayLowBound(keyValues, 1);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            keys.push_back(keyValues[low + int(i)]);
        }
    }
    // Rows are searched from the first; when none matches, the current record and events stay as
    // they were.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        bool all = true;
        for (std::size_t i = 0; i < fields.size() && all; ++i) {
            all = KeyMatches(rows_[row][std::size_t(fields[i]->fieldNo_)], keys[i], options);
        }
        if (all) {
            MoveTo(int(row));
            return true;
        }
    }
    return false;
}

void TDataSet::EnableControls() {
    // Extra calls are ignored; the last one sends one DataSetChange so controls catch up.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        DataEvent(TDataEvent::DataSetChange);
    }
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    // UpdateRecord always passes, so Post still collects typed texts while controls are disabled.
    if (disableCount_ > 0 && event != TDataEvent::UpdateRecord) {
        return;
    }
    // Sources are called over a copy, so a handler may attach or detach a source safely within the
    // loop.
    std::vector<TDataSource*> sources = sources_;
    for (TDataSource* source : sources) {
        source->DataEvent(event, field);
    }
}

} // namespace kvc
