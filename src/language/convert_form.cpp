// ConvertForm: the texts, fonts and drawing styles of a whole form.
#include "language/code_converter.h"
#include "toolkit/application.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/core/class_info.h"
#include "toolkit/core/properties.h"
#include "toolkit/core/type_info.h"
#include "toolkit/data/db_navigator.h"
#include "toolkit/form.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

namespace kvc::language {

namespace {

using TextConversion = TTextConversion;

// Only a property of the object itself, of the wanted kind, is returned; a path that resolves into
// a sub-object gives nullptr.
const TPropInfo* PropertyOf(TObject& object, std::string_view name, TPropKind kind) {
    const TPropertyRef ref = FindPropertyPath(&object, name);
    return ref && ref.object == &object && ref.prop->kind == kind ? ref.prop : nullptr;
}

void ConvertStringList(TComponent& component, std::string_view name,
                       const TextConversion& convert) {
    const TPropInfo* prop = PropertyOf(component, name, TPropKind::StringList);
    // Components lacking this list property, or whose property has no getter or setter, are
    // skipped silently.
    if (prop == nullptr || !prop->getList || !prop->setList) {
        return;
    }
    const TStringList* list = prop->getList(component);
    if (list == nullptr) {
        return;
    }
    // The whole list is converted as one text and set back as a new list; for a combo box the
    // selection index read beforehand is set again afterwards.
    auto* combo = As<TComboBox>(&component);
    const int selected = combo != nullptr ? combo->GetItemIndex() : -1;
    TStringList converted;
    converted.SetText(convert(list->Text()));
    prop->setList(component, converted);
    if (combo != nullptr) {
        combo->SetItemIndex(selected);
    }
}

// Drop-down lists and list boxes draw their items themselves once their
// texts may be of another code page.
void OwnerDrawStyle(TComponent& component) {
    // csDropDown becomes csOwnerDrawVariable and csDropDownList csOwnerDrawFixed; other styles
    // stay. The index is set again only if the style change moved it.
    if (auto* combo = As<TComboBox>(&component)) {
        const int selected = combo->GetItemIndex();
        if (combo->GetStyle() == csDropDown) {
            combo->SetStyle(csOwnerDrawVariable);
        } else if (combo->GetStyle() == csDropDownList) {
            combo->SetStyle(csOwnerDrawFixed);
        }
        if (combo->GetItemIndex() != selected) {
            combo->SetItemIndex(selected);
        }
        return;
    }
    // Any other component with an enumerated Style currently named lbStandard is switched by name
    // to lbOwnerDrawFixed.
    const TPropInfo* style = PropertyOf(component, "Style", TPropKind::Enumeration);
    if (style != nullptr && style->enumInfo != nullptr && style->getOrd &&
        style->enumInfo->NameOf(int(style->getOrd(component))) == "lbStandard") {
        TrySetPropertyPath(&component, "Style", Variant("lbOwnerDrawFixed"));
    }
}

// The built-in steps for the first class the component belongs to.
void ConvertByToolkitClass(TComponent& component, const TextConversion& convert) {
    // The branches are tried in this order and only the first match runs.
    if (auto* view = As<TListView>(&component)) {
        ConvertListViewTexts(*view, convert);
    } else if (auto* tabs = As<TTabSet>(&component)) {
        const int index = tabs->GetTabIndex();
        TStringList converted;
        converted.SetText(convert(tabs->GetTabs()->Text()));
        tabs->SetTabs(converted);
        tabs->SetTabIndex(index);
    } else if (auto* combo = As<TComboBox>(&component)) {
        // Every non-simple combo ends fixed owner-draw here, so a csDropDown combo that
        // OwnerDrawStyle made csOwnerDrawVariable becomes csOwnerDrawFixed in modes 1 and 2. Its
        // item texts are not converted here; ConvertForm converts Items separately.
        if (combo->GetStyle() != csSimple) {
            const int selected = combo->GetItemIndex();
            combo->SetStyle(csOwnerDrawFixed);
            combo->SetItemIndex(selected);
        }
        // A combo with items but no selection gets its first item selected.
        if (combo->GetItemIndex() < 0 && combo->GetItems()->Count() > 0) {
            combo->SetItemIndex(0);
        }
    } else if (auto* navigator = As<TDBNavigator>(&component)) {
        TStringList converted;
        converted.SetText(convert(navigator->GetHints()->Text()));
        navigator->SetHints(converted);
    } else if (auto* tree = As<TTreeView>(&component)) {
        for (TTreeNode* node : tree->GetItems()->All()) {
            node->SetText(convert(node->GetText()));
        }
    } else if (auto* grid = As<TStringGrid>(&component)) {
        // Every cell from row 0 and column 0 is converted, fixed rows and columns included.
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            for (int col = 0; col < grid->GetColCount(); ++col) {
                grid->SetCells(col, row, convert(grid->Cells(col, row)));
            }
        }
    }
}

} // namespace

