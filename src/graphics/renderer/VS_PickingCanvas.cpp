/*
 * Draws canvas primitives into an in-memory 32-bit image in flat, unblended colours, so that a
 * pixel read back gives exactly the colour drawn there. Triangles are split into row spans and
 * lines into pixels, and both end in PaintPixel, which applies the bounds and the stencil before
 * storing the pen. Nested masks share one 8-bit stencil plane, one bit per level. Each
 * BeginStencil is followed by EndStencil once the mask is drawn and by ClearStencil once the
 * clipped content is.
 */
#include "graphics/renderer/VS_PickingCanvas.h"

#include "graphics/canvas/VS_CanvasCode.h"

#include <algorithm>
#include <cstring>

namespace {

// A byte with the lowest count bits set: 0 gives 0, 3 gives 7, 8 gives 255.
uint8_t LowBits(int32_t count)
{
    return static_cast<uint8_t>((1u << count) - 1u);
}

// Takes -1..1 coordinates to pixels, with y flipped so that +1 is the top row: at 200 x 100, (-1,
// 1) goes to (0, 0) and (1, -1) to (200, 100).
VS_Matrix PixelViewport(unsigned width, unsigned height)
{
    const float w = static_cast<float>(width) * 0.5f;
    const float h = static_cast<float>(height) * 0.5f;
    return VS_Matrix::CreateScale(VS_Vector(w, -h, 1.0f)) * VS_Matrix::CreateTranslate(VS_Vector(w, h, 0.0f));
}

} // namespace

VS_PickingCanvas::VS_PickingCanvas(long width, long height, bool alphaFirst)
{
    SetAlphaFirst(alphaFirst);
    // Negative sizes become 0 first, since the cast to unsigned would turn them into huge ones.
    Create(static_cast<unsigned>(std::max(width, 0L)), static_cast<unsigned>(std::max(height, 0L)), 32);
}

VS_PickingCanvas::~VS_PickingCanvas() = default;

// The arrays are borrowed, so they must outlive the render calls that read them. With null colours
// the flat colour is used.
void VS_PickingCanvas::SetArrays(VS_Vector* vertices, VS_RGBA* colors)
{
    m_vertices = vertices;
    m_colors = colors;
}

void VS_PickingCanvas::SetArray(VS_Vector* vertices, uint32_t /*count*/, VS_RGBA color)
{
    m_vertices = vertices;
    m_colors = nullptr;
    m_flatColor = color;
}

void VS_PickingCanvas::SetColor(VS_RGBA color)
{
    m_colors = nullptr;
    m_flatColor = color;
}

// One colour serves the whole primitive, that of its first vertex; interpolating would produce
// colours that nobody assigned.
void VS_PickingCanvas::PenFrom(uint32_t firstColor)
{
    m_pen = m_colors ? m_colors[firstColor] : m_flatColor;
}

// The index functor turns a position in the primitive into a vertex number, so direct and indexed
// kinds share each loop. Leftover vertices are ignored: a list of 7 gives two triangles. Writing i
// + 2 < count avoids the unsigned wrap that count - 2 would have for short lists.
template <class Index> void VS_PickingCanvas::RenderPrimitive(unsigned kind, unsigned count, Index&& index)
{
    using namespace VS_CanvasCode;
    auto vertex = [&](unsigned i) { return Vertex(index(i)); };
    switch (kind) {
    case TriangleList:
    case IndexedTriangleSet:
        for (unsigned i = 0; i + 2 < count; i += 3)
            FillTriangle(vertex(i), vertex(i + 1), vertex(i + 2));
        break;
    case TriangleFan:
    case IndexedTriangleFan:
        for (unsigned i = 2; i < count; ++i)
            FillTriangle(vertex(0), vertex(i - 1), vertex(i));
        break;
    case TriangleStrip:
    case IndexedTriangleStrip:
        for (unsigned i = 2; i < count; ++i)
            FillTriangle(vertex(i - 2), vertex(i - 1), vertex(i));
        break;
    case LineList:
    case IndexedLineSet:
        for (unsigned i = 0; i + 1 < count; i += 2)
            VS_SoftRasterizer::DrawLine(vertex(i), vertex(i + 1), [this](int32_t x, int32_t y) { PaintPixel(x, y); });
        break;
    case Polyline:
    case IndexedLineStrip:
        for (unsigned i = 1; i < count; ++i)
            VS_SoftRasterizer::DrawLine(vertex(i - 1), vertex(i), [this](int32_t x, int32_t y) { PaintPixel(x, y); });
        break;
    default:
        break;
    }
}

