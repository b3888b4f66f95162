// The binary form of a Variant on the wire: MessagePack, with extension types
// for what MessagePack has no word for. Every kind round-trips exactly: array
// bounds, Empty versus Null, Date, Currency, AnsiStr bytes with their code page.
//
//   Empty      ext 1, no bytes
//   Null       nil
//   Integer    int (an Int64 that fits 32 bits reads back as an Integer, as in
//              the JSON form)
//   Int64      int
//   Boolean    bool
//   Double     float 64
//   Currency   ext 3, the scaled count as 8 bytes big-endian
//   Date       ext 2, the day count as an IEEE double, 8 bytes big-endian
//   OleStr     str (UTF-8)
//   AnsiStr    ext 4, the code page as 4 bytes big-endian (0 unknown), then the bytes
//   Array      one dimension from 0: a plain array of the elements; any other
//              shape: an array whose first item is ext 5 with the bounds (lo, hi
//              per dimension, 4 bytes big-endian each), then the elements row by row
//   Dispatch   ext 6: no bytes for a nil reference, otherwise the object's id on
//              the sending side (4 bytes big-endian, 0 when it is not exported)
//              followed by its class name
//
// The decoder is written for hostile input: maps, bin, unknown extensions,
// element counts the bytes cannot hold, nesting deeper than kMaxWireNesting
// and bytes left over are refused with EWireError, never a crash.
//
// Nor may a few bytes cost much memory. A value takes more room decoded than
// on the wire (an Integer of one byte is a Variant of 48 bytes, an empty array
// of one byte about 130), so each decoding has a budget: it is charged what it
// allocates, an estimate that errs high, and is refused with EWireError before
// the charge would pass its limit. By default the limit of n bytes is
// DecodeLimitFor(n), 1 MiB and 8 bytes for each one of the input: a frame of
// 16 MiB decodes within 129 MiB, whatever it holds. A server also draws every
// decoding from one DecodePool, which bounds what its requests in flight take
// together.
#pragma once

#include "runtime/exceptions.h"
#include "runtime/variant.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvc::remote {

// Bad bytes on the wire, or a value that cannot be put on it.
KVC_DECLARE_EXCEPTION(EWireError, Exception);

// Arrays may nest this deep (a request nests three levels).
inline constexpr int kMaxWireNesting = 64;

// A request of the system is a few kilobytes of short texts and numbers,
// which the allowance covers whatever their shape; large values are texts,
// which take little more than their bytes.
inline constexpr std::size_t kDecodeAllowance = std::size_t(1) << 20;
inline constexpr std::size_t kDecodeBytesPerWireByte = 8;
constexpr std::size_t DecodeLimitFor(std::size_t wireBytes) {
    return kDecodeAllowance + kDecodeBytesPerWireByte * wireBytes;
}

// Memory shared by many decodings at once; any thread may take and give.
class DecodePool {
public:
    explicit DecodePool(std::size_t capacity) : capacity_(capacity) {}
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // False, taking nothing, when fewer than bytes are left.
    bool Take(std::size_t bytes);
    void Give(std::size_t bytes);
    std::size_t InUse() const { return used_.load(std::memory_order_relaxed); }
    std::size_t Capacity() const { return capacity_; }

private:
    const std::size_t capacity_;
    std::atomic<std::size_t> used_{0};
};

// What one decoding may allocate: up to limit, and drawn from pool when one
// is given. What it drew goes back to the pool when the budget goes, so a
// server keeps the budget for as long as the decoded request lives.
class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t limit, DecodePool* pool = nullptr)
        : limit_(limit), pool_(pool) {}
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Charges bytes; false (charging nothing) when that would pass the limit
    // or the pool is short. The reason is then Refusal's.
    bool Take(std::size_t bytes);
    std::size_t Used() const { return used_; }
    std::size_t Limit() const { return limit_; }
    // Empty while every charge was granted.
    const std::string& Refusal() const { return refusal_; }

private:
    std::size_t limit_;
    DecodePool* pool_;
    std::size_t used_ = 0;
    std::size_t drawn_ = 0; // from the pool, in chunks ahead of used_
    std::string refusal_;
};

enum class WireExt : std::int8_t {
    Empty = 1,
    Date = 2,
    Currency = 3,
    AnsiStr = 4,
    Bounds = 5,
    Dispatch = 6,
};

// Gives a live object the id the peer will call it by; 0 sends it as an
// unbound reference that carries only its class name.
using ObjectExporter = std::function<std::uint32_t(const std::shared_ptr<Dispatch>& object)>;
// Turns an id and class name from the peer into an object of this side.
using ObjectResolver =
    std::function<std::shared_ptr<Dispatch>(std::uint32_t id, const std::string& className)>;

// Appends the encoding of value to out. Arrays nested deeper than
// kMaxWireNesting raise EWireError.
void EncodeVariant(const Variant& value, std::string& out, const ObjectExporter& exporter = {});
std::string EncodeVariant(const Variant& value, const ObjectExporter& exporter = {});

// Reads exactly one value that fills all of bytes. Without a resolver, object
// references become unbound stand-ins (MakeUnboundDispatch of runtime/dispatch.h).
// Without a budget the value may take DecodeLimitFor(bytes.size()); a value
// over its budget raises EWireError with the budget's refusal.
Variant DecodeVariant(std::string_view bytes, const ObjectResolver& resolver = {},
                      DecodeBudget* budget = nullptr);

} // namespace kvc::remote
