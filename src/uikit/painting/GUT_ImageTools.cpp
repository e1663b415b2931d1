/*
 * Recolours 32-bit images in place by splitting each pixel into three integer channels, changing
 * them and joining them again under the old alpha byte. The tone functions first work out slopes
 * per channel from their colour arguments, then run a lambda over the pixels. Changes that depend
 * on the colour alone go through a loop with a small cache, while the mask blend also needs the
 * position and takes the plain loop. Two of the tone functions share a step that maps the grey
 * level and then adds the pixel's excess colour back.
 */
#include "uikit/painting/GUT_ImageTools.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Channels = std::array<int, 3>;

// Red, green, blue of a 0x00RRGGBB colour or of a pixel.
Channels Split(unsigned int colour)
{
    return {int((colour >> 16) & 0xff), int((colour >> 8) & 0xff), int(colour & 0xff)};
}

unsigned int Join(unsigned int pixel, Channels const& channels)
{
    // Channels may leave 0 to 255 during the arithmetic; without the clamp an overflowing value
    // would spill into the neighbouring channel or the alpha byte.
    auto byte = [](int value) { return static_cast<unsigned int>(std::clamp(value, 0, 255)); };
    return (pixel & 0xff000000u) | (byte(channels[0]) << 16) | (byte(channels[1]) << 8) | byte(channels[2]);
}

bool IsToneable(QImage const& image)
{
    // The loops read each scan line as an array of unsigned int, which holds only at 32 bits per
    // pixel.
    return !image.isNull() && image.depth() == 32;
}

// Calls change(channels) on every pixel of a 32-bit image.
template <class Change> void ForEachPixel(QImage& image, Change change)
{
    for (int y = 0; y < image.height(); ++y) {
        // The non-const scanLine detaches the image from copies that share its data, so those keep
        // their old pixels.
        auto* line = reinterpret_cast<unsigned int*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            Channels channels = Split(line[x]);
            change(channels, x, y);
            line[x] = Join(line[x], channels);
        }
    }
}

// Calls change(channels) on the colour of every pixel of a 32-bit image, where the new colour depends on the old one
// alone. An icon holds few colours, most in runs: the colours met lately are remembered, each computed once.
template <class Change> void ForEachColour(QImage& image, Change change)
{
    constexpr unsigned int kRgb = 0x00ffffffu;
    constexpr int kRemembered = 256;
    std::array<unsigned int, kRemembered> seen;
    std::array<unsigned int, kRemembered> made;
    // The filler has its top byte set, so it never equals a masked colour. That is also why made
    // can start uninitialised: a slot is read only after it was written.
    seen.fill(~0u); // no colour of 24 bits
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<unsigned int*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            unsigned int const colour = line[x] & kRgb;
            // The top 8 bits of the 32-bit product give a slot from 0 to 255, which ties the shift
            // to the table size of 256; colour 1 lands in slot 158. Two colours on one slot just
            // replace each other and are computed again.
            std::size_t const slot = (colour * 2654435761u) >> 24;
            if (seen[slot] != colour) {
                Channels channels = Split(colour);
                change(channels);
                seen[slot] = colour;
                made[slot] = Join(0u, channels);
            }
            line[x] = (line[x] & ~kRgb) | made[slot];
        }
    }
}

int Grey(Channels const& channels)
{
    return std::min({channels[0], channels[1], channels[2]});
}

// The colour above the grey level, scaled into the room left above the new base.
int ScaledExcess(int value, int grey, int base)
{
    int const excess = value - grey;
    if (excess <= 0) {
        return 0;
    }
    // A grey of 255 leaves no excess and has returned above, so the divisor is at least 1. With
    // value 200, grey 100 and base 50 the excess 100 becomes 100 * 205 / 155, rounded to 132; a
    // value of 255 would reach exactly 255 - 50 = 205.
    return int(std::floor(float(excess) * float(255 - base) / float(255 - grey) + 0.5f));
}

// Maps every pixel's grey level through base(channel, grey) and carries its colour along.
template <class Base> void MapGreyLevels(QImage& image, Base base)
{
    ForEachColour(image, [&](Channels& channels) {
        int const grey = Grey(channels);
        for (int x = 0; x < 3; ++x) {
            // The channel equal to the grey level has no excess and lands exactly on its new base,
            // so a neutral pixel takes the mapped colour unchanged.
            int const newBase = base(x, grey);
            channels[x] = newBase + ScaledExcess(channels[x], grey, newBase);
        }
    });
}

int Average(Channels const& channels)
{
    return (channels[0] + channels[1] + channels[2]) / 3;
}

} // namespace

