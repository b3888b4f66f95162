/*
 * TScreen tracks forms in two vectors: forms_ holds every form passed to AddForm, in call order,
 * and zorder_ holds the shown forms with the most recently shown last. FormShown moves a form to
 * the end of zorder_ and activates it. FormHidden drops the form and, if it was active, hands
 * activation to the new last form. Activate records the new form before the previous form's
 * Deactivate runs, and ModalForm searches zorder_ from the top down.
 */
#include "toolkit/screen.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kvc {

// Exposes Cursor by name through its getter and setter.
KVC_REGISTER_CLASS(TScreen) {
    c.Property("Cursor", &TScreen::GetCursor, &TScreen::SetCursor);
}

TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount()) {
        throw EComponentError("Form index out of bounds");
    }
    return forms_[std::size_t(index)];
}

TWinControl* TScreen::ActiveControl() const {
    return active_ != nullptr ? active_->GetActiveControl() : nullptr;
}

// Searching from the end finds the topmost modal form when several are shown; it returns null when
// no shown form is modal.
TCustomForm* TScreen::ModalForm() const {
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
        if ((*it)->IsModal()) {
            return *it;
        }
    }
    return nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    forms_.push_back(form);
}

// Erase-remove drops every copy from both lists. The active pointer is cleared without calling
// Deactivate, unlike FormHidden.
void TScreen::RemoveForm(TCustomForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
    if (active_ == form) {
        active_ = nullptr;
    }
}

void TScreen::FormShown(TCustomForm* form) {
    // Removing the form first means a form shown again moves to the top instead of appearing
    // twice.
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
    zorder_.push_back(form);
    Activate(form);
}

void TScreen::FormHidden(TCustomForm* form) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
    if (active_ != form) {
        return;
    }
    active_ = nullptr;
    TDestroyGuard guard(*form);
    form->Deactivate();
    // The hidden form is already out of zorder_, so back() is the one below it: with A, B, C shown
    // and C hidden, B is activated.
    if (!zorder_.empty()) {
        Activate(zorder_.back());
    }
}

void TScreen::Activate(TCustomForm* form) {
    if (active_ == form) {
        return;
    }
    TCustomForm* previous = active_;
    active_ = form;
    if (previous != nullptr) {
        previous->Deactivate();
    }
    // The previous form's Deactivate may change active_, so the new form is only activated if it
    // is still the one chosen.
    if (active_ == form) {
        form->Activate();
    }
}

} // namespace kvc
