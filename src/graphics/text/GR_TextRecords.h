#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The record stream of a text layer: a byte vector of records, each beginning with a one-byte tag. A data record
// (tag 0) holds a u32 count n and n UTF-16 code units; every other record is a format marker that switches one
// attribute for the text after it. Multi-byte values are little-endian, read and written byte by byte, so a stream
// has the same bytes on every host.
namespace GR_TextRecords {

enum CharFormatToken_ : unsigned char
{
    ctData = 0,
    ctBoldOn = 1,
    ctBoldOff = 2,
    ctItalicOn = 3,
    ctItalicOff = 4,
    ctSize = 5,
    ctSubscriptOn = 6,
    ctSubscriptOff = 7,
    ctSuperscriptOn = 8,
    ctSuperscriptOff = 9,
    ctKerningOn = 10,
    ctKerningOff = 11,
    ctKerning = 12,
    ctFillColor = 13,
    ctFont = 14,
};

using Stream = std::vector<unsigned char>;

// Record lengths by tag: a marker's whole record, tag included; the data record's header.
inline constexpr std::array<uint32_t, 15> iParamSize{5, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 5, 9, 5};
inline constexpr int iCharSize = 2;
inline constexpr uint32_t kDataHeaderSize = 5;

inline bool validTag(unsigned tag)
{
    return tag <= ctFont;
}

// The length of the record at offset, or 0 when there is none there: the end of the stream, an unknown tag, or a
// record the remaining bytes cannot hold.
std::size_t RecordLength(const Stream& stream, std::size_t offset);
// The offset of the first record that cannot be walked (an unknown tag or a record cut short), or the stream's size
// when every record is complete.
std::size_t FirstDamage(const Stream& stream);

// The value of the marker at offset: size and font unsigned, kerning value signed, fill colour 64 bits; 0 for
// markers without a value and for values cut short.
long long MarkerValue(const Stream& stream, std::size_t offset);

bool readUShort(const Stream& stream, std::size_t offset, uint16_t& value);
bool readUInt(const Stream& stream, std::size_t offset, uint32_t& value);
bool readInt(const Stream& stream, std::size_t offset, int32_t& value);
bool readInt64(const Stream& stream, std::size_t offset, int64_t& value);
void insertUShort(Stream& stream, std::size_t offset, uint16_t value);
void insertUInt(Stream& stream, std::size_t offset, uint32_t value);
void insertInt(Stream& stream, std::size_t offset, int32_t value);
void insertInt64(Stream& stream, std::size_t offset, int64_t value);
void overwriteUInt(Stream& stream, std::size_t offset, uint32_t value);

} // namespace GR_TextRecords
