/*
 * Converts between pixel maps and TGA bytes in memory. Encoding writes one fixed layout:
 * uncompressed 32-bit colour, rows from the bottom up. Decoding checks the header and the amount
 * of data before it allocates the picture, then turns the stored pixels into RGBA through PixelAt
 * and hands them to a PixelPlacer, which alone deals with row and column order. The run-length and
 * uncompressed loops share those two steps, so both accept the same pixel formats. When a decode
 * fails midway, the pixel map may already hold part of the picture, while hasAlpha is left as it
 * was.
 */
#include "graphics/imagefile/BM_TgaFile.h"

#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/imagefile/BM_ImageDataCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kHeaderSize = 18;
// The header stores width and height in 16 bits each.
constexpr uint32_t kMaximumSide = 65535;
// Image types 9, 10 and 11 are types 1, 2 and 3 run-length encoded.
constexpr uint8_t kRunLengthEncoded = 8;
// Descriptor bits.
constexpr uint8_t kAlphaBits = 0x0F;
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopToBottom = 0x20;
// A packet's header byte: the flag of a run, then the pixel count less one.
constexpr uint8_t kRunPacket = 0x80;
constexpr unsigned kLargestPacket = 128;

enum ImageType : uint8_t
{
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
};

// How the pixels of one file are stored.
struct PixelFormat
{
    // The image type with the run-length flag removed.
    uint8_t m_type = 0;
    // Whole bytes per stored pixel, so 15 bits count as 2.
    unsigned m_bytes = 0;
    bool m_alphaBit = false; // the top bit of a 16-bit colour
    // The index that the first entry of m_colourMap answers to.
    uint32_t m_firstIndex = 0;
    std::vector<BM_PixelRgba32> m_colourMap;
};

