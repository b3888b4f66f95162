/*
 * Checks the wire encoding of Variant values and the RPC messages built on it. Every kind must
 * survive EncodeVariant then DecodeVariant with its kind, value and JSON form intact. Objects
 * leave through an optional exporter and return through an optional resolver, and malformed or
 * over-nested bytes are refused with EWireError. The framing tests feed MakeFrame output to a
 * FrameReader in pieces and check the length limits, and the message tests round-trip each message
 * type and read ids, targets and names from a message's leading bytes with PeekMessageId and
 * PeekCall.
 */
#include "remote/framing.h"
#include "remote/rpc_message.h"
#include "remote/wire_format.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"

#include <gtest/gtest.h>
#include <limits>

namespace kvc::remote {
namespace {

// A concrete DispatchObject with a fixed class name and no methods of its own, so the object tests
// can see whether the class name crosses the wire.
class Named final : public DispatchObject {
public:
    Named() : DispatchObject("Test.Named") {}
};

// One round-trip case; kindBack is the kind expected after decoding, which may differ from the
// kind sent, e.g. an Int64 holding 7 comes back as Integer.
struct RoundTripCase {
    const char* name;
    Variant value;
    VariantKind kindBack;
};

// Lets gtest print the case name in failure messages instead of the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// A one-dimensional array starting at low, so {"x", 2.5} with low 1 occupies indices 1..2.
Variant Bounded(std::vector<Variant> items, int low) {
    return Variant(VarArray(std::move(items), low));
}

// A 2 by 3 array with bounds 1..2 and -1..1, so both dimensions have non-zero lower bounds, and
// one element carries an ANSI string with an explicit code page.
Variant TwoByThree() {
    VarArray array(VarArrayBound{1, 2}, VarArrayBound{-1, 1});
    int n = 0;
    // Values 0..5 go in Elements() order; ArrayBoundsSurvive expects element (1,0) to hold 1, the
    // second value written.
    for (Variant& slot : array.Elements()) {
        slot = n++;
    }
    // (2,1) is the last index in both dimensions, overwriting the value 5.
    array.At(2, 1) = Variant::Ansi("\xb9\xa4", 936);
    return Variant(std::move(array));
}

std::vector<RoundTripCase> RoundTripCases() {
    // Edge cases sit beside each plain value: the minimum of each integer width, an Int64 that
    // fits 32 bits, whole and huge doubles, a date before zero, empty strings of each kind, an
    // ANSI string with an embedded zero byte, empty arrays with lower bounds 0 and 1, and a null
    // object.
    return {
        {"empty", Variant(), VariantKind::Empty},
        {"null", Variant::Null(), VariantKind::Null},
        {"integer", Variant(-123456), VariantKind::Integer},
        {"integer_min", Variant(std::numeric_limits<std::int32_t>::min()), VariantKind::Integer},
        {"int64_wide", Variant(std::int64_t(1) << 40), VariantKind::Int64},
        {"int64_min", Variant(std::numeric_limits<std::int64_t>::min()), VariantKind::Int64},
        {"int64_fits_32_reads_as_integer", Variant(std::int64_t(7)), VariantKind::Integer},
        {"true", Variant(true), VariantKind::Boolean},
        {"false", Variant(false), VariantKind::Boolean},
        {"double", Variant(0.1), VariantKind::Double},
        {"double_whole", Variant(2.0), VariantKind::Double},
        {"double_huge", Variant(1.0e300), VariantKind::Double},
        {"currency", Variant(Currency::FromScaled(-123400)), VariantKind::Currency},
        {"date", Variant::FromDate(45427.354166666664), VariantKind::Date},
        {"date_before_epoch", Variant::FromDate(-1.25), VariantKind::Date},
        {"olestr", Variant("工单 WVTR57"), VariantKind::OleStr},
        {"olestr_empty", Variant(""), VariantKind::OleStr},
        {"ansi_with_cp", Variant::Ansi("\xb9\xa4\xb5\xa5", 936), VariantKind::AnsiStr},
        {"ansi_without_cp", Variant::Ansi(std::string("a\0b", 3)), VariantKind::AnsiStr},
        {"ansi_empty", Variant::Ansi("", 950), VariantKind::AnsiStr},
        {"array_from_0", VarArrayOf({1, "a", Variant::Null(), Variant()}), VariantKind::Array},
        {"array_from_1", Bounded({"x", 2.5}, 1), VariantKind::Array},
        {"array_negative_low", Bounded({true}, -5), VariantKind::Array},
        {"array_empty", Bounded({}, 0), VariantKind::Array},
        {"array_empty_from_1", Bounded({}, 1), VariantKind::Array},
        {"array_nested", VarArrayOf({Bounded({VarArrayOf({1, 2})}, 1), "t"}), VariantKind::Array},
        {"array_2d", TwoByThree(), VariantKind::Array},
        {"dispatch_nil", Variant(std::shared_ptr<Dispatch>()), VariantKind::Dispatch},
    };
}

class WireRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(WireRoundTrip, KeepsKindAndValue) {
    const RoundTripCase& c = GetParam();
    // No exporter or resolver is passed, which is enough for every case here because the only
    // object is null.
    const Variant back = DecodeVariant(EncodeVariant(c.value));
    // Checked apart from ==, since a value whose kind changes can still compare equal.
    EXPECT_EQ(back.Kind(), c.kindBack);
    EXPECT_EQ(back, c.value);
    // The JSON form shows bounds, code pages and kinds, so equal JSON means
    // nothing was lost that == might forgive (Int64 versus Integer aside).
    EXPECT_EQ(ToJson(back), ToJson(c.value));
}

// The name generator uses each case name as the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, WireRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the bounds and the element code page one by one, beyond the JSON comparison of the
// parameterized test.
TEST(WireFormat, ArrayBoundsSurvive) {
    const Variant back = DecodeVariant(EncodeVariant(TwoByThree()));
    ASSERT_EQ(back.Array().DimCount(), 2);
    EXPECT_EQ(back.Array().Bound(1), (VarArrayBound{1, 2}));
    EXPECT_EQ(back.Array().Bound(2), (VarArrayBound{-1, 1}));
    EXPECT_EQ(back(2, 1).AnsiCodePage(), 936u);
    EXPECT_EQ(back(1, 0).AsInteger(), 1);
}

// Without an exporter an object goes out by its class name alone; decoding without a resolver
// yields a non-null object that reports that class name but throws EOleError on any call.
TEST(WireFormat, ObjectWithoutExporterBecomesUnboundStandIn) {
    const Variant back = DecodeVariant(EncodeVariant(Variant(std::make_shared<Named>())));
    ASSERT_TRUE(back.IsDispatch());
    ASSERT_NE(back.AsDispatch(), nullptr);
    EXPECT_EQ(back.AsDispatch()->ClassName(), "Test.Named");
    EXPECT_THROW(back.AsDispatch()->Call("Anything"), EOleError);
}

// The exporter chooses the id put on the wire, 42 for any object here; the resolver receives that
// id with the class name and chooses the object, and returning the original makes the decoded
// pointer equal to it.
TEST(WireFormat, ExporterAndResolverCarryObjectIds) {
    auto object = std::make_shared<Named>();
    // The object is nested in an array, so the exporter must also be applied to array elements.
    const std::string bytes = EncodeVariant(VarArrayOf({Variant(object)}),
                                            [](const std::shared_ptr<Dispatch>&) { return 42u; });
    std::uint32_t seenId = 0;
    std::string seenClass;
    const Variant back = DecodeVariant(bytes, [&](std::uint32_t id, const std::string& className) {
        seenId = id;
        seenClass = className;
        return std::shared_ptr<Dispatch>(object);
    });
    EXPECT_EQ(seenId, 42u);
    EXPECT_EQ(seenClass, "Test.Named");
    EXPECT_EQ(back[0].AsDispatch(), object);
}

// Wraps the integer 1 in depth one-element arrays: depth 0 gives 1, depth 2 gives [[1]].
Variant NestedArrays(int depth) {
    Variant value = 1;
    for (int i = 0; i < depth; ++i) {
        value = VarArrayOf({value});
    }
    return value;
}

// Exactly kMaxWireNesting levels round-trip, and one level more is already refused by the encoder.
TEST(WireFormat, NestingLimitHoldsBothWays) {
    EXPECT_EQ(DecodeVariant(EncodeVariant(NestedArrays(kMaxWireNesting))),
              NestedArrays(kMaxWireNesting));
    EXPECT_THROW(EncodeVariant(NestedArrays(kMaxWireNesting + 1)), EWireError);
    // A hostile peer does not ask the encoder: 100,000 array openers.
    EXPECT_THROW(DecodeVariant(std::string(100000, '\x91')), EWireError);
}

struct BadBytesCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadBytesCase& c, std::ostream* os) {
    *os << c.name;
}

class WireRejects : public testing::TestWithParam<BadBytesCase> {};

// Every bad input must raise EWireError in particular; any other exception or no exception fails
// the case.
TEST_P(WireRejects, WithWireError) {
    EXPECT_THROW(DecodeVariant(GetParam().bytes), EWireError);
}

using namespace std::string_literals;

// Each input breaks one rule: no bytes, a length running past the end, bytes left after a whole
// value, type codes the format does not accept, extensions with the wrong payload size, a count
// larger than the input, an unsigned value above the Int64 range, and array bounds that disagree
// with the array they describe or overflow when multiplied.
INSTANTIATE_TEST_SUITE_P(
    BadInput, WireRejects,
    testing::Values(
        BadBytesCase{"no_bytes", ""},
        BadBytesCase{"truncated_str", "\xa5"
                                      "ab"s},
        BadBytesCase{"truncated_array", "\x93\x01"s}, BadBytesCase{"trailing_bytes", "\x01\x02"s},
        BadBytesCase{"never_used_byte", "\xc1"s}, BadBytesCase{"map", "\x81\x01\x02"s},
        BadBytesCase{"bin", "\xc4\x01x"s}, BadBytesCase{"unknown_ext", "\xd4\x7f\x00"s},
        BadBytesCase{"empty_with_payload", "\xd4\x01\x00"s},
        BadBytesCase{"short_date", "\xd6\x02\x00\x00\x00\x00"s},
        BadBytesCase{"ansi_without_cp", "\xd5\x04\x00\x00"s},
        BadBytesCase{"huge_array_count", "\xdd\xff\xff\xff\xff\x01"s},
        BadBytesCase{"uint64_above_int64", "\xcf\xff\xff\xff\xff\xff\xff\xff\xff"s},
        BadBytesCase{"bounds_outside_array", "\xd7\x05\x00\x00\x00\x01\x00\x00\x00\x01"s},
        // bounds 1..2 on an array holding one element
        BadBytesCase{"bounds_count_mismatch", "\x92\xd7\x05\x00\x00\x00\x01\x00\x00\x00\x02\x01"s},
        // bounds 5..3
        BadBytesCase{"bounds_inverted", "\x91\xd7\x05\x00\x00\x00\x05\x00\x00\x00\x03"s},
        BadBytesCase{"bounds_twice", "\x92\xd7\x05\x00\x00\x00\x01\x00\x00\x00\x00"
                                     "\xd7\x05\x00\x00\x00\x01\x00\x00\x00\x00"s},
        BadBytesCase{"dispatch_short_id", "\xd5\x06\x00\x01"s},
        // two dimensions of INT_MIN..INT_MAX: 2^32 * 2^32 wraps to the count of an empty array
        BadBytesCase{"bounds_product_wraps", "\x91\xd8\x05\x80\x00\x00\x00\x7f\xff\xff\xff"
                                             "\x80\x00\x00\x00\x7f\xff\xff\xff"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Feeding one byte at a time shows that a frame may span many Feed calls; the 70000-byte payload
// needs a length above 16 bits.
TEST(Framing, RoundTripThroughReaderInPieces) {
    const std::string stream = MakeFrame("abc") + MakeFrame(std::string(70000, 'x'));
    FrameReader reader;
    std::vector<std::string> payloads;
    for (char byte : stream) {
        reader.Feed(std::string_view(&byte, 1));
        // Next is drained after every feed, because one Feed can complete more than one frame.
        while (auto payload = reader.Next()) {
            payloads.emplace_back(*payload);
        }
    }
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0], "abc");
    EXPECT_EQ(payloads[1].size(), 70000u);
    // Zero pending bytes shows that neither frame left anything behind.
    EXPECT_EQ(reader.Pending(), 0u);
}

// The 7 bytes are the 4-byte length header plus 3 of the 5 payload bytes; Next yields nothing and
// keeps all 7 pending.
TEST(Framing, TruncatedFrameWaitsAndShowsPendingBytes) {
    FrameReader reader;
    reader.Feed(MakeFrame("hello").substr(0, 7));
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_EQ(reader.Pending(), 7u);
}

// The length header is big-endian: 0x01000000 is 16 MiB, equal to kMaxFrameSize and accepted,
// while one byte more or a zero length is refused. MakeFrame refuses an empty payload too, so both
// sides hold frames to 1..kMaxFrameSize bytes.
TEST(Framing, OversizedAndEmptyFramesAreRefused) {
    std::string header = "\x01\x00\x00\x01"s; // 16 MiB + 1
    EXPECT_THROW(ReadFrameLength(header.data()), EWireError);
    header = "\x01\x00\x00\x00"s; // exactly 16 MiB
    EXPECT_EQ(ReadFrameLength(header.data()), kMaxFrameSize);
    EXPECT_THROW(ReadFrameLength("\0\0\0\0"), EWireError);
    EXPECT_THROW(MakeFrame(""), EWireError);

    FrameReader reader;
    // The oversized header is accepted by Feed and refused only when Next reads it.
    reader.Feed("\xff\xff\xff\xff garbage"s);
    EXPECT_THROW(reader.Next(), EWireError);
    reader.Feed(MakeFrame("ok"));
    // A valid frame fed after the failure is not returned either, so more input cannot
    // resynchronize the reader.
    EXPECT_THROW(reader.Next(), EWireError) << "a failed stream stays failed";
}

TEST(RpcMessage, CallRoundTripKeepsArgumentsAndFlags) {
    // Fields in order: id, target object, invoke kind, member name, arguments, and one
    // by-reference flag per argument.
    CallMessage call{
        7, 1, InvokeKind::Method, "Request1", {VarArrayOf({1}), "PC-01"}, {true, false}};
    const Message back = DecodeMessage(EncodeMessage(call));
    const auto& decoded = std::get<CallMessage>(back);
    EXPECT_EQ(decoded.id, 7u);
    EXPECT_EQ(decoded.target, 1u);
    EXPECT_EQ(decoded.name, "Request1");
    EXPECT_EQ(decoded.args, call.args);
    EXPECT_EQ(decoded.byRef, call.byRef);
}

TEST(RpcMessage, OtherMessagesRoundTrip) {
    const auto result = std::get<ResultMessage>(
        DecodeMessage(EncodeMessage(ResultMessage{9, Variant("ok"), {Variant(3)}})));
    EXPECT_EQ(result.id, 9u);
    EXPECT_EQ(result.result, Variant("ok"));
    EXPECT_EQ(result.byRefValues, std::vector<Variant>{Variant(3)});
    const auto error = std::get<ErrorMessage>(DecodeMessage(EncodeMessage(ErrorMessage{4, "bad"})));
    EXPECT_EQ(error.message, "bad");
    const auto open = std::get<OpenMessage>(
        DecodeMessage(EncodeMessage(OpenMessage{0xFFFFFFFFu, "ReportCounterS.dmReportCounter"})));
    EXPECT_EQ(open.id, 0xFFFFFFFFu);
    EXPECT_EQ(open.progId, "ReportCounterS.dmReportCounter");
    const Message close = DecodeMessage(
        EncodeMessage(CloseMessage{CloseReason::Idle, "closed the session after 600 s"}));
    ASSERT_TRUE(std::holds_alternative<CloseMessage>(close));
    EXPECT_EQ(std::get<CloseMessage>(close).reason, CloseReason::Idle);
    EXPECT_EQ(std::get<CloseMessage>(close).message, "closed the session after 600 s");
    // A close message has no id of its own, so MessageId reports 0.
    EXPECT_EQ(MessageId(close), 0u) << "a close answers no request";
}

// The id of a request is read from its first bytes, whatever width the
// encoder gave it; anything but a call or an open has none.
TEST(RpcMessage, PeekMessageIdReadsTheIdOfARequestAlone) {
    // The ids straddle each point where an integer could change width: 127/128, 255/256,
    // 65535/65536, and the 32-bit maximum.
    for (const std::uint32_t id : {0u, 127u, 128u, 255u, 256u, 65535u, 65536u, 0xFFFFFFFFu}) {
        EXPECT_EQ(PeekMessageId(EncodeMessage(OpenMessage{id, "X.Y"})), id);
        EXPECT_EQ(PeekMessageId(EncodeMessage(CallMessage{id, 1, InvokeKind::Method, "M", {}, {}})),
                  id);
    }
    EXPECT_EQ(PeekMessageId(EncodeMessage(ResultMessage{3, Variant(1), {}})), std::nullopt);
    EXPECT_EQ(PeekMessageId(EncodeMessage(ErrorMessage{3, "no"})), std::nullopt);
    // Empty, cut-short or otherwise unusable byte strings make PeekMessageId return nullopt rather
    // than throw; ToJson shows the failing bytes in the message.
    for (const std::string& bytes :
         {""s, "\x97"s, "\x97\x00"s, "\x92\x00\x05"s, "\x01"s, "\xdc\x00"s, "\x93\x00\xcd\x01"s}) {
        EXPECT_EQ(PeekMessageId(bytes), std::nullopt) << ToJson(Variant(bytes));
    }
}

// The object and method of a call are read from its first bytes, whatever
// width the encoder gave the target and the name; a call cut short before its
// name ends, or anything but a call, has none.
TEST(RpcMessage, PeekCallReadsTheTargetAndNameOfACallAlone) {
    for (const std::uint32_t target : {1u, 127u, 128u, 65536u, 0xFFFFFFFFu}) {
        // Name lengths straddle points where a text length could change width, as the targets do
        // for integers.
        for (const std::size_t size : {0u, 31u, 32u, 255u, 256u, 65536u}) {
            const std::string name(size, 'n');
            const std::string bytes = EncodeMessage(
                CallMessage{7, target, InvokeKind::PropertyGet, name, {Variant(1)}, {false}});
            const std::optional<CallHead> head = PeekCall(bytes);
            ASSERT_TRUE(head) << target << " " << size;
            EXPECT_EQ(head->target, target);
            EXPECT_EQ(head->name, name);
            // head->name points into bytes, so its offset plus its size is the first byte after
            // the name; for an empty name, nameEnd - 1 is the last byte of the name's header.
            const std::size_t nameEnd = std::size_t(head->name.data() - bytes.data()) + size;
            // Cuts at the start, inside the header and one byte short of the name's end must all
            // yield no head.
            for (const std::size_t cut : {std::size_t(0), std::size_t(3), nameEnd - 1}) {
                EXPECT_FALSE(PeekCall(std::string_view(bytes).substr(0, cut)))
                    << target << " " << size << " cut at " << cut;
            }
        }
    }
    EXPECT_FALSE(PeekCall(EncodeMessage(OpenMessage{1, "X.Y"})));
    EXPECT_FALSE(PeekCall(EncodeMessage(ResultMessage{3, Variant(1), {}})));
    EXPECT_FALSE(PeekCall("\x97\x00\x05\x01\x00\x05"s)) << "a number for a name";
}

TEST(RpcMessage, MalformedEnvelopesAreRefused) {
    // Each envelope is encoded as a valid Variant, so only DecodeMessage's own checks can refuse
    // it: a non-array, an empty array, an unknown message type, missing fields, a negative number
    // where an id or reason is expected, fields of the wrong kind, an invoke kind out of range,
    // argument and flag lists that disagree, and a list starting at index 1.
    const Variant cases[] = {
        Variant(1),
        VarArrayOf({}),
        VarArrayOf({9, 1, "x"}),
        VarArrayOf({2, 1}),
        VarArrayOf({2, -1, "x"}),
        VarArrayOf({3, 1, 5}),
        VarArrayOf({0, 1, 1, 7, "Name", VarArrayOf({}), VarArrayOf({})}),
        VarArrayOf({0, 1, 1, 0, "Name", VarArrayOf({1}), VarArrayOf({})}),
        VarArrayOf({0, 1, 1, 0, "Name", VarArrayOf({1}), VarArrayOf({1})}),
        VarArrayOf({1, 1, 0, Bounded({}, 1)}),
        VarArrayOf({4, 1}),
        VarArrayOf({4, 1, 5}),
        VarArrayOf({4, -1, "x"}),
    };
    for (const Variant& envelope : cases) {
        EXPECT_THROW(DecodeMessage(EncodeVariant(envelope)), EWireError) << ToJson(envelope);
    }
}

} // namespace
} // namespace kvc::remote
