#include "foundation/ids/UT_Id.h"

#include "foundation/strings/UT_String.h"

#include <QDateTime>

#include <atomic>

namespace {

// Counts every id of the run; only its low 20 bits enter an id. Atomic so that a stray second thread cannot tear
// it, although ids are made on the user interface thread.
std::atomic<std::uint32_t> s_counter{0};

constexpr char kHexDigits[] = "0123456789abcdef";

} // namespace

UT_Id::UT_Id() : m_value(Sg_GiveUniqueID()) {}

UT_Id UT_Id::FromValue(std::int64_t value) noexcept
{
    return UT_Id(RawValue(), value);
}

UT_String UT_Id::AsString() const
{
    auto bits = static_cast<std::uint64_t>(m_value);
    UT_String text;
    text.reserve(16);
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) {
        text.push_back(static_cast<char16_t>(kHexDigits[(bits >> 4) & 0xF]));
        text.push_back(static_cast<char16_t>(kHexDigits[bits & 0xF]));
    }
    return text;
}

std::int64_t Sg_GiveUniqueID()
{
    return Sg_PackUniqueID(QDateTime::currentDateTimeUtc(), s_counter.fetch_add(1, std::memory_order_relaxed));
}

std::int64_t Sg_PackUniqueID(QDateTime const& utc, std::uint32_t counter)
{
    QDateTime const time = utc.toUTC();
    QDate const date = time.date();
    QTime const clock = time.time();
    std::uint64_t value = static_cast<std::uint64_t>(date.month());
    value = (value << 5) | static_cast<std::uint64_t>(date.day());
    value = (value << 5) | static_cast<std::uint64_t>(clock.hour());
    value = (value << 6) | static_cast<std::uint64_t>(clock.minute());
    value = (value << 6) | static_cast<std::uint64_t>(clock.second());
    value = (value << 10) | static_cast<std::uint64_t>(clock.msec());
    value = (value << 20) | (counter & 0xFFFFFu);
    return static_cast<std::int64_t>(value);
}
