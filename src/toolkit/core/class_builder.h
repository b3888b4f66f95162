// Registration of a class's published members, one line each, inside
// KVC_REGISTER_CLASS(TClass) { ... }:
//
//   c.Property("Text", &TEdit::GetText, &TEdit::SetText);        // kind from the getter's type
//   c.Property("Align", &TControl::GetAlign, &TControl::SetAlign); // enumeration with names
//   c.Property("Font", &TControl::GetFont, &TControl::SetFont);    // object, dotted sub-properties
//   c.Event("OnChange", &TEdit::OnChange);
//   KVC_METHOD(btnOkClick);                                         // published method
//   KVC_FIELD(btnOk);                                               // component field of a form
//
// A base class declares the properties its descendants share without
// publishing them, and each descendant publishes those it shows by name:
//
//   c.Declare("Color", &TControl::GetColor, &TControl::SetColor);  // in TControl
//   c.DeclareEvent("OnClick", &TControl::OnClick);
//   c.Publish({"Color", "OnClick"});                                // in TCheckBox
#pragma once

#include "runtime/string_list.h"
#include "toolkit/core/object.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

namespace kvc {

class TComponent;
class TCollection;

namespace detail {
// Takes the value type of a const, zero-argument member getter, with const and references dropped,
// so a getter returning const std::string& is classed as std::string. A non-const getter matches
// no specialization and fails to compile.
template <class G> struct GetterTraits;
template <class B, class R> struct GetterTraits<R (B::*)() const> {
    using Value = std::remove_cvref_t<R>;
};
// The setter's parameter type, stripped the same way. FromOrd uses it to rebuild exactly the type
// the setter takes.
template <class S> struct SetterTraits;
template <class B, class P> struct SetterTraits<void (B::*)(P)> {
    using Arg = std::remove_cvref_t<P>;
};

template <class T> std::unique_ptr<TObject> Construct() {
    return std::make_unique<T>();
}
// Abstract or non-default-constructible classes get a null factory: their class info exists, but
// it cannot create instances.
template <class T> constexpr TClassInfo::Factory FactoryOf() {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        return &Construct<T>;
    } else {
        return nullptr;
    }
}
// Required of every object property's pointee, so object properties only point to classes that
// have class info.
template <class T>
concept HasStaticClassInfo = requires {
    { T::StaticClassInfo() } -> std::same_as<const TClassInfo&>;
};
} // namespace detail

