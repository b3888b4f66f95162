/*
 * Applies parsed definition trees to a live component. A Loader walks each tree: it creates or
 * finds each child component, assigns its properties at once, and queues references to components
 * and methods as fixups. Finish must follow the last Apply. It resolves the fixups, so a name may
 * refer to a component declared later or in a later tree. It then takes csReading off every
 * tracked component and calls Loaded on each. ReadFormDefinitions runs one Loader over the
 * definitions of a form's class chain, oldest ancestor first, so inherited entries find the
 * components their ancestors created.
 */
#include "toolkit/forms/form_loader.h"

#include "runtime/string_list.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "toolkit/core/collection.h"
#include "toolkit/form.h"
#include "toolkit/forms/form_definitions.h"

#include <algorithm>
#include <vector>

namespace kvc {

namespace {

// A component is named by class and name, for example "TButton 'btnOk'"; any other object is named
// by its class only.
std::string Describe(const TObject& object) {
    if (const auto* c = As<TComponent>(&object)) {
        return std::string(c->ClassName()) + " '" + c->GetName() + "'";
    }
    return std::string(object.ClassName());
}

// One Loader serves a whole load. Its fixups and its list of tracked components persist across
// several Apply calls until Finish.
class Loader {
public:
    explicit Loader(TComponent& root) : root_(root) {}

    // className: the class whose definition this is (the root's class or
    // one of its ancestors).
    void Apply(const DfmObject& tree, std::string_view fileName, std::string_view className) {
        file_ = std::string(fileName);
        // The tree's root must name the class being loaded; a definition "object frmMain:
        // TfrmOther" applied for TfrmMain fails.
        if (!SameText(tree.className, className)) {
            Fail(tree.line,
                 "the definition is of " + tree.className + ", not of " + std::string(className));
        }
        // The root is renamed only when the definition gives a different name, ignoring case.
        // Renaming through UniqueRootName avoids a clash with another component of the same owner.
        if (!tree.name.empty() && !SameText(tree.name, root_.GetName())) {
            Guard(tree.line, [&] { root_.SetName(UniqueRootName(tree.name)); });
        }
        // The root is tracked before its properties are applied, so its setters already run with
        // csLoading and csReading set.
        Track(root_);
        ApplyProperties(root_, tree.properties);
        for (const DfmObject& child : tree.children) {
            ApplyChild(child, root_);
        }
    }

    void Finish() {
        for (const Fixup& f : fixups_) {
            // Fixups from an ancestor's tree keep that tree's file, so each error names the file
            // its value came from.
            file_ = f.file;
            Resolve(f);
        }
        fixups_.clear();
        // Every component leaves csReading before the first Loaded call, so no Loaded handler sees
        // another loaded component still marked as reading.
        for (TComponent* c : loaded_) {
            c->ExcludeState(csReading);
        }
        for (TComponent* c : loaded_) {
            c->Loaded();
        }
    }

private:
    // A deferred assignment of a component reference or an event handler. Finish resolves it by
    // name once every tree has been applied; the file and line serve its error message.
    struct Fixup {
        TObject* target;
        const TPropInfo* prop;
        std::string name;
        std::string file;
        int line;
    };

    [[noreturn]] void Fail(int line, const std::string& message) const {
        // Messages take the form "file:line: message".
        throw EReadError(file_ + ":" + IntToStr(line) + ": " + message);
    }

    // Filer errors pass through unchanged, which keeps the innermost location. Any other Exception
    // is rewrapped with this file and line.
    template <class F> void Guard(int line, F&& action) {
        try {
            action();
        } catch (const EFilerError&) {
            throw;
        } catch (const Exception& e) {
            Fail(line, e.Message());
        }
    }

    void Track(TComponent& c) {
        // A component is marked and recorded once even when several definitions in a chain mention
        // it, so Loaded runs once per component.
        if (std::find(loaded_.begin(), loaded_.end(), &c) == loaded_.end()) {
            c.IncludeState(csLoading);
            c.IncludeState(csReading);
            loaded_.push_back(&c);
        }
    }

    // A second form of a class owned by the same owner is named frmX_1, ...
    std::string UniqueRootName(const std::string& name) const {
        TComponent* owner = root_.Owner();
        if (owner == nullptr || owner->FindComponent(name) == nullptr) {
            return name;
        }
        // Counts up from 1 until it finds a free name or one this root already holds. With frmX
        // and frmX_1 owned by other components, the result is frmX_2.
        for (int i = 1;; ++i) {
            std::string candidate = name + "_" + IntToStr(i);
            TComponent* taken = owner->FindComponent(candidate);
            if (taken == nullptr || taken == &root_) {
                return candidate;
            }
        }
    }

