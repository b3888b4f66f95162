// The messages of the remote call protocol, each one frame:
//
//   Open    [3, id, ProgID]                      create the named server object
//   Call    [0, id, target, kind, name, [args], [by-ref flags]]
//   Result  [1, id, result, [values of the by-reference arguments, in order]]
//   Error   [2, id, message]
//   Close   [4, reason, message]                 the server ends the connection
//
// An Open is answered by a Result whose value references the new object; the
// target of a Call is that reference's id. Ids pair answers with calls.
//
// A Close answers no request: the server sends it on its own and then closes
// the connection. Its message reads after "The server at HOST:PORT", as a
// client reports it ("refused the connection: too many sessions ...").
#pragma once

#include "remote/wire_format.h"
#include "runtime/dispatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvc::remote {

struct OpenMessage {
    std::uint32_t id = 0;
    std::string progId;
};

struct CallMessage {
    std::uint32_t id = 0;
    std::uint32_t target = 0;
    InvokeKind kind = InvokeKind::Method;
    std::string name;
    std::vector<Variant> args;
    std::vector<bool> byRef; // one flag per argument
};

struct ResultMessage {
    std::uint32_t id = 0;
    Variant result;
    std::vector<Variant> byRefValues;
};

struct ErrorMessage {
    std::uint32_t id = 0;
    std::string message;
};

enum class CloseReason : std::int32_t {
    // Over the server's session cap: the connection served nothing.
    TooManySessions = 1,
    // No request for the idle time: nothing sent after the last answer was
    // read, so a client may connect again and send its request there.
    Idle = 2,
};

struct CloseMessage {
    CloseReason reason = CloseReason::TooManySessions;
    std::string message;
};

using Message = std::variant<OpenMessage, CallMessage, ResultMessage, ErrorMessage, CloseMessage>;

// The id a request or answer carries; 0 for a Close.
std::uint32_t MessageId(const Message& message);

// The payload of one frame. A value that cannot be sent raises EWireError.
std::string EncodeMessage(const Message& message, const ObjectExporter& exporter = {});
// Anything but a well-formed message raises EWireError; so does one over the
// budget (wire_format.h; by default the limit of the payload's size).
Message DecodeMessage(std::string_view payload, const ObjectResolver& resolver = {},
                      DecodeBudget* budget = nullptr);

// The id of the request in payload, read from its first bytes only: a request
// refused before it is decoded is still answered by its id. Nothing when the
// payload does not begin as a request does.
std::optional<std::uint32_t> PeekMessageId(std::string_view payload);

// The object and method a call in payload is for, read from its first bytes
// only, so that a call can be sent where it is to run before it is decoded;
// the name points into payload. Nothing when the payload does not begin as
// a call does (it may still be malformed further on).
struct CallHead {
    std::uint32_t target = 0;
    std::string_view name;
};
std::optional<CallHead> PeekCall(std::string_view payload);

} // namespace kvc::remote
