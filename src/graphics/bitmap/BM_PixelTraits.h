#pragma once

#include "graphics/bitmap/BM_FastHsv.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

// The per-type halves of pixel conversion. A source pixel is read into one of
// four samples that say what it means (a colour, a grey level, an HSV triple, or
// an 8-bit plane value); a destination pixel is stored from a sample by the
// overload for its type. One generic row walker joins any reader to any writer,
// so every pair of types is converted by the same code.
//
// Destination rules that are the same for most types (a grey stored as the
// colour g, g, g; an HSV triple stored as its RGB colour; a plane value read as
// 3-3-2 colour) are the templates at the end; a type with its own rule for a
// sample kind has a plain overload, which overload resolution prefers.
namespace BM_Detail {

struct ColourSample
{
    uint8_t m_red;
    uint8_t m_green;
    uint8_t m_blue;
    uint8_t m_alpha;
};

struct GreySample
{
    uint8_t m_level;
};

struct HsvSample
{
    uint8_t m_hue;
    uint8_t m_saturation;
    uint8_t m_value;
    uint8_t m_alpha;
};

// A BM_Pixel8 byte: colour in 3-3-2 to every type but grey, which takes the
// byte itself so that 8-bit sample planes keep their values.
struct PlaneSample
{
    uint8_t m_value;
};

template <class P>
concept FourChannelColour = std::same_as<P, BM_PixelBgra32> || std::same_as<P, BM_PixelRgba32> ||
    std::same_as<P, BM_PixelArgb32> || std::same_as<P, BM_PixelGbar32>;

template <class P>
concept ThreeChannelColour = std::same_as<P, BM_PixelRgb24> || std::same_as<P, BM_PixelBgr24>;

template <class P>
concept SubbytePixel = (P::s_formatCode & 0xFF) < 8;

// ---- reading ----

template <FourChannelColour P> inline ColourSample ReadPixel(const P& pixel)
{
    return {pixel.m_red, pixel.m_green, pixel.m_blue, pixel.m_alpha};
}

template <ThreeChannelColour P> inline ColourSample ReadPixel(const P& pixel)
{
    return {pixel.m_red, pixel.m_green, pixel.m_blue, 255};
}

inline HsvSample ReadPixel(const BM_PixelHsva32& pixel)
{
    return {pixel.m_hue, pixel.m_saturation, pixel.m_value, pixel.m_alpha};
}

inline HsvSample ReadPixel(const BM_PixelHsv24& pixel)
{
    return {pixel.m_hue, pixel.m_saturation, pixel.m_value, 255};
}

inline ColourSample ReadPixel(const BM_PixelBgra16& pixel)
{
    const unsigned word = pixel.GetWord();
    return {static_cast<uint8_t>(((word >> 11) & 0x1F) << 3), static_cast<uint8_t>(((word >> 6) & 0x1F) << 3),
            static_cast<uint8_t>(((word >> 1) & 0x1F) << 3), static_cast<uint8_t>((word & 1) != 0 ? 255 : 0)};
}

inline ColourSample ReadPixel(const BM_PixelArgb16& pixel)
{
    const unsigned word = pixel.GetWord();
    return {static_cast<uint8_t>(((word >> 10) & 0x1F) << 3), static_cast<uint8_t>(((word >> 5) & 0x1F) << 3),
            static_cast<uint8_t>((word & 0x1F) << 3), static_cast<uint8_t>((word & 0x8000) != 0 ? 255 : 0)};
}

inline PlaneSample ReadPixel(const BM_Pixel8& pixel)
{
    return {pixel.m_value};
}

inline GreySample ReadPixel(const BM_PixelGray8& pixel)
{
    return {pixel.m_level};
}

// Pixel x of a row of type S; sub-byte levels are scaled to 8-bit grey
// (4-bit by 16, 2-bit by 64, a 1 bit to 255).
template <class S> inline auto ReadAt(const unsigned char* row, uint32_t x)
{
    if constexpr (SubbytePixel<S>) {
        constexpr unsigned bits = S::s_formatCode & 0xFF;
        constexpr unsigned mask = (1u << bits) - 1;
        const size_t bit = size_t(x) * bits;
        const unsigned level = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
        if constexpr (bits == 1)
            return GreySample{static_cast<uint8_t>(level != 0 ? 255 : 0)};
        else
            return GreySample{static_cast<uint8_t>(level << (8 - bits))};
    } else {
        return ReadPixel(reinterpret_cast<const S*>(row)[x]);
    }
}

// ---- storing ----

inline ColourSample ToColour(const HsvSample& hsv)
{
    ColourSample colour{0, 0, 0, hsv.m_alpha};
    BM_FastHsvToRgb(hsv.m_hue, hsv.m_saturation, hsv.m_value, colour.m_red, colour.m_green, colour.m_blue);
    return colour;
}

inline ColourSample ToColour(const PlaneSample& plane)
{
    return {static_cast<uint8_t>((plane.m_value & 0x03) << 6), static_cast<uint8_t>(((plane.m_value >> 2) & 0x07) << 5),
            static_cast<uint8_t>((plane.m_value >> 5) << 5), 255};
}

template <FourChannelColour D> inline void Store(D& out, const ColourSample& in)
{
    out.m_red = in.m_red;
    out.m_green = in.m_green;
    out.m_blue = in.m_blue;
    out.m_alpha = in.m_alpha;
}

template <ThreeChannelColour D> inline void Store(D& out, const ColourSample& in)
{
    out.m_red = in.m_red;
    out.m_green = in.m_green;
    out.m_blue = in.m_blue;
}

// Alpha counts as opaque from 16 up, so near-transparent pixels stay clear.
inline void Store(BM_PixelBgra16& out, const ColourSample& in)
{
    out.SetWord(static_cast<uint16_t>(((in.m_red >> 3) << 11) | ((in.m_green >> 3) << 6) | ((in.m_blue >> 3) << 1) |
                                      (in.m_alpha > 15 ? 1 : 0)));
}

inline void Store(BM_PixelArgb16& out, const ColourSample& in)
{
    out.SetWord(static_cast<uint16_t>((in.m_alpha > 15 ? 0x8000 : 0) | ((in.m_red >> 3) << 10) |
                                      ((in.m_green >> 3) << 5) | (in.m_blue >> 3)));
}

inline void Store(BM_Pixel8& out, const ColourSample& in)
{
    out.m_value = static_cast<uint8_t>((in.m_red >> 6) | ((in.m_green >> 5) << 2) | ((in.m_blue >> 5) << 5));
}

inline void Store(BM_Pixel8& out, const GreySample& in)
{
    out.m_value = in.m_level;
}

inline void Store(BM_PixelGray8& out, const ColourSample& in)
{
    out.m_level = std::max({in.m_red, in.m_green, in.m_blue});
}

inline void Store(BM_PixelGray8& out, const GreySample& in)
{
    out.m_level = in.m_level;
}

inline void Store(BM_PixelGray8& out, const HsvSample& in)
{
    out.m_level = in.m_value;
}

inline void Store(BM_PixelGray8& out, const PlaneSample& in)
{
    out.m_level = in.m_value;
}

inline void Store(BM_PixelHsva32& out, const ColourSample& in)
{
    BM_FastRgbToHsv(in.m_red, in.m_green, in.m_blue, out.m_hue, out.m_saturation, out.m_value);
    out.m_alpha = in.m_alpha;
}

// A grey has no hue, and is never sent through RGB-to-HSV.
inline void Store(BM_PixelHsva32& out, const GreySample& in)
{
    out.m_hue = 0;
    out.m_saturation = 0;
    out.m_value = in.m_level;
    out.m_alpha = 255;
}

inline void Store(BM_PixelHsva32& out, const HsvSample& in)
{
    out.m_hue = in.m_hue;
    out.m_saturation = in.m_saturation;
    out.m_value = in.m_value;
    out.m_alpha = in.m_alpha;
}

inline void Store(BM_PixelHsv24& out, const ColourSample& in)
{
    BM_FastRgbToHsv(in.m_red, in.m_green, in.m_blue, out.m_hue, out.m_saturation, out.m_value);
}

inline void Store(BM_PixelHsv24& out, const GreySample& in)
{
    out.m_hue = 0;
    out.m_saturation = 0;
    out.m_value = in.m_level;
}

inline void Store(BM_PixelHsv24& out, const HsvSample& in)
{
    out.m_hue = in.m_hue;
    out.m_saturation = in.m_saturation;
    out.m_value = in.m_value;
}

template <class D> inline void Store(D& out, const GreySample& in)
{
    Store(out, ColourSample{in.m_level, in.m_level, in.m_level, 255});
}

template <class D> inline void Store(D& out, const HsvSample& in)
{
    Store(out, ToColour(in));
}

template <class D> inline void Store(D& out, const PlaneSample& in)
{
    Store(out, ToColour(in));
}

// ---- the row walker ----

// Rebuilds d to the size of s when they differ (else writes in place, keeping
// d's buffer and row byte size), then converts exactly width pixels per row so
// that the padding at the end of d's rows keeps its bytes.
template <class D, class S> void ConvertRows(BM_PixelMap<D>& d, const BM_PixelMap<S>& s)
{
    const uint32_t width = s.GetWidth();
    const uint32_t height = s.GetHeight();
    if (d.GetWidth() != width || d.GetHeight() != height)
        d.Reconstruct(width, height);
    if (width == 0 || height == 0)
        return;
    const unsigned char* source = s.GetPixelBuffer();
    unsigned char* destination = d.GetPixelBuffer();
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* sourceRow = source + size_t(y) * s.GetRowByteSize();
        auto* destinationRow = reinterpret_cast<D*>(destination + size_t(y) * d.GetRowByteSize());
        if constexpr (std::same_as<D, S>) {
            std::memcpy(destinationRow, sourceRow, size_t(width) * sizeof(D));
        } else {
            for (uint32_t x = 0; x < width; ++x)
                Store(destinationRow[x], ReadAt<S>(sourceRow, x));
        }
    }
}

} // namespace BM_Detail