    const TClassInfo* ClassFor(const DfmObject& node) const {
        if (const TClassInfo* cls = FindClass(node.className)) {
            return cls;
        }
        // A class nobody registered is still known through the form's field
        // of that name.
        if (const TFieldInfo* field = root_.ClassType().FindField(node.name)) {
            if (SameText(field->FieldClass().Name(), node.className)) {
                return &field->FieldClass();
            }
        }
        return nullptr;
    }

    void ApplyChild(const DfmObject& node, TComponent& parent) {
        TComponent* component = nullptr;
        // An inherited node refers to a component that an earlier definition in the chain created.
        // Its class name must match exactly; a descendant class fails.
        if (node.kind == DfmObject::Kind::Inherited) {
            component = root_.FindComponent(node.name);
            if (component == nullptr) {
                Fail(node.line, "inherited component '" + node.name + "' not found");
            }
            if (!SameText(component->ClassName(), node.className)) {
                Fail(node.line, "inherited component '" + node.name + "' is a " +
                                    std::string(component->ClassName()) + ", not a " +
                                    node.className);
            }
        } else {
            const TClassInfo* cls = ClassFor(node);
            if (cls == nullptr) {
                // Thrown directly rather than through Fail, so a caller can tell an unknown class
                // apart from other read errors.
                throw EClassNotFound(file_ + ":" + IntToStr(node.line) + ": class '" +
                                     node.className + "' not found (component '" + node.name +
                                     "')");
            }
            // The new component is marked as loading and reading before it is named, inserted into
            // the root's components or parented, so those steps see it as being read. Ownership
            // moves to the root. Any failure is reported at this node's line.
            Guard(node.line, [&] {
                TOwned<TComponent> created = TComponent::CreateInstance(*cls);
                created->IncludeState(csLoading);
                created->IncludeState(csReading);
                created->SetName(node.name);
                component = root_.InsertComponent(std::move(created));
                component->AfterConstruction();
                component->SetParentComponent(&parent);
            });
        }
        // Tracking an inherited component marks it now; for a new one this only records it again
        // if it is missing.
        Track(*component);
        ApplyProperties(*component, node.properties);
        for (const DfmObject& child : node.children) {
            ApplyChild(child, *component);
        }
    }

    void ApplyProperties(TObject& target, const std::vector<DfmProperty>& properties) {
        for (const DfmProperty& p : properties) {
            ApplyProperty(target, p);
        }
    }

    // Walks a dotted name one segment at a time through owned sub-objects. For "Font.Style", Font
    // is found on the target, its object is fetched, and Style is set on that object. Messages
    // always describe the outer target.
    void ApplyProperty(TObject& target, const DfmProperty& p) {
        TObject* object = &target;
        std::string_view path = p.name;
        while (true) {
            std::size_t dot = path.find('.');
            std::string_view part = path.substr(0, dot);
            const TPropInfo* prop = object->ClassType().FindProperty(part);
            if (prop == nullptr) {
                Fail(p.line, "unknown property '" + p.name + "' of " + Describe(target));
            }
            if (dot == std::string_view::npos) {
                SetValue(*object, *prop, p, target);
                return;
            }
            std::string_view rest = path.substr(dot + 1);
            // A name such as "Lines.Strings" assigns the string-list property Lines itself.
            if (prop->kind == TPropKind::StringList && SameText(rest, "Strings")) {
                SetValue(*object, *prop, p, target);
                return;
            }
            // Only owned object properties can be descended. References and scalar properties stop
            // the walk.
            if (prop->kind != TPropKind::Object || prop->isReference) {
                Fail(p.line, "property '" + std::string(part) + "' of " + Describe(target) +
                                 " has no sub-properties");
            }
            object = prop->getObject(*object);
            if (object == nullptr) {
                Fail(p.line, "property '" + std::string(part) + "' of " + Describe(target) +
                                 " holds no object");
            }
            path = rest;
        }
    }

    [[noreturn]] void BadValue(const DfmProperty& p, const TObject& owner,
                               const std::string& expected) {
        Fail(p.value.line, "invalid value for property '" + p.name + "' of " + Describe(owner) +
                               ": " + expected + " expected");
    }

