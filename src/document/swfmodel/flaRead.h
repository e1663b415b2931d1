#pragma once

#include "document/swfmodel/CXFORM.h"
#include "document/swfmodel/MATRIX.h"
#include "document/swfmodel/SRECT.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <vector>

class PL_FileSpec;

// Reads an SWF file (or one tag body) held in memory as the format defines its primitive types: little-endian
// integers, bit fields from the most significant bit down, RECT, MATRIX, CXFORM and colours. Every byte read drops
// the unread bits of a partly read byte first.
//
// Every read is bounded by the data and by the end of the current tag. A read past them gives zeros and sets the
// failed state, which stays until ClearFailure: parsers check it to tell a complete record from a cut one. A tag
// header whose length runs past the data (or past the enclosing container, see ContainerScope) is cut to it.
class flaRead
{
public:
    // A compressed file whose body does not inflate at all, or whose header declares less than the header itself.
    // It tells what the inflation held at most until it was refused (see GetInflationPeak).
    class dekompressError : public std::exception
    {
    public:
        explicit dekompressError(std::size_t inflationPeak = 0) : m_inflationPeak(inflationPeak) {}
        char const* what() const noexcept override;
        std::size_t GetInflationPeak() const { return m_inflationPeak; }

    private:
        std::size_t m_inflationPeak;
    };
    // A compressed file whose body inflates to more than kMaxInflatedLength.
    class tooLargeError : public dekompressError
    {
    public:
        using dekompressError::dekompressError;
        char const* what() const noexcept override;
    };
    // A compressed file whose body inflates to more than its header declares: damaged, like one that does not
    // inflate.
    class pastDeclaredLengthError : public dekompressError
    {
    public:
        using dekompressError::dekompressError;
        char const* what() const noexcept override;
    };

    // The signature, version and file length that open every movie.
    static constexpr std::size_t kFileHeaderSize = 8;

    // No real movie comes near it: a body that inflates to more is refused. Within it, a compressed body inflates up
    // to the length its header declares and no further: the buffer for it is allocated once, at that length (or
    // less, when the body cannot inflate so far), and a body that runs past it is refused (pastDeclaredLengthError)
    // before anything grows. One that ends earlier is kept as far as it goes.
    static constexpr std::uint32_t kMaxInflatedLength = 256u * 1024u * 1024u;

    // Narrows the tags read by GetTag to the body of an enclosing tag (a sprite's), for the scope's lifetime.
    class ContainerScope
    {
    public:
        explicit ContainerScope(flaRead& reader);
        ~ContainerScope();
        ContainerScope(ContainerScope const&) = delete;
        ContainerScope& operator=(ContainerScope const&) = delete;

    private:
        flaRead& m_reader;
        std::size_t m_savedContainerEnd;
        std::size_t m_savedTagEnd;
    };

    // Reads elsewhere in the data for the scope's lifetime (a definition that stands further on than a placement of
    // it): from the position, outside any container, the failure cleared; then everything stands as before, but
    // for a cut tag met there, which the reader keeps telling (IsCutShort).
    class Detour
    {
    public:
        Detour(flaRead& reader, std::size_t position);
        ~Detour();
        Detour(Detour const&) = delete;
        Detour& operator=(Detour const&) = delete;

    private:
        flaRead& m_reader;
        std::size_t m_position;
        std::size_t m_tagStart;
        std::size_t m_tagEnd;
        std::size_t m_tagLength;
        std::size_t m_containerEnd;
        int m_bitsLeft;
        std::uint32_t m_bitBuffer;
        bool m_failed;
    };

    // A whole SWF file from a stream, inflated when compressed (first byte "C"). Throws dekompressError (or
    // tooLargeError, pastDeclaredLengthError). A body that inflates part of the way and then ends or breaks gives what
    // it inflated to, and the reader tells it (IsCutShort).
    explicit flaRead(std::istream& stream);
    // A copy of the bytes as they are (a tag body kept for later); never inflated. Null data gives zeros.
    flaRead(int length, void const* data);
    // A whole SWF file held in memory, inflated like a file read from a stream. Throws dekompressError.
    static std::unique_ptr<flaRead> FromFileImage(void const* data, std::size_t length);
    // A whole SWF file by its path, opened without waiting on anything but a regular file; null when it cannot be
    // opened. Throws dekompressError.
    static std::unique_ptr<flaRead> FromFile(PL_FileSpec const& file);

    flaRead(flaRead const&) = delete;
    flaRead& operator=(flaRead const&) = delete;

