#pragma once

#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/fill/GR_TracedEdge.h"

#include <string>
#include <vector>

// A one-bit picture drawn as text: '#' is ink, anything else empty; all rows as long as the first.
inline BM_PixelMap<BM_Pixel1> MakeOneBitPicture(const std::vector<std::string>& rows)
{
    const unsigned width = rows.empty() ? 0 : unsigned(rows[0].size());
    BM_PixelMap<BM_Pixel1> map(width, unsigned(rows.size()));
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < width; ++x)
            map.SetPixelAt(x, y, BM_Pixel1{uint8_t(rows[y][x] == '#' ? 1 : 0)});
    return map;
}

// A 24-bit picture of colour indices drawn as text: a digit is its index, anything else 0.
inline BM_PixelMap<BM_PixelBgr24> MakeIndexPicture(const std::vector<std::string>& rows)
{
    const unsigned width = rows.empty() ? 0 : unsigned(rows[0].size());
    BM_PixelMap<BM_PixelBgr24> map(width, unsigned(rows.size()));
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < width; ++x) {
            const char c = rows[y][x];
            const uint8_t index = (c >= '0' && c <= '9') ? uint8_t(c - '0') : 0;
            // Colour indices read with the first byte highest: the index lives in the third byte.
            *map.GetPixelAt(x, y) = BM_PixelBgr24{0, 0, index};
        }
    return map;
}

inline bool IsClosed(const GR_TracedEdge& edge)
{
    const GR_BezierPath2d& path = edge.m_path;
    return path.GetNumPoints() > 1 && path.GetPoint(0) == path.GetPoint(path.GetNumPoints() - 1);
}