    // A value the property's setter refuses (a grid larger than a form can
    // show, a fixed column past the last) names the property and its owner
    // before the setter's reason.
    void SetValue(TObject& object, const TPropInfo& prop, const DfmProperty& p,
                  const TObject& owner) {
        try {
            Assign(object, prop, p, owner);
        } catch (const EFilerError&) {
            throw;
        } catch (const Exception& e) {
            Fail(p.line, "invalid value for property '" + p.name + "' of " + Describe(owner) +
                             ": " + e.Message());
        }
    }

    void Assign(TObject& object, const TPropInfo& prop, const DfmProperty& p,
                const TObject& owner) {
        using K = DfmValue::Kind;
        const DfmValue& v = p.value;
        // Read-only string lists and collections are still accepted: they are filled through the
        // object their getter returns.
        if (prop.IsReadOnly() && prop.kind != TPropKind::StringList &&
            prop.kind != TPropKind::Collection) {
            Fail(p.line, "property '" + p.name + "' of " + Describe(owner) + " is read-only");
        }
        switch (prop.kind) {
        case TPropKind::String:
            if (v.kind != K::String) {
                BadValue(p, owner, "a text");
            }
            prop.setStr(object, v.text);
            return;
        case TPropKind::Integer: {
            std::int64_t value = 0;
            // An identifier is accepted only if the property's identifier map knows it. An integer
            // is always accepted.
            if (v.kind == K::Integer) {
                value = v.integer;
            } else if (v.kind == K::Identifier && prop.identMap != nullptr &&
                       prop.identMap->ValueOf(v.text)) {
                value = *prop.identMap->ValueOf(v.text);
            } else {
                BadValue(p, owner,
                         prop.identMap != nullptr
                             ? "an integer or a name of " + std::string(prop.identMap->TypeName())
                             : "an integer");
            }
            prop.setOrd(object, value);
            return;
        }
        case TPropKind::Char: {
            std::int64_t value = 0;
            if (v.kind == K::Integer) {
                value = v.integer;
            } else if (v.kind == K::String && Utf8Length(v.text) == 1) {
                std::size_t pos = 0;
                value = NextCodePoint(v.text, pos);
            } else {
                BadValue(p, owner, "a character");
            }
            prop.setOrd(object, value);
            return;
        }
        case TPropKind::Enumeration: {
            auto value = v.kind == K::Identifier ? prop.enumInfo->ValueOf(v.text) : std::nullopt;
            if (!value) {
                BadValue(p, owner, "a value of " + std::string(prop.enumInfo->TypeName()));
            }
            prop.setOrd(object, *value);
            return;
        }
        case TPropKind::Set: {
            if (v.kind != K::Set) {
                BadValue(p, owner, "a set");
            }
            std::int64_t bits = 0;
            for (const std::string& name : v.names) {
                auto e = prop.enumInfo->ValueOf(name);
                if (!e) {
                    BadValue(p, owner, "a set of " + std::string(prop.enumInfo->TypeName()));
                }
                // Each named element sets the bit of its ordinal, so ordinals 0 and 2 give 5. A
                // repeated name sets the same bit again.
                bits |= std::int64_t(1) << *e;
            }
            prop.setOrd(object, bits);
            return;
        }
        case TPropKind::Boolean: {
            // Only the identifiers True and False are accepted, in any letter case; integers are
            // rejected.
            if (v.kind != K::Identifier ||
                !(SameText(v.text, "True") || SameText(v.text, "False"))) {
                BadValue(p, owner, "True or False");
            }
            bool value = SameText(v.text, "True");
            prop.setOrd(object, value ? 1 : 0);
            return;
        }
        case TPropKind::Float: {
            if (v.kind != K::Integer && v.kind != K::Float) {
                BadValue(p, owner, "a number");
            }
            // Integers are accepted and converted to double.
            double value = v.kind == K::Integer ? double(v.integer) : v.number;
            prop.setFloat(object, value);
            return;
        }
        case TPropKind::Object:
        case TPropKind::Event:
            // Only reference properties take a name here; owned sub-objects are set through dotted
            // names instead. The assignment waits until Finish, because the named component or
            // method may not exist yet.
            if (v.kind != K::Identifier || (prop.kind == TPropKind::Object && !prop.isReference)) {
                BadValue(p, owner,
                         prop.kind == TPropKind::Event ? "a method name" : "a component name");
            }
            fixups_.push_back(Fixup{&object, &prop, v.text, file_, v.line});
            return;
        case TPropKind::StringList: {
            if (v.kind != K::List) {
                BadValue(p, owner, "a list of texts");
            }
            TStringList list;
            for (const DfmValue& item : v.list) {
                if (item.kind != K::String) {
                    BadValue(p, owner, "a list of texts");
                }
                list.Add(item.text);
            }
            // A setter is preferred. Without one, the list is copied into the list the getter
            // returns.
            if (prop.setList) {
                prop.setList(object, list);
            } else if (TStringList* target = prop.getList(object)) {
                *target = list;
            }
            return;
        }
        case TPropKind::Collection: {
            if (v.kind != K::Collection) {
                BadValue(p, owner, "a collection");
            }
            auto* collection = static_cast<TCollection*>(prop.getObject(object));
            if (collection == nullptr) {
                Fail(p.line,
                     "property '" + p.name + "' of " + Describe(owner) + " holds no collection");
            }
            // Existing items are cleared first, so a later definition in the chain replaces an
            // ancestor's items instead of appending to them. Item properties go through
            // ApplyProperty, so dotted names work inside items.
            collection->Clear();
            for (const auto& itemProperties : v.items) {
                TCollectionItem* item = collection->Add();
                for (const DfmProperty& ip : itemProperties) {
                    ApplyProperty(*item, ip);
                }
            }
            return;
        }
        case TPropKind::Binary:
            if (v.kind != K::Binary) {
                BadValue(p, owner, "binary data");
            }
            prop.setBytes(object, v.bytes);
            return;
        }
    }

