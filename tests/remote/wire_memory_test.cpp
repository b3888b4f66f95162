// What decoding takes of the heap, measured: this program counts every
// allocation through operator new, so a test can compare what a decoding
// really took at its peak with the bound the wire format states.
#include "remote/framing.h"
#include "remote/rpc_message.h"
#include "remote/wire_format.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"

#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t live =
        g_live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void Free(void* block) {
    if (block != nullptr) {
        g_live.fetch_sub(malloc_usable_size(block));
        std::free(block);
    }
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}

namespace kvc::remote {
namespace {

using testing::HasSubstr;

// The heap taken at the peak of a call beyond what was taken before it.
template <class F> std::size_t PeakOf(F&& call) {
    const std::size_t before = g_live.load();
    g_peak.store(before);
    call();
    return g_peak.load() - before;
}

std::string ArrayOf(std::size_t count, const std::string& element) {
    std::string bytes = "\xdd";
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(char((count >> shift) & 0xff));
    }
    for (std::size_t i = 0; i < count; ++i) {
        bytes += element;
    }
    return bytes;
}

// One array filling a frame of 16 MiB with copies of element.
std::string FrameOf(const std::string& element) {
    return ArrayOf((kMaxFrameSize - 5) / element.size(), element);
}

struct HostileCase {
    const char* name;
    std::string element;
    bool decodes; // within the bound; otherwise refused
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class WireMemory : public testing::TestWithParam<HostileCase> {};

// Whatever a frame of 16 MiB holds, decoding it takes at most
// DecodeLimitFor(16 MiB), 129 MiB, at its peak; what would take more is
// refused before it is allocated.
TEST_P(WireMemory, AFrameOf16MiBDecodesWithinItsBoundOrIsRefused) {
    const std::string bytes = FrameOf(GetParam().element);
    std::string refusal;
    const std::size_t peak = PeakOf([&] {
        try {
            const Variant value = DecodeVariant(bytes);
            EXPECT_GT(value.Array().ElementCount(), 0u);
        } catch (const EWireError& error) {
            refusal = error.Message();
        }
    });
    EXPECT_LE(peak, DecodeLimitFor(bytes.size())) << "peak " << (peak >> 20) << " MiB";
    if (GetParam().decodes) {
        EXPECT_EQ(refusal, "");
    } else {
        EXPECT_EQ(refusal, "The value is too large to decode: it would take more than 129 MiB "
                           "of memory");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WireMemory,
    testing::Values(HostileCase{"empty_arrays", "\x90", false}, HostileCase{"nils", "\xc0", false},
                    HostileCase{"small_integers", "\x01", false},
                    HostileCase{"arrays_of_one_empty_array", "\x91\x90", false},
                    HostileCase{"arrays_of_fifteen_integers",
                                std::string("\x9f") + std::string(15, '\x01'), false},
                    HostileCase{"empty_values", "\xc7\x00\x01", false},
                    HostileCase{"texts_just_past_the_short_ones", "\xb0" + std::string(16, 't'),
                                true},
                    HostileCase{"doubles", "\xcb" + std::string(8, '\x01'), true},
                    HostileCase{"texts_of_a_kilobyte",
                                std::string("\xda\x04\x00", 3) + std::string(1024, 't'), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireMemoryBudget, ALimitGivenIsKeptAndAPoolIsSharedAndGivenBack) {
    const std::string kilobyte = std::string("\xda\x04\x00", 3) + std::string(1024, 't');
    DecodeBudget small(2048);
    EXPECT_NO_THROW(DecodeVariant(kilobyte, {}, &small));
    EXPECT_GT(small.Used(), 1024u);
    DecodeBudget tiny(1024);
    try {
        DecodeVariant(kilobyte, {}, &tiny);
        ADD_FAILURE() << "no refusal";
    } catch (const EWireError& error) {
        EXPECT_EQ(error.Message(), tiny.Refusal());
        EXPECT_THAT(error.Message(), HasSubstr("too large to decode"));
    }

    const std::string large = ArrayOf(100000, "\xcb" + std::string(8, '\x01'));
    DecodePool pool(8 << 20);
    std::optional<DecodeBudget> first(std::in_place, DecodeLimitFor(large.size()), &pool);
    DecodeVariant(large, {}, &*first);
    EXPECT_GE(pool.InUse(), first->Used());
    DecodeBudget second(DecodeLimitFor(large.size()), &pool);
    EXPECT_THROW(DecodeVariant(large, {}, &second), EWireError);
    EXPECT_THAT(second.Refusal(), HasSubstr("short of memory"));
    first.reset();
    DecodeBudget third(DecodeLimitFor(large.size()), &pool);
    EXPECT_NO_THROW(DecodeVariant(large, {}, &third)) << "the first one's memory came back";
}

// A call's arguments are moved out of the decoded message, not copied: a
// large text is held once.
TEST(WireMemoryBudget, ADecodedCallHoldsItsArgumentsOnce) {
    const std::string text(4 << 20, 'x');
    const std::string payload =
        EncodeMessage(CallMessage{1, 1, InvokeKind::Method, "Echo", {Variant(text)}, {false}});
    const std::size_t peak = PeakOf([&] { DecodeMessage(payload); });
    EXPECT_LT(peak, text.size() + (text.size() >> 2));
}

} // namespace
} // namespace kvc::remote
