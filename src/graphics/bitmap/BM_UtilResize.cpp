/*
 * Resamples bitmaps in two passes over RGBA32 pixels: rows are resized into a work buffer, then
 * the columns of that result into the destination. Each pass uses one precomputed weight table,
 * and the passes differ mainly in the byte step between neighbouring samples. Other pixel classes
 * are converted to RGBA32 on the way in and to the destination's class on the way out. The fast
 * path hands 24- and 32-bit colour maps to Sg_FastResizeImpl when neither dimension grows, and
 * leaves the rest to the general path.
 */
#include "graphics/bitmap/BM_FastResize.h"
#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_Util.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kChannels = 4;

// Added before truncation, per byte of an RGBA32 pixel.
constexpr double kRounding[kChannels] = {0.49, 0.52, 0.49, 0.5};

// The weights that make each destination sample of one direction from the
// source samples f, f + 1, ... of its interval. They depend only on the sizes,
// so one table serves every row (or column).
class AreaFilter
{
public:
    // Destination sample j covers the source interval from a to b, laid out from the centre and
    // clamped to the source. When shrinking, an interval of length m_scale can touch ceil(m_scale)
    // + 1 pixels, hence the slot count; when enlarging, two are enough. Both sizes must be above
    // 0, which ResizeRgba32 checks first.
    AreaFilter(uint32_t sourceSize, uint32_t targetSize)
        : m_scale(static_cast<double>(sourceSize) / targetSize),
          m_slots(m_scale <= 1.0 ? 2 : static_cast<size_t>(std::ceil(m_scale + 1.0))), m_first(targetSize),
          m_copy(targetSize, 0), m_weights(size_t(targetSize) * m_slots, 0.0)
    {
        const double source = sourceSize;
        const double half = targetSize / 2.0;
        for (uint32_t j = 0; j < targetSize; ++j) {
            const double a = std::max((j - half) * m_scale + source / 2.0, 0.0);
            const double b = std::min((j + 1 - half) * m_scale + source / 2.0, source);
            if (m_scale <= 1.0)
                SetEnlarging(j, a, b, sourceSize);
            else
                SetShrinking(j, a, b, sourceSize);
        }
    }

    // One destination pixel from the source pixels at `source + index * step`.
    void Apply(uint32_t j, const unsigned char* source, size_t step, unsigned char* target) const
    {
        const unsigned char* first = source + size_t(m_first[j]) * step;
        if (m_copy[j] != 0) {
            std::memcpy(target, first, kChannels);
            return;
        }
        const double* weights = &m_weights[size_t(j) * m_slots];
        double sums[kChannels] = {};
        // Unused slots hold 0 and are skipped before any pixel is read; near the end of the source
        // they would lie past its last pixel.
        for (size_t i = 0; i < m_slots; ++i) {
            if (weights[i] == 0.0)
                continue;
            const unsigned char* pixel = first + i * step;
            for (size_t c = 0; c < kChannels; ++c)
                sums[c] += weights[i] * pixel[c];
        }
        for (size_t c = 0; c < kChannels; ++c) {
            // The weights add up to m_scale, so the division gives the average.
            const double value = sums[c] / m_scale + kRounding[c];
            target[c] = static_cast<unsigned char>(std::min(value, 255.0));
        }
    }

private:
    // From 2 pixels to 3, m_scale is 2/3. Sample 0 covers 0 to 0.67 and copies pixel 0; sample 1
    // covers 0.67 to 1.33 and weighs both pixels 1/3, which Apply's division turns into halves;
    // sample 2 ends at the source's edge and copies pixel 1.
    void SetEnlarging(uint32_t j, double a, double b, uint32_t sourceSize)
    {
        const auto f = static_cast<uint32_t>(a);
        const auto fb = static_cast<uint32_t>(b);
        m_first[j] = std::min(f, sourceSize - 1);
        if (f == fb || fb >= sourceSize) {
            m_copy[j] = 1;
            return;
        }
        m_weights[size_t(j) * m_slots] = f + 1 - a;
        m_weights[size_t(j) * m_slots + 1] = b - fb;
    }

