/*
 * Applies the attributes of an XML language document to a component tree. LoadComponent walks the
 * owned components depth-first, giving a form the root element and a named component the first
 * element of its name, each through the before-load callback, a reader from TReaderFactory and the
 * after-load callback. ReadAll applies an element's attributes in document order; each attribute
 * name is a dot path that ApplyAttribute walks through properties, list view items and columns,
 * tree nodes and collections to the object or string list taking the value. The combo readers keep
 * the selected index across ReadAll.
 */
#include "language/lang_reader.h"

#include "runtime/strings.h"
#include "services/utilities/alert_log.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/core/class_info.h"
#include "toolkit/core/collection.h"
#include "toolkit/core/properties.h"
#include "toolkit/form.h"

#include <optional>
#include <vector>

namespace kvc::language {

namespace {

// Where a path has led so far: an object, or a string list (which the
// toolkit keeps outside the object model).
struct Target {
    // At most one of the two is set; both null means the walk reached nothing.
    TObject* object = nullptr;
    TStringList* list = nullptr;
};

// "Items_3" -> ("Items", 3); a segment without "_" and a number keeps index -1.
struct Segment {
    std::string name;
    int index = -1;
    bool indexed = false;
};

// The last underscore splits, so "Sub_Items_3" gives ("Sub_Items", 3); a non-number after it, as
// in "Items_x", leaves the whole text as the name.
Segment SplitSegment(const std::string& segment) {
    const std::size_t bar = segment.rfind('_');
    std::int32_t index = 0;
    if (bar == std::string::npos || !TryStrToInt(segment.substr(bar + 1), index)) {
        return {segment, -1, false};
    }
    return {segment.substr(0, bar), static_cast<int>(index), true};
}

// Segments are trimmed and empty ones kept, so "A. B..C" gives "A", "B", "" and "C".
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        segments.push_back(Trim(path.substr(start, dot - start)));
        start = dot + 1;
    }
    segments.push_back(Trim(path.substr(start)));
    return segments;
}

// The object or string list a published property holds; nullopt when the
// object has no such property of either kind.
std::optional<Target> PropertyTarget(TObject* object, const std::string& name) {
    const TPropertyRef ref = FindPropertyPath(object, name);
    // A dotted name is rejected even when FindPropertyPath resolves it, so each segment crosses
    // exactly one property.
    if (!ref || name.find('.') != std::string::npos) {
        return std::nullopt;
    }
    const TPropInfo& prop = *ref.prop;
    if ((prop.kind == TPropKind::Object || prop.kind == TPropKind::Collection) && prop.getObject) {
        TObject* value = prop.getObject(*ref.object);
        return value != nullptr ? std::optional<Target>(Target{value, nullptr}) : std::nullopt;
    }
    if (prop.kind == TPropKind::StringList && prop.getList) {
        TStringList* value = prop.getList(*ref.object);
        return value != nullptr ? std::optional<Target>(Target{nullptr, value}) : std::nullopt;
    }
    return std::nullopt;
}

// One indexed step ("Items_N", "Columns_N"); nullopt ends the walk unapplied.
// An index past the end names nothing, so the attribute is not applied.
std::optional<Target> IndexedStep(TObject* object, const Segment& segment) {
    // List views answer Items and Columns, tree views only Items, collections any name; the index
    // must lie inside the current count.
    const bool columns = SameText(segment.name, "Columns");
    if (auto* view = As<TListView>(object)) {
        if (columns) {
            TListColumns* all = view->GetColumns();
            if (all != nullptr && segment.index >= 0 && segment.index < all->Count()) {
                return Target{(*all)[segment.index], nullptr};
            }
            return std::nullopt;
        }
        if (segment.index >= 0 && segment.index < view->Items().Count()) {
            return Target{view->Items()[segment.index], nullptr};
        }
        return std::nullopt;
    }
    if (auto* tree = As<TTreeView>(object); tree != nullptr && !columns) {
        TTreeNodes* nodes = tree->GetItems();
        if (nodes != nullptr && segment.index >= 0 && segment.index < nodes->Count()) {
            return Target{nodes->Item(segment.index), nullptr};
        }
        return std::nullopt;
    }
    if (auto* collection = As<TCollection>(object)) {
        if (segment.index >= 0 && segment.index < collection->Count()) {
            return Target{collection->Items(segment.index), nullptr};
        }
        return std::nullopt;
    }
    // Any other object falls back to a plain property lookup and drops the index, so "Items_2" on
    // a combo box yields its whole Items list.
    return PropertyTarget(object, segment.name);
}

