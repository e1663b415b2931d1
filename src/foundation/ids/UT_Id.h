#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>

class QDateTime;
class UT_String;

// A 64-bit identifier that is made unique when its object is created and never changes afterwards. Equality and
// order are those of the signed 64-bit value. The small values 0 and -1 serve as markers in place of a generated
// id. In the data file an id is a 64-bit little-endian integer.
class UT_Id
{
public:
    // A newly generated id (Sg_GiveUniqueID).
    UT_Id();
    // A marker such as 0 or -1, sign-extended to 64 bits.
    UT_Id(int value) noexcept : m_value(value) {}
    // Wider or unsigned integers would be cut silently; a stored value goes through FromValue.
    template <std::integral T>
    requires(!std::same_as<T, int>) UT_Id(T)
    = delete;

    static UT_Id FromValue(std::int64_t value) noexcept;

    std::int64_t Value() const noexcept { return m_value; }

    // 16 lower-case hexadecimal digits: the eight bytes of the value from the least significant to the most
    // significant, two digits each (the byte order of the data file).
    UT_String AsString() const;

    friend bool operator==(UT_Id a, UT_Id b) noexcept = default;
    friend std::strong_ordering operator<=>(UT_Id a, UT_Id b) noexcept = default;

private:
    struct RawValue
    {
    };
    UT_Id(RawValue, std::int64_t value) noexcept : m_value(value) {}

    std::int64_t m_value;
};

// The next generated id. Bits from the least significant: 20 bits of a counter of this run, then millisecond (10
// bits), second (6), minute (6), hour (5), day of the month (5) and month (4) of the current time in UTC; the top
// 8 bits are zero. The year is not part of the id.
std::int64_t Sg_GiveUniqueID();
// The packing alone, for a given UTC time and counter value (only the counter's low 20 bits are used).
std::int64_t Sg_PackUniqueID(QDateTime const& utc, std::uint32_t counter);

template <> struct std::hash<UT_Id>
{
    std::size_t operator()(UT_Id id) const noexcept { return std::hash<std::int64_t>()(id.Value()); }
};