// Every lambda stored by the builder casts the TObject back to T with static_cast, so the records
// must only be used on a T or a descendant.
template <class T> class TClassBuilder {
public:
    using Class = T;

    explicit TClassBuilder(TClassInfo& info) : info_(info) {}

    // Run as the initializer from TClassInfo's constructor (see KVC_REGISTER_CLASS), after the
    // parent's indexes have been copied. A member registered here under an inherited name
    // therefore replaces the inherited entry.
    static void Initialize(TClassInfo& info) {
        TClassBuilder builder(info);
        T::RegisterMembers(builder);
    }

    // The setter defaults to nullptr. Without one, no set function is stored and the property
    // reports read-only.
    template <class Getter, class Setter = std::nullptr_t>
    TPropInfo& Property(std::string_view name, Getter getter, Setter setter = nullptr) {
        return info_.AddProperty(Describe(name, getter, setter));
    }
    template <class Getter, class Setter = std::nullptr_t>
    void Declare(std::string_view name, Getter getter, Setter setter = nullptr) {
        // Declared properties go into a separate index and stay out of the published list until
        // some class publishes them by name.
        info_.DeclareProperty(Describe(name, getter, setter));
    }

    template <class B, class... Args>
    TPropInfo& Event(std::string_view name, TEvent<Args...> B::*member) {
        return info_.AddProperty(DescribeEvent(name, member));
    }
    template <class B, class... Args>
    void DeclareEvent(std::string_view name, TEvent<Args...> B::*member) {
        info_.DeclareProperty(DescribeEvent(name, member));
    }

    // Publishes properties and events this class or an ancestor declared.
    void Publish(std::initializer_list<std::string_view> names) {
        // Each name is resolved at the time of the call, so a Declare in the same registration
        // must come before the Publish. Unknown names throw.
        for (std::string_view name : names) {
            info_.PublishDeclared(name);
        }
    }

    template <auto Member> void Method(std::string_view name) {
        using Traits = detail::MemberTraits<decltype(Member)>;
        // Member is a template argument, so a separate thunk is produced for each published
        // method.
        info_.AddMethod(name, Traits::Signature(), Traits::template Thunk<Member>());
    }

    template <class B, class F> void Field(std::string_view name, F* B::*member) {
        TFieldInfo f;
        f.name = std::string(name);
        f.fieldClassOf = &F::StaticClassInfo;
        // The stored setter static_casts the component to F* without checking, so the caller must
        // pass an F, a descendant of F, or null.
        f.set = [=](TObject& o, TObject* c) { static_cast<T&>(o).*member = static_cast<F*>(c); };
        info_.AddField(std::move(f));
    }

private:
    // Chooses the property kind from the getter's value type at compile time: string, byte vector,
    // double, pointers (string list, collection or other object), and everything else as an
    // ordinal. Only the branch taken is instantiated, so the getter and setter need only support
    // that branch's calls.
    template <class Getter, class Setter>
    static TPropInfo Describe(std::string_view name, Getter getter, Setter setter) {
        using V = typename detail::GetterTraits<Getter>::Value;
        TPropInfo p;
        p.name = std::string(name);
        auto self = [](const TObject& o) -> const T& { return static_cast<const T&>(o); };
        auto mut = [](TObject& o) -> T& { return static_cast<T&>(o); };
        // Every set lambda is guarded by this, so read-only properties leave all set functions
        // empty.
        constexpr bool hasSetter = !std::is_same_v<Setter, std::nullptr_t>;
        if constexpr (std::is_same_v<V, std::string>) {
            p.kind = TPropKind::String;
            p.getStr = [=](const TObject& o) { return (self(o).*getter)(); };
            if constexpr (hasSetter) {
                p.setStr = [=](TObject& o, const std::string& v) { (mut(o).*setter)(v); };
            }
        } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
            p.kind = TPropKind::Binary;
            p.getBytes = [=](const TObject& o) { return (self(o).*getter)(); };
            if constexpr (hasSetter) {
                p.setBytes = [=](TObject& o, const std::vector<std::uint8_t>& v) {
                    (mut(o).*setter)(v);
                };
            }
        } else if constexpr (std::is_same_v<V, double>) {
            p.kind = TPropKind::Float;
            p.getFloat = [=](const TObject& o) { return (self(o).*getter)(); };
            if constexpr (hasSetter) {
                p.setFloat = [=](TObject& o, double v) { (mut(o).*setter)(v); };
            }
        } else if constexpr (std::is_pointer_v<V>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<V>>;
            if constexpr (std::is_same_v<Pointee, TStringList>) {
                p.kind = TPropKind::StringList;
                p.getList = [=](const TObject& o) { return (self(o).*getter)(); };
                if constexpr (hasSetter) {
                    p.setList = [=](TObject& o, const TStringList& v) { (mut(o).*setter)(v); };
                }
            } else {
                // A pointer to anything other than TStringList must point to a class with
                // StaticClassInfo, or compilation stops.
                static_assert(detail::HasStaticClassInfo<Pointee>,
                              "an object property holds a toolkit class");
                // A TCollection base makes it a collection rather than a plain object, and
                // isReference marks TComponent descendants.
                p.kind = std::is_base_of_v<TCollection, Pointee> ? TPropKind::Collection
                                                                 : TPropKind::Object;
                p.objectClassOf = &Pointee::StaticClassInfo;
                p.isReference = std::is_base_of_v<TComponent, Pointee>;
                p.getObject = [=](const TObject& o) -> TObject* { return (self(o).*getter)(); };
                if constexpr (hasSetter) {
                    p.setObject = [=](TObject& o, TObject* v) {
                        (mut(o).*setter)(static_cast<Pointee*>(v));
                    };
                }
            }
        } else {
            // All ordinal kinds share one int64 get/set pair: a bool true reads as 1, and a set
            // reads as its bit mask.
            p.getOrd = [=](const TObject& o) { return ToOrd((self(o).*getter)()); };
            if constexpr (hasSetter) {
                using A = typename detail::SetterTraits<Setter>::Arg;
                p.setOrd = [=](TObject& o, std::int64_t v) { (mut(o).*setter)(FromOrd<A>(v)); };
            }
            // The tests run in order, so NamedEnum and NamedInteger win over the set check. A
            // plain integral type ends up as Integer; any other type fails the static_assert.
            if constexpr (std::is_same_v<V, bool>) {
                p.kind = TPropKind::Boolean;
            } else if constexpr (std::is_same_v<V, char32_t>) {
                p.kind = TPropKind::Char;
            } else if constexpr (NamedEnum<V>) {
                p.kind = TPropKind::Enumeration;
                p.enumInfo = &EnumInfoOf(V{});
            } else if constexpr (NamedInteger<V>) {
                p.kind = TPropKind::Integer;
                p.identMap = &IdentMapOf(V{});
            } else if constexpr (requires { V::FromBits(0u); }) {
                p.kind = TPropKind::Set;
                p.enumInfo = &EnumInfoOf(ElementOf(V{}));
            } else {
                static_assert(std::is_integral_v<V>, "unsupported property type");
                p.kind = TPropKind::Integer;
            }
        }
        return p;
    }

    template <class B, class... Args>
    static TPropInfo DescribeEvent(std::string_view name, TEvent<Args...> B::*member) {
        TPropInfo p;
        p.name = std::string(name);
        p.kind = TPropKind::Event;
        p.signature = &TEvent<Args...>::Signature();
        p.getEvent = [=](const TObject& o) { return (static_cast<const T&>(o).*member).Method(); };
        p.setEvent = [=](TObject& o, const TMethod& m) { (static_cast<T&>(o).*member).Set(m); };
        return p;
    }

    // Types with Bits() (sets) convert through their bit mask; everything else uses a plain cast.
    template <class V> static std::int64_t ToOrd(V v) {
        if constexpr (requires { v.Bits(); }) {
            return std::int64_t(v.Bits());
        } else {
            return std::int64_t(v);
        }
    }
    // Sets are rebuilt from the low 32 bits, and bool treats any nonzero as true, so 2 reads back
    // as true. Other types get a plain static_cast with no range check.
    template <class A> static A FromOrd(std::int64_t v) {
        if constexpr (requires { A::FromBits(0u); }) {
            return A::FromBits(std::uint32_t(v));
        } else if constexpr (std::is_same_v<A, bool>) {
            return v != 0;
        } else {
            return static_cast<A>(v);
        }
    }
    // Only deduces the element type E of a TSet<E>; the returned default element is never used for
    // its value.
    template <class E> static E ElementOf(TSet<E>) { return E{}; }

    TClassInfo& info_;
};

} // namespace kvc

// StaticClassInfo builds its record in a function-local static, so it is made on the first call.
// The parent's record is built first, because its address is an argument to the constructor, and
// the language makes that initialization happen once. The closing function head makes the braces
// after the macro the body of RegisterMembers, with c as the builder.
#define KVC_REGISTER_CLASS(Name)                                                                   \
    const ::kvc::TClassInfo& Name::StaticClassInfo() {                                             \
        static const ::kvc::TClassInfo info(#Name, &inherited::StaticClassInfo(),                  \
                                            ::kvc::detail::FactoryOf<Name>(),                      \
                                            &::kvc::TClassBuilder<Name>::Initialize);              \
        return info;                                                                               \
    }                                                                                              \
    void Name::RegisterMembers([[maybe_unused]] ::kvc::TClassBuilder<Name>& c)

// Both macros take the class from the builder's Class alias, so they need only the member name,
// which also becomes the published name.
#define KVC_METHOD(Name) c.template Method<&std::remove_cvref_t<decltype(c)>::Class::Name>(#Name)
#define KVC_FIELD(Name) c.Field(#Name, &std::remove_cvref_t<decltype(c)>::Class::Name)
