#include "graphics/imagefile/BM_TgaFile.h"

#include "graphics/bitmap/BM_PixelConversion.h"

#include <cstring>

namespace {

constexpr int kHeaderSize = 18;
constexpr uint32_t kMaximumSide = 65535;
constexpr char kSignature[] = "TRUEVISION-XFILE."; // with its NUL, the last 18 bytes of a file that carries it
constexpr int kFooterSize = 8 + sizeof(kSignature);

enum ImageType : uint8_t
{
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
};

void AppendLittleEndian16(QByteArray& bytes, uint32_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

uint32_t ReadLittleEndian16(const QByteArray& bytes, int offset)
{
    return uint8_t(bytes[offset]) | uint32_t(uint8_t(bytes[offset + 1])) << 8;
}

bool HasFooter(const QByteArray& bytes)
{
    return bytes.size() >= kHeaderSize + kFooterSize &&
           std::memcmp(bytes.constData() + bytes.size() - sizeof(kSignature), kSignature, sizeof(kSignature)) == 0;
}

} // namespace

bool BM_TgaFile::Encode(const BM_Bitmap& bitmap, QByteArray& bytes)
{
    if (bitmap.GetWidth() > kMaximumSide || bitmap.GetHeight() > kMaximumSide)
        return false;
    BM_PixelMap<BM_PixelBgra32> pixels;
    if (!Sg_Convert(pixels, bitmap) || pixels.GetWidth() != bitmap.GetWidth() ||
        pixels.GetHeight() != bitmap.GetHeight())
        return false;
    const uint32_t width = pixels.GetWidth();
    const uint32_t height = pixels.GetHeight();

    QByteArray encoded;
    const qsizetype rowBytes = qsizetype(width) * 4;
    encoded.reserve(kHeaderSize + rowBytes * height);
    encoded.append(3, '\0');
    encoded[2] = static_cast<char>(kTrueColour);
    encoded.append(5, '\0'); // colour map specification
    AppendLittleEndian16(encoded, 0);
    AppendLittleEndian16(encoded, 0);
    AppendLittleEndian16(encoded, width);
    AppendLittleEndian16(encoded, height);
    encoded.append(static_cast<char>(32));
    encoded.append(static_cast<char>(8)); // bottom-left origin, 8 attribute (alpha) bits per pixel
    for (uint32_t y = height; y-- > 0;)
        encoded.append(reinterpret_cast<const char*>(pixels.GetPixelAt(0, y)), rowBytes);
    bytes = std::move(encoded);
    return true;
}

bool BM_TgaFile::PrepareForReading(QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize)
        return false;
    const auto idLength = static_cast<uint8_t>(bytes[0]);
    const auto colourMapType = static_cast<uint8_t>(bytes[1]);
    const auto imageType = static_cast<uint8_t>(bytes[2]);
    const uint32_t colourMapLength = ReadLittleEndian16(bytes, 5);
    const auto colourMapEntryBits = static_cast<uint8_t>(bytes[7]);
    const uint32_t width = ReadLittleEndian16(bytes, 12);
    const uint32_t height = ReadLittleEndian16(bytes, 14);
    const auto pixelBits = static_cast<uint8_t>(bytes[16]);

    const bool footer = HasFooter(bytes);
    if (imageType == kColourMapped || imageType == kTrueColour || imageType == kGrey) {
        const uint64_t colourMapBytes =
            colourMapType == 1 ? uint64_t(colourMapLength) * ((colourMapEntryBits + 7) / 8) : 0;
        const uint64_t needed =
            kHeaderSize + idLength + colourMapBytes + uint64_t(width) * height * ((pixelBits + 7) / 8);
        const uint64_t available = uint64_t(bytes.size()) - (footer ? kFooterSize : 0);
        if (needed > available)
            return false;
    }
    if (!footer) {
        bytes.append(8, '\0'); // no extension area, no developer directory
        bytes.append(kSignature, sizeof(kSignature));
    }
    return true;
}