    void Resolve(const Fixup& f) {
        // "nil", in any letter case, clears the handler or the reference.
        bool nil = SameText(f.name, "nil");
        if (f.prop->kind == TPropKind::Event) {
            TMethod method;
            if (!nil) {
                // Methods are looked up on the root's class, and the handler is bound to the root
                // as its instance.
                const TMethodInfo* info = root_.ClassType().FindMethod(f.name);
                if (info == nullptr) {
                    Fail(f.line, "unknown method '" + f.name + "' for property '" + f.prop->name +
                                     "' of " + Describe(*f.target));
                }
                method = TMethod{info, &root_};
            }
            Guard(f.line, [&] { f.prop->setEvent(*f.target, method); });
            return;
        }
        TComponent* component = nullptr;
        if (!nil) {
            // A name equal to the root's refers to the root itself; any other name is looked up
            // with FindComponent.
            component = SameText(f.name, root_.GetName()) ? &root_ : root_.FindComponent(f.name);
            if (component == nullptr) {
                Fail(f.line, "unknown component '" + f.name + "' for property '" + f.prop->name +
                                 "' of " + Describe(*f.target));
            }
            // The component must inherit from the property's declared class; descendants are
            // accepted.
            if (!component->InheritsFrom(*f.prop->ObjectClass())) {
                Fail(f.line, "component '" + f.name + "' is a " +
                                 std::string(component->ClassName()) + ", not a " +
                                 std::string(f.prop->ObjectClass()->Name()) + " for property '" +
                                 f.prop->name + "'");
            }
        }
        Guard(f.line, [&] { f.prop->setObject(*f.target, component); });
    }

    TComponent& root_;
    std::string file_;
    std::vector<Fixup> fixups_;
    std::vector<TComponent*> loaded_;
};

} // namespace

// Loads a single tree whose root must name the root's own class, then finishes at once.
void ReadComponentDefinition(TComponent& root, const DfmObject& tree, std::string_view fileName) {
    Loader loader(root);
    loader.Apply(tree, fileName, root.ClassName());
    loader.Finish();
}

void ReadFormDefinitions(TCustomForm& form) {
    // Collects the form's class and its ancestors, stopping before TForm or TCustomForm. Each
    // class is inserted at the front, so for TfrmChild derived from TfrmBase derived from TForm,
    // the chain is [TfrmBase, TfrmChild].
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* cls = &form.ClassType();
         cls != nullptr && cls != &TForm::StaticClassInfo() &&
         cls != &TCustomForm::StaticClassInfo();
         cls = cls->Parent()) {
        chain.insert(chain.begin(), cls);
    }
    Loader loader(form);
    bool any = false;
    for (const TClassInfo* cls : chain) {
        auto tree = ParsedFormDefinition(cls->Name());
        // Classes without a definition are skipped. If no class has one, Finish is skipped too, so
        // no Loaded call is made.
        if (!tree) {
            continue;
        }
        any = true;
        // The definition is looked up only for its file name, which goes into messages.
        const TFormDefinition* definition = FindFormDefinition(cls->Name());
        loader.Apply(*tree, definition->fileName, cls->Name());
    }
    if (any) {
        loader.Finish();
    }
}

} // namespace kvc
