#pragma once

#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/renderer/VS_SoftRasterizer.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstdint>
#include <limits>

// What the picking and vectorisation canvases share: the stored matrices, the vertex transform to pixels (truncated
// towards zero), the projected depth of the model origin and the integer rasteriser. Colour, depth, smoothing and
// texturing do not exist for them.
class VS_SoftCanvasBase : public VS_Canvas
{
public:
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override;
    void SetModelMatrixImpl(const VS_Matrix& matrix) override;
    void GetProjectionMatrix(VS_Matrix& matrix) const override { matrix = m_projection; }
    void GetModelMatrix(VS_Matrix& matrix) const override { matrix = m_model; }
    bool IsDepthModeEnabled() const override { return false; }
    bool IsDepthClippingEnabled() const override { return false; }
    VS_RGBA GetBackground() override { return VS_RGBA(0, 0, 0, 255); }
    double GetZProjected() override;
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool /*backBuffer*/) override {}
    bool RestoreOverlay() override { return false; }

protected:
    // The map from model space to pixels: model × projection, then the canvas's own viewport.
    void SetViewport(const VS_Matrix& viewport);
    UT_Point ToPixel(const VS_Vector& vertex) const;
    // Clears the image to zero bytes.
    virtual void ClearImage() = 0;

    VS_SoftRasterizer m_rasterizer;

private:
    void MatricesChanged();

    VS_Matrix m_projection;
    VS_Matrix m_model;
    VS_Matrix m_viewport;
    VS_Matrix m_modelToPixel;
    double m_zProjected = std::numeric_limits<double>::max();
};
