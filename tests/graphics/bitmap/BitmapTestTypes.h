#pragma once

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Type lists and run-time dispatch by format code, so table tests can name
// pixel types by their codes.
template <class... Ts> struct TypeList
{
};

using ConversionDestinations =
    TypeList<BM_PixelBgra32, BM_PixelBgr24, BM_PixelRgb24, BM_PixelArgb32, BM_PixelGbar32, BM_PixelRgba32,
             BM_PixelHsva32, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8, BM_PixelGray8>;

using ConversionSources = TypeList<BM_PixelBgra32, BM_PixelBgr24, BM_PixelRgb24, BM_PixelArgb32, BM_PixelGbar32,
                                   BM_PixelRgba32, BM_PixelHsva32, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16,
                                   BM_Pixel8, BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>;

using AllPixelTypes = TypeList<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                               BM_PixelRgba64, BM_PixelRgb24, BM_PixelBgr24, BM_PixelHsv24, BM_PixelBgra16,
                               BM_PixelArgb16, BM_Pixel8, BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>;

// Calls f with a value of the type whose format code is code; false when no
// type of the list has it.
template <class F, class... Ts> bool WithPixelType(uint16_t code, TypeList<Ts...>, F&& f)
{
    return ((Ts::s_formatCode == code ? (f(Ts{}), true) : false) || ...);
}

// Calls f with a value of every type of the list.
template <class F, class... Ts> void ForEachPixelType(TypeList<Ts...>, F&& f)
{
    (f(Ts{}), ...);
}

// A 16-bit pixel word as it lies in memory on this host.
inline std::vector<uint8_t> HostWord(uint16_t word)
{
    std::vector<uint8_t> bytes(2);
    std::memcpy(bytes.data(), &word, 2);
    return bytes;
}

// The bytes of the first `width` pixels of row y (whole bytes for sub-byte types).
template <class P> std::vector<uint8_t> RowBytes(const BM_PixelMap<P>& map, uint32_t y)
{
    const auto* row = reinterpret_cast<const uint8_t*>(map.GetPixelAt(0, y));
    return {row, row + BM_PixelMap<P>::GetUnpackedRowByteSize(map.GetWidth())};
}