// The most lines a language file may give a list. A list is padded with
// empty lines up to the line an attribute names, and no form's list comes
// near this many, while an index of a hundred million would cost gigabytes
// for one attribute of a small file.
constexpr int kMaxListLines = 65535;

void SetLine(TStringList& list, int index, const std::string& value) {
    if (index < 0) {
        return;
    }
    while (list.Count() <= index) {
        list.Add("");
    }
    list.Put(index, value);
}

void ApplyValue(const Target& target, const Segment& last, const std::string& value) {
    // A string list takes the value as the line the last index names; list items and tree nodes
    // use their own caption or text setters, anything else a property set by name.
    if (target.list != nullptr) {
        SetLine(*target.list, last.index, value);
        return;
    }
    if (auto* row = As<TListItem>(target.object);
        row != nullptr && SameText(last.name, "Caption")) {
        row->SetCaption(value);
        return;
    }
    if (auto* node = As<TTreeNode>(target.object); node != nullptr && SameText(last.name, "Text")) {
        node->SetText(value);
        return;
    }
    TrySetPropertyPath(target.object, last.name, Variant(value));
}

bool IsIndexable(const Segment& segment) {
    return segment.indexed &&
           (SameText(segment.name, "Items") || SameText(segment.name, "Columns"));
}

} // namespace

void TComponentRead::ReadAttribute(const Variant& key) {
    if (element_.empty()) {
        return;
    }
    pugi::xml_attribute found;
    if (key.Kind() == VariantKind::Integer || key.Kind() == VariantKind::Int64) {
        const std::int64_t wanted = key.AsInt64();
        if (wanted < 0) {
            return;
        }
        // Integer keys reuse a cursor: ReadAll's 0, 1, 2 each advance it one attribute, while a
        // smaller index or a cursor run off the end restarts from the first. An index past the
        // last attribute finds nothing.
        if (!cursor_ || wanted < cursorAt_) {
            cursor_ = element_.first_attribute();
            cursorAt_ = 0;
        }
        for (; cursor_ && cursorAt_ < wanted; ++cursorAt_) {
            cursor_ = cursor_.next_attribute();
        }
        found = cursor_;
    } else if (key.IsString()) {
        // A string key looks the attribute up by name; keys of other kinds do nothing.
        found = element_.attribute(key.AsString().c_str());
    }
    if (found) {
        ApplyAttribute(found);
    }
}

void TComponentRead::ReadAll() {
    int count = 0;
    for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) {
        ++count;
    }
    for (int index = 0; index < count; ++index) {
        ReadAttribute(Variant(index));
    }
}

