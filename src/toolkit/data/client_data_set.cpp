/*
 * Gives the client data set its reflection, its source of rows and its index ordering. Rows come
 * from an assigned provider or, failing that, from the named provider of the remote server; the
 * server is watched through free notifications so a freed server is forgotten. The active index is
 * either an explicit field list or a named index definition. SortRows stably reorders the loaded
 * rows by the index fields and reports where a given row went, and RecordPosted, the index
 * setters, FindKey and Refresh all rely on that order.
 */
#include "toolkit/data/client_data_set.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>
#include <numeric>

namespace kvc {

KVC_REGISTER_CLASS(TCustomRemoteServer) {}

KVC_REGISTER_CLASS(TIndexDef) {
    c.Property("Fields", &TIndexDef::GetFields, &TIndexDef::SetFields);
    c.Property("Name", &TIndexDef::GetName, &TIndexDef::SetName);
    c.Property("Options", &TIndexDef::GetOptions, &TIndexDef::SetOptions);
}

// Copies only from another TIndexDef; any other source is handed to the inherited Assign.
void TIndexDef::Assign(const TPersistent& source) {
    const auto* other = As<TIndexDef>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    name_ = other->name_;
    fields_ = other->fields_;
    options_ = other->options_;
}

KVC_REGISTER_CLASS(TIndexDefs) {}

// Answers the first definition whose name matches, ignoring case, or null when none does.
TIndexDef* TIndexDefs::Find(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(Items(i)->GetName(), name)) {
            return Items(i);
        }
    }
    return nullptr;
}

KVC_REGISTER_CLASS(TClientDataSet) {
    c.Property("IndexDefs", &TClientDataSet::GetIndexDefs);
    c.Property("IndexFieldNames", &TClientDataSet::GetIndexFieldNames,
               &TClientDataSet::SetIndexFieldNames);
    c.Property("IndexName", &TClientDataSet::GetIndexName, &TClientDataSet::SetIndexName);
    c.Property("ProviderName", &TClientDataSet::GetProviderName, &TClientDataSet::SetProviderName);
    c.Property("RemoteServer", &TClientDataSet::GetRemoteServer, &TClientDataSet::SetRemoteServer);
}

TClientDataSet::TClientDataSet() : indexDefs_(std::make_unique<TIndexDefs>()) {}

// The old server's free notification is dropped before the new one is taken, so only the current
// server notifies this data set.
void TClientDataSet::SetRemoteServer(TCustomRemoteServer* server) {
    if (remoteServer_ != nullptr) {
        RemoveFreeNotification(remoteServer_);
    }
    remoteServer_ = server;
    if (server != nullptr) {
        FreeNotification(server);
    }
}

void TClientDataSet::Notification(TComponent* component, TOperation operation) {
    TDataSet::Notification(component, operation);
    // Clearing the pointer when the server is freed keeps InternalOpen from using a dangling
    // server.
    if (operation == opRemove && component == remoteServer_) {
        remoteServer_ = nullptr;
    }
}

// An assigned provider wins over ProviderName; otherwise ProviderName and then RemoteServer must
// both be set, and they are checked in that order.
TDataPacket TClientDataSet::InternalOpen() {
    std::shared_ptr<TDataProvider> provider = provider_;
    if (provider == nullptr) {
        if (providerName_.empty()) {
            throw EDatabaseError(GetName() + ": Missing data provider or data packet");
        }
        if (remoteServer_ == nullptr) {
            throw EDatabaseError(GetName() + ": Remote server not assigned");
        }
        provider = remoteServer_->GetProvider(providerName_);
    }
    return provider->GetRecords();
}

// A non-empty name clears the field list, so at most one of the two drives ActiveIndexFields. When
// the set is open, the rows are re-sorted and the cursor follows its record, with RecNo()-1 taken
// as the row index and clamped at 0.
void TClientDataSet::SetIndexName(const std::string& value) {
    indexName_ = value;
    if (!value.empty()) {
        indexFieldNames_.clear();
    }
    if (GetActive()) {
        MoveTo(SortRows(std::max(RecNo() - 1, 0)));
    }
}

// Mirrors SetIndexName: a non-empty field list clears the index name, and an open set is re-sorted
// around the current record.
void TClientDataSet::SetIndexFieldNames(const std::string& value) {
    indexFieldNames_ = value;
    if (!value.empty()) {
        indexName_.clear();
    }
    if (GetActive()) {
        MoveTo(SortRows(std::max(RecNo() - 1, 0)));
    }
}

// The field list wins. A named index that is not defined raises EDatabaseError, so a bad IndexName
// surfaces at the next sort, FindKey or Refresh.
std::string TClientDataSet::ActiveIndexFields() const {
    if (!indexFieldNames_.empty()) {
        return indexFieldNames_;
    }
    if (indexName_.empty()) {
        return {};
    }
    TIndexDef* def = indexDefs_->Find(indexName_);
    if (def == nullptr) {
        throw EDatabaseError(GetName() + ": Index '" + indexName_ + "' not found");
    }
    return def->GetFields();
}

