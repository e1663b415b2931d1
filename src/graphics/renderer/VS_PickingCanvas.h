#pragma once

#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/renderer/VS_SoftCanvasBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// A canvas that paints flat-coloured triangles, lines and points into memory, with no blending, smoothing, texture
// or depth, so that every pixel holds exactly the colour of the last primitive over it: a picking pass draws each
// pickable thing in its own index colour and reads single pixels back.
//
// Stencils nest eight deep, one bit of the stencil byte per level. A level opened beyond that is flattened into
// the enclosing one: it clips to what the enclosing level clips to, and its mask pass paints nothing of its own.
class VS_PickingCanvas : public VS_SoftCanvasBase
{
public:
    static constexpr int32_t s_maxStencilDepth = 8;

    VS_PickingCanvas(long width, long height, bool alphaFirst);
    ~VS_PickingCanvas() override;

    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override;
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override;
    void SetColor(VS_RGBA color) override;
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override;
    void RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices) override;
    void Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors) override;
    void SetPointSizeImpl(float size) override { StorePointSize(size); }
    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override;
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    VS_RGBA GetPixel(unsigned x, unsigned y) override;
    void BeginStencil(bool stencilOnly, VS_Shader* region, const VS_Vector& min, const VS_Vector& max) override;
    void EndStencil() override;
    void ClearStencil() override;

    BM_PixelMap<BM_PixelRgba32>* GetBitmap() { return m_pixels.get(); }

protected:
    void ClearImage() override;

private:
    // The vertex of index i of the current array, in pixels.
    UT_Point Vertex(uint32_t index) const { return ToPixel(m_vertices[index]); }
    void PenFrom(uint32_t firstColor);
    template <class Index> void RenderPrimitive(unsigned kind, unsigned count, Index&& index);
    void FillTriangle(UT_Point a, UT_Point b, UT_Point c);
    void RenderSpan(int32_t x0, int32_t x1, int32_t row);
    void PaintPixel(int32_t x, int32_t y);
    void SetLevelMasks(int32_t depth, bool writing);

    VS_Vector* m_vertices = nullptr;
    VS_RGBA* m_colors = nullptr;
    VS_RGBA m_flatColor{0, 0, 0, 255};
    VS_RGBA m_pen{0, 0, 0, 255};
    std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> m_pixels;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t m_stencilTest = 0;
    uint8_t m_stencilMask = 0;
    int32_t m_stencilOnly = 0;
    // Levels opened beyond the stencil byte's bits, flattened into the deepest real level: whether each is still
    // drawing its mask (true) and paints nothing there.
    std::vector<bool> m_flattenedMaskPasses;
    std::unique_ptr<BM_PixelMap<BM_PixelGray8>> m_stencil;
};
