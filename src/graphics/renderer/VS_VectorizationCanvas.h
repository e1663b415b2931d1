#pragma once

#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/renderer/VS_SoftCanvasBase.h"

#include <cstdint>
#include <memory>

// A canvas that turns triangle fans and polylines into a one-bit picture (every covered pixel 1, whatever its
// colour) for the bitmap tracer: the brush draws its stroke here and traces the result into a contour. The model and
// projection matrices map straight to pixels; every other kind of primitive, colour, texture and stencil is ignored.
class VS_VectorizationCanvas : public VS_SoftCanvasBase
{
public:
    VS_VectorizationCanvas(long width, long height);
    ~VS_VectorizationCanvas() override;

    void SetArrays(VS_Vector* vertices, VS_RGBA* /*colors*/) override { m_vertices = vertices; }
    void SetArray(VS_Vector* vertices, uint32_t /*count*/, VS_RGBA /*color*/) override { m_vertices = vertices; }
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override;
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    VS_RGBA GetPixel(unsigned x, unsigned y) override;

    BM_PixelMap<BM_Pixel1>* GetBitmap() { return m_bitmap.get(); }

    // Sets pixels x0 to x1 (inclusive, any order) of the row, clipped to the bitmap.
    void SetSpan(int32_t x0, int32_t x1, int32_t row);

protected:
    void ClearImage() override;

private:
    void SetPixel(int32_t x, int32_t y);
    bool IsSet(unsigned x, unsigned y) const;

    VS_Vector* m_vertices = nullptr;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> m_bitmap;
    // Entry [i][j], i <= j: the bits of pixels i to j of one byte.
    uint8_t m_maskTable[8][8] = {};
};