// Only a named index carries options, so an index given as a field list compares case-sensitively.
bool TClientDataSet::CaseInsensitiveIndex() const {
    TIndexDef* def = indexName_.empty() ? nullptr : indexDefs_->Find(indexName_);
    return def != nullptr && def->GetOptions().Contains(ixCaseInsensitive);
}

std::vector<TField*> TClientDataSet::IndexFields() const {
    std::vector<TField*> fields;
    for (const std::string& name : SplitFieldNames(ActiveIndexFields())) {
        fields.push_back(FieldByName(name));
    }
    return fields;
}

namespace {

// Null sorts first; numbers as numbers; anything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    bool aBlank = a.IsNull() || a.IsEmpty();
    bool bBlank = b.IsNull() || b.IsEmpty();
    if (aBlank || bBlank) {
        // Blank values sort first: blank against a value gives -1, a value against a blank gives
        // 1, and two blanks give 0.
        return int(bBlank) - int(aBlank);
    }
    // Two numbers compare as doubles, so 9 sorts before 10; mixed or text values compare as text,
    // where "10" sorts before "9".
    if (a.IsNumeric() && b.IsNumeric()) {
        double x = a.AsDouble();
        double y = b.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    std::string x = VarToStr(a);
    std::string y = VarToStr(b);
    if (caseInsensitive) {
        // Upper-casing both sides makes "abc" and "ABC" equal, which FindKey then counts as a
        // match.
        x = AnsiUpperCase(x);
        y = AnsiUpperCase(y);
    }
    return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

} // namespace

// Sorts a permutation of row indexes, then moves each row once and tracks the given index through
// it. Rows C,A,B with index 0 (C) come back as A,B,C, and 2 is returned.
int TClientDataSet::SortRows(int index) {
    std::vector<int> columns;
    for (TField* field : IndexFields()) {
        columns.push_back(field->FieldNo());
    }
    auto& rows = Rows();
    // With no active index or no rows, the order and the index are left unchanged.
    if (columns.empty() || rows.empty()) {
        return index;
    }
    bool ci = CaseInsensitiveIndex();
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The sort is stable, so rows with equal keys keep their previous relative order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (int column : columns) {
            int c = CompareValues(rows[a][std::size_t(column)], rows[b][std::size_t(column)], ci);
            if (c != 0) {
                return c < 0;
            }
        }
        return false;
    });
    std::vector<std::vector<Variant>> sorted;
    sorted.reserve(rows.size());
    int moved = index;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // If no row had the given index, that index is returned unchanged.
        if (int(order[i]) == index) {
            moved = int(i);
        }
        sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    return moved;
}

// Re-sorting after each post keeps the rows in index order, and the result tells where the posted
// row now sits.
int TClientDataSet::RecordPosted(int index) {
    return SortRows(index);
}

// Matches a prefix of the index fields: with fewer values than fields, only the leading fields are
// compared, and with no values the first row matches. The search is linear, so the earliest row in
// index order wins, and the cursor stays put when nothing matches.
bool TClientDataSet::FindKey(const std::vector<Variant>& values) {
    CheckBrowseMode();
    std::vector<TField*> fields = IndexFields();
    if (fields.empty()) {
        throw EDatabaseError(GetName() + ": No index currently active");
    }
    if (values.size() > fields.size()) {
        throw EDatabaseError(GetName() + ": Too many key values for the index");
    }
    bool ci = CaseInsensitiveIndex();
    const auto& rows = Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        bool all = true;
        for (std::size_t i = 0; i < values.size() && all; ++i) {
            all = CompareValues(rows[row][std::size_t(fields[i]->FieldNo())], values[i], ci) == 0;
        }
        if (all) {
            MoveTo(int(row));
            return true;
        }
    }
    return false;
}

// Remembers the current record by its index fields, or by all fields when no index is active,
// reloads, then moves to the first row that matches. If nothing matches or the set was empty, the
// position is whatever ReloadRows leaves.
void TClientDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    std::vector<Variant> key;
    std::vector<TField*> fields = IndexFields();
    if (fields.empty()) {
        for (int i = 0; i < FieldCount(); ++i) {
            fields.push_back(Fields(i));
        }
    }
    if (!IsEmpty()) {
        for (TField* field : fields) {
            key.push_back(field->GetValue());
        }
    }
    ReloadRows();
    if (key.empty()) {
        return;
    }
    const auto& rows = Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        bool all = true;
        for (std::size_t i = 0; i < key.size() && all; ++i) {
            // This comparison is case-sensitive even under a case-insensitive index.
            all = CompareValues(rows[row][std::size_t(fields[i]->FieldNo())], key[i], false) == 0;
        }
        if (all) {
            MoveTo(int(row));
            return;
        }
    }
}

} // namespace kvc
