#pragma once

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"

#include <QByteArray>

class BM_Bitmap;

// TGA files, read and written here rather than by the image library, whose
// reader takes uncompressed true colour only.
//
// Written files are uncompressed 32-bit: the 18-byte header (true-colour, 32
// bits per pixel, 8 alpha bits, bottom-left origin), then the rows from the
// bottom one up, each pixel as blue, green, red, alpha.
//
// Read files may be colour-mapped, true-colour or grey (types 1, 2 and 3), each
// uncompressed or run-length encoded (types 9, 10 and 11), with either origin.
// Pixels are 8 or 16 bits of colour-map index, 15, 16, 24 or 32 bits of colour
// (the top bit of a 16-bit pixel is alpha when the header declares alpha bits;
// the fourth byte of a 32-bit pixel always is, as other programs read it), or 8
// bits of grey, 16 with an alpha byte. Colour-map entries are 15, 16, 24 or 32
// bits; 15- and 16-bit ones are opaque. Five-bit channels are scaled to the
// nearest 8-bit level.
class BM_TgaFile
{
public:
    BM_TgaFile() = delete;

    // The encoded file; false (bytes untouched) when the bitmap cannot be read as
    // colour or is wider or higher than the 16-bit size fields hold.
    static bool Encode(const BM_Bitmap& bitmap, QByteArray& bytes);

    // The picture of a TGA file as straight (not premultiplied) RGBA, top row
    // first, and whether the file's pixels carry alpha at all. False, pixels
    // unspecified, for a file of any other type or depth, one whose data ends
    // before its picture does, whose runs reach past the picture's end or whose
    // indices fall outside its colour map, and for a picture larger than the
    // image library's allocation limit.
    static bool Decode(const QByteArray& bytes, BM_PixelMap<BM_PixelRgba32>& pixels, bool& hasAlpha);
};
