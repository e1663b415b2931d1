#include "graphics/bitmap/BM_FastResize.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The size ratio in units of 1/512, rounded at the ninth fractional bit.
struct FixedStep
{
    uint32_t m_whole = 0;
    uint32_t m_step = 0;

    FixedStep(uint32_t sourceSize, uint32_t targetSize)
    {
        const float ratio = static_cast<float>(sourceSize) / static_cast<float>(targetSize);
        m_whole = static_cast<uint32_t>(ratio);
        const auto fraction = static_cast<uint32_t>((ratio - static_cast<float>(m_whole)) * 512.0f + 0.5f);
        m_step = m_whole * 512 + fraction;
    }

    // The first source index past target index m. The first span takes the whole
    // part of the ratio; the later ones their share of the fixed-point steps.
    // Formed in 64 bits, as step * (m + 1) passes 32 bits for sources wider
    // than about eight million pixels.
    uint64_t Boundary(uint32_t m) const
    {
        if (m == 0)
            return m_whole;
        return (uint64_t(m_step) * (uint64_t(m) + 1)) >> 9;
    }
};

// 24-bit pixels read as opaque.
template <class S> unsigned AlphaOf(const S& pixel)
{
    if constexpr (requires { pixel.m_alpha; })
        return pixel.m_alpha;
    else
        return 255;
}

// Adds the channels of pixels [first, end) to sum.
template <bool WithAlpha, class Accumulator, class S>
void AddSpan(const S* pixels, uint32_t first, uint32_t end, uint64_t* sum)
{
    Accumulator red = 0, green = 0, blue = 0, alpha = 0;
    for (uint32_t k = first; k < end; ++k) {
        red += pixels[k].m_red;
        green += pixels[k].m_green;
        blue += pixels[k].m_blue;
        if constexpr (WithAlpha)
            alpha += AlphaOf(pixels[k]);
    }
    sum[0] += red;
    sum[1] += green;
    sum[2] += blue;
    if constexpr (WithAlpha)
        sum[3] += alpha;
}

template <bool WithAlpha, class S>
void GatherRow(const S* pixels, const std::vector<uint32_t>& columnEnds, uint64_t* sums, int* counts)
{
    constexpr unsigned channels = WithAlpha ? 4 : 3;
    // Spans this short cannot carry a 32-bit sum past its range, and 32-bit
    // sums are the faster ones.
    constexpr uint32_t kShortSpan = 0xFFFFFFFFu / 255;
    uint32_t k = 0;
    const auto width = static_cast<uint32_t>(columnEnds.size());
    for (uint32_t m = 0; m < width; ++m) {
        const uint32_t end = columnEnds[m];
        if (k >= end)
            continue;
        uint64_t* sum = sums + size_t(m) * channels;
        if (end - k <= kShortSpan)
            AddSpan<WithAlpha, uint32_t>(pixels, k, end, sum);
        else
            AddSpan<WithAlpha, uint64_t>(pixels, k, end, sum);
        counts[m] += static_cast<int>(end - k);
        k = end;
    }
}

template <class D> void RepeatRow(BM_PixelMap<D>* target, unsigned int fromRow, unsigned int toRow, unsigned width)
{
    std::memcpy(target->GetPixelAt(0, toRow), target->GetPixelAt(0, fromRow), size_t(width) * sizeof(D));
}

} // namespace

template <class D>
void Sg_FeedLine(BM_PixelMap<D>* target, unsigned int row, unsigned int width, uint64_t* sums, int* counts,
                 bool noAlpha)
{
    const unsigned channels = noAlpha ? 3 : 4;
    D* pixels = target->GetPixelAt(0, row);
    D last{};
    for (unsigned int m = 0; m < width; ++m) {
        const int n = counts[m];
        counts[m] = 0;
        uint64_t* sum = sums + size_t(m) * channels;
        if (n > 0) {
            const auto divisor = static_cast<uint64_t>(n);
            last.m_red = static_cast<uint8_t>(sum[0] / divisor);
            last.m_green = static_cast<uint8_t>(sum[1] / divisor);
            last.m_blue = static_cast<uint8_t>(sum[2] / divisor);
            last.m_alpha = noAlpha ? 255 : static_cast<uint8_t>(sum[3] / divisor);
        }
        std::fill(sum, sum + channels, 0);
        pixels[m] = last;
    }
}

