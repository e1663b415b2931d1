/*
 * Converts, copies and edits the pixels of bitmaps. The Convert overloads hand the work to
 * Sg_Convert or to the compressed bitmap's own converter; the one taking two plain BM_Bitmap
 * references first finds the destination's pixel type at run time. The alpha and block copies
 * share ClipRectangle, which cuts a request down to what both maps hold. Flip and inversion work
 * on raw bytes, while thresholding and level scaling work on grey levels.
 */
#include "graphics/bitmap/BM_Util.h"

#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct Extent
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

// The part of a width x height rectangle that lies inside both maps. Origins
// are meant to lie inside their maps; one that does not gives an empty extent
// rather than a walk outside a buffer.
Extent ClipRectangle(uint32_t width, uint32_t height, const BM_Bitmap& source, uint32_t sourceX, uint32_t sourceY,
                     const BM_Bitmap& destination, uint32_t destinationX, uint32_t destinationY)
{
    // An origin equal to a size is let through, since the subtraction then gives 0; one beyond it
    // would wrap to a huge unsigned extent.
    if (sourceX > source.GetWidth() || sourceY > source.GetHeight() || destinationX > destination.GetWidth() ||
        destinationY > destination.GetHeight())
        return {};
    // With a width of 100 asked for, a source 80 wide read from 30 and a destination 60 wide
    // written from 20, the candidates are 100, 50 and 40, so 40 columns remain.
    return {std::min({width, source.GetWidth() - sourceX, destination.GetWidth() - destinationX}),
            std::min({height, source.GetHeight() - sourceY, destination.GetHeight() - destinationY})};
}

template <class P>
void CopyAlphaToPlane(BM_PixelMap<BM_Pixel8>& plane, uint32_t planeX, uint32_t planeY, uint32_t width, uint32_t height,
                      const BM_PixelMap<P>& source, uint32_t sourceX, uint32_t sourceY)
{
    const Extent extent = ClipRectangle(width, height, source, sourceX, sourceY, plane, planeX, planeY);
    for (uint32_t j = 0; j < extent.m_height; ++j) {
        const P* from = source.GetPixelAt(sourceX, sourceY + j);
        BM_Pixel8* to = plane.GetPixelAt(planeX, planeY + j);
        for (uint32_t i = 0; i < extent.m_width; ++i)
            to[i].m_value = from[i].m_alpha;
    }
}

// The plane is the source for clipping here. Only m_alpha is written, so the map's colours stay as
// they were.
template <class P>
void CopyPlaneToAlpha(BM_PixelMap<P>& map, uint32_t mapX, uint32_t mapY, uint32_t width, uint32_t height,
                      const BM_PixelMap<BM_Pixel8>& plane, uint32_t planeX, uint32_t planeY)
{
    const Extent extent = ClipRectangle(width, height, plane, planeX, planeY, map, mapX, mapY);
    for (uint32_t j = 0; j < extent.m_height; ++j) {
        const BM_Pixel8* from = plane.GetPixelAt(planeX, planeY + j);
        P* to = map.GetPixelAt(mapX, mapY + j);
        for (uint32_t i = 0; i < extent.m_width; ++i)
            to[i].m_alpha = from[i].m_value;
    }
}

// True when the destination is a map of D; converted then says whether the
// source could be read.
template <class D> bool ConvertIfDestinationIs(BM_Bitmap& destination, const BM_Bitmap& source, bool& converted)
{
    auto* map = dynamic_cast<BM_PixelMap<D>*>(&destination);
    if (map == nullptr)
        return false;
    converted = Sg_Convert<D>(*map, source);
    return true;
}

template <class... D> bool ConvertIntoAnyOf(BM_Bitmap& destination, const BM_Bitmap& source)
{
    bool converted = false;
    // The fold stops at the first type that matches, even when its conversion failed. That is why
    // matching and success are kept apart: with no match, converted is still false.
    const bool matched = (ConvertIfDestinationIs<D>(destination, source, converted) || ...);
    return matched && converted;
}

// The rows of a map, whatever its pixel type: pixel rows fill the pixel data
// exactly, a whole number of row byte sizes.
uint32_t RowByteSizeOf(const BM_Bitmap& bitmap)
{
    return bitmap.GetHeight() == 0 ? 0 : bitmap.GetPixelDataSize() / bitmap.GetHeight();
}

// For a low under 255, levels below low become 0, those from low up to high follow a straight line
// between the output bounds, and those from high on become 255. With input 20 to 220 and output 0
// to 255, level 120 gives (100 * 255 + 127) / 200 = 128, level 19 gives 0 and level 220 gives 255.
std::array<unsigned char, 256> GreyLevelTable(int low, int high, int outputLow, int outputHigh)
{
    std::array<unsigned char, 256> table{};
    if (low == 255)
        return table;
    const int span = outputHigh - outputLow;
    const int range = high - low;
    const int half = span / 2;
    int v = low;
    // Runs only when low is less than high, so range is positive wherever it divides. With high at
    // or below low the table is a plain step: 0 below low, 255 from low on.
    for (; v < high; ++v) {
        const int level = outputLow + ((v - low) * span + half) / range;
        table[v] = static_cast<unsigned char>(level < 0 || level > 255 ? 255 : level);
    }
    for (; v < 256; ++v)
        table[v] = 255;
    return table;
}

} // namespace

