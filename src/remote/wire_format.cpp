/*
 * Converts Variants to MessagePack bytes and back. Standard types carry nil, booleans, integers,
 * doubles and texts; extension types (WireExt) carry Empty, Currency, Date, byte strings with a
 * code page, array bounds and object references. Encoder writes a Variant recursively, while
 * DecodingVisitor receives msgpack's parse events and rebuilds the Variant on its own stack of
 * open arrays. Every decoded allocation is charged first to a DecodeBudget, a per-request limit
 * that draws in chunks from a DecodePool shared by all requests. A refusal from the budget stops
 * the parse, and DecodeVariant reports it apart from malformed input.
 */
#include "remote/wire_format.h"

#include "runtime/dispatch.h"
#include "runtime/variant_array.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <msgpack.hpp>
#include <optional>
#include <vector>

namespace kvc::remote {
namespace {

// A variant array addresses its elements with 32-bit indexes.
constexpr std::uint64_t kMaxArrayElements = std::numeric_limits<std::int32_t>::max();

// What decoded values cost, as the budget charges them; each errs high so that
// the charge bounds what is allocated. A heap block costs the allocator's
// header and rounding besides its bytes; a text up to kShortText bytes lives
// inside its Variant; an array is the Variant's shared VarArray and its
// vector of elements.
constexpr std::size_t kHeapBlock = 32;
// For example, a 10-byte text is charged nothing beyond its Variant, while a 20-byte text is
// charged 20 + 1 + 32 = 53 bytes by TextBytes.
constexpr std::size_t kShortText = 15;
// An array's fixed cost; start_array adds one more heap block and the element slots on top of it.
constexpr std::size_t kArrayBytes = 64 + kHeapBlock;
// A flat charge for each non-null object reference, plus its class name as text.
constexpr std::size_t kObjectBytes = 256;
// The pool is drawn from in chunks, not for each value.
constexpr std::size_t kPoolChunk = 64 * 1024;

constexpr std::size_t TextBytes(std::size_t size) {
    return size > kShortText ? size + 1 + kHeapBlock : 0;
}

// Rounds up to whole mebibytes for messages: 1 byte gives "1 MiB", exactly 1 << 20 gives "1 MiB",
// and 0 gives "0 MiB".
std::string MiB(std::size_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

// msgpack's packer writes through any object with write(data, size).
struct StringSink {
    std::string& out;
    void write(const char* data, std::size_t size) { out.append(data, size); }
};

// Writes the most significant byte first, so 1 goes out as three zero bytes followed by 1.
void PutBigEndian32(std::string& out, std::uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, sizeof bytes);
}

void PutBigEndian64(std::string& out, std::uint64_t value) {
    PutBigEndian32(out, std::uint32_t(value >> 32));
    PutBigEndian32(out, std::uint32_t(value));
}

// Reads in the same order as PutBigEndian32 writes; the cast to uint8_t keeps a byte of 0x80 or
// more from being sign-extended into the higher bits.
std::uint32_t GetBigEndian32(const char* data) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | std::uint8_t(data[i]);
    }
    return value;
}

std::uint64_t GetBigEndian64(const char* data) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | std::uint8_t(data[i]);
    }
    return value;
}

// Writes one Variant through msgpack's packer into the caller's string, appending to what is
// already there. Extension headers are written by pack_ext, and fixed payloads are appended
// straight to the string after them.
class Encoder {
public:
    Encoder(std::string& out, const ObjectExporter& exporter)
        : sink_{out}, packer_(sink_), exporter_(exporter) {}

