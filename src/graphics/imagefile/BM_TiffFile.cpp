/*
 * Decodes the first picture of a TIFF held in memory into straight 8-bit RGBA. DecodeStraightAlpha
 * opens the bytes through client procedures over a MemoryFile, and ReadLayout decides whether the
 * picture is one for this reader and gives each sample its channel. DecodeStrips or DecodeTiles
 * then fetches block after block into one reused buffer, and Place writes the samples into the
 * pixels. The layout is filled before any block is read, and the later steps rely on its checks. A
 * refusal by ReadLayout leaves the picture to another reader, while a failure after it counts as
 * damage.
 */
#include "graphics/imagefile/BM_TiffFile.h"

#include "graphics/imagefile/BM_ImageDataCheck.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The bytes the TIFF library reads through its client procedures.
struct MemoryFile
{
    // Borrowed from the caller's byte array, which has to stay unchanged while the TIFF handle is
    // open.
    const char* m_data;
    toff_t m_size;
    toff_t m_position;
};

tmsize_t ReadBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0)
        return -1;
    // Taken as 0 at or past the end, where the unsigned subtraction would wrap. With 10 bytes and
    // the position at 8, a request for 4 copies 2 and moves the position to 10; the library sees
    // the short count.
    const toff_t left = file->m_position < file->m_size ? file->m_size - file->m_position : 0;
    const toff_t count = std::min(static_cast<toff_t>(size), left);
    if (count == 0)
        return 0;
    std::memcpy(buffer, file->m_data + file->m_position, count);
    file->m_position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

// Offsets before the start come in as wrapped unsigned values; positions past
// the end read nothing.
toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t base = whence == SEEK_CUR ? file->m_position : whence == SEEK_END ? file->m_size : 0;
    // The sum relies on unsigned wrapping to step back: from position 100, an offset of -20
    // arrives as 2^64 - 20 and gives 80.
    file->m_position = base + offset;
    return file->m_position;
}

int CloseNothing(thandle_t)
{
    return 0;
}

toff_t Size(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->m_size;
}

// Returning 0 tells the library that there is no mapping, so it goes through ReadBytes instead.
int MapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// Damaged files are reported by the result; the library's messages would only
// go to the terminal.
int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    // Non-zero marks the message as handled, which keeps the library from passing it on to its
    // global handler.
    return 1;
}

struct OptionsRelease
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

struct TiffClose
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// What one sample of a pixel becomes.
enum class Channel : uint8_t
{
    kRed,
    kGreen,
    kBlue,
    kGrey,
    kAlpha,
    kUnused,
};

struct Layout
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    unsigned m_sampleBytes = 0;
    unsigned m_samplesPerPixel = 0;
    bool m_planes = false; // one plane per sample rather than interleaved samples
    bool m_whiteIsZero = false;
    std::vector<Channel> m_channels; // one per sample
};

// False unless the first picture has straight alpha in a layout read here.
bool ReadLayout(TIFF* tiff, Layout& layout)
{
    uint16_t photometric = 0;
    uint16_t samplesPerPixel = 0;
    uint16_t bitsPerSample = 0;
    uint16_t sampleFormat = 0;
    uint16_t planarConfig = 0;
    uint16_t extraCount = 0;
    // Will point into memory owned by the TIFF handle, so it is neither freed here nor kept in the
    // layout.
    const uint16_t* extraTypes = nullptr;
    // The plain reads fail when the tag is absent: a file that declares no extra samples has no
    // alpha and stops here. The defaulted reads fall back to the values of the TIFF standard, so a
    // missing bit depth counts as 1 and is refused further down.
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.m_width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.m_height) != 1 ||
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 ||
        TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) != 1 || extraTypes == nullptr ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig) != 1)
        return false;

    unsigned colourSamples = 0;
    if (photometric == PHOTOMETRIC_RGB)
        colourSamples = 3;
    else if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
        colourSamples = 1;
    else
        return false;
    // The last test also keeps the channel index at the end of this function in range, since alpha
    // sits at colourSamples + extraCount - 1 at the furthest.
    if ((bitsPerSample != 8 && bitsPerSample != 16) || sampleFormat != SAMPLEFORMAT_UINT ||
        (planarConfig != PLANARCONFIG_CONTIG && planarConfig != PLANARCONFIG_SEPARATE) ||
        samplesPerPixel < colourSamples + extraCount)
        return false;

    // An associated alpha anywhere makes the picture the image library's.
    const uint16_t* const extraEnd = extraTypes + extraCount;
    if (std::find(extraTypes, extraEnd, EXTRASAMPLE_ASSOCALPHA) != extraEnd)
        return false;
    const uint16_t* const alpha = std::find(extraTypes, extraEnd, EXTRASAMPLE_UNASSALPHA);
    if (alpha == extraEnd)
        return false;

    layout.m_sampleBytes = bitsPerSample / 8u;
    layout.m_samplesPerPixel = samplesPerPixel;
    layout.m_planes = planarConfig == PLANARCONFIG_SEPARATE;
    layout.m_whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
    layout.m_channels.assign(samplesPerPixel, Channel::kUnused);
    if (colourSamples == 3) {
        layout.m_channels[0] = Channel::kRed;
        layout.m_channels[1] = Channel::kGreen;
        layout.m_channels[2] = Channel::kBlue;
    } else {
        layout.m_channels[0] = Channel::kGrey;
    }
    // Extra samples follow the colours. For RGB with two extras, the first unspecified and the
    // second unassociated alpha, the index is 3 + 1 = 4, and channel 3 stays unused. When several
    // extras are unassociated alpha, the first one counts.
    layout.m_channels[colourSamples + static_cast<unsigned>(alpha - extraTypes)] = Channel::kAlpha;
    return true;
}

