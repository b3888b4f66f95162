/*
 * Gives late-bound objects their shared call path: every convenience call of Dispatch funnels into
 * InvokeReportingOleErrors, which turns other runtime exceptions into EOleError. DispatchObject
 * keeps one Member per name in a map ordered without regard to letter case. Its Invoke picks the
 * method, getter or setter by the kind of access, with fallbacks between method and property. An
 * unbound object refuses every access.
 */
#include "runtime/dispatch.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <vector>

namespace kvc {
namespace {

// Wraps a member or class name in single quotes for error messages.
std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

[[noreturn]] void ThrowBadArgCount(std::string_view name) {
    throw EOleError("Invalid number of parameters for " + Quoted(name));
}

// Its Invoke ignores kind and arguments and always throws, e.g. "Cannot call 'Open': the object
// 'X' was read from JSON and is not bound to a live object".
class UnboundDispatch final : public Dispatch {
public:
    UnboundDispatch(std::string className, std::string why)
        : className_(std::move(className)), why_(std::move(why)) {}

    std::string ClassName() const override { return className_; }
    Variant Invoke(std::string_view name, InvokeKind, DispatchArgs) override {
        throw EOleError("Cannot call " + Quoted(name) + ": the object " + Quoted(className_) + " " +
                        why_);
    }

private:
    std::string className_;
    std::string why_;
};

} // namespace

void ThrowUnknownMember(std::string_view name) {
    throw EOleError("Method " + Quoted(name) + " not supported by automation object");
}

std::shared_ptr<Dispatch> MakeUnboundDispatch(std::string className, std::string why) {
    return std::make_shared<UnboundDispatch>(std::move(className), std::move(why));
}

// Because of the transparent comparator, members_.find takes a string_view without first building
// a std::string.
bool NameLess::operator()(std::string_view a, std::string_view b) const {
    return CompareText(a, b) < 0;
}

// EOleError and EAbort are caught first, so they pass unchanged and are never rewrapped by the
// Exception handler. Exceptions that are not Exception are not caught here at all.
Variant Dispatch::InvokeReportingOleErrors(std::string_view name, InvokeKind kind,
                                           DispatchArgs args) {
    try {
        return Invoke(name, kind, args);
    } catch (const EOleError&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        throw EOleError(e.Message());
    }
}

Variant Dispatch::Call(std::string_view name) {
    return InvokeReportingOleErrors(name, InvokeKind::Method, {});
}

Variant Dispatch::Call(std::string_view name, std::initializer_list<DispatchArg> args) {
    // An initializer_list holds const elements, so they are copied into a vector to form a mutable
    // span. A by-reference copy keeps its pointer, so the callee still writes the caller's
    // Variant.
    std::vector<DispatchArg> own(args);
    return InvokeReportingOleErrors(name, InvokeKind::Method, own);
}

Variant Dispatch::Call(std::string_view name, DispatchArgs args) {
    return InvokeReportingOleErrors(name, InvokeKind::Method, args);
}

Variant Dispatch::Get(std::string_view name) {
    return InvokeReportingOleErrors(name, InvokeKind::PropertyGet, {});
}

void Dispatch::Put(std::string_view name, Variant value) {
    // The value becomes the single by-value argument, a span of one over this local.
    DispatchArg arg(std::move(value));
    InvokeReportingOleErrors(name, InvokeKind::PropertyPut, DispatchArgs(&arg, 1));
}

DispatchObject::DispatchObject(std::string className) : className_(std::move(className)) {}

bool DispatchObject::HasMember(std::string_view name) const {
    auto it = members_.find(name);
    // A name whose registered functions are all empty does not count as a member.
    return it != members_.end() && (it->second.method || it->second.getter || it->second.setter);
}

// Finds or creates the entry, so AddMethod and AddProperty on one name fill parts of the same
// member.
DispatchObject::Member& DispatchObject::Entry(std::string_view name) {
    auto it = members_.find(name);
    if (it == members_.end()) {
        it = members_.emplace(std::string(name), Member{}).first;
    }
    return it->second;
}

void DispatchObject::AddMethod(std::string_view name, MethodFn method) {
    AddMethod(name, kAnyArgCount, std::move(method));
}

void DispatchObject::AddMethod(std::string_view name, int argCount, MethodFn method) {
    Member& member = Entry(name);
    member.method = std::move(method);
    member.argCount = argCount;
}

void DispatchObject::AddProperty(std::string_view name, GetterFn getter, SetterFn setter) {
    Member& member = Entry(name);
    member.getter = std::move(getter);
    member.setter = std::move(setter);
}

void DispatchObject::AddField(std::string_view name, Variant& field) {
    AddProperty(
        name, [&field] { return field; }, [&field](const Variant& value) { field = value; });
}

Variant DispatchObject::CallMethod(std::string_view name, const Member& member,
                                   DispatchArgs args) const {
    // For example, a member registered with argCount 1 and called with two arguments raises
    // "Invalid number of parameters for 'Request'".
    if (member.argCount != kAnyArgCount && std::size_t(member.argCount) != args.size()) {
        ThrowBadArgCount(name);
    }
    return member.method(args);
}

Variant DispatchObject::ReadProperty(std::string_view name, const Member& member,
                                     DispatchArgs args) const {
    if (!member.getter) {
        ThrowUnknownMember(name);
    }
    // Getters take no arguments, so any argument, including an index, raises the bad-count error.
    if (!args.empty()) {
        ThrowBadArgCount(name);
    }
    return member.getter();
}

void DispatchObject::WriteProperty(std::string_view name, const Member& member,
                                   DispatchArgs args) const {
    // A member that has only a getter reports read-only. A member that has only a method is
    // reported as unknown.
    if (!member.setter) {
        if (member.getter) {
            throw EOleError("Property " + Quoted(name) + " is read-only");
        }
        ThrowUnknownMember(name);
    }
    if (args.size() != 1) {
        ThrowBadArgCount(name);
    }
    member.setter(args[0].Value());
}

Variant DispatchObject::Invoke(std::string_view name, InvokeKind kind, DispatchArgs args) {
    auto it = members_.find(name);
    if (it == members_.end()) {
        ThrowUnknownMember(name);
    }
    const Member& member = it->second;
    switch (kind) {
    case InvokeKind::Method:
        // Without a method the call reads the property: no arguments returns the getter's value,
        // arguments raise a bad count, and a setter-only member is unknown.
        return member.method ? CallMethod(name, member, args) : ReadProperty(name, member, args);
    case InvokeKind::PropertyGet:
        // A method-only member read as a property is called with the given arguments, e.g. zero,
        // which its argCount must allow.
        return member.getter || !member.method ? ReadProperty(name, member, args)
                                               : CallMethod(name, member, args);
    case InvokeKind::PropertyPut:
        WriteProperty(name, member, args);
        return {};
    }
    // Reached only for a kind value outside the three enumerators.
    ThrowUnknownMember(name);
}

} // namespace kvc