    // depth counts array levels and is checked only in PutArray. Integer and Int64 both go through
    // pack_int64, which msgpack writes in its shortest form; the decoder picks the kind from the
    // range, so an Int64 holding 5 comes back as Integer.
    void Put(const Variant& value, int depth) {
        switch (value.Kind()) {
        case VariantKind::Empty:
            PutExt(WireExt::Empty, {});
            return;
        case VariantKind::Null:
            packer_.pack_nil();
            return;
        case VariantKind::Integer:
        case VariantKind::Int64:
            packer_.pack_int64(value.AsInt64());
            return;
        case VariantKind::Boolean:
            value.AsBoolean() ? packer_.pack_true() : packer_.pack_false();
            return;
        case VariantKind::Double:
            PutDouble(value.AsDouble());
            return;
        case VariantKind::Currency:
            // Currency is sent as its scaled 64-bit integer and Date as the bit pattern of its
            // double, each as 8 big-endian bytes.
            packer_.pack_ext(8, std::int8_t(WireExt::Currency));
            PutBigEndian64(sink_.out, std::uint64_t(value.AsCurrency().Scaled()));
            return;
        case VariantKind::Date:
            packer_.pack_ext(8, std::int8_t(WireExt::Date));
            PutBigEndian64(sink_.out, std::bit_cast<std::uint64_t>(value.AsDate()));
            return;
        case VariantKind::OleStr: {
            // An OleStr is sent as a msgpack str of AsString's bytes and is decoded as an ordinary
            // text Variant.
            const std::string text = value.AsString();
            packer_.pack_str(CheckedSize(text.size()));
            packer_.pack_str_body(text.data(), std::uint32_t(text.size()));
            return;
        }
        case VariantKind::AnsiStr: {
            // Written in place: requests are mostly such texts.
            const std::string& bytes = value.AnsiBytes();
            // The extension's length counts the 4-byte code page that precedes the bytes.
            packer_.pack_ext(CheckedSize(bytes.size() + 4), std::int8_t(WireExt::AnsiStr));
            PutBigEndian32(sink_.out, value.AnsiCodePage());
            sink_.out.append(bytes);
            return;
        }
        case VariantKind::Array:
            PutArray(value.Array(), depth + 1);
            return;
        case VariantKind::Dispatch:
            PutDispatch(value.AsDispatch());
            return;
        }
        // Reached only for a kind that none of the cases above handles.
        throw EWireError("A value of an unknown kind cannot be sent");
    }

private:
    // msgpack lengths are 32-bit, so anything longer is refused here rather than being truncated
    // by the casts that follow.
    static std::uint32_t CheckedSize(std::size_t size) {
        if (size > std::numeric_limits<std::uint32_t>::max()) {
            throw EWireError("A value of " + std::to_string(size) + " bytes cannot be sent");
        }
        return std::uint32_t(size);
    }

    // msgpack's pack_double writes whole numbers as integers, which would come
    // back as Integer; a Double stays a float 64 here.
    void PutDouble(double value) {
        // The MessagePack float 64 format byte followed by the double's 8 bytes, most significant
        // first.
        sink_.out.push_back(char(0xcb));
        PutBigEndian64(sink_.out, std::bit_cast<std::uint64_t>(value));
    }

    void PutExt(WireExt type, std::string_view payload) {
        packer_.pack_ext(CheckedSize(payload.size()), std::int8_t(type));
        packer_.pack_ext_body(payload.data(), std::uint32_t(payload.size()));
    }

    // A one-dimensional array with low bound 0 goes out as a plain msgpack array. Any other array
    // gets one extra leading element, a Bounds extension holding Low and High for each dimension.
    // For example, a single dimension 1..3 becomes an array of 4: 8 bytes of bounds, then the
    // three elements. The decoder accepts bounds for one or two dimensions only.
    void PutArray(const VarArray& array, int depth) {
        if (depth > kMaxWireNesting) {
            throw EWireError("Arrays nested deeper than " + std::to_string(kMaxWireNesting) +
                             " levels cannot be sent");
        }
        const bool plain = array.DimCount() == 1 && array.LowBound(1) == 0;
        const std::size_t count = array.ElementCount() + (plain ? 0 : 1);
        packer_.pack_array(CheckedSize(count));
        if (!plain) {
            std::string bounds;
            for (int dim = 1; dim <= array.DimCount(); ++dim) {
                PutBigEndian32(bounds, std::uint32_t(array.LowBound(dim)));
                PutBigEndian32(bounds, std::uint32_t(array.HighBound(dim)));
            }
            PutExt(WireExt::Bounds, bounds);
        }
        for (const Variant& element : array.Elements()) {
            Put(element, depth);
        }
    }

