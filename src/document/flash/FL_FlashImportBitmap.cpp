/*
 * Turns a JPEG bitmap of the movie into a palette texture. ImportBitmap looks for a JPEG first and
 * tries the two lossless importers only when ImportJpeg gives nothing. DecompressJpeg joins the
 * stream into one well-formed JPEG, has the image library decode it, then lays the separately
 * deflated alpha plane over the pixels and divides the colours by it. A missing or undecodable
 * JPEG travels up as null, while an unusable alpha plane costs only the transparency. Nothing is
 * kept between calls.
 */
#include "document/flash/FL_FlashImportBitmap.h"

#include "document/swfmodel/flaBitsJpegBase.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/strings/UT_String.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <zlib.h>

#include <algorithm>

namespace FL_FlashImportBitmapDetail {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

// `at` may lie at or past the end: the bound is tested before either byte is read, so callers can
// probe at + 2 without a check of their own.
bool IsMarkerAt(std::uint8_t const* jpeg, std::size_t size, std::size_t at, std::uint8_t code)
{
    return at + 1 < size && jpeg[at] == kMarker && jpeg[at + 1] == code;
}

// An FF D9 FF D8 pair: the end of one stream glued to the start of the next.
bool IsStreamJoinAt(std::uint8_t const* jpeg, std::size_t size, std::size_t at)
{
    return IsMarkerAt(jpeg, size, at, kEndOfImage) && IsMarkerAt(jpeg, size, at + 2, kStartOfImage);
}

// Markers without a length field: TEM and the restart markers (start and end of image are handled apart).
bool IsStandalone(std::uint8_t code)
{
    return code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// The end of entropy-coded data that starts at `at`: the first marker that is neither a stuffed FF 00 nor a
// restart marker.
std::size_t EndOfScanData(std::uint8_t const* jpeg, std::size_t size, std::size_t at)
{
    // Steps one byte at a time, so in a run of FF bytes only the last one, right before the code,
    // can match. For 12 FF 00 34 FF D9 the stuffed pair at 1 is passed over and 4 is returned.
    // Data without a closing marker runs to `size`.
    while (at + 1 < size) {
        if (jpeg[at] == kMarker && jpeg[at + 1] != 0x00 && jpeg[at + 1] != kMarker && !IsStandalone(jpeg[at + 1]))
            return at;
        ++at;
    }
    return size;
}

void Append(std::vector<std::uint8_t>& out, std::uint8_t const* jpeg, std::size_t from, std::size_t to)
{
    out.insert(out.end(), jpeg + from, jpeg + to);
}

} // namespace FL_FlashImportBitmapDetail

std::vector<std::uint8_t> FL_CleanJpegStream(std::uint8_t const* jpeg, std::size_t size)
{
    using namespace FL_FlashImportBitmapDetail;
    std::vector<std::uint8_t> out;
    out.reserve(size);
    std::size_t at = IsStreamJoinAt(jpeg, size, 0) ? 4 : 0;
    // Each turn starts on a segment boundary and moves `at` forward by at least one byte, so the
    // loop ends on damaged input too.
    while (at < size) {
        if (jpeg[at] != kMarker || at + 1 >= size) {
            // Not a segment: leave the rest to the decoder to judge.
            Append(out, jpeg, at, size);
            break;
        }
        std::uint8_t const code = jpeg[at + 1];
        if (code == kMarker) {
            ++at; // fill byte
        } else if (code == kStartOfImage) {
            // Only a start of image that would be the first thing written is kept; a later one
            // would restart the picture in the middle of the stream.
            if (out.empty())
                Append(out, jpeg, at, at + 2);
            at += 2; // a repeated start of image says nothing new
        } else if (code == kEndOfImage) {
            // The pair is tested before the end of image is accepted. In FF D8, tables, FF D9 FF
            // D8, image, FF D9 the inner four bytes vanish and the tables end up in the same
            // stream as the image that needs them.
            if (IsMarkerAt(jpeg, size, at + 2, kStartOfImage)) {
                at += 4;
                continue;
            }
            // A real end of image closes the output; bytes behind it are dropped.
            Append(out, jpeg, at, at + 2);
            break;
        } else if (IsStandalone(code)) {
            Append(out, jpeg, at, at + 2);
            at += 2;
        } else {
            // The length is big-endian and counts its own two bytes but not the marker: FF DB 00
            // 43 gives 67, so the segment ends at `at` + 69. When the length bytes are cut off it
            // counts as 0 and only the marker is passed; a length beyond the data is cut to
            // `size`.
            std::size_t const length = at + 3 < size ? (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]) : 0;
            std::size_t end = std::min(size, at + 2 + length);
            // The length of a start of scan covers just its header. The coded data after it has no
            // length, so its end has to be searched for.
            if (code == kStartOfScan)
                end = EndOfScanData(jpeg, size, end);
            Append(out, jpeg, at, end);
            at = end;
        }
    }
    return out;
}

