/*
 * Turns a pair of paths into one block of bytes and back. Encoder and decoder go through the same
 * fields in the same order, so a change to one side needs the same change in the other. Decoding
 * fills local strings and moves them into the members only after the last check, which is how a
 * refused block leaves the record unchanged.
 */
#include "foundation/files/PL_AliasRecord.h"

#include <cstring>
#include <utility>

namespace {

constexpr unsigned char kAliasSignature[4] = {'Q', 'D', 'A', 'R'};

void AppendWord32(std::vector<unsigned char>& out, std::uint32_t value)
{
    unsigned char word[4];
    PL_SavableID::EncodeLengthWord(value, word);
    out.insert(out.end(), word, word + 4);
}

void AppendText(std::vector<unsigned char>& out, std::string const& text)
{
    AppendWord32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Reads counted text at `offset`, advancing it; false when it runs past the end.
bool ReadText(unsigned char const* bytes, std::size_t size, std::size_t& offset, std::string& text)
{
    // The caller must pass an offset no greater than size, or this unsigned subtraction wraps to a
    // huge value.
    if (size - offset < 4) {
        return false;
    }
    std::uint32_t const count = PL_SavableID::DecodeLengthWord(bytes + offset);
    offset += 4;
    // Compares the count with what is left instead of adding it to the offset, so a count near
    // 2^32 cannot overflow a sum.
    if (size - offset < count) {
        return false;
    }
    text.assign(reinterpret_cast<char const*>(bytes + offset), count);
    offset += count;
    return text.find('\0') == std::string::npos;
}

} // namespace

PL_AliasRecord::PL_AliasRecord(std::string absolutePath, std::string relativePath)
    : m_absolutePath(std::move(absolutePath)), m_relativePath(std::move(relativePath))
{
}

std::vector<unsigned char> PL_AliasRecord::ToBytes() const
{
    std::vector<unsigned char> out(std::begin(kAliasSignature), std::end(kAliasSignature));
    out.push_back(static_cast<unsigned char>(s_version >> 8));
    out.push_back(static_cast<unsigned char>(s_version & 0xFF));
    AppendText(out, m_absolutePath);
    AppendText(out, m_relativePath);
    return out;
}

void PL_AliasRecord::ToSavableID(PL_SavableID& block) const
{
    std::vector<unsigned char> const bytes = ToBytes();
    block.assign(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

int PL_AliasRecord::FromBytes(unsigned char const* bytes, std::size_t size)
{
    // The size test also covers the two version bytes read below.
    if (bytes == nullptr || size < 6 || std::memcmp(bytes, kAliasSignature, 4) != 0) {
        return -1;
    }
    std::uint16_t const version = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    if (version != s_version) {
        return -1;
    }
    std::size_t offset = 6;
    std::string absolutePath;
    std::string relativePath;
    // Each read starts where the one before stopped: with paths of 5 and 0 bytes the offset goes
    // 6, 15, 19, and size must then be 19.
    if (!ReadText(bytes, size, offset, absolutePath) || !ReadText(bytes, size, offset, relativePath) ||
        offset != size) {
        return -1;
    }
    if (absolutePath.empty() || absolutePath.front() != '/') {
        return -1;
    }
    if (!relativePath.empty() && relativePath.front() == '/') {
        return -1;
    }
    m_absolutePath = std::move(absolutePath);
    m_relativePath = std::move(relativePath);
    return 0;
}

int PL_AliasRecord::FromSavableID(PL_SavableID const& block)
{
    return FromBytes(block.data(), block.length());
}