    // A null object is sent with an empty payload. Otherwise the payload is the exporter's 32-bit
    // id (0 when there is no exporter) followed by the class name.
    void PutDispatch(const std::shared_ptr<Dispatch>& object) {
        std::string payload;
        if (object) {
            PutBigEndian32(payload, exporter_ ? exporter_(object) : 0);
            payload += object->ClassName();
        }
        PutExt(WireExt::Dispatch, payload);
    }

    StringSink sink_;
    msgpack::packer<StringSink> packer_;
    // Held by reference; the Encoder lives only for one EncodeVariant call.
    const ObjectExporter& exporter_;
};

// Builds the Variant as msgpack's parser walks the bytes. The parser keeps
// its own stack, so depth and sizes are bounded here, not by recursion.
class DecodingVisitor : public msgpack::null_visitor {
public:
    // inputSize_ caps how many elements all arrays together may declare. resolver_ and budget_ are
    // borrowed from DecodeVariant's caller for the length of one parse.
    DecodingVisitor(std::size_t inputSize, const ObjectResolver& resolver, DecodeBudget& budget)
        : inputSize_(inputSize), resolver_(resolver), budget_(budget) {}

    bool visit_nil() { return Emit(Variant::Null()); }
    bool visit_boolean(bool v) { return Emit(Variant(v)); }
    // Only values above the signed 64-bit maximum are refused; negative values arrive through
    // visit_negative_integer.
    bool visit_positive_integer(std::uint64_t v) {
        if (v > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            return Fail("an integer above the 64-bit signed range");
        }
        return EmitInteger(std::int64_t(v));
    }
    bool visit_negative_integer(std::int64_t v) { return EmitInteger(v); }
    bool visit_float32(float v) { return Emit(Variant(double(v))); }
    bool visit_float64(double v) { return Emit(Variant(v)); }
    // The text is charged before it is copied, so a refused charge allocates nothing.
    bool visit_str(const char* v, std::uint32_t size) {
        return Charge(TextBytes(size)) && Emit(Variant(std::string(v, size)));
    }
    bool visit_bin(const char*, std::uint32_t) {
        return Fail("binary data, which no Variant holds");
    }
    bool visit_ext(const char* v, std::uint32_t size);

    // declared_ adds up the counts of every array in the input, not just the open ones. Two arrays
    // of 6 elements each in a 10-byte input are refused at the second, because 12 > 10. The charge
    // covers the items vector that is reserved right after it.
    bool start_array(std::uint32_t count) {
        if (int(open_.size()) >= kMaxWireNesting) {
            return Fail("arrays nested deeper than " + std::to_string(kMaxWireNesting) + " levels");
        }
        // Every element takes at least one byte, so a count the input cannot
        // hold is refused before anything is reserved for it.
        declared_ += count;
        if (declared_ > inputSize_) {
            return Fail("an array of " + std::to_string(count) + " elements in " +
                        std::to_string(inputSize_) + " bytes");
        }
        if (!Charge(kArrayBytes + kHeapBlock + std::size_t(count) * sizeof(Variant))) {
            return false;
        }
        open_.push_back(OpenArray{count, {}, {}});
        open_.back().items.reserve(count);
        return true;
    }
    bool end_array();
    bool start_map(std::uint32_t) { return Fail("a map, which no Variant holds"); }

    // Fail keeps only the first reason, so a specific reason already recorded is not replaced by
    // this general one.
    void parse_error(std::size_t, std::size_t offset) {
        Fail("malformed MessagePack at byte " + std::to_string(offset));
    }
    void insufficient_bytes(std::size_t, std::size_t) { Fail("the value ends before its end"); }