    // Whole pixels weigh k and partly covered end pixels their share of it. From 5 pixels to 2,
    // m_scale is 2.5: sample 0 covers 0 to 2.5 with weights 1, 1, 0.5, and sample 1 covers 2.5 to
    // 5 with 0.5, 1, 1.
    void SetShrinking(uint32_t j, double a, double b, uint32_t sourceSize)
    {
        double* weights = &m_weights[size_t(j) * m_slots];
        const double f = std::floor(a);
        m_first[j] = std::min(static_cast<uint32_t>(f), sourceSize - 1);
        if (b <= a) {
            // An interval that rounding squeezed to nothing takes its one pixel.
            weights[0] = m_scale;
            return;
        }
        double e = std::floor(a + 1.0);
        // Keeps the sum of the weights at m_scale even when clamping or rounding has shortened the
        // interval.
        const double k = m_scale / (b - a);
        weights[0] = b > e ? (e - a) * k : m_scale;
        for (size_t n = 1; n < m_slots && b > e; ++n, e += 1.0)
            weights[n] = b < e + 1.0 ? (b - e) * k : k;
    }

    // Must stay declared ahead of the vectors: m_slots is initialised from m_scale, and m_weights
    // is sized by m_slots.
    double m_scale;
    size_t m_slots;
    std::vector<uint32_t> m_first;
    // Nonzero where the first pixel is copied unweighted, which only happens when enlarging.
    std::vector<unsigned char> m_copy;
    std::vector<double> m_weights;
};

// A block of rows: where it starts and how far apart its rows are.
struct Rows
{
    const unsigned char* m_pixels;
    size_t m_rowBytes;

    const unsigned char* Row(uint32_t y) const { return m_pixels + y * m_rowBytes; }
};

void ResizeRgba32(const BM_PixelMap<BM_PixelRgba32>& source, uint32_t width, uint32_t height,
                  BM_PixelMap<BM_PixelRgba32>& destination)
{
    if (destination.GetWidth() != width || destination.GetHeight() != height)
        destination.Reconstruct(width, height);
    const uint32_t sourceWidth = source.GetWidth();
    const uint32_t sourceHeight = source.GetHeight();
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return;

    Rows horizontal{source.GetPixelBuffer(), source.GetRowByteSize()};
    // Declared outside the block because horizontal may point into it until the vertical pass is
    // done.
    std::vector<unsigned char> work;
    if (width != sourceWidth) {
        const AreaFilter filter(sourceWidth, width);
        const size_t workRowBytes = size_t(width) * kChannels;
        work.resize(workRowBytes * sourceHeight);
        for (uint32_t y = 0; y < sourceHeight; ++y) {
            const unsigned char* from = horizontal.Row(y);
            unsigned char* to = work.data() + y * workRowBytes;
            for (uint32_t x = 0; x < width; ++x)
                filter.Apply(x, from, kChannels, to + size_t(x) * kChannels);
        }
        horizontal = {work.data(), workRowBytes};
    }

    const size_t destinationRowBytes = destination.GetRowByteSize();
    unsigned char* target = destination.GetPixelBuffer();
    if (height == sourceHeight) {
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(target + y * destinationRowBytes, horizontal.Row(y), size_t(width) * kChannels);
        return;
    }
    // Stepping by the row size makes Apply walk down a column, so one table serves all columns.
    const AreaFilter filter(sourceHeight, height);
    for (uint32_t y = 0; y < height; ++y) {
        unsigned char* to = target + y * destinationRowBytes;
        for (uint32_t x = 0; x < width; ++x)
            filter.Apply(y, horizontal.m_pixels + size_t(x) * kChannels, horizontal.m_rowBytes,
                         to + size_t(x) * kChannels);
    }
}

