/*
 * Finds pixel edges whose two sides differ in value and follows each boundary until it closes or
 * meets a third value. Vectorize works out the traced rectangle, prepares the walked-edge flags
 * and scans for an unwalked edge; a walk from there marks the edges it passes, collects points in
 * m_points and turns them into records. The flags keep the scan from tracing a boundary again and
 * also stop a closed walk. Pixel reads depend on m_bounds, so the rectangle has to be set before
 * the other steps run.
 */
#include "graphics/fill/GR_Bitmap2Vector.h"

#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/fill/CColorList.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr bool IsOneBit(uint16_t formatCode)
{
    return formatCode == BM_Pixel1::s_formatCode;
}

// Traced points are half-pixel positions kept in single precision, which holds them exactly below 2^23.
constexpr uint32_t kMaxSide = 1u << 23;

// Runs in the initializer of m_image, the first member, so an oversized picture throws before a
// flag map is allocated. The limit also keeps the doubled coordinates of a walk far from integer
// overflow.
template <class Pixel> BM_PixelMap<Pixel>* CheckedImage(BM_PixelMap<Pixel>& image)
{
    if (image.GetWidth() > kMaxSide || image.GetHeight() > kMaxSide)
        throw std::invalid_argument("GR_Bitmap2Vector: picture too large to trace");
    return &image;
}

} // namespace

template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(BM_PixelMap<Pixel>& image)
    : m_image(CheckedImage(image)),
      m_ownedFlagMap(std::make_unique<BM_PixelMap<BM_Pixel2>>(image.GetWidth() + 1, image.GetHeight() + 1)),
      m_flagMap(m_ownedFlagMap.get()), m_hasRect(false)
{
    // Set here too, since GetData answers 0 outside m_bounds and may be called before the first
    // Vectorize.
    GetIterationRect(m_bounds);
}

// The caller's map is only pointed to, like the picture: both must outlive this object.
template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, BM_PixelMap<BM_Pixel2>& flagMap)
    : m_image(CheckedImage(image)), m_flagMap(&flagMap), m_hasRect(false)
{
    GetIterationRect(m_bounds);
}

template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, const UT_Rect& rect)
    : m_image(CheckedImage(image)),
      m_ownedFlagMap(std::make_unique<BM_PixelMap<BM_Pixel2>>(image.GetWidth() + 1, image.GetHeight() + 1)),
      m_flagMap(m_ownedFlagMap.get()), m_hasRect(true), m_rect(rect)
{
    GetIterationRect(m_bounds);
}

template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(BM_PixelMap<Pixel>& image, BM_PixelMap<BM_Pixel2>& flagMap,
                                          const UT_Rect& rect)
    : m_image(CheckedImage(image)), m_flagMap(&flagMap), m_hasRect(true), m_rect(rect)
{
    GetIterationRect(m_bounds);
}

template <class Pixel> GR_Bitmap2Vector<Pixel>::~GR_Bitmap2Vector() = default;

