/*
 * TDBEdit and TDBText tie an edit box and a label to one field of the current record of a data
 * source through a TFieldDataLink, whose callbacks are set in the constructors. For TDBEdit, data
 * and editing-state changes rewrite the text through DataChange, typing marks the link modified
 * through Change, and leaving the control or an update request writes the text back through the
 * field's SetText. The fromField_ flag tells text copied from the field apart from text the user
 * typed. Each control watches its source for removal and clears the link when it goes.
 */
#include "toolkit/data/db_controls.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TDBEdit) {
    c.Property("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField);
    c.Property("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource);
}

TDBEdit::TDBEdit() {
    link_.OnDataChange = [this] { DataChange(); };
    // What DataChange shows depends on Editing(), so a change of edit state must redraw the text
    // too.
    link_.OnEditingChange = [this] { DataChange(); };
    // With no field resolved, nothing is written; otherwise the text passes through the field's
    // OnSetText or its text-to-value conversion.
    link_.OnUpdateData = [this] {
        if (TField* field = link_.Field()) {
            field->SetText(GetText());
        }
    };
}

// The old source stops notifying this control before the new one is watched, so Notification only
// reacts to the current source's removal.
void TDBEdit::SetDataSource(TDataSource* source) {
    if (GetDataSource() != nullptr) {
        RemoveFreeNotification(GetDataSource());
    }
    if (source != nullptr) {
        FreeNotification(source);
    }
    link_.SetDataSource(source);
}

void TDBEdit::Notification(TComponent* component, TOperation operation) {
    TEdit::Notification(component, operation);
    if (operation == opRemove && component == GetDataSource()) {
        link_.SetDataSource(nullptr);
    }
}

void TDBEdit::DataChange() {
    // Unsaved typing is kept rather than overwritten by the record's value.
    if (link_.IsModified()) {
        return;
    }
    TField* field = link_.Field();
    // The flag stays set while the text is replaced, so Change does not take the field's own text
    // for a user edit and mark the link modified.
    fromField_ = true;
    // Editing shows the text to edit; browsing the text to show.
    SetText(field == nullptr
                ? std::string()
                : (link_.Editing() && Focused() ? field->Text() : field->DisplayText()));
    fromField_ = false;
}

void TDBEdit::Change() {
    if (!fromField_) {
        link_.Modified();
    }
    TEdit::Change();
}

void TDBEdit::KeyDown(Word& key, TShiftState shift) {
    // If link_.Edit() cannot put the data set into edit mode, the key is zeroed and swallowed
    // before the base class sees it.
    if ((key == VK_DELETE || key == VK_BACK) && !link_.Edit()) {
        key = 0;
        return;
    }
    TEdit::KeyDown(key, shift);
}

void TDBEdit::KeyPress(char32_t& ch) {
    // Printable characters (32 and up) and backspace (8) are blocked the same way; other control
    // characters pass through.
    if ((ch >= 32 || ch == 8) && !link_.Edit()) {
        ch = 0;
        return;
    }
    TEdit::KeyPress(ch);
}

void TDBEdit::DoExit() {
    // The text is written to the field before the base exit handling runs.
    link_.UpdateRecord();
    TEdit::DoExit();
}

KVC_REGISTER_CLASS(TDBText) {
    c.Property("DataField", &TDBText::GetDataField, &TDBText::SetDataField);
    c.Property("DataSource", &TDBText::GetDataSource, &TDBText::SetDataSource);
}

TDBText::TDBText() {
    // A missing field shows an empty caption.
    link_.OnDataChange = [this] {
        TField* field = link_.Field();
        SetCaption(field != nullptr ? field->DisplayText() : std::string());
    };
}

void TDBText::SetDataSource(TDataSource* source) {
    if (GetDataSource() != nullptr) {
        RemoveFreeNotification(GetDataSource());
    }
    if (source != nullptr) {
        FreeNotification(source);
    }
    link_.SetDataSource(source);
}

void TDBText::Notification(TComponent* component, TOperation operation) {
    TLabel::Notification(component, operation);
    if (operation == opRemove && component == GetDataSource()) {
        link_.SetDataSource(nullptr);
    }
}

} // namespace kvc
