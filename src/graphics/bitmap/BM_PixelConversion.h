#pragma once

#include "graphics/bitmap/BM_PixelTraits.h"

#include <concepts>
#include <typeinfo>

// Converters between pixel maps, destination first and source second.
//
//   Sg_Convert<D, S>(d, s)             a map of one of the twelve byte-sized and larger
//                                      source types into one of the twelve destination types;
//   Sg_ConvertFromSubbyte<D, S>(d, s)  a 4-, 2- or 1-bit map into a destination type;
//   Sg_Convert<D>(d, bitmap)           any bitmap whose run-time class is one of the fifteen
//                                      source maps; false (d untouched) for any other class.
//
// A destination of another size than the source is rebuilt to the source's
// size (zero-filled, owned); one of the same size is written in place. Source and
// destination memory must not overlap. Nothing converts into 64-bit, 4-, 2- or
// 1-bit maps, nor out of 64-bit maps.

template <class P>
concept BM_ConversionDestination =
    std::same_as<P, BM_PixelBgra32> || std::same_as<P, BM_PixelBgr24> || std::same_as<P, BM_PixelRgb24> ||
    std::same_as<P, BM_PixelArgb32> || std::same_as<P, BM_PixelGbar32> || std::same_as<P, BM_PixelRgba32> ||
    std::same_as<P, BM_PixelHsva32> || std::same_as<P, BM_PixelHsv24> || std::same_as<P, BM_PixelBgra16> ||
    std::same_as<P, BM_PixelArgb16> || std::same_as<P, BM_Pixel8> || std::same_as<P, BM_PixelGray8>;

// The byte-sized and larger sources are exactly the destinations.
template <class P>
concept BM_ConversionSource = BM_ConversionDestination<P>;

template <class P>
concept BM_SubbyteConversionSource =
    std::same_as<P, BM_Pixel4> || std::same_as<P, BM_Pixel2> || std::same_as<P, BM_Pixel1>;

template <class P>
concept BM_RgbPixel = BM_Detail::FourChannelColour<P> || BM_Detail::ThreeChannelColour<P>;

template <class P>
concept BM_HsvPixel = std::same_as<P, BM_PixelHsva32> || std::same_as<P, BM_PixelHsv24>;

template <BM_ConversionDestination D, BM_ConversionSource S>
void Sg_Convert(BM_PixelMap<D>& destination, const BM_PixelMap<S>& source)
{
    BM_Detail::ConvertRows(destination, source);
}

template <BM_ConversionDestination D, BM_SubbyteConversionSource S>
void Sg_ConvertFromSubbyte(BM_PixelMap<D>& destination, const BM_PixelMap<S>& source)
{
    BM_Detail::ConvertRows(destination, source);
}

// Writes hue, saturation and value; an alpha byte of the output is left alone.
template <BM_HsvPixel H, BM_RgbPixel C> void Sg_FastRgbToHsv(H& hsv, const C& colour)
{
    BM_FastRgbToHsv(colour.m_red, colour.m_green, colour.m_blue, hsv.m_hue, hsv.m_saturation, hsv.m_value);
}

// Writes red, green and blue; an alpha byte of the output is left alone.
template <BM_HsvPixel H, BM_RgbPixel C> void Sg_FastHsvToRgb(C& colour, const H& hsv)
{
    BM_FastHsvToRgb(hsv.m_hue, hsv.m_saturation, hsv.m_value, colour.m_red, colour.m_green, colour.m_blue);
}

namespace BM_Detail {

template <class D, class S> bool ConvertIfMapOf(BM_PixelMap<D>& destination, const BM_Bitmap& source)
{
    const auto* map = dynamic_cast<const BM_PixelMap<S>*>(&source);
    if (map == nullptr)
        return false;
    ConvertRows(destination, *map);
    return true;
}

} // namespace BM_Detail

template <BM_ConversionDestination D> bool Sg_Convert(BM_PixelMap<D>& destination, const BM_Bitmap& source)
{
    if (typeid(source) == typeid(BM_PixelMap<D>)) {
        destination = static_cast<const BM_PixelMap<D>&>(source);
        return true;
    }
    using namespace BM_Detail;
    // The first class in this order that the source is an instance of decides.
    return ConvertIfMapOf<D, BM_PixelBgra32>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelRgba32>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelArgb32>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelGbar32>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelHsva32>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelBgr24>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelRgb24>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelHsv24>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelBgra16>(destination, source) ||
           ConvertIfMapOf<D, BM_PixelArgb16>(destination, source) ||
           ConvertIfMapOf<D, BM_Pixel8>(destination, source) || ConvertIfMapOf<D, BM_PixelGray8>(destination, source) ||
           ConvertIfMapOf<D, BM_Pixel4>(destination, source) || ConvertIfMapOf<D, BM_Pixel2>(destination, source) ||
           ConvertIfMapOf<D, BM_Pixel1>(destination, source);
}