// Both pixel types are known from the arguments in this and the other typed overloads, so the
// conversion is picked at compile time and nothing is reported back.
void BM_Util::Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_PixelMap<BM_PixelArgb32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_PixelMap<BM_PixelBgra32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_PixelMap<BM_PixelArgb32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_PixelMap<BM_PixelBgra32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_PixelMap<BM_PixelBgr24>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_PixelMap<BM_PixelBgr24>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_PixelMap<BM_PixelGbar32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_PixelMap<BM_PixelBgra32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_PixelMap<BM_PixelGbar32>& source)
{
    Sg_Convert(destination, source);
}

void BM_Util::Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_PixelMap<BM_PixelBgr24>& source)
{
    Sg_Convert(destination, source);
}

// The compressed class decodes its own rows, because that goes through its row index; it also
// resizes the destination and carries the annotation records over.
void BM_Util::Convert(BM_PixelMap<BM_PixelGray8>& destination, const BM_RLECompressedGray8Bitmap& source)
{
    BM_RLECompressedGray8Bitmap::Convert(destination, source);
}

bool BM_Util::Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_Bitmap& source)
{
    return Sg_Convert(destination, source);
}

bool BM_Util::Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_Bitmap& source)
{
    return Sg_Convert(destination, source);
}

bool BM_Util::Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_Bitmap& source)
{
    return Sg_Convert(destination, source);
}

bool BM_Util::Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_Bitmap& source)
{
    return Sg_Convert(destination, source);
}

bool BM_Util::Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_Bitmap& source)
{
    return Sg_Convert(destination, source);
}

// The list holds the destination types that can be written. A destination of another kind, such as
// a run-length compressed bitmap or a map of BM_Pixel1, gives false and is left as it was.
bool BM_Util::Convert(BM_Bitmap& destination, const BM_Bitmap& source)
{
    return ConvertIntoAnyOf<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                            BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                            BM_PixelGray8>(destination, source);
}

void BM_Util::GetAlpha(BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX, unsigned int planeY, unsigned int width,
                       unsigned int height, const BM_PixelMap<BM_PixelBgra32>& source, unsigned int sourceX,
                       unsigned int sourceY)
{
    CopyAlphaToPlane(plane, planeX, planeY, width, height, source, sourceX, sourceY);
}

void BM_Util::GetAlpha(BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX, unsigned int planeY, unsigned int width,
                       unsigned int height, const BM_PixelMap<BM_PixelRgba32>& source, unsigned int sourceX,
                       unsigned int sourceY)
{
    CopyAlphaToPlane(plane, planeX, planeY, width, height, source, sourceX, sourceY);
}

void BM_Util::SetAlpha(BM_PixelMap<BM_PixelBgra32>& map, unsigned int mapX, unsigned int mapY, unsigned int width,
                       unsigned int height, const BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX,
                       unsigned int planeY)
{
    CopyPlaneToAlpha(map, mapX, mapY, width, height, plane, planeX, planeY);
}

void BM_Util::SetAlpha(BM_PixelMap<BM_PixelRgba32>& map, unsigned int mapX, unsigned int mapY, unsigned int width,
                       unsigned int height, const BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX,
                       unsigned int planeY)
{
    CopyPlaneToAlpha(map, mapX, mapY, width, height, plane, planeX, planeY);
}

template <class P>
void BM_Util::BitBlt(BM_PixelMap<P>& destination, unsigned int destinationX, unsigned int destinationY,
                     unsigned int width, unsigned int height, const BM_PixelMap<P>& source, unsigned int sourceX,
                     unsigned int sourceY)
{
    const Extent extent =
        ClipRectangle(width, height, source, sourceX, sourceY, destination, destinationX, destinationY);
    if (extent.m_width == 0)
        return;
    const size_t rowBytes = size_t(extent.m_width) * sizeof(P);
    // Equal pixel types let a row move as plain bytes. Unlike memcpy, memmove allows the two
    // ranges of a row to overlap when a map is copied onto itself.
    for (uint32_t j = 0; j < extent.m_height; ++j)
        std::memmove(destination.GetPixelAt(destinationX, destinationY + j), source.GetPixelAt(sourceX, sourceY + j),
                     rowBytes);
}

// The body of BitBlt is in this source file, so other files can link only against the pixel types
// instantiated here; a further type needs its own line.
template void BM_Util::BitBlt<BM_PixelRgba32>(BM_PixelMap<BM_PixelRgba32>&, unsigned int, unsigned int, unsigned int,
                                              unsigned int, const BM_PixelMap<BM_PixelRgba32>&, unsigned int,
                                              unsigned int);