    // Back to the start of the data with no tag, no pending bits and no failure.
    void Rewind();

    // The next 8 bytes.
    void GetHeader(std::uint8_t* out) { GetNBytes(8, out); }
    // A record header: sets the tag start, length and end and returns the code. At the end of the data (or of the
    // container) it answers 0, the End tag, and fails.
    int GetTag();

    std::uint8_t GetByte();
    std::uint16_t GetWord();
    std::int16_t GetSWord() { return static_cast<std::int16_t>(GetWord()); }
    std::uint32_t GetDWord();
    // The next n bits, most significant first; 0 for n = 0. More than 32 bits are refused: 0 and failed.
    std::uint32_t GetBits(long n);
    // The same, sign-extended from bit n - 1.
    std::int32_t GetSBits(long n);

    void GetRect(SRECT* rect);
    void GetMatrix(MATRIX* matrix);
    void GetCxform(CXFORM* transform, bool withAlpha, bool& hasMultiply, bool& hasAdd);
    // Red, green, blue, alpha; alpha is read only with alpha, otherwise 255.
    std::array<std::uint8_t, 4> GetColor(bool withAlpha);
    // Skips a NUL-terminated string and answers its first byte in the data; one that is not ended inside the
    // bounds answers "" and fails.
    char const* GetString();
    // Copies n bytes; what lies past the bounds is zero.
    void GetNBytes(std::size_t n, void* destination);
    // Copies the bytes from the position to the tag's end (GetBytesLeftInTag of them) and moves there.
    void ReadRestOfTagData(void* destination);
    // Advances without touching the bit state; past the bounds the position stops at them and the read fails.
    void SkipBytes(std::size_t n);

    bool Failed() const { return m_failed; }
    void ClearFailure() { m_failed = false; }
    // Whether the data ends before it should: a compressed body that stopped inflating part of the way, or a tag
    // header whose length ran past the data or its container (and was cut). Stays set, Rewind included.
    bool IsCutShort() const { return m_bodyCutShort || m_tagCut; }
    // The bytes held for the data.
    std::size_t GetCapacity() const { return m_data.capacity(); }
    // The most bytes inflating a compressed file held at once (its output, its step buffer and zlib's state; the
    // compressed file itself not counted); 0 for a file that was not compressed.
    std::size_t GetInflationPeak() const { return m_inflationPeak; }

    std::size_t GetPosition() const { return m_position; }
    // Moves to a position inside the data (the end of a tag, after its handler); drops pending bits.
    void SetPosition(std::size_t position);
    std::size_t GetTagStart() const { return m_tagStart; }
    std::size_t GetTagEnd() const { return m_tagEnd; }
    std::size_t GetTagLength() const { return m_tagLength; }
    std::size_t GetBytesLeftInTag() const { return m_position < Limit() ? Limit() - m_position : 0; }
    std::size_t GetTotalLength() const { return m_data.size(); }
    std::uint8_t const* GetData() const { return m_data.data(); }

    std::uint16_t GetVersion() const { return m_version; }
    void SetVersion(std::uint16_t version) { m_version = version; }
    // Twips to model units: 1 / (frame width in pixels × 20) once the movie parser has set it.
    float GetUnitScale() const { return m_unitScale; }
    void SetUnitScale(float scale) { m_unitScale = scale; }

    // The bytes of a whole file as they are read: inflated when compressed, and whether they stop short.
    struct FileImage
    {
        std::vector<std::uint8_t> bytes;
        bool cutShort = false;
        std::size_t inflationPeak = 0;
    };

private:
    explicit flaRead(FileImage&& image);
    static FileImage LoadFileImage(std::vector<std::uint8_t>&& file);

    std::size_t Limit() const { return m_tagEnd < m_data.size() ? m_tagEnd : m_data.size(); }
    void DropBits()
    {
        m_bitsLeft = 0;
        m_bitBuffer = 0;
    }
    // Checks that n bytes are left inside the bounds; fails otherwise.
    bool Has(std::size_t n);

    std::uint16_t m_version = 0;
    std::size_t m_tagStart = 0;
    std::size_t m_tagEnd;
    std::size_t m_tagLength = 0;
    std::size_t m_position = 0;
    int m_bitsLeft = 0;
    std::uint32_t m_bitBuffer = 0;
    std::vector<std::uint8_t> m_data;
    float m_unitScale = 1.0f;
    std::size_t m_containerEnd;
    bool m_failed = false;
    bool m_bodyCutShort = false;
    bool m_tagCut = false;
    std::size_t m_inflationPeak = 0;
};