void GUT_FadeImage(QImage& image, unsigned int const& colour)
{
    if (!IsToneable(image)) {
        return;
    }
    // The reference is read before any pixel changes, since pixel (0, 0) is itself rewritten by
    // the loop below.
    Channels const reference = Split(image.pixel(0, 0));
    Channels const target = Split(colour);
    int const referenceAverage = Average(reference);
    int const targetAverage = Average(target);
    if (targetAverage == 0 || targetAverage == 255) {
        return; // the fade strength would divide by zero
    }
    // The ratio grows as the reference average nears mid grey, and the cap stops it at 0.6:
    // averages 20 and 64 give 4700 / 12224, about 0.38, while 128 and 64 give 1.33 and are capped.
    float const strength = std::min(
        float(referenceAverage * (255 - referenceAverage)) / float(targetAverage * (255 - targetAverage)), 0.6f);
    struct Scale
    {
        bool keep;
        float up;
        float down;
    };
    std::array<Scale, 3> scales{};
    for (int x = 0; x < 3; ++x) {
        int const fade = referenceAverage > targetAverage ? int(255.0f - float(255 - target[x]) * strength)
                                                          : int(float(target[x]) * strength);
        int const p = reference[x];
        // A reference at 255 leaves no room above it to spread into.
        scales[x] = {p == 255, p == 255 ? 1.0f : float(255 - fade) / float(255 - p),
                     p == 0 ? 0.0f : float(fade) / float(p)};
    }
    ForEachColour(image, [&](Channels& channels) {
        for (int x = 0; x < 3; ++x) {
            Scale const& scale = scales[x];
            int const v = channels[x];
            if (scale.keep) {
                continue;
            }
            // Two straight pieces meet at the reference, which maps to fade, while 0 and 255 stay
            // put. With reference 100 and fade 50, down is 0.5 and up about 1.32, so 100 becomes
            // 50 and 200 becomes 182.
            channels[x] = v > reference[x] ? int(255.0f - float(255 - v) * scale.up) : int(float(v) * scale.down);
        }
    });
}

void GUT_FadeImage(QImage& image, unsigned int const& low, unsigned int const& high)
{
    if (!IsToneable(image)) {
        return;
    }
    Channels const l = Split(low);
    Channels const h = Split(high);
    struct Bands
    {
        float darkSlope;
        float midSlope;
        float midOffset;
        float lightSlope;
        float lightOffset;
    };
    std::array<Bands, 3> bands{};
    for (int x = 0; x < 3; ++x) {
        // The offsets make neighbouring bands meet: the middle line gives low at 64 and high at
        // 191, and the light line gives high at 191 and 255 at 255. With low 60 and high 120, grey
        // 128 becomes 60 + 64 * 60 / 127, rounded to 90.
        bands[x] = {float(l[x]) / 64.0f, float(h[x] - l[x]) / 127.0f, float(191 * l[x] - 64 * h[x]) / 127.0f,
                    float(255 - h[x]) / 64.0f, float((h[x] - 191) * 255) / 64.0f};
    }
    MapGreyLevels(image, [&](int x, int grey) {
        Bands const& b = bands[x];
        float const m = float(grey);
        if (grey <= 64) {
            return int(std::floor(b.darkSlope * m + 0.5f));
        }
        if (grey < 191) {
            return int(std::floor(b.midSlope * m + b.midOffset + 0.5f));
        }
        return int(std::floor(b.lightSlope * m + b.lightOffset + 0.5f));
    });
}

void GUT_DecontrastImage(QImage& image, unsigned int const& low, unsigned int const& high)
{
    if (!IsToneable(image)) {
        return;
    }
    Channels const l = Split(low);
    Channels const h = Split(high);
    std::array<float, 3> slopes{};
    for (int x = 0; x < 3; ++x) {
        // The slope is negative where high is darker than low, which simply reverses the tones of
        // that channel.
        slopes[x] = float(h[x] - l[x]) / 255.0f;
    }
    MapGreyLevels(image, [&](int x, int grey) { return l[x] + int(std::floor(slopes[x] * float(grey) + 0.5f)); });
}

void GUT_BlendImage(QImage& image, QImage const& mask)
{
    // The loop reads one mask byte at the image's own coordinates, so a smaller mask would be read
    // past its end.
    if (!IsToneable(image) || mask.isNull() || mask.depth() != 8 || mask.size() != image.size()) {
        return;
    }
    ForEachPixel(image, [&](Channels& channels, int x, int y) {
        int const k = mask.constScanLine(y)[x];
        for (int& c : channels) {
            // Mask 0 gives black and 255 gives white, while 127 and 128 leave a channel nearly as
            // it was. Channel 100 becomes 50 under mask 64 and 178 under mask 192.
            c = k < 128 ? int(std::floor(float(c * k) / 127.5f + 0.5f))
                        : int(std::floor(255.0f - float((255 - c) * (255 - k)) / 127.5f + 0.5f));
        }
    });
}