template void BM_Util::BitBlt<BM_PixelBgra32>(BM_PixelMap<BM_PixelBgra32>&, unsigned int, unsigned int, unsigned int,
                                              unsigned int, const BM_PixelMap<BM_PixelBgra32>&, unsigned int,
                                              unsigned int);
template void BM_Util::BitBlt<BM_PixelRgb24>(BM_PixelMap<BM_PixelRgb24>&, unsigned int, unsigned int, unsigned int,
                                             unsigned int, const BM_PixelMap<BM_PixelRgb24>&, unsigned int,
                                             unsigned int);
template void BM_Util::BitBlt<BM_PixelBgr24>(BM_PixelMap<BM_PixelBgr24>&, unsigned int, unsigned int, unsigned int,
                                             unsigned int, const BM_PixelMap<BM_PixelBgr24>&, unsigned int,
                                             unsigned int);
template void BM_Util::BitBlt<BM_PixelGray8>(BM_PixelMap<BM_PixelGray8>&, unsigned int, unsigned int, unsigned int,
                                             unsigned int, const BM_PixelMap<BM_PixelGray8>&, unsigned int,
                                             unsigned int);

// Turns the picture upside down by swapping whole rows, so the order of pixels within a row is
// untouched and the pixel type need not be known.
void BM_Util::HorizontalFlipBitmap(BM_UncompressedBitmap& bitmap)
{
    unsigned char* pixels = bitmap.GetPixelBuffer();
    const uint32_t rowBytes = RowByteSizeOf(bitmap);
    if (pixels == nullptr || rowBytes == 0)
        return;
    // A non-zero row size implies at least one row, so height - 1 cannot wrap. Of 5 rows, 0 and 4
    // then 1 and 3 change places and row 2 stays.
    for (uint32_t top = 0, bottom = bitmap.GetHeight() - 1; top < bottom; ++top, --bottom) {
        unsigned char* upper = pixels + size_t(top) * rowBytes;
        std::swap_ranges(upper, upper + rowBytes, pixels + size_t(bottom) * rowBytes);
    }
}

void BM_Util::Thresholding(BM_PixelMap<BM_Pixel1>& destination, const BM_Bitmap& source, unsigned char threshold)
{
    // Declared outside the branch because grey may point to it until the function returns.
    BM_PixelMap<BM_PixelGray8> converted;
    const auto* grey = dynamic_cast<const BM_PixelMap<BM_PixelGray8>*>(&source);
    if (grey == nullptr) {
        Sg_Convert(converted, source);
        grey = &converted;
    }
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    if (width == 0 || height == 0)
        return;
    // A destination of the right size is reused with its old bits, which is why the loop below
    // clears bits as well as setting them.
    if (destination.GetWidth() != width || destination.GetHeight() != height)
        destination.Reconstruct(width, height);
    // A source the grey converter could not read leaves no grey rows to test.
    if (grey->GetWidth() != width || grey->GetHeight() != height)
        return;
    for (uint32_t y = 0; y < height; ++y) {
        const BM_PixelGray8* levels = grey->GetPixelAt(0, y);
        auto* bits = reinterpret_cast<unsigned char*>(destination.GetPixelAt(0, y));
        for (uint32_t x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with mask
            // 0x80 >> 2 = 0x20. A level equal to the threshold sets the bit, so a threshold of 0
            // sets every pixel.
            const auto mask = static_cast<unsigned char>(0x80u >> (x % 8));
            if (levels[x].m_level >= threshold)
                bits[x / 8] |= mask;
            else
                bits[x / 8] &= static_cast<unsigned char>(~mask);
        }
    }
}

// Complements every byte of the pixel data, so alpha and row padding change too; a second call
// restores the bitmap.
void BM_Util::Invert(BM_Bitmap& bitmap)
{
    unsigned char* pixels = bitmap.GetPixelBuffer();
    if (pixels == nullptr)
        return;
    // Bytes past the pixel data are left alone, and taking the smaller size keeps the loop inside
    // the buffer.
    const uint32_t size = std::min(bitmap.GetPixelDataSize(), bitmap.GetBufferSize());
    for (uint32_t i = 0; i < size; ++i)
        pixels[i] = static_cast<unsigned char>(~pixels[i]);
}

// Rewrites the map in place through a table computed once, so each pixel costs a lookup instead of
// a division. The map is used untested and must not be null.
void BM_Util::AdjustMinMaxScale(BM_PixelMap<BM_PixelGray8>* map, unsigned char inputLow, unsigned char inputHigh,
                                unsigned char outputLow, unsigned char outputHigh)
{
    const std::array<unsigned char, 256> table = GreyLevelTable(inputLow, inputHigh, outputLow, outputHigh);
    for (uint32_t y = 0; y < map->GetHeight(); ++y) {
        BM_PixelGray8* levels = map->GetPixelAt(0, y);
        for (uint32_t x = 0; x < map->GetWidth(); ++x)
            levels[x].m_level = table[levels[x].m_level];
    }
}