void TComponentRead::ApplyAttribute(pugi::xml_attribute attribute) {
    if (component_ == nullptr || !attribute) {
        return;
    }
    const std::vector<std::string> segments = SplitPath(attribute.name());
    const std::string value = attribute.value();
    Target target{component_, nullptr};
    std::size_t lastAt = segments.size() - 1;
    for (std::size_t at = 0; at + 1 < segments.size(); ++at) {
        const std::string& text = segments[at];
        if (target.object == nullptr) {
            return; // a string list holds no further properties
        }
        // A segment without an underscore crosses one plain property; a missing property or null
        // value ends the attribute unapplied.
        if (text.find('_') == std::string::npos) {
            const std::optional<Target> next = PropertyTarget(target.object, text);
            if (!next) {
                return;
            }
            target = *next;
            continue;
        }
        const Segment segment = SplitSegment(text);
        if (!IsIndexable(segment)) {
            lastAt = at; // the walk ends here; this segment names the property
            break;
        }
        const std::optional<Target> next = IndexedStep(target.object, segment);
        if (!next) {
            return;
        }
        target = *next;
    }
    const Segment last = SplitSegment(segments[lastAt]);
    // An indexed last segment still on the component names one of its string lists; on another
    // object the index is unused and the name is set as a property.
    if (target.object == component_ && last.index >= 0) {
        const std::optional<Target> property = PropertyTarget(component_, last.name);
        if (!property) {
            return;
        }
        target = *property;
    }
    if (target.object == nullptr && target.list == nullptr) {
        return;
    }
    // Only list targets are capped; the attribute is logged and skipped.
    if (target.list != nullptr && last.index >= kMaxListLines) {
        services::ProcessAlertLog().WriteAlert("LangController",
                                               component_->GetName() + ": " + attribute.name() +
                                                   " skipped: a list holds at most " +
                                                   IntToStr(kMaxListLines) + " lines",
                                               "D");
        return;
    }
    ApplyValue(target, last, value);
}

void TCustomComboBoxRead::ReadAll() {
    auto* combo = As<TComboBox>(GetComponent());
    // The selection is read before the attributes replace the items and set again afterwards.
    const int selected = combo != nullptr ? combo->GetItemIndex() : -1;
    TComponentRead::ReadAll();
    if (combo != nullptr) {
        combo->SetItemIndex(selected);
    }
}

void TwwDBCustomComboBoxRead::ReadAll() {
    TComponent* combo = GetComponent();
    // Read and written by property name, since components of this reader are matched by class name
    // rather than as TComboBox.
    const std::int64_t selected = GetOrdPropertyByName(combo, "ItemIndex");
    TComponentRead::ReadAll();
    SetOrdPropertyByName(combo, "ItemIndex", selected);
}

namespace {

bool IsInfoPowerComboBox(const TComponent& component) {
    // Walks the class chain by name, so any subclass of TwwDBCustomComboBox matches too.
    for (const TClassInfo* cls = &component.ClassType(); cls != nullptr; cls = cls->Parent()) {
        if (SameText(cls->Name(), "TwwDBCustomComboBox")) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* component,
                                                        pugi::xml_node element) {
    // The TwwDBCustomComboBox check comes first, then TComboBox; every other component, null
    // included, gets the plain reader.
    if (component != nullptr && IsInfoPowerComboBox(*component)) {
        return std::make_unique<TwwDBCustomComboBoxRead>(component, element);
    }
    if (As<TComboBox>(component) != nullptr) {
        return std::make_unique<TCustomComboBoxRead>(component, element);
    }
    return std::make_unique<TComponentRead>(component, element);
}

bool TLangReader::IsExcluded(const std::string& name) const {
    const std::string wanted = Trim(name);
    for (int i = 0; i < exclude_.Count(); ++i) {
        if (SameText(Trim(exclude_[i]), wanted)) {
            return true;
        }
    }
    return false;
}

void TLangReader::Apply(TComponent* component, pugi::xml_node element) {
    beforeLoad_(sender_, component, element);
    TReaderFactory::CreateReader(component, element)->ReadAll();
    afterLoad_(sender_, component, element);
}

// A form gets the root element and then, if its name has an element too, that element as well. An
// excluded or unnamed component skips only its own element; its owned components are still
// visited.
void TLangReader::LoadComponent(TComponent* component) {
    if (component == nullptr) {
        return;
    }
    const pugi::xml_node root = document_.document_element();
    if (As<TCustomForm>(component) != nullptr && root) {
        Apply(component, root);
    }
    const std::string& name = component->GetName();
    if (!name.empty() && !IsExcluded(name)) {
        // The first element of that name anywhere in the document ("//name").
        const pugi::xml_node element = document_.find_node([&name](pugi::xml_node node) {
            return node.type() == pugi::node_element && name == node.name();
        });
        if (element) {
            Apply(component, element);
        }
    }
    for (int i = 0; i < component->ComponentCount(); ++i) {
        LoadComponent(component->Components(i));
    }
}

} // namespace kvc::language