// Keeps only the low 16 bits, so the caller has to check the range first.
void AppendLittleEndian16(QByteArray& bytes, uint32_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

uint32_t ReadLittleEndian16(const uint8_t* data)
{
    return data[0] | uint32_t(data[1]) << 8;
}

uint8_t FiveBitLevel(uint32_t level)
{
    // Scales 0..31 to 0..255, rounding to the nearest: 16 gives (4080 + 15) / 31 = 132, and 31
    // gives 255.
    return static_cast<uint8_t>((level * 255 + 15) / 31);
}

// A colour of 2, 3 or 4 bytes: 5 bits each of red, green and blue with an
// attribute bit on top, or blue, green, red and perhaps alpha.
BM_PixelRgba32 ColourAt(const uint8_t* data, unsigned bytes, bool alphaBit)
{
    switch (bytes) {
    case 2: {
        const uint32_t value = ReadLittleEndian16(data);
        // Without an alpha bit the top bit is ignored and the colour is opaque.
        const bool opaque = !alphaBit || (value & 0x8000) != 0;
        return {FiveBitLevel(value >> 10 & 0x1F), FiveBitLevel(value >> 5 & 0x1F), FiveBitLevel(value & 0x1F),
                uint8_t(opaque ? 255 : 0)};
    }
    case 3:
        return {data[2], data[1], data[0], 255};
    // Only 4 bytes are left here, because the depth checks in Decode admit nothing but 15, 16, 24
    // and 32 bits.
    default:
        return {data[2], data[1], data[0], data[3]};
    }
}

// False for a colour-map index outside the map.
bool PixelAt(const PixelFormat& format, const uint8_t* data, BM_PixelRgba32& pixel)
{
    switch (format.m_type) {
    case kColourMapped: {
        const uint32_t index = format.m_bytes == 2 ? ReadLittleEndian16(data) : data[0];
        // The lower bound is tested first, as the unsigned subtraction would wrap for a smaller
        // index. With a first index of 16 and 4 entries, 16 to 19 are valid.
        if (index < format.m_firstIndex || index - format.m_firstIndex >= format.m_colourMap.size())
            return false;
        pixel = format.m_colourMap[index - format.m_firstIndex];
        return true;
    }
    case kGrey:
        // The second byte of a 16-bit grey pixel is its alpha.
        pixel = {data[0], data[0], data[0], format.m_bytes == 2 ? data[1] : uint8_t(255)};
        return true;
    default:
        pixel = ColourAt(data, format.m_bytes, format.m_alphaBit);
        return true;
    }
}

bool IsReadableDepth(uint8_t type, unsigned bits)
{
    switch (type) {
    case kColourMapped:
        // For colour-mapped pictures this is the width of the index, not of the colour.
        return bits == 8 || bits == 16;
    case kTrueColour:
        return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case kGrey:
        return bits == 8 || bits == 16;
    default:
        return false;
    }
}

bool IsReadableColourMapDepth(unsigned bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Puts pixels in file order, which starts at the corner the descriptor names.
class PixelPlacer
{
public:
    PixelPlacer(BM_PixelMap<BM_PixelRgba32>& pixels, uint8_t descriptor)
        : m_pixels(pixels), m_width(pixels.GetWidth()), m_height(pixels.GetHeight()),
          m_rightToLeft((descriptor & kRightToLeft) != 0), m_topToBottom((descriptor & kTopToBottom) != 0)
    {
    }

    // May be called at most width times height times; nothing here stops a row from leaving the
    // picture.
    void Put(const BM_PixelRgba32& pixel)
    {
        // In a picture 4 wide stored right to left, column 0 lands at x = 3.
        const uint32_t x = m_rightToLeft ? m_width - 1 - m_column : m_column;
        const uint32_t y = m_topToBottom ? m_row : m_height - 1 - m_row;
        *m_pixels.GetPixelAt(x, y) = pixel;
        if (++m_column == m_width) {
            m_column = 0;
            ++m_row;
        }
    }

private:
    BM_PixelMap<BM_PixelRgba32>& m_pixels;
    uint32_t m_width;
    uint32_t m_height;
    bool m_rightToLeft;
    bool m_topToBottom;
    uint32_t m_column = 0;
    uint32_t m_row = 0;
};

// Packets may run on from one row into the next; none may run past the picture.
bool DecodeRunLength(const PixelFormat& format, const uint8_t* data, size_t size, uint64_t count, PixelPlacer& placer)
{
    size_t position = 0;
    uint64_t placed = 0;
    BM_PixelRgba32 pixel;
    while (placed < count) {
        // The checks below keep position from ever passing size, so equality is enough.
        if (position == size)
            return false;
        const uint8_t packet = data[position++];
        // A header byte of 0x83 is a run of 4 pixels, 0x03 is 4 separate pixels.
        const unsigned length = (packet & 0x7Fu) + 1;
        if (length > count - placed)
            return false;
        const bool run = (packet & kRunPacket) != 0;
        // A run stores a single pixel whatever its length. Checking the whole packet here lets the
        // loop below read without further bounds tests.
        if ((run ? 1 : length) * size_t(format.m_bytes) > size - position)
            return false;
        for (unsigned i = 0; i < length; ++i) {
            // A run decodes its pixel once and then repeats it.
            if (i == 0 || !run) {
                if (!PixelAt(format, data + position, pixel))
                    return false;
                position += format.m_bytes;
            }
            placer.Put(pixel);
        }
        placed += length;
    }
    return true;
}

// Takes no data size: the caller must have made sure that count pixels are present, as Decode does
// through leastBytes.
bool DecodeUncompressed(const PixelFormat& format, const uint8_t* data, uint64_t count, PixelPlacer& placer)
{
    BM_PixelRgba32 pixel;
    for (uint64_t i = 0; i < count; ++i, data += format.m_bytes) {
        if (!PixelAt(format, data, pixel))
            return false;
        placer.Put(pixel);
    }
    return true;
}

} // namespace

bool BM_TgaFile::Encode(const BM_Bitmap& bitmap, QByteArray& bytes)
{
    if (bitmap.GetWidth() > kMaximumSide || bitmap.GetHeight() > kMaximumSide)
        return false;
    // BGRA is the byte order of the file, so whole rows can be appended unchanged.
    BM_PixelMap<BM_PixelBgra32> pixels;
    if (!Sg_Convert(pixels, bitmap) || pixels.GetWidth() != bitmap.GetWidth() ||
        pixels.GetHeight() != bitmap.GetHeight())
        return false;
    const uint32_t width = pixels.GetWidth();
    const uint32_t height = pixels.GetHeight();

    // Built apart and moved out at the end, so a failure leaves the caller's bytes untouched.
    QByteArray encoded;
    // Held in qsizetype because the largest picture, 65535 by 65535 at 4 bytes, overflows 32 bits.
    const qsizetype rowBytes = qsizetype(width) * 4;
    encoded.reserve(kHeaderSize + rowBytes * height);
    encoded.append(3, '\0');
    encoded[2] = static_cast<char>(kTrueColour);
    encoded.append(5, '\0'); // colour map specification
    // The x and y origin, both zero.
    AppendLittleEndian16(encoded, 0);
    AppendLittleEndian16(encoded, 0);
    AppendLittleEndian16(encoded, width);
    AppendLittleEndian16(encoded, height);
    encoded.append(static_cast<char>(32));
    encoded.append(static_cast<char>(8)); // bottom-left origin, 8 attribute (alpha) bits per pixel
    // The test comes before the decrement, so the unsigned y runs from height - 1 down to 0
    // without wrapping.
    for (uint32_t y = height; y-- > 0;)
        encoded.append(reinterpret_cast<const char*>(pixels.GetPixelAt(0, y)), rowBytes);
    bytes = std::move(encoded);
    return true;
}

bool BM_TgaFile::Decode(const QByteArray& bytes, BM_PixelMap<BM_PixelRgba32>& pixels, bool& hasAlpha)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const auto size = static_cast<size_t>(bytes.size());
    if (size < kHeaderSize)
        return false;
    const uint8_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    const uint8_t imageType = data[2];
    const uint32_t firstIndex = ReadLittleEndian16(data + 3);
    const uint32_t colourMapLength = ReadLittleEndian16(data + 5);
    const unsigned colourMapBits = data[7];
    const uint32_t width = ReadLittleEndian16(data + 12);
    const uint32_t height = ReadLittleEndian16(data + 14);
    const unsigned pixelBits = data[16];
    const uint8_t descriptor = data[17];

    PixelFormat format;
    // Type 10 becomes 2, with runLength set below.
    format.m_type = static_cast<uint8_t>(imageType & ~kRunLengthEncoded);
    format.m_bytes = (pixelBits + 7) / 8;
    // The top bit counts as alpha only if the descriptor declares attribute bits; a 15-bit pixel
    // is opaque.
    format.m_alphaBit = pixelBits == 16 && (descriptor & kAlphaBits) != 0;
    format.m_firstIndex = firstIndex;
    const bool runLength = (imageType & kRunLengthEncoded) != 0;
    // Lets through only the run-length flag and the low two bits; IsReadableDepth then rejects
    // type 0.
    if ((imageType & ~(kRunLengthEncoded | 3)) != 0 || !IsReadableDepth(format.m_type, pixelBits) ||
        colourMapType > 1 || (format.m_type == kColourMapped && colourMapType != 1) || width == 0 || height == 0)
        return false;

    // The image identification field, then any colour map, even one that a
    // true-colour or grey picture does not use.
    size_t position = kHeaderSize + size_t(idLength);
    if (colourMapType == 1) {
        const size_t entryBytes = (colourMapBits + 7) / 8;
        const size_t mapBytes = colourMapLength * entryBytes;
        // The min stops the subtraction from wrapping when the identification field already runs
        // past the end.
        if (mapBytes > size - std::min(position, size))
            return false;
        if (format.m_type == kColourMapped) {
            if (!IsReadableColourMapDepth(colourMapBits) || colourMapLength == 0)
                return false;
            format.m_colourMap.reserve(colourMapLength);
            for (uint32_t i = 0; i < colourMapLength; ++i)
                format.m_colourMap.push_back(
                    ColourAt(data + position + i * entryBytes, static_cast<unsigned>(entryBytes), false));
        }
        position += mapBytes;
    }
    // Also catches an overlong identification field with no colour map after it, and makes size -
    // position below valid.
    if (position > size)
        return false;

    // Before allocating: even packets of the largest size need this many bytes.
    const uint64_t count = uint64_t(width) * height;
    // For run-length data this is a lower bound: 300 pixels of 3 bytes need at least 3 packets of
    // 4 bytes, so 12. It rejects a tiny file that claims a huge picture; DecodeRunLength still
    // checks each packet.
    const uint64_t leastBytes =
        runLength ? (count + kLargestPacket - 1) / kLargestPacket * (1 + format.m_bytes) : count * format.m_bytes;
    if (leastBytes > size - position || !BM_ImageDataCheck::IsWithinAllocationLimit(count * sizeof(BM_PixelRgba32)))
        return false;

    // Must come before the placer, which takes its width and height from the map when constructed.
    pixels.Reconstruct(width, height);
    PixelPlacer placer(pixels, descriptor);
    const bool decoded = runLength ? DecodeRunLength(format, data + position, size - position, count, placer)
                                   : DecodeUncompressed(format, data + position, count, placer);
    if (!decoded)
        return false;
    // Decided by the stored format, not by the pixel values, so a fully opaque 32-bit picture
    // still reports alpha.
    hasAlpha = (format.m_type == kTrueColour && (pixelBits == 32 || format.m_alphaBit)) ||
               (format.m_type == kGrey && pixelBits == 16) || (format.m_type == kColourMapped && colourMapBits == 32);
    return true;
}