template <class S, class D>
void Sg_FastResizeImpl(const BM_PixelMap<S>* source, unsigned int width, unsigned int height, BM_PixelMap<D>* target,
                       bool noAlpha)
{
    if (target->GetWidth() != width || target->GetHeight() != height)
        target->Reconstruct(width, height);
    if (width == 0 || height == 0)
        return;

    const uint32_t sourceWidth = source->GetWidth();
    const uint32_t sourceHeight = source->GetHeight();
    const FixedStep horizontal(sourceWidth, width);
    const FixedStep vertical(sourceHeight, height);

    // Column spans are the same in every row: each ends at its boundary, and
    // none reaches past the source.
    std::vector<uint32_t> columnEnds(width);
    for (uint32_t m = 0; m < width; ++m)
        columnEnds[m] = static_cast<uint32_t>(std::min<uint64_t>(horizontal.Boundary(m), sourceWidth));

    std::vector<uint64_t> sums(size_t(width) * 4, 0);
    std::vector<int> counts(width, 0);

    uint32_t row = 0;
    uint64_t rowEnd = vertical.Boundary(0);
    for (uint32_t j = 0; j < sourceHeight && row < height; ++j) {
        if (j >= rowEnd) {
            Sg_FeedLine(target, row, width, sums.data(), counts.data(), noAlpha);
            ++row;
            if (row == height)
                break;
            rowEnd = vertical.Boundary(row);
        }
        const auto* pixels = source->GetPixelAt(0, j);
        if (noAlpha)
            GatherRow<false>(pixels, columnEnds, sums.data(), counts.data());
        else
            GatherRow<true>(pixels, columnEnds, sums.data(), counts.data());
    }
    if (row < height) {
        Sg_FeedLine(target, row, width, sums.data(), counts.data(), noAlpha);
        for (uint32_t unreached = row + 1; unreached < height; ++unreached)
            RepeatRow(target, row, unreached, width);
    }
}

template void Sg_FeedLine<BM_PixelRgba32>(BM_PixelMap<BM_PixelRgba32>*, unsigned int, unsigned int, uint64_t*, int*,
                                          bool);
template void Sg_FeedLine<BM_PixelBgra32>(BM_PixelMap<BM_PixelBgra32>*, unsigned int, unsigned int, uint64_t*, int*,
                                          bool);

#define QD_FAST_RESIZE_INSTANCE(S, D)                                                                                  \
    template void Sg_FastResizeImpl<S, D>(const BM_PixelMap<S>*, unsigned int, unsigned int, BM_PixelMap<D>*, bool);
QD_FAST_RESIZE_INSTANCE(BM_PixelRgba32, BM_PixelRgba32)
QD_FAST_RESIZE_INSTANCE(BM_PixelBgra32, BM_PixelRgba32)
QD_FAST_RESIZE_INSTANCE(BM_PixelRgb24, BM_PixelRgba32)
QD_FAST_RESIZE_INSTANCE(BM_PixelBgr24, BM_PixelRgba32)
QD_FAST_RESIZE_INSTANCE(BM_PixelRgba32, BM_PixelBgra32)
QD_FAST_RESIZE_INSTANCE(BM_PixelBgra32, BM_PixelBgra32)
QD_FAST_RESIZE_INSTANCE(BM_PixelRgb24, BM_PixelBgra32)
QD_FAST_RESIZE_INSTANCE(BM_PixelBgr24, BM_PixelBgra32)
#undef QD_FAST_RESIZE_INSTANCE