void VS_PickingCanvas::RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord*,
                                      const VS_CanvasTextureObj*)
{
    if (!m_vertices || count == 0)
        return;
    PenFrom(first);
    // The range test relies on the direct kinds being numbered consecutively from TriangleList to
    // Polyline.
    if (kind >= VS_CanvasCode::TriangleList && kind <= VS_CanvasCode::Polyline)
        RenderPrimitive(kind, count, [first](unsigned i) { return first + i; });
}

void VS_PickingCanvas::RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices)
{
    if (!m_vertices || !indices || count == 0)
        return;
    PenFrom(indices[0]);
    if (kind >= VS_CanvasCode::IndexedTriangleSet && kind <= VS_CanvasCode::IndexedLineStrip)
        RenderPrimitive(kind, count, [indices](unsigned i) { return indices[i]; });
}

void VS_PickingCanvas::Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors)
{
    if (GetPointSize() < 2.0f || !points)
        return;
    // Half the size, cut to whole pixels: size 5 gives 2, a square from p - 2 to p + 2, filled as
    // two triangles that share a diagonal.
    const int32_t c = static_cast<int32_t>(GetPointSize() * 0.5f);
    for (unsigned i = 0; i < count; ++i) {
        if (colors && colorCount != 0)
            m_pen = colors[i < colorCount ? i : 0];
        else
            m_pen = m_flatColor;
        const UT_Point p = ToPixel(points[i]);
        FillTriangle(UT_Point(p.x - c, p.y + c), UT_Point(p.x - c, p.y - c), UT_Point(p.x + c, p.y + c));
        FillTriangle(UT_Point(p.x - c, p.y - c), UT_Point(p.x + c, p.y + c), UT_Point(p.x + c, p.y - c));
    }
}

void VS_PickingCanvas::FillTriangle(UT_Point a, UT_Point b, UT_Point c)
{
    m_rasterizer.ScanConvertTriangle(a, b, c, static_cast<int32_t>(m_height),
                                     [this](int32_t x0, int32_t x1, int32_t row) { RenderSpan(x0, x1, row); });
}

void VS_PickingCanvas::RenderSpan(int32_t x0, int32_t x1, int32_t row)
{
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 > static_cast<int32_t>(m_width))
        return;
    // Both ends are inclusive. At width 100 a span of -5..120 becomes 0..99, and one starting at
    // 100 becomes empty.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int32_t>(m_width) - 1);
    for (int32_t x = x0; x <= x1; ++x)
        PaintPixel(x, row);
}

void VS_PickingCanvas::PaintPixel(int32_t x, int32_t y)
{
    if (!m_pixels || x < 0 || y < 0 || x >= static_cast<int32_t>(m_width) || y >= static_cast<int32_t>(m_height))
        return;
    if (GetStencilMode() != NoStencil && m_stencil) {
        const uint8_t bits = m_stencil->GetPixelAt(static_cast<unsigned>(x), static_cast<unsigned>(y))->m_level;
        if (!m_flattenedMaskPasses.empty()) {
            // A flattened level clips to the levels that exist; its own mask has no bit to go to.
            const uint8_t all = LowBits(GetStencilDepth());
            if (m_flattenedMaskPasses.back() && m_stencilOnly)
                return;
            if ((bits & all) != all)
                return;
        } else if (GetStencilMode() == WritingMask) {
            // Passes only where every outer level is set and this one is not yet. At level 2 the
            // mask is 3 and the test 1: a pixel holding 1 is painted and becomes 3, and a second
            // hit on it is dropped, so overlapping mask shapes paint a pixel once.
            if ((bits & m_stencilMask) != m_stencilTest)
                return;
            m_stencil->GetPixelAt(static_cast<unsigned>(x), static_cast<unsigned>(y))->m_level = m_stencilMask;
            if (m_stencilOnly)
                return;
        } else if ((bits & m_stencilMask) != m_stencilMask) {
            return;
        }
    }
    // The pen's bytes go in unchanged: on an alpha-first canvas they already are alpha, red, green, blue.
    BM_PixelRgba32* pixel = m_pixels->GetPixelAt(static_cast<unsigned>(x), static_cast<unsigned>(y));
    pixel->m_red = m_pen.r;
    pixel->m_green = m_pen.g;
    pixel->m_blue = m_pen.b;
    pixel->m_alpha = m_pen.a;
}