void FL_UnpremultiplyPixel(std::uint8_t* rgba)
{
    unsigned int const alpha = rgba[3];
    if (alpha == 255)
        return;
    if (alpha == 0) {
        std::fill_n(rgba, 3, std::uint8_t{0});
        return;
    }
    // Wider than a byte because a channel greater than alpha overshoots: with alpha 127, the
    // colour 200, 100, 50 becomes 400, 200, 100.
    unsigned int channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = rgba[c] * 256u / (alpha + 1);
    unsigned int const largest = *std::max_element(channels, channels + 3);
    for (int c = 0; c < 3; ++c) {
        // Overshoot is scaled by the largest channel instead of being clipped one by one: 400,
        // 200, 100 becomes 255, 127, 63. Clipping would give 255, 200, 100, another hue.
        if (largest > 255) {
            float const share = static_cast<float>(channels[c]) / static_cast<float>(largest);
            rgba[c] = static_cast<std::uint8_t>(share * 255.0f);
        } else {
            rgba[c] = static_cast<std::uint8_t>(channels[c]);
        }
    }
}

namespace FL_FlashImportBitmapDetail {

// The alpha plane, when it inflates to exactly one byte per pixel; empty otherwise.
std::vector<std::uint8_t> InflateAlpha(std::uint8_t const* alpha, unsigned int alphaSize, std::size_t pixels)
{
    std::vector<std::uint8_t> plane(pixels);
    // In: the room in the buffer; out: the bytes written. A plane that is too long fails in
    // uncompress, one that is too short is caught by comparing the length.
    uLongf length = static_cast<uLongf>(pixels);
    if (pixels == 0 || uncompress(plane.data(), &length, alpha, alphaSize) != Z_OK || length != pixels)
        return {};
    return plane;
}

// Takes over a bitmap that must not be null. One that already has the right pixel type is handed
// on without a copy; otherwise a converted copy is returned and the original freed.
std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> AsRgba(std::unique_ptr<BM_Bitmap> decoded)
{
    if (auto* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(decoded.get())) {
        decoded.release();
        return std::unique_ptr<BM_PixelMap<BM_PixelRgba32>>(rgba);
    }
    auto converted = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
    if (!BM_Util::Convert(*converted, *decoded))
        return nullptr;
    return converted;
}

} // namespace FL_FlashImportBitmapDetail