    const std::string& Error() const { return error_; }
    // Valid only after a successful parse, because root_ is set by the last Emit at the top level.
    Variant TakeRoot() { return std::move(*root_); }

    // The root's own Variant.
    bool Start() { return Charge(sizeof(Variant)); }

private:
    // declared is the count from the msgpack header and includes the Bounds element if there is
    // one. items never holds that element, because ReadBounds does not emit.
    struct OpenArray {
        std::uint32_t declared;
        std::vector<Variant> items;
        std::optional<std::vector<VarArrayBound>> bounds;
    };

    bool Fail(std::string reason) {
        if (error_.empty()) {
            error_ = std::move(reason);
        }
        return false;
    }

    // A zero charge always passes, so texts of up to kShortText bytes never touch the budget.
    bool Charge(std::size_t bytes) { return bytes == 0 || budget_.Take(bytes); }

    // Values that fit in 32 bits come back as Integer and all others as Int64, whatever kind was
    // sent.
    bool EmitInteger(std::int64_t v) {
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            return Emit(Variant(std::int32_t(v)));
        }
        return Emit(Variant(v));
    }

    // With no array open, the value becomes the root; otherwise it is added to the innermost open
    // array.
    bool Emit(Variant value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else {
            open_.back().items.push_back(std::move(value));
        }
        return true;
    }

    bool ReadBounds(const char* data, std::uint32_t size);
    bool ReadDispatch(const char* data, std::uint32_t size);
    static VarArray BuildArray(std::vector<Variant> items,
                               const std::vector<VarArrayBound>& bounds);

    std::size_t inputSize_;
    const ObjectResolver& resolver_;
    DecodeBudget& budget_;
    std::size_t declared_ = 0;
    std::vector<OpenArray> open_;
    std::optional<Variant> root_;
    std::string error_;
};

// msgpack passes the type byte and the payload together, which is why the type is split off here.
bool DecodingVisitor::visit_ext(const char* v, std::uint32_t size) {
    // The first byte is the type, the rest the payload.
    if (size < 1) {
        return Fail("an extension without a type");
    }
    const auto type = WireExt(std::int8_t(v[0]));
    const char* data = v + 1;
    const std::uint32_t length = size - 1;
    switch (type) {
    case WireExt::Empty:
        return length == 0 ? Emit(Variant()) : Fail("an Empty value with a payload");
    case WireExt::Date:
        if (length != 8) {
            return Fail("a date of " + std::to_string(length) + " bytes");
        }
        return Emit(Variant::FromDate(std::bit_cast<double>(GetBigEndian64(data))));
    case WireExt::Currency:
        if (length != 8) {
            return Fail("a currency of " + std::to_string(length) + " bytes");
        }
        return Emit(Variant(Currency::FromScaled(std::int64_t(GetBigEndian64(data)))));
    case WireExt::AnsiStr:
        if (length < 4) {
            return Fail("a byte string without its code page");
        }
        // Only the bytes after the 4-byte code page are charged as text.
        return Charge(TextBytes(length - 4)) &&
               Emit(Variant::Ansi(std::string(data + 4, length - 4), GetBigEndian32(data)));
    case WireExt::Bounds:
        return ReadBounds(data, length);
    case WireExt::Dispatch:
        return ReadDispatch(data, length);
    }
    return Fail("an unknown extension type " + std::to_string(int(v[0])));
}

