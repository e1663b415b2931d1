/*
 * Paints triangle fans and polylines into a packed bitmap, eight pixels to a byte with the
 * leftmost in the highest bit. Vertices go through ToPixel to the shared rasteriser, which hands
 * back spans and pixels that may lie outside the picture in x, so the setters here do the
 * clipping. Bits are only ever added while drawing; ClearImage or a new Create empties the
 * picture.
 */
#include "graphics/renderer/VS_VectorizationCanvas.h"

#include "graphics/canvas/VS_CanvasCode.h"

#include <algorithm>
#include <cstring>

VS_VectorizationCanvas::VS_VectorizationCanvas(long width, long height)
{
    // Pixels i to j as a run of ones, shifted so that pixel 0 is the top bit: i 2, j 5 gives 15 <<
    // 2, which is 0x3C.
    for (int i = 0; i < 8; ++i)
        for (int j = i; j < 8; ++j)
            m_maskTable[i][j] = static_cast<uint8_t>(((1u << (j - i + 1)) - 1u) << (7 - j));
    // Negative sizes become 0 here, before the cast to unsigned could turn them into huge ones.
    Create(static_cast<unsigned>(std::max(width, 0L)), static_cast<unsigned>(std::max(height, 0L)), 1);
}

VS_VectorizationCanvas::~VS_VectorizationCanvas() = default;

bool VS_VectorizationCanvas::Create(unsigned width, unsigned height, unsigned /*depth*/)
{
    m_bitmap = std::make_unique<BM_PixelMap<BM_Pixel1>>(width, height);
    m_rasterizer.Reset();
    return true;
}

void VS_VectorizationCanvas::ClearImage()
{
    if (m_bitmap && m_bitmap->GetPixelBuffer())
        std::memset(m_bitmap->GetPixelBuffer(), 0, size_t(m_bitmap->GetRowByteSize()) * m_bitmap->GetHeight());
}

void VS_VectorizationCanvas::RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord*,
                                            const VS_CanvasTextureObj*)
{
    if (!m_vertices || !m_bitmap)
        return;
    const VS_Vector* v = m_vertices + first;
    if (kind == VS_CanvasCode::TriangleFan) {
        const int32_t height = static_cast<int32_t>(m_bitmap->GetHeight());
        // Each triangle joins vertex 0 to two neighbours, so fewer than three vertices paint
        // nothing.
        for (unsigned i = 2; i < count; ++i)
            m_rasterizer.ScanConvertTriangle(ToPixel(v[0]), ToPixel(v[i - 1]), ToPixel(v[i]), height,
                                             [this](int32_t x0, int32_t x1, int32_t row) { SetSpan(x0, x1, row); });
    } else if (kind == VS_CanvasCode::Polyline) {
        for (unsigned i = 1; i < count; ++i)
            VS_SoftRasterizer::DrawLine(ToPixel(v[i - 1]), ToPixel(v[i]),
                                        [this](int32_t x, int32_t y) { SetPixel(x, y); });
    }
}

void VS_VectorizationCanvas::SetSpan(int32_t x0, int32_t x1, int32_t row)
{
    if (!m_bitmap)
        return;
    const int32_t width = static_cast<int32_t>(m_bitmap->GetWidth());
    if (row < 0 || row >= static_cast<int32_t>(m_bitmap->GetHeight()))
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    // Must come before the clamping, which would otherwise pull a span lying wholly outside onto
    // the border pixels.
    if (x1 < 0 || x0 >= width)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width - 1);
    uint8_t* line = m_bitmap->GetPixelBuffer() + size_t(row) * m_bitmap->GetRowByteSize();
    const int32_t firstByte = x0 / 8;
    const int32_t lastByte = x1 / 8;
    // A span within one byte needs both ends in one mask; the two masks further down would
    // together fill the whole byte.
    if (firstByte == lastByte) {
        line[firstByte] |= m_maskTable[x0 % 8][x1 % 8];
        return;
    }
    // For x0 3 and x1 20 this sets 0x1F in byte 0 and 0xF8 in byte 2, and the fill below sets byte
    // 1 to 0xFF.
    line[firstByte] |= m_maskTable[x0 % 8][7];
    line[lastByte] |= m_maskTable[0][x1 % 8];
    if (lastByte > firstByte + 1)
        std::memset(line + firstByte + 1, 0xFF, size_t(lastByte - firstByte - 1));
}

void VS_VectorizationCanvas::SetPixel(int32_t x, int32_t y)
{
    if (!m_bitmap || x < 0 || y < 0 || x >= static_cast<int32_t>(m_bitmap->GetWidth()) ||
        y >= static_cast<int32_t>(m_bitmap->GetHeight()))
        return;
    m_bitmap->GetPixelBuffer()[size_t(y) * m_bitmap->GetRowByteSize() + size_t(x / 8)] |=
        static_cast<uint8_t>(0x80u >> (x % 8));
}

// Does no checks of its own: the bitmap must exist and x and y lie inside it, which GetPixel tests
// first.
bool VS_VectorizationCanvas::IsSet(unsigned x, unsigned y) const
{
    return (m_bitmap->GetPixelBuffer()[size_t(y) * m_bitmap->GetRowByteSize() + x / 8] & (0x80u >> (x % 8))) != 0;
}

VS_RGBA VS_VectorizationCanvas::GetPixel(unsigned x, unsigned y)
{
    const uint8_t v = m_bitmap && x < m_bitmap->GetWidth() && y < m_bitmap->GetHeight() && IsSet(x, y) ? 1 : 0;
    return VS_RGBA(v, v, v, 255);
}
