#pragma once

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"

#include <QByteArray>

// TIFF files whose alpha is unassociated (straight), read sample by sample.
// The image library's reader, like the RGBA interface of the TIFF library,
// premultiplies such colours, which loses them where alpha is low and turns
// them black where it is 0.
//
// Read here: the first picture of the file, RGB or grey (either way round) with
// 8 or 16 unsigned bits per sample, in strips or tiles, with its samples
// interleaved or in planes, under any compression the TIFF library decodes.
// Sixteen-bit samples are scaled to the nearest 8-bit level.
class BM_TiffFile
{
public:
    BM_TiffFile() = delete;

    enum class Outcome
    {
        kDecoded,
        // Not a TIFF with straight alpha of a layout read here: for the image
        // library to read, associated alpha, no alpha and damaged headers among them.
        kNotStraightAlpha,
        // A TIFF with straight alpha whose pixel data cannot be decoded.
        kDamaged,
    };

    // The picture as straight RGBA, top row first, when the outcome is kDecoded.
    // Pictures larger than the image library's allocation limit are damaged.
    static Outcome DecodeStraightAlpha(const QByteArray& bytes, BM_PixelMap<BM_PixelRgba32>& pixels);
};