// Bounds are accepted only as the first element of an array that has none yet; 8 bytes means one
// dimension and 16 means two.
bool DecodingVisitor::ReadBounds(const char* data, std::uint32_t size) {
    if (open_.empty() || !open_.back().items.empty() || open_.back().bounds) {
        return Fail("array bounds that do not open an array");
    }
    if (size != 8 && size != 16) {
        return Fail("array bounds of " + std::to_string(size) + " bytes");
    }
    std::vector<VarArrayBound> bounds;
    std::uint64_t count = 1;
    for (std::uint32_t at = 0; at < size; at += 8) {
        VarArrayBound bound{std::int32_t(GetBigEndian32(data + at)),
                            std::int32_t(GetBigEndian32(data + at + 4))};
        // An empty dimension has High = Low - 1, so 0..-1 passes and 5..3 is refused. The
        // comparison is done in 64 bits so that Low - 1 cannot overflow when Low is the smallest
        // int32.
        if (std::int64_t(bound.High) < std::int64_t(bound.Low) - 1) {
            return Fail("array bounds " + std::to_string(bound.Low) + ".." +
                        std::to_string(bound.High));
        }
        // Two dimensions of 2^32 elements each multiply to 2^64, which wraps to the
        // count of an empty array; refuse the product before it can wrap.
        if (bound.Count() != 0 && count > kMaxArrayElements / bound.Count()) {
            return Fail("array bounds of more than " + std::to_string(kMaxArrayElements) +
                        " elements");
        }
        // Reached only when the product stays within kMaxArrayElements: with 70000 elements in the
        // first dimension, a second dimension of 70000 is refused, since 70000 > 2147483647 /
        // 70000 = 30678.
        count *= bound.Count();
        bounds.push_back(bound);
    }
    // The array must have room for the bounds element plus every element the bounds describe:
    // bounds 1..3 give a count of 3, so the array must declare 4.
    if (count + 1 != open_.back().declared) {
        return Fail("array bounds for " + std::to_string(count) + " elements on an array of " +
                    std::to_string(open_.back().declared - 1));
    }
    // Two dimensions are laid out in an array of their own (BuildArray).
    if (bounds.size() == 2 && !Charge(kArrayBytes + kHeapBlock + count * sizeof(Variant))) {
        return false;
    }
    open_.back().bounds = std::move(bounds);
    return true;
}

// An empty payload decodes as a null object. Without a resolver, the reference becomes an unbound
// object that keeps the class name.
bool DecodingVisitor::ReadDispatch(const char* data, std::uint32_t size) {
    if (size == 0) {
        return Emit(Variant(std::shared_ptr<Dispatch>()));
    }
    if (size < 4) {
        return Fail("an object reference of " + std::to_string(size) + " bytes");
    }
    if (!Charge(kObjectBytes + TextBytes(size - 4))) {
        return false;
    }
    const std::uint32_t id = GetBigEndian32(data);
    std::string className(data + 4, size - 4);
    std::shared_ptr<Dispatch> object =
        resolver_ ? resolver_(id, className)
                  : MakeUnboundDispatch(std::move(className),
                                        "lives on the other side of the connection and is not "
                                        "reachable");
    return Emit(Variant(std::move(object)));
}

// Arrays without bounds get low bound 0, which matches how the Encoder sends plain arrays.
bool DecodingVisitor::end_array() {
    OpenArray done = std::move(open_.back());
    open_.pop_back();
    if (!done.bounds) {
        return Emit(Variant(VarArray(std::move(done.items), 0)));
    }
    // Whatever the array refuses is the sender's fault: it ends the decoding as the
    // wire's refusal, which the connection answers, never as a variant error.
    try {
        return Emit(Variant(BuildArray(std::move(done.items), *done.bounds)));
    } catch (const EVariantError& e) {
        return Fail(std::string("an array the variant type refuses (") + e.what() + ")");
    }
}

// One dimension takes over the items vector as it is. Two dimensions are copied in the order of
// array.Elements(); ReadBounds has already made the item count equal to the product of the bounds.
VarArray DecodingVisitor::BuildArray(std::vector<Variant> items,
                                     const std::vector<VarArrayBound>& bounds) {
    if (bounds.size() == 1) {
        return VarArray(std::move(items), bounds[0].Low);
    }
    VarArray array(bounds[0], bounds[1]);
    std::span<Variant> slots = array.Elements();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = std::move(items[i]);
    }
    return array;
}

} // namespace