uint8_t LevelAt(const uint8_t* sample, unsigned bytes)
{
    if (bytes == 1)
        return *sample;
    uint16_t value = 0;
    // The library delivers 16-bit samples in the machine's own byte order, so the two bytes are
    // copied without swapping.
    std::memcpy(&value, sample, sizeof value);
    // Adding half the divisor rounds to the nearest level: 128 gives 65407 / 65535 = 0, 129 gives
    // 65662 / 65535 = 1, and 65535 gives 255. The largest sum still fits in 32 bits.
    return static_cast<uint8_t>((uint32_t(value) * 255 + 32767) / 65535);
}

// One decoded strip or tile: a block of rows of a given width whose top left
// pixel is at (x, y) in the picture, holding the samples from firstSample on
// (all of them when interleaved, one when in planes).
struct Block
{
    // The decoders fill this struct by position, so the order of the fields matters.
    const uint8_t* m_data;
    uint32_t m_width;
    uint32_t m_rows;
    uint32_t m_x;
    uint32_t m_y;
    unsigned m_firstSample;
};

// The part of a block inside the picture goes into the pixels; tiles reach
// past the picture's right and bottom edges.
void Place(const Layout& layout, const Block& block, BM_PixelMap<BM_PixelRgba32>& pixels)
{
    // With planes, one call fills a single channel, and a pixel is complete only after the blocks
    // of every plane have been placed.
    const unsigned samples = layout.m_planes ? 1 : layout.m_samplesPerPixel;
    const size_t pixelBytes = size_t(samples) * layout.m_sampleBytes;
    // The block's corner must lie inside the picture, or these unsigned differences would wrap. In
    // a picture 100 pixels wide, a tile 64 wide at x = 64 leaves 36 columns.
    const uint32_t rows = std::min(block.m_rows, layout.m_height - block.m_y);
    const uint32_t columns = std::min(block.m_width, layout.m_width - block.m_x);
    for (uint32_t row = 0; row < rows; ++row) {
        // Each row starts from the full block width, not from where the last row stopped, which
        // steps over the pixels cut off at the right edge.
        const uint8_t* source = block.m_data + size_t(row) * block.m_width * pixelBytes;
        BM_PixelRgba32* target = pixels.GetPixelAt(block.m_x, block.m_y + row);
        for (uint32_t column = 0; column < columns; ++column, ++target) {
            for (unsigned k = 0; k < samples; ++k, source += layout.m_sampleBytes) {
                const uint8_t level = LevelAt(source, layout.m_sampleBytes);
                switch (layout.m_channels[block.m_firstSample + k]) {
                case Channel::kRed:
                    target->m_red = level;
                    break;
                case Channel::kGreen:
                    target->m_green = level;
                    break;
                case Channel::kBlue:
                    target->m_blue = level;
                    break;
                case Channel::kGrey:
                    // White-is-zero grey is turned round after scaling, so that a stored 0 becomes
                    // 255.
                    target->m_red = target->m_green = target->m_blue =
                        layout.m_whiteIsZero ? static_cast<uint8_t>(255 - level) : level;
                    break;
                case Channel::kAlpha:
                    target->m_alpha = level;
                    break;
                case Channel::kUnused:
                    break;
                }
            }
        }
    }
}

// A buffer for one strip or tile, refused when its size is out of bounds.
bool MakeBuffer(uint64_t bytes, std::vector<uint8_t>& buffer)
{
    // The library counts bytes in the signed tmsize_t, so a size beyond its maximum could not be
    // passed on by the callers' casts.
    if (bytes == 0 || !BM_ImageDataCheck::IsWithinAllocationLimit(bytes) ||
        bytes > uint64_t(std::numeric_limits<tmsize_t>::max()))
        return false;
    buffer.resize(static_cast<size_t>(bytes));
    return true;
}

