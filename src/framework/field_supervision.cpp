// Supervision of date and required fields: the form takes over, by name, the
// enter and exit handlers of its date fields and the click handlers of its
// run buttons, runs its checks first and calls the original handlers only
// when they pass. Required fields are coloured, and their colours can be
// put back as they were recorded at launch.
#include "controls/ext_page_control.h"
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "runtime/strings.h"
#include "toolkit/controls/mask/edit_mask.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/core/properties.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace kvc::framework {

namespace {

constexpr std::array<std::string_view, 4> kRunButtons = {"btnOk", "btnQuery", "btnDesign",
                                                         "btnPeriod"};

// The trimmed pieces of text between separators.
std::vector<std::string> SplitTrimmed(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(Trim(text.substr(start, at - start)));
        if (at == std::string::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// One entry of a required-field specification: "name;check;part".
struct RequiredEntry {
    std::string name;
    std::string check;
    std::string part;

    explicit RequiredEntry(const std::string& entry) {
        const std::vector<std::string> fields = SplitTrimmed(entry, ';');
        name = fields[0];
        check = fields.size() > 1 ? fields[1] : std::string();
        part = fields.size() > 2 ? fields[2] : std::string();
    }
    // "N" or a number: the control is coloured but never checked.
    bool ColourOnly() const {
        std::int32_t number = 0;
        return check == "N" || TryStrToInt(check, number);
    }
};

// The colour keys of a selection panel's parts.
struct PanelPart {
    const char* suffix;
    TWinControl& (*of)(const controls::TSelectPanel&);
};
constexpr std::array<PanelPart, 3> kPanelParts = {{
    {".edBegin", [](const controls::TSelectPanel& p) -> TWinControl& { return p.BeginEdit(); }},
    {".edFinal", [](const controls::TSelectPanel& p) -> TWinControl& { return p.FinalEdit(); }},
    {".ListBox", [](const controls::TSelectPanel& p) -> TWinControl& { return p.List(); }},
}};

// Whether SaveColors and RestoreColors walk into the control.
TWinControl* WalkedContainer(TControl* control) {
    auto* container = As<TWinControl>(control);
    if (container == nullptr || As<TSpinEdit>(control) != nullptr ||
        container->ControlCount() == 0) {
        return nullptr;
    }
    return container;
}

controls::TDateType PanelDateType(int code) {
    return code >= 1 && code <= 5 ? controls::TDateType(code) : controls::dt_NoneCare;
}

} // namespace

void TfrmBaseGene::ResetSupervision() {
    DateFields.clear();
    YearMonthFields.clear();
    RequiredFields.clear();
    onDateFieldEnter_ = TNotifyEvent::Bind<&TfrmBaseGene::DateFieldEnter>(this);
    onDateFieldExit_ = TNotifyEvent::Bind<&TfrmBaseGene::DateFieldExit>(this);
    onRequiredExit_ = TNotifyEvent::Bind<&TfrmBaseGene::RequiredExit>(this);
}

// --- Hooks ---

void TfrmBaseGene::Hook(TControl* control, const std::string& event, const TNotifyEvent& hook,
                        TStringList& list) {
    if (!HasPublishedProperty(control, event)) {
        return;
    }
    const TMethod current = GetEventByName(control, event);
    // Saving the hook as the original would make it call itself.
    if (current == hook.Method()) {
        return;
    }
    const std::string key = control->GetName() + "." + event;
    if (current.Code != nullptr) {
        list.AddObject(key + ".Code", reinterpret_cast<void*>(current.CodeAddress()));
    }
    if (current.Data != nullptr) {
        list.AddObject(key + ".Data", reinterpret_cast<void*>(current.DataAddress()));
    }
    SetEventByName(control, event, hook.Method());
}

void TfrmBaseGene::Unhook(TControl* control, const std::string& event, TStringList& list) {
    if (HasPublishedProperty(control, event)) {
        SetEventByName(control, event, SavedHandler(list, control->GetName(), event).Method());
    }
}

TNotifyEvent TfrmBaseGene::SavedHandler(const TStringList& list, const std::string& name,
                                        const std::string& event) {
    auto half = [&](const char* suffix) {
        const int index = list.IndexOf(name + "." + event + suffix);
        return index < 0 ? std::uintptr_t(0)
                         : reinterpret_cast<std::uintptr_t>(list.Objects(index));
    };
    return TNotifyEvent(TMethod::FromAddresses(half(".Code"), half(".Data")));
}

void TfrmBaseGene::HookDateFields(bool hook) {
    for (const std::string& name : SplitTrimmed(DateFields, ',')) {
        auto* control = As<TControl>(FindComponent(name));
        if (control == nullptr) {
            continue;
        }
        if (!hook) {
            Unhook(control, "OnEnter", SavedHandlers);
            Unhook(control, "OnExit", SavedHandlers);
            continue;
        }
        Hook(control, "OnEnter", onDateFieldEnter_, SavedHandlers);
        Hook(control, "OnExit", onDateFieldExit_, SavedHandlers);
        if (auto* panel = As<controls::TSelectPanel>(control)) {
            panel->SetValueType(controls::vt_Date);
            panel->SetDateSign(DateSeparatorText());
            panel->SetDateType(PanelDateType(DateFormatCode()));
        }
    }
}

void TfrmBaseGene::HookRunButtons(bool hook) {
    for (std::string_view name : kRunButtons) {
        auto* button = As<TControl>(FindComponent(name));
        if (button == nullptr) {
            continue;
        }
        if (hook) {
            Hook(button, "OnClick", onRequiredExit_, SavedClicks);
        } else {
            Unhook(button, "OnClick", SavedClicks);
        }
    }
}

// --- Date fields ---

void TfrmBaseGene::SetDateFields(const std::string& names) {
    // A list without the print date adds the fields it does not name to
    // the old ones, so that giving the same list again changes nothing.
    std::string fields = Trim(names);
    if (Pos("edPrintDate", fields) == 0) {
        const std::vector<std::string> added = SplitTrimmed(fields, ',');
        for (const std::string& name : SplitTrimmed(DateFields, ',')) {
            const bool named = std::any_of(added.begin(), added.end(),
                                           [&](const std::string& a) { return SameText(a, name); });
            if (!name.empty() && !named) {
                fields += (fields.empty() ? "" : ",") + name;
            }
        }
    }
    if (fields == DateFields) {
        return;
    }
    HookDateFields(false);
    DateFields = fields;
    HookDateFields(true);
}

void TfrmBaseGene::DateFieldEnter(TObject* sender) {
    SuperviseDateField(sender, false);
}

void TfrmBaseGene::DateFieldExit(TObject* sender) {
    SuperviseDateField(sender, true);
}

void TfrmBaseGene::SuperviseDateField(TObject* sender, bool leaving) {
    if (leaving && CancelIsActive()) {
        return;
    }
    auto* control = As<TControl>(sender);
    if (control == nullptr) {
        return;
    }
    // The page change calls a panel's handler with its focused part.
    if (auto* panel = As<controls::TSelectPanel>(control->Owner())) {
        control = panel;
    }
    const std::string name = control->GetName();
    Blocked = false;
    auto supervise = [&](const std::string& fields, bool yearMonth) {
        if (name.empty() || Pos(name, fields) == 0) {
            return;
        }
        std::string code;
        if (!CheckField(control, !leaving, yearMonth, code)) {
            Blocked = true;
            if (leaving) {
                ShowMessages(code);
            }
        }
    };
    supervise(DateFields, false);
    supervise(YearMonthFields, true);
    if (!Blocked) {
        SavedHandler(SavedHandlers, name, leaving ? "OnExit" : "OnEnter")(control);
    }
}

// --- Required fields ---

void TfrmBaseGene::SetRequiredFields(const std::string& specification) {
    if (!RequiredFields.empty()) {
        RestoreColors(this);
        HookRunButtons(false);
    }
    RequiredFields = Trim(specification);
    for (const std::string& text : SplitTrimmed(RequiredFields, ',')) {
        const RequiredEntry entry(text);
        auto* control = As<TControl>(FindComponent(entry.name));
        if (control == nullptr) {
            continue;
        }
        if (auto* panel = As<controls::TSelectPanel>(control)) {
            const int part = StrToIntDef(entry.part, 0);
            for (int i = 0; i < int(kPanelParts.size()); ++i) {
                if (part < 1 || part > 3 || part == i + 1) {
                    kPanelParts[std::size_t(i)].of(*panel).SetColor(RequiredColor);
                }
            }
        } else if (HasPublishedProperty(control, "Color")) {
            SetOrdPropertyByName(control, "Color", RequiredColor);
        }
    }
    HookRunButtons(true);
}

void TfrmBaseGene::RequiredExit(TObject* sender) {
    Blocked = false;
    auto* period = As<TControl>(FindComponent("btnPeriod"));
    const bool periodic = period != nullptr && GetOrdPropertyByName(period, "Down") != 0;
    const bool check = sender == FindComponent("btnOk") || periodic ||
                       sender == FindComponent("btnQuery") || sender == FindComponent("btnDesign");
    if (check) {
        Blocked = CheckRequired(RequiredFields);
    }
    if (period != nullptr && Blocked && pgOption != nullptr && pgOption->PageCount() > 0) {
        const int last = pgOption->PageCount() - 1;
        if (pgOption->GetActivePageIndex() != last) {
            SetOrdPropertyByName(period, "Down", 0);
            pgOption->Pages(last)->SetTabVisible(false);
        }
    }
    if (!Blocked) {
        auto* button = As<TControl>(sender);
        if (button != nullptr) {
            SavedHandler(SavedClicks, button->GetName(), "OnClick")(sender);
        }
    }
}

bool TfrmBaseGene::CheckRequired(const std::string& specification) {
    for (const std::string& text : SplitTrimmed(specification, ',')) {
        const RequiredEntry entry(text);
        if (entry.ColourOnly()) {
            continue;
        }
        auto* control = As<TControl>(FindComponent(entry.name));
        if (control == nullptr) {
            continue;
        }
        bool empty = false;
        TWinControl* focus = As<TWinControl>(control);
        if (auto* panel = As<controls::TSelectPanel>(control)) {
            if (panel->IsRangeActive()) {
                empty = IsValueEmpty(&panel->BeginEdit()) || IsValueEmpty(&panel->FinalEdit());
                focus = &panel->BeginEdit();
            } else {
                empty = panel->Items().Count() == 0;
                focus = &panel->List();
            }
        } else {
            empty = IsValueEmpty(control);
        }
        if (!empty) {
            continue;
        }
        ShowMessages("E;000037");
        for (TWinControl* parent = control->Parent();
             parent != nullptr && As<TCustomForm>(parent) == nullptr; parent = parent->Parent()) {
            if (auto* sheet = As<TTabSheet>(parent)) {
                if (sheet->GetPageControl() != nullptr) {
                    sheet->GetPageControl()->SetActivePage(sheet);
                }
                break;
            }
        }
        if (control->GetEnabled() && focus != nullptr && CanTakeFocus(*focus)) {
            focus->SetFocus();
        }
        return true;
    }
    return false;
}

bool TfrmBaseGene::IsValueEmpty(TControl* control) const {
    if (!HasPublishedProperty(control, "Text")) {
        return false;
    }
    const std::string text = GetStrPropertyByName(control, "Text");
    // What the control holds with nothing typed: its mask's literals, when
    // its text keeps them.
    std::string blank;
    if (HasPublishedProperty(control, "EditMask")) {
        blank = MaskedText(EditMask(GetStrPropertyByName(control, "EditMask"))).Text();
    }
    return Trim(text) == Trim(blank);
}

// --- Colours ---

void TfrmBaseGene::SaveColors(TWinControl* container) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        const std::string name = control->GetName();
        if (auto* panel = As<controls::TSelectPanel>(control)) {
            if (!name.empty()) {
                for (const PanelPart& part : kPanelParts) {
                    SavedColors.Add(name + part.suffix + "=" +
                                    IntToStr(std::int32_t(part.of(*panel).GetColor())));
                }
            }
        } else if (TWinControl* inner = WalkedContainer(control)) {
            SaveColors(inner);
        } else if (!name.empty() && HasPublishedProperty(control, "Color")) {
            SavedColors.Add(name + "=" + IntToStr(GetOrdPropertyByName(control, "Color")));
        }
    }
}

void TfrmBaseGene::RestoreColors(TWinControl* container) {
    auto saved = [this](const std::string& key, std::int32_t& colour) {
        const std::string value = SavedColors.Values(key);
        return !value.empty() && TryStrToInt(value, colour);
    };
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        const std::string name = control->GetName();
        std::int32_t colour = 0;
        if (auto* panel = As<controls::TSelectPanel>(control)) {
            for (const PanelPart& part : kPanelParts) {
                if (!name.empty() && saved(name + part.suffix, colour)) {
                    part.of(*panel).SetColor(TColor(colour));
                }
            }
        } else if (TWinControl* inner = WalkedContainer(control)) {
            RestoreColors(inner);
        } else if (!name.empty() && saved(name, colour)) {
            SetOrdPropertyByName(control, "Color", colour);
        }
    }
}

} // namespace kvc::framework
