#pragma once

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"

#include <cstdint>

// One-pass box-averaging shrink of a 24- or 32-bit colour map into an RGBA32 or
// BGRA32 map: every target pixel is the truncated mean of a block of source
// pixels whose edges sit on 9-bit fixed-point steps of the size ratio.
//
// Sg_FastResizeImpl<S, D>(source, width, height, target, noAlpha) rebuilds the
// target to width x height when its size differs (a target of the right size is
// written in place, its row padding untouched). The target must be no larger than
// the source either way, and the two must be different maps. With noAlpha set the
// source alpha is ignored and every target alpha is 255.
//
// Near-equal sizes of large pictures leave the last target columns without any
// source pixel (4100 to 4096 wide leaves three); those repeat the nearest column
// to their left, and target rows that no source row reaches repeat the last row
// written, so the picture has no black edge.
//
// Each call keeps its own sums, so different threads may shrink different maps
// at once.
//
// Instances: S is BM_PixelRgba32, BM_PixelBgra32, BM_PixelRgb24 or BM_PixelBgr24;
// D is BM_PixelRgba32 or BM_PixelBgra32.
template <class S, class D>
void Sg_FastResizeImpl(const BM_PixelMap<S>* source, unsigned int width, unsigned int height, BM_PixelMap<D>* target,
                       bool noAlpha);

// Writes target row `row` from the per-column sums (red, green, blue and, unless
// noAlpha, alpha; three or four per column, packed) and counts, then clears them.
// A column that gathered nothing repeats the column to its left (black at the
// left edge). Sums are 64-bit so that no block is too large to average.
template <class D>
void Sg_FeedLine(BM_PixelMap<D>* target, unsigned int row, unsigned int width, uint64_t* sums, int* counts,
                 bool noAlpha);
