#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The savable form of a file reference: an owned block of bytes (an alias
// record, see PL_AliasRecord) that a document stores in place of a path.
// The block is always allocated one byte longer than its length; the spare
// byte means nothing and is copied along.
//
// In a data file the block is framed by a 32-bit length word in big-endian
// order (the one big-endian number of that format), followed by the bytes.
class PL_SavableID
{
public:
    static constexpr std::size_t s_lengthWordSize = 4;

    PL_SavableID();
    PL_SavableID(PL_SavableID const& other);
    PL_SavableID(PL_SavableID&& other) noexcept;
    PL_SavableID& operator=(PL_SavableID const& other);
    PL_SavableID& operator=(PL_SavableID&& other) noexcept;
    ~PL_SavableID();

    // Reallocates to n meaningful bytes, keeping the leading ones (new bytes are
    // zero). Throws std::bad_alloc and keeps the old block when memory runs out.
    void resize(std::uint32_t n);
    // Resizes to n and copies n bytes.
    void assign(unsigned char const* bytes, std::uint32_t n);

    std::uint32_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    unsigned char* data() { return m_data.get(); }
    unsigned char const* data() const { return m_data.get(); }

    bool operator==(PL_SavableID const& other) const;
    bool operator!=(PL_SavableID const& other) const { return !(*this == other); }

    // The framing of the data file.
    static void EncodeLengthWord(std::uint32_t length, unsigned char out[s_lengthWordSize]);
    static std::uint32_t DecodeLengthWord(unsigned char const in[s_lengthWordSize]);

    // The length word followed by the bytes, as stored in a data file.
    std::vector<unsigned char> ToStoredBytes() const;

    // Reads a length word and that many bytes from the start of the buffer.
    // Returns the number of bytes consumed, or 0 when the buffer is too short
    // for the length word or for the bytes it announces (the block is then
    // unchanged): a corrupted length never makes it allocate more than the
    // buffer holds.
    std::size_t FromStoredBytes(unsigned char const* bytes, std::size_t available);

private:
    std::unique_ptr<unsigned char[]> m_data;
    std::uint32_t m_length = 0;
};
