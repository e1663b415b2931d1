#pragma once

#include "foundation/units/UT_Rect.h"
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_Pixel2.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/fill/GR_TracedEdge.h"

#include <cstdint>
#include <memory>
#include <vector>

class CColorList;
class GR_StrokeData;

// Traces the boundaries between pixels of different values in a bitmap. Every boundary becomes one polyline through
// the midpoints of the pixel edges it runs along, with the values of the pixels on either side (GR_TracedEdge).
// GR_Bitmap2Vector<BM_Pixel1> traces one-bit pictures (ink 1, empty 0): ink pixels connect through corners, empty
// pixels only through sides, so every boundary is closed. GR_Bitmap2Vector<BM_PixelBgr24> traces pictures whose
// 24-bit pixels are colour indices (first byte highest); there a boundary can also run from one meeting point of
// three values to another, and is then open.
//
// Coordinates are pixel coordinates: pixel (x, y) has its centre at (x, y), y counting rows from the top.
//
// The traced area is the iteration rectangle (the whole picture, or the given rectangle widened by 2 pixels and
// clamped to the picture). Everything outside it counts as empty, so ink that touches the border of the area or of
// the picture is traced like any other ink; the picture itself is never changed.
//
// The flag map records which pixel edges have been walked, two bits per pixel: value 1 the east edge, value 2 the
// south edge. It holds one more column and one more row than the picture (cell (x + 1, y + 1) belongs to pixel
// (x, y)), so that the west and north edges of the first column and row have bits of their own. A caller may keep
// one flag map for many tracings; a map of another size is rebuilt to the right one and then keeps it.
template <class Pixel> class GR_Bitmap2Vector
{
public:
    // Directions 0 to 3: west, south (the next row), east, north (the previous row). d + 1 turns a quarter from west
    // towards south, d + 3 the other way, d + 2 reverses.
    static constexpr int s_dirX[4] = {-1, 0, 1, 0};
    static constexpr int s_dirY[4] = {0, 1, 0, -1};
    // The bit of the edge on side d in the 4-bit value of GetFlag.
    static constexpr int s_masks[4] = {4, 2, 1, 8};

    explicit GR_Bitmap2Vector(BM_PixelMap<Pixel>& image);
    GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, BM_PixelMap<BM_Pixel2>& flagMap);
    GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, const UT_Rect& rect);
    GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, BM_PixelMap<BM_Pixel2>& flagMap, const UT_Rect& rect);
    GR_Bitmap2Vector(const GR_Bitmap2Vector&) = delete;
    GR_Bitmap2Vector& operator=(const GR_Bitmap2Vector&) = delete;
    virtual ~GR_Bitmap2Vector();

    // Prepares the flag map and traces every boundary of the iteration rectangle, appending one record per
    // boundary (or per piece of an over-long one). Returns the number of records appended.
    int Vectorize(std::vector<GR_TracedEdge>& edges);
    // The same as stroke data: the pixel values of the two sides become the list's colours (none for 0 or a value
    // the list does not hold), the line a boundary line of colour id 0 and thickness 1, both cut flags clear. In
    // model terms (y up) the side 1 colour lies right of the path.
    int Vectorize(std::vector<GR_StrokeData>& strokes, const CColorList& colors);

    // The value of pixel (x, y): the bit of a one-bit picture, the colour index of a 24-bit one. 0 outside the
    // iteration rectangle.
    int GetData(int x, int y) const;
    // Stores a pixel value (a one-bit picture takes bit 0 of v; a 24-bit one bits 24-31, 16-23 and 8-15 into its
    // first, second and third byte). Does nothing outside the picture.
    void SetData(int x, int y, long v);
    // The two walked-edge bits of pixel (x, y): 1 east, 2 south. 0 for a pixel without a flag cell.
    int GetDataFlag(int x, int y) const;
    // The walked edges around pixel (x, y) as 4 bits: 1 east, 2 south, 4 west, 8 north.
    int GetFlag(int x, int y) const;
    // Marks the edge on side d of pixel (x, y) as walked; returns the flag map's bits per pixel.
    int AddFlag(int x, int y, int d);
    // The rectangle that is traced, inclusive. With a rectangle given, its negative members are first set to 0 in
    // place.
    void GetIterationRect(UT_Rect& rect);

private:
    // A point with doubled coordinates: midpoints of pixel edges and pixel corners have whole doubled coordinates.
    struct HalfPoint
    {
        int32_t x2 = 0;
        int32_t y2 = 0;
    };

    void PrepareFlagMap();
    int SearchEdge(std::vector<GR_TracedEdge>& edges);
    int Walk(std::vector<GR_TracedEdge>& edges, int x, int y, int d);
    // Walks the boundary from the edge on side d of pixel (x, y), keeping (x, y)'s region on the right (y down), and
    // appends its points in walking order; a closed walk ends with a copy of its first point. True when the walk
    // ended at a third value (only in 24-bit pictures), false when it closed.
    bool WalkOneDirection(std::vector<HalfPoint>& points, int x, int y, int d);
    int Emit(std::vector<GR_TracedEdge>& edges, int x, int y, int d);
    bool InBounds(int x, int y) const
    {
        return x >= m_bounds.Left() && x <= m_bounds.Right() && y >= m_bounds.Top() && y <= m_bounds.Bottom();
    }

    BM_PixelMap<Pixel>* m_image;
    std::unique_ptr<BM_PixelMap<BM_Pixel2>> m_ownedFlagMap;
    BM_PixelMap<BM_Pixel2>* m_flagMap;
    bool m_hasRect;
    UT_Rect m_rect;
    // The iteration rectangle of the tracing under way.
    UT_Rect m_bounds;
    // Working storage of one walk, kept between walks.
    std::vector<HalfPoint> m_points;
};

extern template class GR_Bitmap2Vector<BM_Pixel1>;
extern template class GR_Bitmap2Vector<BM_PixelBgr24>;
