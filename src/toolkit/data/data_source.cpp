/*
 * Keeps data sets, data sources and data links registered with each other and passes data set
 * events on to controls. SetDataSet and SetDataSource update the partner's list as well as their
 * own pointer, and destruction unhooks both sides. TDataSource::DataEvent fires its own events and
 * maps each data set event to a link callback. TFieldDataLink turns those callbacks into its
 * std::function hooks and tracks whether its control's text differs from the field.
 */
#include "toolkit/data/data_source.h"

#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TDataSource) {
    c.Property("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit);
    c.Property("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
    c.Property("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled);
    c.Event("OnStateChange", &TDataSource::OnStateChange);
    c.Event("OnUpdateData", &TDataSource::OnUpdateData);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) {
        return;
    }
    // The source leaves the old data set's list before joining the new one, and then its links
    // refresh.
    if (dataSet_ != nullptr) {
        std::erase(dataSet_->sources_, this);
    }
    dataSet_ = dataSet;
    if (dataSet != nullptr) {
        dataSet->sources_.push_back(this);
    }
    DataEvent(TDataEvent::DataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool value) {
    // Notifies even when the value is unchanged.
    enabled_ = value;
    DataEvent(TDataEvent::DataSetChange, nullptr);
}

void TDataSource::DataSetGone() {
    // The data set empties its own list itself, so only the pointer is cleared here.
    dataSet_ = nullptr;
    DataEvent(TDataEvent::DataSetChange, nullptr);
}

void TDataSource::BeforeDestruction() {
    SetDataSet(nullptr);
    // A copy is needed because SetDataSource removes each link from links_.
    std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
        link->SetDataSource(nullptr);
    }
    TComponent::BeforeDestruction();
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    if (event == TDataEvent::UpdateState) {
        OnStateChange(this);
    } else if (event == TDataEvent::UpdateRecord) {
        OnUpdateData(this);
    }
    std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
        // A callback may detach later links; those are skipped.
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) {
            continue;
        }
        switch (event) {
        case TDataEvent::FieldChange:
            link->RecordChanged(field);
            break;
        // A scroll and a full change both make the link refresh.
        case TDataEvent::DataSetChange:
        case TDataEvent::DataSetScroll:
            link->ActiveChanged();
            break;
        case TDataEvent::UpdateRecord:
            link->UpdateData();
            break;
        case TDataEvent::UpdateState:
            link->EditingChanged();
            break;
        }
    }
}

TDataLink::~TDataLink() {
    if (source_ != nullptr) {
        std::erase(source_->links_, this);
    }
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == source_) {
        return;
    }
    if (source_ != nullptr) {
        std::erase(source_->links_, this);
    }
    source_ = source;
    if (source != nullptr) {
        source->links_.push_back(this);
    }
    // The link refreshes against its new source, or with no source at all.
    ActiveChanged();
}

bool TDataLink::Active() const {
    // A disabled source makes its links inactive even when the data set is open.
    return source_ != nullptr && source_->GetEnabled() && DataSet() != nullptr &&
           DataSet()->GetActive();
}

bool TDataLink::Editing() const {
    return Active() && (DataSet()->State() == dsEdit || DataSet()->State() == dsInsert);
}

void TFieldDataLink::SetFieldName(const std::string& name) {
    fieldName_ = name;
    Refresh();
}

TField* TFieldDataLink::Field() const {
    // Looked up by name on each call, so it is null while closed or when the name is unknown.
    return Active() && !fieldName_.empty() ? DataSet()->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::CanModify() const {
    TField* field = Field();
    return field != nullptr && !field->GetReadOnly();
}

bool TFieldDataLink::Edit() {
    if (!CanModify()) {
        return false;
    }
    // Without AutoEdit this answers true only when the data set is already editing.
    if (!Editing() && DataSource()->GetAutoEdit()) {
        DataSet()->Edit();
    }
    return Editing();
}

void TFieldDataLink::UpdateRecord() {
    if (modified_ && Editing()) {
        UpdateData();
    }
}

void TFieldDataLink::Refresh() {
    // New data discards the control's unsaved text.
    modified_ = false;
    if (OnDataChange) {
        OnDataChange();
    }
}

void TFieldDataLink::RecordChanged(TField* field) {
    // A null field means the whole record changed.
    if (field == nullptr || field == Field()) {
        Refresh();
    }
}

void TFieldDataLink::UpdateData() {
    if (modified_ && OnUpdateData) {
        OnUpdateData();
    }
    // modified_ is cleared even when no handler took the text.
    modified_ = false;
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange) {
        OnEditingChange();
    }
}

} // namespace kvc