// Columns may be absent; each row's caption and, when present, its sub-items are converted in
// place.
void ConvertListViewTexts(TListView& view, const TTextConversion& convert) {
    if (TListColumns* columns = view.GetColumns()) {
        for (int i = 0; i < columns->Count(); ++i) {
            (*columns)[i]->SetCaption(convert((*columns)[i]->GetCaption()));
        }
    }
    for (int i = 0; i < view.Items().Count(); ++i) {
        TListItem* row = view.Items()[i];
        row->SetCaption(convert(row->GetCaption()));
        TStringList* subItems = row->SubItems();
        for (int s = 0; subItems != nullptr && s < subItems->Count(); ++s) {
            subItems->Put(s, convert((*subItems)[s]));
        }
    }
}

// Replacing keeps the step's original place, so adding it again does not move it behind steps
// added later.
void TCodeConverter::AddClassStep(const TClassInfo& cls, TClassStep step) {
    for (auto& [known, existing] : classSteps_) {
        if (known == &cls) {
            existing = std::move(step);
            return;
        }
    }
    classSteps_.emplace_back(&cls, std::move(step));
}

// Steps are tested with InheritsFrom in the order added, so a base-class step added first also
// takes its subclasses; the built-in steps run only when no added step matches.
void TCodeConverter::ConvertByClass(TComponent& component, const TTextConversion& convert) const {
    for (const auto& [cls, step] : classSteps_) {
        if (component.ClassType().InheritsFrom(*cls)) {
            step(component, convert);
            return;
        }
    }
    ConvertByToolkitClass(component, convert);
}

// Per component the order is fonts, string properties, Items and Lines, owner-draw styles, status
// panels, class steps, menus; the form itself gets only its caption, hints and the hint font.
void TCodeConverter::ConvertForm(TCustomForm& form) {
    if (translator_ == nullptr) {
        return;
    }
    const int mode = convertMode_;
    const TextConversion byMode = [this, mode](const std::string& text) {
        return ConvertValue(mode, Variant(text)).AsString();
    };
    // A source code page of 950 converts the caption GB to Big5 whatever the mode.
    if (sourceCodePage_ == "950") {
        form.SetCaption(GBToBig5(form.GetCaption()));
    }
    ConvertTextProperties(form, {"Hint", "ButtonHint"}, byMode);
    if (TFont* hintFont = Application().GetHintFont()) {
        SubstituteFont(mode, *hintFont);
    }
    // Switching the hints off and on drops a hint window drawn in the old font.
    const bool showHint = Application().GetShowHint();
    Application().SetShowHint(false);
    Application().SetShowHint(showHint);

    // Modes other than 1 and 2, such as 4, give direction 0 and skip the class steps; byMode
    // itself changes texts only in modes 1 and 2, because ConvertValue ignores other directions.
    const int direction = mode == 1 || mode == 2 ? mode : 0;
    const TextConversion byDirection = [this, direction](const std::string& text) {
        return ConvertValue(direction, Variant(text)).AsString();
    };
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent& component = *form.Components(i);
        // Font and TitleFont each get the mode's font when the component publishes them as objects
        // holding a TFont.
        for (const char* name : {"Font", "TitleFont"}) {
            const TPropInfo* prop = PropertyOf(component, name, TPropKind::Object);
            if (prop != nullptr && prop->getObject) {
                if (auto* font = As<TFont>(prop->getObject(component))) {
                    SubstituteFont(mode, *font);
                }
            }
        }
        ConvertTextProperties(component, {"Caption", "Hint", "ButtonHint"}, byMode);
        ConvertStringList(component, "Items", byMode);
        ConvertStringList(component, "Lines", byMode);
        if (mode != 0) {
            OwnerDrawStyle(component);
        }
        if (auto* bar = As<TStatusBar>(&component)) {
            for (int p = 0; p < bar->GetPanels()->Count(); ++p) {
                auto* panel = bar->GetPanels()->Item<TStatusPanel>(p);
                panel->SetText(byMode(panel->GetText()));
            }
        }
        if (direction != 0) {
            ConvertByClass(component, byDirection);
        }
        if (auto* menu = As<TMenu>(&component); menu != nullptr && mode != 0) {
            menu->SetOwnerDraw(true);
        }
    }
}

// Only string properties with both getter and setter change; absent names are ignored, so one name
// list serves every component.
void TCodeConverter::ConvertTextProperties(
    TComponent& component, std::initializer_list<const char*> names,
    const std::function<std::string(const std::string&)>& convert) {
    for (const char* name : names) {
        const TPropInfo* prop = PropertyOf(component, name, TPropKind::String);
        if (prop != nullptr && prop->getStr && prop->setStr) {
            prop->setStr(component, convert(prop->getStr(component)));
        }
    }
}

} // namespace kvc::language