void VS_PickingCanvas::GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const
{
    x = 0;
    y = 0;
    width = m_width;
    height = m_height;
}

// The depth is ignored, as pixels are always 32-bit. The stencil plane is left alone here;
// BeginStencil replaces it when its size no longer matches.
bool VS_PickingCanvas::Create(unsigned width, unsigned height, unsigned /*depth*/)
{
    m_width = width;
    m_height = height;
    SetViewport(PixelViewport(width, height));
    m_pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(width, height);
    m_rasterizer.Reset();
    return true;
}

void VS_PickingCanvas::ClearImage()
{
    if (m_pixels && m_pixels->GetPixelBuffer())
        std::memset(m_pixels->GetPixelBuffer(), 0, size_t(m_pixels->GetRowByteSize()) * m_pixels->GetHeight());
}

VS_RGBA VS_PickingCanvas::GetPixel(unsigned x, unsigned y)
{
    if (!m_pixels || x >= m_pixels->GetWidth() || y >= m_pixels->GetHeight())
        return VS_RGBA(0, 0, 0, 255);
    const BM_PixelRgba32* pixel = m_pixels->GetPixelAt(x, y);
    const VS_RGBA stored(pixel->m_red, pixel->m_green, pixel->m_blue, pixel->m_alpha);
    // Alpha-first pixels hold alpha, red, green, blue in the red, green, blue and alpha fields, so
    // stored (255, 10, 20, 30) is returned as (10, 20, 30, 255).
    if (IsAlphaFirst())
        return VS_RGBA(stored.g, stored.b, stored.a, stored.r);
    return stored;
}

// When writing, the test lacks the level's own bit: depth 3 gives mask 7 and test 3. Depth must
// then be at least 1, or the shift count would be negative.
void VS_PickingCanvas::SetLevelMasks(int32_t depth, bool writing)
{
    m_stencilMask = LowBits(depth);
    m_stencilTest = writing ? LowBits(depth - 1) : m_stencilMask;
}

void VS_PickingCanvas::BeginStencil(bool stencilOnly, VS_Shader*, const VS_Vector&, const VS_Vector&)
{
    if (GetStencilDepth() >= s_maxStencilDepth) {
        // Levels past the limit get no bit, only an entry here that is true while their mask is
        // being drawn. They are always the innermost, so EndStencil and ClearStencil deal with
        // these entries first.
        m_flattenedMaskPasses.push_back(true);
        m_stencilOnly = stencilOnly;
        return;
    }
    const int32_t depth = GetStencilDepth();
    PushStencil();
    m_stencilOnly = stencilOnly;
    if (!m_stencil || m_stencil->GetWidth() != m_width || m_stencil->GetHeight() != m_height) {
        m_stencil = std::make_unique<BM_PixelMap<BM_PixelGray8>>(m_width, m_height);
        if (m_stencil->GetPixelBuffer())
            std::memset(m_stencil->GetPixelBuffer(), 0, size_t(m_stencil->GetRowByteSize()) * m_height);
    } else {
        // The depth before the push is the new level's bit number. An earlier mask at the same
        // level may have left that bit set, so it is cleared while the outer bits stay: at depth
        // 1, a 3 becomes 1.
        const uint8_t keep = static_cast<uint8_t>(~(1u << depth));
        for (unsigned y = 0; y < m_height; ++y)
            for (unsigned x = 0; x < m_width; ++x)
                m_stencil->GetPixelAt(x, y)->m_level &= keep;
    }
    SetLevelMasks(depth + 1, true);
}

void VS_PickingCanvas::EndStencil()
{
    if (!m_flattenedMaskPasses.empty()) {
        m_flattenedMaskPasses.back() = false;
        return;
    }
    if (GetStencilDepth() == 0)
        return;
    CompleteStencil();
}

void VS_PickingCanvas::ClearStencil()
{
    if (!m_flattenedMaskPasses.empty()) {
        m_flattenedMaskPasses.pop_back();
        return;
    }
    PopStencil();
    // The depth is now the enclosing level's, whose masks must be restored before drawing goes on.
    // Clipping does not read the test value, so there only the mask is reset.
    const int32_t depth = GetStencilDepth();
    if (GetStencilMode() == WritingMask)
        SetLevelMasks(depth, true);
    else if (GetStencilMode() == ClippingToMask)
        m_stencilMask = LowBits(depth);
}