bool DecodeStrips(TIFF* tiff, const Layout& layout, BM_PixelMap<BM_PixelRgba32>& pixels)
{
    uint32_t rowsPerStrip = 0;
    if (TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) != 1 || rowsPerStrip == 0)
        return false;
    // A file without this tag yields the largest 32-bit value, meaning one strip for the whole
    // picture. Limiting it to the height sizes the buffer and the step of y by the picture.
    rowsPerStrip = std::min(rowsPerStrip, layout.m_height);
    const unsigned samples = layout.m_planes ? 1 : layout.m_samplesPerPixel;
    const uint64_t rowBytes = uint64_t(layout.m_width) * samples * layout.m_sampleBytes;
    std::vector<uint8_t> buffer;
    if (!MakeBuffer(rowBytes * rowsPerStrip, buffer))
        return false;
    const unsigned planes = layout.m_planes ? layout.m_samplesPerPixel : 1;
    for (unsigned plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < layout.m_height; y += rowsPerStrip) {
            // The last strip may be shorter: 100 rows at 32 per strip end with 4 rows at y = 96,
            // and only the bytes of those 4 are asked for. A strip that yields fewer bytes than
            // wanted ends the decoding.
            const uint32_t rows = std::min(rowsPerStrip, layout.m_height - y);
            const auto wanted = static_cast<tmsize_t>(rowBytes * rows);
            const uint32_t strip = TIFFComputeStrip(tiff, y, static_cast<uint16_t>(plane));
            if (TIFFReadEncodedStrip(tiff, strip, buffer.data(), wanted) != wanted)
                return false;
            Place(layout, {buffer.data(), layout.m_width, rows, 0, y, plane}, pixels);
        }
    }
    return true;
}

bool DecodeTiles(TIFF* tiff, const Layout& layout, BM_PixelMap<BM_PixelRgba32>& pixels)
{
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    if (TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) != 1 ||
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight) != 1 || tileWidth == 0 || tileHeight == 0)
        return false;
    const unsigned samples = layout.m_planes ? 1 : layout.m_samplesPerPixel;
    const uint64_t tileBytes = uint64_t(tileWidth) * tileHeight * samples * layout.m_sampleBytes;
    std::vector<uint8_t> buffer;
    if (!MakeBuffer(tileBytes, buffer))
        return false;
    const unsigned planes = layout.m_planes ? layout.m_samplesPerPixel : 1;
    for (unsigned plane = 0; plane < planes; ++plane) {
        // Both loops step by no more than what is left, so y and x end exactly on the picture's
        // edge and cannot wrap, however large the tile size is.
        for (uint32_t y = 0; y < layout.m_height; y += std::min(tileHeight, layout.m_height - y)) {
            for (uint32_t x = 0; x < layout.m_width; x += std::min(tileWidth, layout.m_width - x)) {
                const uint32_t tile = TIFFComputeTile(tiff, x, y, 0, static_cast<uint16_t>(plane));
                // Tiles at the edges are stored at full size too, so the whole tile is required
                // here and Place cuts off the surplus.
                if (TIFFReadEncodedTile(tiff, tile, buffer.data(), static_cast<tmsize_t>(tileBytes)) !=
                    static_cast<tmsize_t>(tileBytes))
                    return false;
                Place(layout, {buffer.data(), tileWidth, tileHeight, x, y, plane}, pixels);
            }
        }
    }
    return true;
}

} // namespace

BM_TiffFile::Outcome BM_TiffFile::DecodeStraightAlpha(const QByteArray& bytes, BM_PixelMap<BM_PixelRgba32>& pixels)
{
    const std::unique_ptr<TIFFOpenOptions, OptionsRelease> options(TIFFOpenOptionsAlloc());
    if (options == nullptr)
        return Outcome::kNotStraightAlpha;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silence, nullptr);
    // The library keeps the address of this object as its client handle. It is declared before the
    // TIFF handle so that it is destroyed after it.
    MemoryFile file{bytes.constData(), static_cast<toff_t>(bytes.size()), 0};
    // "m": the bytes are in memory already, nothing to map.
    const std::unique_ptr<TIFF, TiffClose> tiff(TIFFClientOpenExt("image", "rm", &file, ReadBytes, WriteNothing, Seek,
                                                                  CloseNothing, Size, MapNothing, UnmapNothing,
                                                                  options.get()));
    Layout layout;
    if (tiff == nullptr || !ReadLayout(tiff.get(), layout))
        return Outcome::kNotStraightAlpha;
    if (layout.m_width == 0 || layout.m_height == 0 ||
        !BM_ImageDataCheck::IsWithinAllocationLimit(uint64_t(layout.m_width) * layout.m_height *
                                                    sizeof(BM_PixelRgba32)))
        return Outcome::kDamaged;
    // From here on the caller's pixels are replaced, even when decoding then fails part of the way
    // through.
    pixels.Reconstruct(layout.m_width, layout.m_height);
    const bool decoded = TIFFIsTiled(tiff.get()) != 0 ? DecodeTiles(tiff.get(), layout, pixels)
                                                      : DecodeStrips(tiff.get(), layout, pixels);
    return decoded ? Outcome::kDecoded : Outcome::kDamaged;
}