// compare_exchange_weak reloads used whenever it fails, so the check is repeated against the
// current value. min(used, capacity_) keeps the subtraction from wrapping if used is above
// capacity_.
bool DecodePool::Take(std::size_t bytes) {
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
        if (bytes > capacity_ - std::min(used, capacity_)) {
            return false;
        }
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

// Returns what one DecodeBudget drew, which its destructor does.
void DecodePool::Give(std::size_t bytes) {
    used_.fetch_sub(bytes, std::memory_order_relaxed);
}

// Everything drawn from the pool goes back when the budget ends, whether or not the decode
// succeeded.
DecodeBudget::~DecodeBudget() {
    if (pool_ != nullptr && drawn_ > 0) {
        pool_->Give(drawn_);
    }
}

// After the first refusal every later Take fails, and the refusal text is kept for DecodeVariant.
// The check against limit_ - used_ cannot wrap, because used_ never goes past limit_.
bool DecodeBudget::Take(std::size_t bytes) {
    if (!refusal_.empty()) {
        return false;
    }
    if (bytes > limit_ - used_) {
        refusal_ = "The value is too large to decode: it would take more than " + MiB(limit_) +
                   " of memory";
        return false;
    }
    // The pool is drawn from in chunks of at least kPoolChunk. From zero, a charge of 100 bytes
    // draws 65536 and the following charges up to that total draw nothing more, while a single
    // charge of 100000 draws exactly 100000.
    if (pool_ != nullptr && used_ + bytes > drawn_) {
        const std::size_t more = std::max(kPoolChunk, used_ + bytes - drawn_);
        if (!pool_->Take(more)) {
            refusal_ = "The server is short of memory for requests: " + MiB(pool_->InUse()) +
                       " of its " + MiB(pool_->Capacity()) + " are taken; try again later";
            return false;
        }
        drawn_ += more;
    }
    used_ += bytes;
    return true;
}

// Appends to out rather than replacing its contents.
void EncodeVariant(const Variant& value, std::string& out, const ObjectExporter& exporter) {
    Encoder(out, exporter).Put(value, 0);
}

std::string EncodeVariant(const Variant& value, const ObjectExporter& exporter) {
    std::string out;
    EncodeVariant(value, out, exporter);
    return out;
}

// Without a budget from the caller, a private one with the limit DecodeLimitFor gives for this
// input size is used; it draws from no shared pool.
Variant DecodeVariant(std::string_view bytes, const ObjectResolver& resolver,
                      DecodeBudget* budget) {
    if (bytes.empty()) {
        throw EWireError("Bad value on the wire: no bytes");
    }
    std::optional<DecodeBudget> own;
    if (budget == nullptr) {
        budget = &own.emplace(DecodeLimitFor(bytes.size()));
    }
    DecodingVisitor visitor(bytes.size(), resolver, *budget);
    std::size_t offset = 0;
    const bool parsed =
        visitor.Start() && msgpack::parse(bytes.data(), bytes.size(), offset, visitor);
    // A refused charge makes the parse fail without recording a reason in the visitor, so the
    // refusal is checked first; otherwise it would be reported as malformed MessagePack.
    if (!budget->Refusal().empty()) {
        throw EWireError(budget->Refusal());
    }
    if (!parsed) {
        throw EWireError("Bad value on the wire: " + (visitor.Error().empty()
                                                          ? std::string("malformed MessagePack")
                                                          : visitor.Error()));
    }
    // msgpack::parse stops after one value, and offset shows where; any bytes left over are
    // refused rather than ignored.
    if (offset != bytes.size()) {
        throw EWireError("Bad value on the wire: " + std::to_string(bytes.size() - offset) +
                         " bytes after the value");
    }
    return visitor.TakeRoot();
}

} // namespace kvc::remote
