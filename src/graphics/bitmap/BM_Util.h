#pragma once

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"

class BM_Bitmap;
class BM_RLECompressedGray8Bitmap;
class BM_UncompressedBitmap;

// Operations on caller-owned bitmaps: conversion between pixel types, resampling,
// rectangle copies, alpha planes, grey-level stretching and the clean-up steps
// run before tracing. Converters take the destination first, resamplers the
// source first. A destination of the wrong size is rebuilt (zero-filled, owned),
// never clipped.
//
// Rectangles are clipped to both maps; an origin outside its map copies nothing.
// Nothing here holds state, so calls on different bitmaps may run in different
// threads.
class BM_Util
{
public:
    BM_Util() = delete;

    // Pairs of map types.
    static void Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_PixelMap<BM_PixelArgb32>& source);
    static void Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_PixelMap<BM_PixelBgra32>& source);
    static void Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_PixelMap<BM_PixelArgb32>& source);
    static void Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_PixelMap<BM_PixelBgra32>& source);
    static void Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_PixelMap<BM_PixelBgr24>& source);
    static void Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_PixelMap<BM_PixelBgr24>& source);
    static void Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_PixelMap<BM_PixelGbar32>& source);
    static void Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_PixelMap<BM_PixelBgra32>& source);
    static void Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_PixelMap<BM_PixelGbar32>& source);
    static void Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_PixelMap<BM_PixelBgr24>& source);
    static void Convert(BM_PixelMap<BM_PixelGray8>& destination, const BM_RLECompressedGray8Bitmap& source);

    // From any bitmap; false (destination untouched) when its class cannot be read.
    static bool Convert(BM_PixelMap<BM_PixelBgra32>& destination, const BM_Bitmap& source);
    static bool Convert(BM_PixelMap<BM_PixelBgr24>& destination, const BM_Bitmap& source);
    static bool Convert(BM_PixelMap<BM_PixelRgb24>& destination, const BM_Bitmap& source);
    static bool Convert(BM_PixelMap<BM_PixelArgb32>& destination, const BM_Bitmap& source);
    static bool Convert(BM_PixelMap<BM_PixelGbar32>& destination, const BM_Bitmap& source);
    // Into whichever of the twelve convertible map types the destination is; false
    // (destination untouched) for any other destination class or an unreadable source.
    static bool Convert(BM_Bitmap& destination, const BM_Bitmap& source);

    // Alpha bytes of a rectangle into an 8-bit plane, and back. Arguments: target,
    // target x, target y, width, height, source, source x, source y.
    static void GetAlpha(BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX, unsigned int planeY, unsigned int width,
                         unsigned int height, const BM_PixelMap<BM_PixelBgra32>& source, unsigned int sourceX,
                         unsigned int sourceY);
    static void GetAlpha(BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX, unsigned int planeY, unsigned int width,
                         unsigned int height, const BM_PixelMap<BM_PixelRgba32>& source, unsigned int sourceX,
                         unsigned int sourceY);
    static void SetAlpha(BM_PixelMap<BM_PixelBgra32>& map, unsigned int mapX, unsigned int mapY, unsigned int width,
                         unsigned int height, const BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX,
                         unsigned int planeY);
    static void SetAlpha(BM_PixelMap<BM_PixelRgba32>& map, unsigned int mapX, unsigned int mapY, unsigned int width,
                         unsigned int height, const BM_PixelMap<BM_Pixel8>& plane, unsigned int planeX,
                         unsigned int planeY);

    // A plain byte copy of a rectangle between maps of one pixel type (RGBA32,
    // BGRA32, RGB24, BGR24 and Gray8). Overlapping rows within one map are copied
    // as if through a buffer.
    template <class P>
    static void BitBlt(BM_PixelMap<P>& destination, unsigned int destinationX, unsigned int destinationY,
                       unsigned int width, unsigned int height, const BM_PixelMap<P>& source, unsigned int sourceX,
                       unsigned int sourceY);

    // Turns the picture upside down (rows in reverse order, padding included).
    static void HorizontalFlipBitmap(BM_UncompressedBitmap& bitmap);
    // One bit per pixel, 1 where the grey value of the source is at least threshold.
    static void Thresholding(BM_PixelMap<BM_Pixel1>& destination, const BM_Bitmap& source, unsigned char threshold);
    // Complements every byte of the pixel rows; annotation records stay as they are.
    static void Invert(BM_Bitmap& bitmap);

    // Area-averaging resampling to width x height, any size either way. Rows are
    // read and written at each map's own row byte size.
    static void Resize(const BM_PixelMap<BM_PixelRgba32>* source, unsigned int width, unsigned int height,
                       BM_PixelMap<BM_PixelRgba32>* destination);
    // Any bitmap into any convertible destination, through RGBA32.
    static void Resize(const BM_Bitmap& source, unsigned int width, unsigned int height, BM_Bitmap& destination);
    // Box-averaging shrink of 24- and 32-bit colour maps; Resize for anything else.
    static void FastResize(const BM_Bitmap& source, unsigned int width, unsigned int height, BM_Bitmap& destination);

    // Remaps grey levels so that inputLow becomes outputLow and inputHigh outputHigh;
    // levels below inputLow become 0, levels from inputHigh up 255.
    static void AdjustMinMaxScale(BM_PixelMap<BM_PixelGray8>* map, unsigned char inputLow, unsigned char inputHigh,
                                  unsigned char outputLow, unsigned char outputHigh);
};