// Runs again on each tracing, as the picture may have changed size in between. A picture without
// pixels, or a rectangle more than 2 pixels past lastX or lastY, gives a first coordinate above
// the last, which the later steps take as nothing to trace.
template <class Pixel> void GR_Bitmap2Vector<Pixel>::GetIterationRect(UT_Rect& rect)
{
    const int lastX = static_cast<int>(m_image->GetWidth()) - 1;
    const int lastY = static_cast<int>(m_image->GetHeight()) - 1;
    if (!m_hasRect) {
        rect = UT_Rect(0, 0, lastX, lastY);
        return;
    }
    m_rect.topLeft.x = std::max(m_rect.topLeft.x, 0);
    m_rect.topLeft.y = std::max(m_rect.topLeft.y, 0);
    m_rect.bottomRight.x = std::max(m_rect.bottomRight.x, 0);
    m_rect.bottomRight.y = std::max(m_rect.bottomRight.y, 0);
    // Widened in 64 bits: a rectangle reaching INT_MAX must not wrap.
    auto lower = [](int32_t v) { return static_cast<int>(std::max<int64_t>(int64_t(v) - 2, 0)); };
    auto upper = [](int32_t v, int last) { return static_cast<int>(std::min<int64_t>(int64_t(v) + 2, last)); };
    // In a picture 100 pixels wide, sides 1 and 98 become 0 and 99, and sides 5 and 10 become 3
    // and 12.
    rect =
        UT_Rect(lower(m_rect.Left()), lower(m_rect.Top()), upper(m_rect.Right(), lastX), upper(m_rect.Bottom(), lastY));
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::GetData(int x, int y) const
{
    if (!InBounds(x, y))
        return 0;
    const unsigned char* row = m_image->GetPixelBuffer() + size_t(y) * m_image->GetRowByteSize();
    if constexpr (IsOneBit(Pixel::s_formatCode)) {
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    } else {
        const unsigned char* pixel = row + size_t(x) * 3;
        return (int(pixel[0]) << 16) | (int(pixel[1]) << 8) | int(pixel[2]);
    }
}

template <class Pixel> void GR_Bitmap2Vector<Pixel>::SetData(int x, int y, long v)
{
    if (x < 0 || y < 0 || x >= int64_t(m_image->GetWidth()) || y >= int64_t(m_image->GetHeight()))
        return;
    unsigned char* row = m_image->GetPixelBuffer() + size_t(y) * m_image->GetRowByteSize();
    if constexpr (IsOneBit(Pixel::s_formatCode)) {
        const unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<unsigned char>((v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
    } else {
        unsigned char* pixel = row + size_t(x) * 3;
        pixel[0] = static_cast<unsigned char>(v >> 24);
        pixel[1] = static_cast<unsigned char>(v >> 16);
        pixel[2] = static_cast<unsigned char>(v >> 8);
    }
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::GetDataFlag(int x, int y) const
{
    const int64_t cx = int64_t(x) + 1;
    const int64_t cy = int64_t(y) + 1;
    if (cx < 0 || cy < 0 || cx >= m_flagMap->GetWidth() || cy >= m_flagMap->GetHeight())
        return 0;
    const unsigned char byte = m_flagMap->GetPixelBuffer()[size_t(cy) * m_flagMap->GetRowByteSize() + size_t(cx >> 2)];
    // Four cells share a byte, the first in the highest bits: pixel x = 4 is cell 5, found in byte
    // 1 at a shift of 4.
    return (byte >> (2 * (3 - (cx & 3)))) & 3;
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::GetFlag(int x, int y) const
{
    int flags = GetDataFlag(x, y);
    // An edge is stored once, with the pixel west or north of it, so the west and north bits come
    // from the neighbours' east and south bits.
    if (GetDataFlag(x - 1, y) & 1)
        flags |= 4;
    if (GetDataFlag(x, y - 1) & 2)
        flags |= 8;
    return flags;
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::AddFlag(int x, int y, int d)
{
    // Side 0 goes to the east bit of the pixel to the west and side 3 to the south bit of the
    // pixel above, so both pixels beside an edge see the same mark.
    static constexpr int markMasks[4] = {1, 2, 1, 2};
    static constexpr int markDirX[4] = {-1, 0, 0, 0};
    static constexpr int markDirY[4] = {0, 0, 0, -1};
    const int64_t cx = int64_t(x) + markDirX[d] + 1;
    const int64_t cy = int64_t(y) + markDirY[d] + 1;
    if (cx >= 0 && cy >= 0 && cx < m_flagMap->GetWidth() && cy < m_flagMap->GetHeight()) {
        unsigned char& byte = m_flagMap->GetPixelBuffer()[size_t(cy) * m_flagMap->GetRowByteSize() + size_t(cx >> 2)];
        byte = static_cast<unsigned char>(byte | (markMasks[d] << (2 * (3 - (cx & 3)))));
    }
    return BM_PixelMap<BM_Pixel2>::s_bitsPerPixel;
}

template <class Pixel> void GR_Bitmap2Vector<Pixel>::PrepareFlagMap()
{
    const uint32_t width = m_image->GetWidth() + 1;
    const uint32_t height = m_image->GetHeight() + 1;
    if (m_flagMap->GetWidth() != width || m_flagMap->GetHeight() != height) {
        m_flagMap->Reconstruct(width, height);
        return;
    }
    if (m_bounds.Left() > m_bounds.Right() || m_bounds.Top() > m_bounds.Bottom())
        return;
    // Walks touch the cells of the rectangle and of the row and column before it: one block of whole rows.
    const size_t rowBytes = m_flagMap->GetRowByteSize();
    // Cell row n belongs to pixel row n - 1, so for pixel rows 3 to 5 the cell rows 3 to 6 are
    // cleared; marks in other rows stay.
    const size_t first = size_t(m_bounds.Top()) * rowBytes;
    const size_t end = (size_t(m_bounds.Bottom()) + 2) * rowBytes;
    std::memset(m_flagMap->GetPixelBuffer() + first, 0, end - first);
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::Vectorize(std::vector<GR_TracedEdge>& edges)
{
    GetIterationRect(m_bounds);
    PrepareFlagMap();
    return SearchEdge(edges);
}

template <class Pixel>
int GR_Bitmap2Vector<Pixel>::Vectorize(std::vector<GR_StrokeData>& strokes, const CColorList& colors)
{
    std::vector<GR_TracedEdge> edges;
    const int count = Vectorize(edges);
    strokes.reserve(strokes.size() + edges.size());
    for (GR_TracedEdge& edge : edges) {
        GR_StrokeData& stroke = strokes.emplace_back();
        stroke.m_path = std::move(edge.m_path);
        for (int side = 0; side < 2; ++side) {
            if (edge.m_sideValues[side] != 0)
                stroke.m_color[side] = colors.GetColorObj(edge.m_sideValues[side]);
        }
        stroke.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    }
    return count;
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::SearchEdge(std::vector<GR_TracedEdge>& edges)
{
    const int x0 = m_bounds.Left(), x1 = m_bounds.Right();
    const int y0 = m_bounds.Top(), y1 = m_bounds.Bottom();
    int count = 0;
    if (x0 > x1 || y0 > y1)
        return 0;
    if constexpr (IsOneBit(Pixel::s_formatCode)) {
        // Every boundary has an edge whose upper pixel is ink (the lowest edge of an ink region, the highest edge
        // of a hole), so bytes without ink are passed over eight pixels at a time.
        const size_t rowBytes = m_image->GetRowByteSize();
        for (int y = y0; y <= y1; ++y) {
            const unsigned char* row = m_image->GetPixelBuffer() + size_t(y) * rowBytes;
            const unsigned char* below = y < y1 ? row + rowBytes : nullptr;
            for (int x = x0; x <= x1; ++x) {
                const int bit = 7 - (x & 7);
                const int upper = (row[x >> 3] >> bit) & 1;
                const int lower = below ? (below[x >> 3] >> bit) & 1 : 0;
                if (upper != lower && !(GetDataFlag(x, y) & 2))
                    count += Walk(edges, x, y, 1);
                // At the end of a byte the scan jumps to the next byte with ink: from x = 7 with
                // bytes 1 and 2 empty, x becomes 23 and the loop's own step makes it 24. The limit
                // on next keeps the reads inside the row.
                if (bit == 0) {
                    int next = (x >> 3) + 1;
                    while (next * 8 <= x1 && row[next] == 0)
                        ++next;
                    x = next * 8 - 1;
                }
            }
        }
    } else {
        // The ring of empty pixels around the rectangle takes part, so that edges along its border are found.
        for (int y = y0 - 1; y <= y1; ++y) {
            for (int x = x0 - 1; x <= x1; ++x) {
                // Testing just the south and east edges visits every edge once, since a west or
                // north edge belongs to the neighbour.
                const int value = GetData(x, y);
                if (value != GetData(x, y + 1) && !(GetDataFlag(x, y) & 2))
                    count += Walk(edges, x, y, 1);
                if (value != GetData(x + 1, y) && !(GetDataFlag(x, y) & 1))
                    count += Walk(edges, x, y, 2);
            }
        }
    }
    return count;
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::Walk(std::vector<GR_TracedEdge>& edges, int x, int y, int d)
{
    // The starting edge is marked before walking, so a closed walk finds it taken on coming round
    // and stops there.
    AddFlag(x, y, d);
    m_points.clear();
    // The walk starts from the pixel across the edge, looking back at (x, y). Its points are stored in the
    // reverse order of walking.
    const bool open = WalkOneDirection(m_points, x + s_dirX[d], y + s_dirY[d], (d + 2) % 4);
    std::reverse(m_points.begin(), m_points.end());
    // An open boundary goes on at the other side of the starting edge. After the reversal the
    // first half runs towards that edge, so the second half can simply be appended.
    if constexpr (!IsOneBit(Pixel::s_formatCode)) {
        if (open)
            WalkOneDirection(m_points, x, y, d);
    }
    return Emit(edges, x, y, d);
}

template <class Pixel>
bool GR_Bitmap2Vector<Pixel>::WalkOneDirection(std::vector<HalfPoint>& points, int x, int y, int d)
{
    const size_t start = points.size();
    int px = x, py = y;
    int ax = x + s_dirX[d], ay = y + s_dirY[d];
    // P stays on the e side of the boundary and A on the w side.
    const int e = GetData(px, py);
    const int w = GetData(ax, ay);
    // A lies on side t + 1 of P throughout, with t the walking direction, and each of the three
    // moves below restores this. Walking west (t = 0), P is the northern pixel and A the southern
    // one.
    int t = (d + 3) % 4;
    for (;;) {
        const int npx = px + s_dirX[t], npy = py + s_dirY[t];
        const int nax = ax + s_dirX[t], nay = ay + s_dirY[t];
        const int nextP = GetData(npx, npy);
        const int nextA = GetData(nax, nay);
        bool left = nextA == e;  // turns around A
        bool right = nextP == w; // turns around P
        bool straight = nextP == e && nextA == w;
        // With just two values one of the moves always fits, so this end needs a third. P (4, 4),
        // A (4, 5) and t = 0 give the doubled point (7, 9), the corner (3.5, 4.5).
        if (!left && !right && !straight) {
            // A third value: the boundary ends at the far corner of the current edge.
            points.push_back({px + ax + s_dirX[t], py + ay + s_dirY[t]});
            return true;
        }
        // A move is dropped when the edge it would reach is already walked. This comes before the
        // choice at a diagonal, so that the turn still open is taken there.
        const int back = (t + 2) % 4;
        if (left && (GetFlag(nax, nay) & s_masks[back]))
            left = false;
        if (right && (GetFlag(npx, npy) & s_masks[back]))
            right = false;
        if (straight && (GetFlag(npx, npy) & s_masks[(t + 1) % 4]))
            straight = false;
        if (left && right) {
            // Diagonal neighbours: pixels of a nonzero value connect through the corner.
            if (e != 0)
                right = false;
            else
                left = false;
        }
        // Each move adds the midpoint of the new edge: the coordinates of the two pixels beside
        // it, added up, are that midpoint doubled. Pixels (4, 4) and (4, 5) give (8, 9), which is
        // (4, 4.5).
        if (straight) {
            px = npx, py = npy, ax = nax, ay = nay;
            points.push_back({px + ax, py + ay});
            AddFlag(px, py, (t + 1) % 4);
        } else if (left) {
            points.push_back({nax + ax, nay + ay});
            AddFlag(nax, nay, back);
            px = nax, py = nay;
            t = (t + 1) % 4;
        } else if (right) {
            points.push_back({px + npx, py + npy});
            AddFlag(px, py, t);
            ax = npx, ay = npy;
            t = (t + 3) % 4;
        } else {
            if (points.size() > start)
                points.push_back(points[start]);
            return false;
        }
    }
}

template <class Pixel> int GR_Bitmap2Vector<Pixel>::Emit(std::vector<GR_TracedEdge>& edges, int x, int y, int d)
{
    const size_t count = m_points.size();
    if (count < 2)
        return 0;
    // Side 0 is the pixel the scan stood on; the finished path keeps it on the right with y down.
    const uint32_t side0 = static_cast<uint32_t>(GetData(x, y));
    const uint32_t side1 = static_cast<uint32_t>(GetData(x + s_dirX[d], y + s_dirY[d]));
    // A path holds at most s_maxPoints points: a longer boundary becomes consecutive pieces that share their ends.
    const size_t step = GR_BezierPath2d::s_maxPoints - 1;
    int made = 0;
    // With a limit of 4 points, for example, 7 points would give two records, points 0 to 3 and 3
    // to 6.
    for (size_t first = 0; first + 1 < count; first += step) {
        const size_t last = std::min(first + step, count - 1);
        GR_TracedEdge& edge = edges.emplace_back();
        edge.m_sideValues[0] = side0;
        edge.m_sideValues[1] = side1;
        for (size_t i = first; i <= last; ++i)
            edge.m_path.Append(GR_Grid::Snap(GR_Point2d(m_points[i].x2 * 0.5, m_points[i].y2 * 0.5)), true);
        ++made;
    }
    return made;
}

// The member bodies live in this file, so another pixel type needs its own line here; the branches
// for anything but one bit assume three bytes per pixel.
template class GR_Bitmap2Vector<BM_Pixel1>;
template class GR_Bitmap2Vector<BM_PixelBgr24>;
