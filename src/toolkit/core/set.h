// TSet<E>: the classic "set of" an enumeration, as a bit mask over the
// enumeration's values (at most 32 of them).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kvc {

// Each enumerator e is bit e of a 32-bit mask, so enumerators must lie in 0..31; {a, c} with
// values 0 and 2 holds 0b101 = 5.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements) {
            bits_ |= Bit(e);
        }
    }
    // The mask is taken unchecked; bits with no enumerator stay set and count toward == and Empty.
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    // + is union, - is difference and * is intersection, as in the classic sets: {a,b} - {b} =
    // {a}.
    constexpr TSet operator+(TSet other) const { return FromBits(bits_ | other.bits_); }
    constexpr TSet operator-(TSet other) const { return FromBits(bits_ & ~other.bits_); }
    constexpr TSet operator*(TSet other) const { return FromBits(bits_ & other.bits_); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t Bit(E e) { return std::uint32_t(1) << unsigned(e); }
    std::uint32_t bits_ = 0;
};

} // namespace kvc