std::unique_ptr<BM_Bitmap> FL_FlashImportBitmap::DecompressJpeg(std::uint8_t const* jpeg, unsigned int jpegSize,
                                                                std::uint8_t const* alpha, unsigned int alphaSize)
{
    using namespace FL_FlashImportBitmapDetail;
    if (!jpeg || jpegSize == 0)
        return nullptr;
    std::vector<std::uint8_t> const cleaned = FL_CleanJpegStream(jpeg, jpegSize);
    BM_StoredBitmap stored("jpg");
    stored.Allocate(static_cast<unsigned int>(cleaned.size()));
    stored.CopyBuffer(reinterpret_cast<char const*>(cleaned.data()), static_cast<unsigned int>(cleaned.size()));
    bool const withAlpha = alpha && alphaSize > 0;
    // With alpha to apply, 32 bits are asked for so that the pixels have room for it; AsRgba still
    // checks what really came back.
    std::unique_ptr<BM_Bitmap> decoded = BM_System::Load(stored, withAlpha ? 32 : 0);
    if (!decoded || !withAlpha)
        return decoded;
    std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> rgba = AsRgba(std::move(decoded));
    if (!rgba)
        return nullptr;
    unsigned int const width = rgba->GetWidth();
    unsigned int const height = rgba->GetHeight();
    std::vector<std::uint8_t> const plane = InflateAlpha(alpha, alphaSize, std::size_t{width} * height);
    // Without a usable plane the picture goes out as decoded, its colours not divided.
    if (plane.empty())
        return rgba;
    for (unsigned int y = 0; y < height; ++y) {
        // The row start is fetched anew for each row, so the bitmap's rows need not adjoin in
        // memory; those of the plane do, hence y * width + x.
        auto* pixel = reinterpret_cast<std::uint8_t*>(rgba->GetPixelAt(0, y));
        for (unsigned int x = 0; x < width; ++x, pixel += 4) {
            // Alpha must be stored first, since FL_UnpremultiplyPixel reads it from the pixel.
            pixel[3] = plane[std::size_t{y} * width + x];
            FL_UnpremultiplyPixel(pixel);
        }
    }
    return rgba;
}

std::unique_ptr<BM_Bitmap> FL_FlashImportBitmap::ImportJpeg(flaMovie const& movie, unsigned int bitmapId)
{
    flaBitsJpegBase const* const bitmap = movie.GetJPEGs().Find(static_cast<std::int32_t>(bitmapId));
    if (!bitmap)
        return nullptr;
    flaBitsJpegBase::JPEGData data;
    bitmap->InitJpegData(data);
    if (data.jpegSize <= 0)
        return nullptr;
    // A negative alpha size becomes 0, meaning no alpha; cast directly, -1 would turn into a
    // length of about four billion.
    return DecompressJpeg(data.jpeg, static_cast<unsigned int>(data.jpegSize), data.alpha,
                          static_cast<unsigned int>(std::max(data.alphaSize, 0)));
}

CM_Texture* FL_FlashImportBitmap::ImportBitmap(flaMovie const& movie, unsigned int bitmapId, UT_String const& name)
{
    // release() hands the bitmap over to the texture.
    if (std::unique_ptr<BM_Bitmap> bitmap = ImportJpeg(movie, bitmapId))
        return new CM_Texture(name, bitmap.release(), true);
    if (CM_Texture* texture = ImportLossless(movie, bitmapId, name))
        return texture;
    return ImportLossless2(movie, bitmapId, name);
}

CM_Texture* FL_FlashImportBitmap::ImportBitmap(flaMovie const& movie, unsigned int bitmapId, UT_String const& name,
                                               long long id)
{
    if (std::unique_ptr<BM_Bitmap> bitmap = ImportJpeg(movie, bitmapId))
        return new CM_Texture(name, bitmap.release(), false, id);
    if (CM_Texture* texture = ImportLossless(movie, bitmapId, name))
        return texture;
    return ImportLossless2(movie, bitmapId, name);
}

// Lossless bitmaps are reported by the movie and not imported: the texture stays missing and the fill turns red.
CM_Texture* FL_FlashImportBitmap::ImportLossless(flaMovie const&, unsigned int, UT_String const&)
{
    return nullptr;
}

CM_Texture* FL_FlashImportBitmap::ImportLossless2(flaMovie const&, unsigned int, UT_String const&)
{
    return nullptr;
}
