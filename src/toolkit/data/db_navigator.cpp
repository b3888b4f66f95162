/*
 * TDBNavigator runs record navigation and edit commands on the data set reached through its
 * TDataLink. ButtonEnabled decides from the visible button set, the control's Enabled flag, the
 * link's Active state and the data set's edit, Bof, Eof and empty states. BtnClick requires that
 * check, fires BeforeAction, runs the action, then fires OnClick, stopping if a handler destroyed
 * the navigator. Hints fall back by position to a fixed default table.
 */
#include "toolkit/data/db_navigator.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/data/client_data_set.h"
#include "toolkit/dialogs.h"

#include <array>

namespace kvc {

KVC_REGISTER_CLASS(TDBNavigator) {
    c.Publish({"Align", "Enabled", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Property("ConfirmDelete", &TDBNavigator::GetConfirmDelete, &TDBNavigator::SetConfirmDelete);
    c.Property("DataSource", &TDBNavigator::GetDataSource, &TDBNavigator::SetDataSource);
    c.Property("Flat", &TDBNavigator::GetFlat, &TDBNavigator::SetFlat);
    c.Property("Hints", &TDBNavigator::GetHints, &TDBNavigator::SetHints);
    c.Property("VisibleButtons", &TDBNavigator::GetVisibleButtons,
               &TDBNavigator::SetVisibleButtons);
    c.Event("BeforeAction", &TDBNavigator::BeforeAction);
    c.Event("OnClick", &TDBNavigator::OnClick);
}

TDBNavigator::TDBNavigator() {
    SetBounds(0, 0, 240, 25);
}

void TDBNavigator::SetDataSource(TDataSource* source) {
    if (source != nullptr) {
        // Watching the source lets Notification clear the link if the source is destroyed.
        FreeNotification(source);
    }
    link_.SetDataSource(source);
}

void TDBNavigator::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == GetDataSource()) {
        link_.SetDataSource(nullptr);
    }
}

std::string TDBNavigator::DefaultHint(TNavigateBtn button) {
    // Indexed by the enum's ordinal, so the ten entries must stay in TNavigateBtn's order.
    static const std::array<const char*, 10> hints{
        "First record",  "Prior record", "Next record", "Last record", "Insert record",
        "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
    return hints[std::size_t(button)];
}

std::string TDBNavigator::ButtonHint(TNavigateBtn button) const {
    int line = int(button);
    // Line i of Hints overrides button i; with three lines, First, Prior and Next get custom hints
    // and Last onward use the defaults.
    return line < hints_.Count() ? hints_[line] : DefaultHint(button);
}

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const {
    // These checks come first so DataSet() is only dereferenced for an active link.
    if (!visibleButtons_.Contains(button) || !GetEnabled() || !link_.Active()) {
        return false;
    }
    TDataSet* data = link_.DataSet();
    bool editing = link_.Editing();
    // While editing only Post and Cancel are enabled; moving needs the data set not at Bof or Eof,
    // and Delete needs a record.
    switch (button) {
    case nbFirst:
    case nbPrior:
        return !editing && !data->Bof();
    case nbNext:
    case nbLast:
        return !editing && !data->Eof();
    case nbInsert:
    case nbRefresh:
        return !editing;
    case nbDelete:
        return !editing && !data->IsEmpty();
    case nbEdit:
        return !editing;
    case nbPost:
    case nbCancel:
        return editing;
    }
    return false;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    if (!ButtonEnabled(button)) {
        return;
    }
    // A BeforeAction handler may destroy the navigator or close the data set, so both are checked
    // again before the action.
    TDestroyGuard guard(*this);
    BeforeAction(this, button);
    if (!guard.Alive() || !link_.Active()) {
        return;
    }
    TDataSet* data = link_.DataSet();
    switch (button) {
    case nbFirst:
        data->First();
        break;
    case nbPrior:
        data->Prior();
        break;
    case nbNext:
        data->Next();
        break;
    case nbLast:
        data->Last();
        break;
    case nbInsert:
        data->Insert();
        break;
    case nbDelete:
        // With ConfirmDelete on, the record is deleted only when the dialog returns mrOk; Cancel
        // or closing the dialog leaves it.
        if (!confirmDelete_ ||
            MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}) == mrOk) {
            data->Delete();
        }
        break;
    case nbEdit:
        data->Edit();
        break;
    case nbPost:
        data->Post();
        break;
    case nbCancel:
        data->Cancel();
        break;
    case nbRefresh:
        // Only a TClientDataSet is refreshed; for other data sets the button does nothing, yet
        // OnClick still fires.
        if (auto* client = As<TClientDataSet>(data)) {
            client->Refresh();
        }
        break;
    }
    // The action itself may destroy the navigator, so OnClick is skipped then.
    if (guard.Alive()) {
        OnClick(this, button);
    }
}

} // namespace kvc
