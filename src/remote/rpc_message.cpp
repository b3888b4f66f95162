/*
 * Converts protocol messages to and from MessagePack-encoded lists, and reads a request's leading
 * fields straight from the raw bytes. EncodeMessage builds one list Variant per message kind
 * through Builder and hands it to EncodeVariant. DecodeMessage decodes the whole payload into one
 * Variant, requires a one-dimensional list from 0, and picks a Read helper by its first item; each
 * helper checks the part count and field kinds and throws EWireError through Malformed on any
 * mismatch. The Peek functions walk the bytes without decoding anything and answer nothing instead
 * of throwing, so a request's id, target and member name are known before a full decode is paid
 * for.
 */
#include "remote/rpc_message.h"

#include "runtime/variant_array.h"

#include <iterator>
#include <limits>
#include <type_traits>

namespace kvc::remote {
namespace {

// The first item of every envelope; decoding accepts 0 through kClose, and the switch in
// DecodeMessage reaches its default only for kOpen.
constexpr int kCall = 0;
constexpr int kResult = 1;
constexpr int kError = 2;
constexpr int kOpen = 3;
constexpr int kClose = 4;

Variant ListOf(std::vector<Variant> items) {
    return Variant(VarArray(std::move(items), 0));
}

[[noreturn]] void Malformed(const std::string& what) {
    throw EWireError("Bad message: " + what);
}

// A plain list: one dimension from 0. Its items may be moved from: the
// message is read from a value decoded for it alone.
std::span<Variant> ReadList(Variant& value, const char* what) {
    if (!value.IsArray() || value.Array().DimCount() != 1 || value.Array().LowBound(1) != 0) {
        Malformed(std::string(what) + " is not a list");
    }
    return value.MutableArray().Elements();
}

std::int64_t ReadInteger(const Variant& value, const char* what, std::int64_t low,
                         std::int64_t high) {
    if (value.Kind() != VariantKind::Integer && value.Kind() != VariantKind::Int64) {
        Malformed(std::string(what) + " is not an integer");
    }
    const std::int64_t number = value.AsInt64();
    if (number < low || number > high) {
        Malformed(std::string(what) + " " + std::to_string(number) + " is out of range");
    }
    return number;
}

std::uint32_t ReadId(const Variant& value, const char* what) {
    // The range 0..UINT32_MAX is checked first, so the narrowing cast cannot lose bits; a negative
    // id is refused rather than wrapped.
    return std::uint32_t(ReadInteger(value, what, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::string ReadText(const Variant& value, const char* what) {
    if (value.Kind() != VariantKind::OleStr) {
        Malformed(std::string(what) + " is not a text");
    }
    return value.AsString();
}

void ExpectLength(std::span<const Variant> items, std::size_t length, const char* what) {
    if (items.size() != length) {
        Malformed(std::string(what) + " has " + std::to_string(items.size()) +
                  " parts instead of " + std::to_string(length));
    }
}

Message ReadCall(std::span<Variant> items) {
    // items[0], the type, was already read by DecodeMessage; the other six parts are id, target,
    // kind, name, arguments and flags.
    ExpectLength(items, 7, "a call");
    CallMessage call;
    call.id = ReadId(items[1], "the call id");
    call.target = ReadId(items[2], "the call target");
    call.kind = InvokeKind(ReadInteger(items[3], "the call kind", 0, 2));
    call.name = ReadText(items[4], "the member name");
    const auto args = ReadList(items[5], "the argument list");
    const auto flags = ReadList(items[6], "the by-reference flags");
    // Two arguments with one flag raise here, so byRef always ends up the same length as args,
    // which Session::Invoke indexes by argument.
    if (flags.size() != args.size()) {
        Malformed("the call has " + std::to_string(args.size()) + " arguments and " +
                  std::to_string(flags.size()) + " by-reference flags");
    }
    // Moving is allowed because the list belongs to an envelope decoded for this message alone.
    call.args.assign(std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
    for (const Variant& flag : flags) {
        if (flag.Kind() != VariantKind::Boolean) {
            Malformed("a by-reference flag is not a Boolean");
        }
        call.byRef.push_back(flag.AsBoolean());
    }
    return call;
}

Message ReadResult(std::span<Variant> items) {
    ExpectLength(items, 4, "a result");
    ResultMessage result;
    result.id = ReadId(items[1], "the result id");
    result.result = std::move(items[2]);
    const auto values = ReadList(items[3], "the by-reference values");
    result.byRefValues.assign(std::make_move_iterator(values.begin()),
                              std::make_move_iterator(values.end()));
    return result;
}

Message ReadClose(std::span<Variant> items) {
    ExpectLength(items, 3, "a close");
    // A reason this side does not know yet is still a close.
    const auto reason =
        ReadInteger(items[1], "the close reason", 0, std::numeric_limits<std::int32_t>::max());
    return CloseMessage{CloseReason(reason), ReadText(items[2], "the close text")};
}

// The width bytes at data[at] after a MessagePack lead byte (a number or a
// length), most significant first; nothing for a width of 0 (a lead byte of
// another kind) or past the end.
std::optional<std::uint64_t> PeekBigEndian(std::string_view data, std::size_t& at,
                                           std::size_t width) {
    // Callers have already consumed the lead byte with at no greater than the size, so the
    // subtraction cannot wrap; a 0xcd lead with a single byte left gives nothing.
    if (width == 0 || data.size() - at < width) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | std::uint8_t(data[at++]);
    }
    return value;
}

// One unsigned MessagePack integer at data[at], as the encoder writes one.
std::optional<std::uint64_t> PeekUnsigned(std::string_view data, std::size_t& at) {
    if (at >= data.size()) {
        return std::nullopt;
    }
    const auto lead = std::uint8_t(data[at++]);
    // A positive fixint carries its value in the lead byte itself; a negative fixint or any other
    // lead maps to width 0 and gives nothing.
    if (lead <= 0x7f) {
        return lead;
    }
    return PeekBigEndian(data, at,
                         lead == 0xcc   ? 1
                         : lead == 0xcd ? 2
                         : lead == 0xce ? 4
                         : lead == 0xcf ? 8
                                        : 0);
}

// The envelope's list header, fixarray, array 16 or array 32, at data[at]:
// the number of items.
std::optional<std::uint64_t> PeekListHeader(std::string_view data, std::size_t& at) {
    if (at >= data.size()) {
        return std::nullopt;
    }
    const auto lead = std::uint8_t(data[at++]);
    // A fixarray keeps its count in the low nibble: 0x97 is a seven-item list, the size of a call.
    if ((lead & 0xf0) == 0x90) {
        return lead & 0x0f;
    }
    return PeekBigEndian(data, at, lead == 0xdc ? 2 : lead == 0xdd ? 4 : 0);
}

// One MessagePack string at data[at], as the encoder writes a text.
std::optional<std::string_view> PeekText(std::string_view data, std::size_t& at) {
    if (at >= data.size()) {
        return std::nullopt;
    }
    const auto lead = std::uint8_t(data[at++]);
    // A fixstr (0xa0..0xbf) keeps its length in the low five bits; str 8, 16 and 32 follow with a
    // length of 1, 2 or 4 bytes.
    const std::optional<std::uint64_t> size = (lead & 0xe0) == 0xa0
                                                  ? std::optional<std::uint64_t>(lead & 0x1f)
                                                  : PeekBigEndian(data, at,
                                                                  lead == 0xd9   ? 1
                                                                  : lead == 0xda ? 2
                                                                  : lead == 0xdb ? 4
                                                                                 : 0);
    // The length is checked against the bytes that remain before at moves, so a truncated text
    // gives nothing instead of a short view.
    if (!size || data.size() - at < *size) {
        return std::nullopt;
    }
    at += *size;
    return data.substr(at - *size, *size);
}

// The request's type and id, leaving at after them.
std::optional<std::pair<std::uint64_t, std::uint32_t>> PeekRequest(std::string_view payload,
                                                                   std::size_t& at) {
    // At least three items are required because an open has three and a call seven; only those two
    // types count as requests, so results, errors and closes give nothing.
    const auto count = PeekListHeader(payload, at);
    const auto type = PeekUnsigned(payload, at);
    if (!count || *count < 3 || !type || (*type != kCall && *type != kOpen)) {
        return std::nullopt;
    }
    const auto id = PeekUnsigned(payload, at);
    // The id gets the same bound as in ReadId, so a peeked id is one a full decode would also
    // accept.
    if (!id || *id > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return std::pair{*type, std::uint32_t(*id)};
}

} // namespace

std::uint32_t MessageId(const Message& message) {
    return std::visit(
        [](const auto& m) -> std::uint32_t {
            // A Close carries no id, so it reports 0, which no request is assumed to reuse.
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, CloseMessage>) {
                return 0;
            } else {
                return m.id;
            }
        },
        message);
}

std::string EncodeMessage(const Message& message, const ObjectExporter& exporter) {
    struct Builder {
        Variant operator()(const OpenMessage& m) const {
            return ListOf({kOpen, std::int64_t(m.id), m.progId});
        }
        Variant operator()(const CallMessage& m) const {
            std::vector<Variant> flags;
            flags.reserve(m.byRef.size());
            for (bool flag : m.byRef) {
                flags.emplace_back(flag);
            }
            return ListOf({kCall, std::int64_t(m.id), std::int64_t(m.target), int(m.kind), m.name,
                           ListOf(m.args), ListOf(std::move(flags))});
        }
        Variant operator()(const ResultMessage& m) const {
            return ListOf({kResult, std::int64_t(m.id), m.result, ListOf(m.byRefValues)});
        }
        Variant operator()(const ErrorMessage& m) const {
            return ListOf({kError, std::int64_t(m.id), m.message});
        }
        Variant operator()(const CloseMessage& m) const {
            // The reason sits in the slot where the other messages keep their id, which is why
            // ReadClose reads items[1] as the reason.
            return ListOf({kClose, std::int32_t(m.reason), m.message});
        }
    };
    // Rejected before encoding, because the receiving side's ReadCall would refuse such a call as
    // malformed anyway.
    if (const auto* call = std::get_if<CallMessage>(&message);
        call != nullptr && call->byRef.size() != call->args.size()) {
        throw EWireError("A call needs one by-reference flag per argument");
    }
    return EncodeVariant(std::visit(Builder{}, message), exporter);
}

Message DecodeMessage(std::string_view payload, const ObjectResolver& resolver,
                      DecodeBudget* budget) {
    // The envelope is local, so ReadList's mutable span over it may be moved from by the Read
    // helpers.
    Variant envelope = DecodeVariant(payload, resolver, budget);
    const auto items = ReadList(envelope, "the message");
    if (items.empty()) {
        Malformed("an empty message");
    }
    // The range check leaves only 0..4, so the default branch handles kOpen alone.
    switch (ReadInteger(items[0], "the message type", 0, kClose)) {
    case kCall:
        return ReadCall(items);
    case kResult:
        return ReadResult(items);
    case kError:
        ExpectLength(items, 3, "an error");
        return ErrorMessage{ReadId(items[1], "the error id"), ReadText(items[2], "the error text")};
    case kClose:
        return ReadClose(items);
    default:
        ExpectLength(items, 3, "an open request");
        return OpenMessage{ReadId(items[1], "the open id"), ReadText(items[2], "the ProgID")};
    }
}

std::optional<std::uint32_t> PeekMessageId(std::string_view payload) {
    std::size_t at = 0;
    const auto request = PeekRequest(payload, at);
    if (!request) {
        return std::nullopt;
    }
    return request->second;
}

std::optional<CallHead> PeekCall(std::string_view payload) {
    std::size_t at = 0;
    const auto request = PeekRequest(payload, at);
    if (!request || request->first != kCall) {
        return std::nullopt;
    }
    const auto target = PeekUnsigned(payload, at);
    // The kind is only required to be an unsigned integer here; its range 0..2 is checked only by
    // a full decode, so a call accepted here can still fail there.
    const auto kind = PeekUnsigned(payload, at);
    if (!target || *target > std::numeric_limits<std::uint32_t>::max() || !kind) {
        return std::nullopt;
    }
    const auto name = PeekText(payload, at);
    if (!name) {
        return std::nullopt;
    }
    return CallHead{std::uint32_t(*target), *name};
}

} // namespace kvc::remote
