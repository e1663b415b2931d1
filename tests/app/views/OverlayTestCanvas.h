#pragma once

#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>
#include <vector>

// A logging canvas that also keeps every primitive played onto it with its kind, line width, colour and vertices
// placed by the model matrix in force (so that text, which the font places by matrices, comes out where it shows).
class OverlayTestCanvas : public LoggingCanvas
{
public:
    struct Primitive
    {
        unsigned kind = 0;
        float lineWidth = 1.0f;
        VS_RGBA color;
        std::vector<VS_Vector> points;
    };

    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
    {
        LoggingCanvas::SetArrays(vertices, colors);
        m_vertices = vertices;
        m_colors = colors;
    }
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override
    {
        LoggingCanvas::SetArray(vertices, count, color);
        m_vertices = vertices;
        m_colors = nullptr;
        m_color = color;
    }
    void SetColor(VS_RGBA color) override
    {
        LoggingCanvas::SetColor(color);
        m_color = color;
    }
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override
    {
        LoggingCanvas::RenderVertices(kind, count, first, coords, texture);
        Primitive primitive{kind, m_lineWidth, m_colors ? m_colors[first] : m_color, {}};
        for (unsigned i = 0; i < count && m_vertices; ++i)
            primitive.points.push_back(m_model.TransformVector(m_vertices[first + i]));
        m_primitives.push_back(primitive);
    }
    void SetLineWidthImpl(float width) override
    {
        LoggingCanvas::SetLineWidthImpl(width);
        m_lineWidth = width;
    }

    // The primitives of a kind.
    std::vector<Primitive> Of(unsigned kind) const
    {
        std::vector<Primitive> found;
        for (const Primitive& p : m_primitives)
            if (p.kind == kind)
                found.push_back(p);
        return found;
    }

    std::vector<Primitive> m_primitives;

private:
    VS_Vector* m_vertices = nullptr;
    VS_RGBA* m_colors = nullptr;
    VS_RGBA m_color;
    float m_lineWidth = 1.0f;
};

// Scales the projection so that the context's discretisation scale becomes the one given (the default window maps
// one normalised unit to 100 pixels).
inline void SetDiscretizationScale(CGraphicOps& ops, double scale)
{
    const auto factor = static_cast<float>(scale / 125.0);
    ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(factor, factor, 1.0f)));
}
