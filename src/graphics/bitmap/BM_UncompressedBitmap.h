#pragma once

#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_PixelBgra32.h"

// A bitmap whose buffer holds plain pixel rows, so single pixels can be set.
class BM_UncompressedBitmap : public BM_Bitmap
{
public:
    using BM_Bitmap::BM_Bitmap;

    // Converts the colour to the bitmap's pixel type and stores it at column x
    // of row y. No bounds tests: x and y must lie inside the bitmap.
    virtual void SetPixelAt(int x, int y, const BM_PixelBgra32& colour) = 0;
};
