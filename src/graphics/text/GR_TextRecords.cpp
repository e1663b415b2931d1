/*
 * Reads, measures and edits a byte stream of text records, each a tag byte followed by its values,
 * lowest byte first. RecordLength measures one record, and FirstDamage steps from record to record
 * by that length until one does not fit. The typed read and insert functions all go through two
 * templates, so bounds and byte order are handled in one place for each direction.
 */
#include "graphics/text/GR_TextRecords.h"

#include <type_traits>

namespace GR_TextRecords {

namespace {

// Returns false and leaves `value` untouched if the bytes do not all fit. The first test keeps the
// subtraction from wrapping, and subtracting avoids an overflow in offset + sizeof(T).
template <class T> bool ReadRecordValue(const Stream& stream, std::size_t offset, T& value)
{
    if (offset > stream.size() || stream.size() - offset < sizeof(T))
        return false;
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned bits = 0;
    // The bytes 0x2C, 0x01 read as 0x2C + (0x01 << 8) = 300. Assembling in the unsigned type keeps
    // sign bits out of the shifts.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Unsigned>(static_cast<Unsigned>(stream[offset + i]) << (8 * i));
    value = static_cast<T>(bits);
    return true;
}

// The offset must not exceed the stream's size; an offset equal to it appends. Later bytes move
// back by sizeof(T), so offsets held beyond this point go out of date.
template <class T> void InsertLittleEndian(Stream& stream, std::size_t offset, T value)
{
    using Unsigned = std::make_unsigned_t<T>;
    const auto bits = static_cast<Unsigned>(value);
    std::array<unsigned char, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin(), bytes.end());
}

} // namespace

// Length of the whole record, tag included, or 0 if the tag is invalid or the record runs past the
// end. The tag is checked before it is used as an index into iParamSize.
std::size_t RecordLength(const Stream& stream, std::size_t offset)
{
    if (offset >= stream.size() || !validTag(stream[offset]))
        return 0;
    const std::size_t left = stream.size() - offset;
    if (stream[offset] != ctData)
        return iParamSize[stream[offset]] <= left ? iParamSize[stream[offset]] : 0;
    uint32_t count = 0;
    if (!readUInt(stream, offset + 1, count))
        return 0;
    // Computed in 64 bits so that a huge count cannot wrap to a small length and pass the test
    // below.
    const uint64_t length = kDataHeaderSize + uint64_t(iCharSize) * count;
    return length <= left ? static_cast<std::size_t>(length) : 0;
}

// Gives the offset of the first record that is not whole, or the stream's size if there is none. A
// length of 0 ends the walk, so each step moves forward.
std::size_t FirstDamage(const Stream& stream)
{
    std::size_t offset = 0;
    while (offset < stream.size()) {
        const std::size_t length = RecordLength(stream, offset);
        if (length == 0)
            return offset;
        offset += length;
    }
    return stream.size();
}

// A 0 may be a stored value, another tag, an offset past the end or a value cut short. The wide
// result holds both a negative kerning and the full unsigned 32-bit range.
long long MarkerValue(const Stream& stream, std::size_t offset)
{
    if (offset >= stream.size())
        return 0;
    switch (stream[offset]) {
    case ctSize:
    case ctFont: {
        uint32_t value = 0;
        readUInt(stream, offset + 1, value);
        return value;
    }
    case ctKerning: {
        int32_t value = 0;
        readInt(stream, offset + 1, value);
        return value;
    }
    case ctFillColor: {
        int64_t value = 0;
        readInt64(stream, offset + 1, value);
        return value;
    }
    default:
        return 0;
    }
}

bool readUShort(const Stream& stream, std::size_t offset, uint16_t& value)
{
    return ReadRecordValue(stream, offset, value);
}

bool readUInt(const Stream& stream, std::size_t offset, uint32_t& value)
{
    return ReadRecordValue(stream, offset, value);
}

bool readInt(const Stream& stream, std::size_t offset, int32_t& value)
{
    return ReadRecordValue(stream, offset, value);
}

bool readInt64(const Stream& stream, std::size_t offset, int64_t& value)
{
    return ReadRecordValue(stream, offset, value);
}

void insertUShort(Stream& stream, std::size_t offset, uint16_t value)
{
    InsertLittleEndian(stream, offset, value);
}

void insertUInt(Stream& stream, std::size_t offset, uint32_t value)
{
    InsertLittleEndian(stream, offset, value);
}

void insertInt(Stream& stream, std::size_t offset, int32_t value)
{
    InsertLittleEndian(stream, offset, value);
}

void insertInt64(Stream& stream, std::size_t offset, int64_t value)
{
    InsertLittleEndian(stream, offset, value);
}

// Replaces bytes in place, so no offsets shift. Bytes that would fall past the end are dropped:
// two bytes before the end, only the low half is written.
void overwriteUInt(Stream& stream, std::size_t offset, uint32_t value)
{
    for (std::size_t i = 0; i < sizeof(value) && offset + i < stream.size(); ++i)
        stream[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace GR_TextRecords