// Returns false, with the destination untouched, when the source is not an S map, so the caller
// can try the next class. D and BGRA32 destinations are written directly; others are converted
// from a BGRA32 intermediate.
template <class S, class D>
bool FastResizeFrom(const BM_Bitmap& source, unsigned int width, unsigned int height, BM_Bitmap& destination,
                    bool noAlpha)
{
    const auto* map = dynamic_cast<const BM_PixelMap<S>*>(&source);
    if (map == nullptr)
        return false;
    if (auto* target = dynamic_cast<BM_PixelMap<D>*>(&destination)) {
        Sg_FastResizeImpl(map, width, height, target, noAlpha);
        return true;
    }
    if (auto* target = dynamic_cast<BM_PixelMap<BM_PixelBgra32>*>(&destination)) {
        Sg_FastResizeImpl(map, width, height, target, noAlpha);
        return true;
    }
    BM_PixelMap<BM_PixelBgra32> shrunk;
    Sg_FastResizeImpl(map, width, height, &shrunk, noAlpha);
    BM_Util::Convert(destination, shrunk);
    return true;
}

} // namespace

void BM_Util::Resize(const BM_PixelMap<BM_PixelRgba32>* source, unsigned int width, unsigned int height,
                     BM_PixelMap<BM_PixelRgba32>* destination)
{
    if (source == destination) {
        // Rebuilding the destination would free the pixels being read.
        BM_PixelMap<BM_PixelRgba32> resized;
        ResizeRgba32(*source, width, height, resized);
        *destination = resized;
        return;
    }
    ResizeRgba32(*source, width, height, *destination);
}

void BM_Util::Resize(const BM_Bitmap& source, unsigned int width, unsigned int height, BM_Bitmap& destination)
{
    if (width == source.GetWidth() && height == source.GetHeight()) {
        Convert(destination, source);
        return;
    }
    BM_PixelMap<BM_PixelRgba32> converted;
    // An RGBA32 source is read in place, any other through a converted copy.
    const auto* rgba = dynamic_cast<const BM_PixelMap<BM_PixelRgba32>*>(&source);
    if (rgba == nullptr) {
        Sg_Convert(converted, source);
        rgba = &converted;
    }
    auto* target = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(&destination);
    if (target != nullptr) {
        // Calls the pointer overload rather than ResizeRgba32 because source and destination may
        // be the same map here.
        Resize(rgba, width, height, target);
        return;
    }
    BM_PixelMap<BM_PixelRgba32> resized;
    ResizeRgba32(*rgba, width, height, resized);
    Convert(destination, resized);
}

void BM_Util::FastResize(const BM_Bitmap& source, unsigned int width, unsigned int height, BM_Bitmap& destination)
{
    if (width == source.GetWidth() && height == source.GetHeight()) {
        Convert(destination, source);
        return;
    }
    if (&source == &destination) {
        // The resampler reads the source while it writes a rebuilt destination.
        const std::unique_ptr<BM_Bitmap> copy = source.Duplicate();
        FastResize(*copy, width, height, destination);
        return;
    }
    if (source.GetWidth() >= width && source.GetHeight() >= height) {
        // A source matches at most one of these classes, so the chain stops at the first match.
        // The last argument is true for the 24-bit sources, which have no alpha.
        if (FastResizeFrom<BM_PixelRgba32, BM_PixelRgba32>(source, width, height, destination, false) ||
            FastResizeFrom<BM_PixelBgra32, BM_PixelRgba32>(source, width, height, destination, false) ||
            FastResizeFrom<BM_PixelRgb24, BM_PixelRgba32>(source, width, height, destination, true) ||
            FastResizeFrom<BM_PixelBgr24, BM_PixelRgba32>(source, width, height, destination, true))
            return;
    }
    Resize(source, width, height, destination);
}
