#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BM_Bitmap;
class CM_Texture;
class UT_String;
class flaMovie;

// The bitmaps of an imported movie as palette textures. JPEG bitmaps decode through the image library, with their
// alpha channel when they carry one; lossless bitmaps are not imported (the movie reports them).
class FL_FlashImportBitmap
{
public:
    // A tiled texture with a new id; null when the bitmap cannot be made.
    static CM_Texture* ImportBitmap(flaMovie const& movie, unsigned int bitmapId, UT_String const& name);
    // A texture that is not tiled, with the given id; null when the bitmap cannot be made.
    static CM_Texture* ImportBitmap(flaMovie const& movie, unsigned int bitmapId, UT_String const& name, long long id);

    static std::unique_ptr<BM_Bitmap> ImportJpeg(flaMovie const& movie, unsigned int bitmapId);
    static CM_Texture* ImportLossless(flaMovie const& movie, unsigned int bitmapId, UT_String const& name);
    static CM_Texture* ImportLossless2(flaMovie const& movie, unsigned int bitmapId, UT_String const& name);
    // Decodes the JPEG and applies the zlib-deflated alpha plane when one is given and inflates to exactly one byte
    // per pixel; the colours are then taken back from their premultiplied form. Null when the JPEG does not decode.
    static std::unique_ptr<BM_Bitmap> DecompressJpeg(std::uint8_t const* jpeg, unsigned int jpegSize,
                                                     std::uint8_t const* alpha, unsigned int alphaSize);
};

// The JPEG stream as a strict decoder takes it: a leading FF D9 FF D8 (the marker pair old encoders put first) is
// dropped, a doubled start-of-image collapses into one, and every FF D9 FF D8 inside (tables and image written as
// two streams) is removed. Markers are only looked for between segments, never inside entropy-coded data.
std::vector<std::uint8_t> FL_CleanJpegStream(std::uint8_t const* jpeg, std::size_t size);
// Takes one pixel back from premultiplied alpha: r, g, b scale by 256 / (alpha + 1); when that pushes one past 255,
// all three scale down together so that the largest is 255 and the hue stays.
void FL_UnpremultiplyPixel(std::uint8_t* rgba);
