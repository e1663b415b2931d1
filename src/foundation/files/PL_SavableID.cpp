#include "foundation/files/PL_SavableID.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<unsigned char[]> AllocateBlock(std::uint32_t length)
{
    // One spare byte beyond the meaningful ones; new[]() zero-fills.
    return std::unique_ptr<unsigned char[]>(new unsigned char[std::size_t(length) + 1]());
}

} // namespace

PL_SavableID::PL_SavableID() : m_data(AllocateBlock(0)) {}

PL_SavableID::PL_SavableID(PL_SavableID const& other) : m_data(AllocateBlock(other.m_length)), m_length(other.m_length)
{
    std::memcpy(m_data.get(), other.m_data.get(), std::size_t(m_length) + 1);
}

PL_SavableID::PL_SavableID(PL_SavableID&& other) noexcept : PL_SavableID()
{
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
}

PL_SavableID& PL_SavableID::operator=(PL_SavableID const& other)
{
    if (this != &other) {
        auto copy = AllocateBlock(other.m_length);
        std::memcpy(copy.get(), other.m_data.get(), std::size_t(other.m_length) + 1);
        m_data = std::move(copy);
        m_length = other.m_length;
    }
    return *this;
}

PL_SavableID& PL_SavableID::operator=(PL_SavableID&& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
    return *this;
}

PL_SavableID::~PL_SavableID() = default;

void PL_SavableID::resize(std::uint32_t n)
{
    auto grown = AllocateBlock(n);
    std::memcpy(grown.get(), m_data.get(), std::min(n, m_length));
    m_data = std::move(grown);
    m_length = n;
}

void PL_SavableID::assign(unsigned char const* bytes, std::uint32_t n)
{
    resize(n);
    if (n > 0) {
        std::memcpy(m_data.get(), bytes, n);
    }
}

bool PL_SavableID::operator==(PL_SavableID const& other) const
{
    return m_length == other.m_length && std::memcmp(m_data.get(), other.m_data.get(), m_length) == 0;
}

void PL_SavableID::EncodeLengthWord(std::uint32_t length, unsigned char out[s_lengthWordSize])
{
    out[0] = static_cast<unsigned char>(length >> 24);
    out[1] = static_cast<unsigned char>(length >> 16);
    out[2] = static_cast<unsigned char>(length >> 8);
    out[3] = static_cast<unsigned char>(length);
}

std::uint32_t PL_SavableID::DecodeLengthWord(unsigned char const in[s_lengthWordSize])
{
    return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) | (std::uint32_t(in[2]) << 8) |
           std::uint32_t(in[3]);
}

std::vector<unsigned char> PL_SavableID::ToStoredBytes() const
{
    std::vector<unsigned char> stored(s_lengthWordSize + m_length);
    EncodeLengthWord(m_length, stored.data());
    std::memcpy(stored.data() + s_lengthWordSize, m_data.get(), m_length);
    return stored;
}

std::size_t PL_SavableID::FromStoredBytes(unsigned char const* bytes, std::size_t available)
{
    if (available < s_lengthWordSize) {
        return 0;
    }
    std::uint32_t const length = DecodeLengthWord(bytes);
    if (available - s_lengthWordSize < length) {
        return 0;
    }
    assign(bytes + s_lengthWordSize, length);
    return s_lengthWordSize + length;
}
