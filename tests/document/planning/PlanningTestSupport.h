#pragma once

#include "document/scene/SceneTestSupport.h"

#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/context/CGraphicOps.h"

#include "graphics/canvas/LoggingCanvas.h"

#include <string>
#include <vector>

// A vertex canvas that also keeps, for every primitive, the colour it was drawn in and the line width and point
// size current at that moment.
class RecordingCanvas : public VertexCanvas
{
public:
    struct Drawn
    {
        unsigned kind;
        std::vector<VS_Vector> points;
        VS_RGBA color;
        float lineWidth;
        float pointSize;
    };

    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
    {
        VertexCanvas::SetArrays(vertices, colors);
        m_arrayColors = colors;
    }
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override
    {
        VertexCanvas::SetArray(vertices, count, color);
        m_arrayColors = nullptr;
        m_flat = color;
    }
    void SetColor(VS_RGBA color) override
    {
        VertexCanvas::SetColor(color);
        m_flat = color;
    }
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override
    {
        VertexCanvas::RenderVertices(kind, count, first, coords, texture);
        m_drawn.push_back({kind, m_points, m_arrayColors ? m_arrayColors[first] : m_flat, m_lineWidth, GetPointSize()});
    }
    void Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors) override
    {
        VertexCanvas::Points(count, colorCount, points, colors);
        m_drawn.push_back({VS_CanvasCode::PointList, std::vector<VS_Vector>(points, points + count),
                           colorCount > 1 ? colors[0] : m_flat, m_lineWidth, GetPointSize()});
    }
    void SetLineWidthImpl(float width) override
    {
        VertexCanvas::SetLineWidthImpl(width);
        m_lineWidth = width;
    }
    // Segments in device pixels are taken only when a test asks for them, as the painter canvas takes them.
    bool DrawsDeviceLines() const override { return m_takesDeviceLines; }
    void DeviceLinesImpl(const VS_Vector* ends, unsigned count, VS_RGBA color) override
    {
        m_deviceLines.push_back({0, std::vector<VS_Vector>(ends, ends + count), color, m_lineWidth, GetPointSize()});
    }
    // Only the primitives of one kind.
    std::vector<Drawn> OfKind(unsigned kind) const
    {
        std::vector<Drawn> found;
        for (const Drawn& d : m_drawn)
            if (d.kind == kind)
                found.push_back(d);
        return found;
    }
    void Clear()
    {
        m_deviceLines.clear();
        m_drawn.clear();
        m_primitives.clear();
        m_log.clear();
    }

    std::vector<Drawn> m_drawn;
    float m_lineWidth = 1.0f;
    bool m_takesDeviceLines = false;
    // What DeviceLines drew, kind 0.
    std::vector<Drawn> m_deviceLines;

private:
    VS_RGBA* m_arrayColors = nullptr;
    VS_RGBA m_flat;
};

class FakeView : public VL_View
{
public:
    explicit FakeView(int type) : m_type(type) {}
    int GetViewType() const override { return m_type; }
    VS_Matrix GetGrabberMatrix() const override { return VS_Matrix(); }
    uint32_t GetBackgroundColor() const override { return 0; }
    VS_Matrix GetProjectionMatrix(double) const override { return VS_Matrix(); }
    VS_Matrix GetViewMatrix(double) const override { return VS_Matrix(); }
    void SetupGraphicOps(CGraphicOps& context, int /*frame*/) override { context.SetView(this); }

    int m_type;
};

// 0x00BBGGRR as the opaque colour the identity transform gives.
inline VS_RGBA Rgb(uint32_t value)
{
    return VS_RGBA(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8 & 0xFF),
                   static_cast<uint8_t>(value >> 16 & 0xFF), 255);
}

// An open project drawn into a 100-pixel square window in which one world unit spans zoom pixels around the
// centre, y up; depth is squeezed so that nothing is clipped.
class PlanningDrawing : public OpenProject
{
protected:
    static constexpr int kWindow = 100;

    void SetUp() override
    {
        OpenProject::SetUp();
        SetZoom(1.0f);
        m_ops.SetView(&m_view);
        m_ops.SetVisualCanvas(&m_canvas);
    }
    void TearDown() override
    {
        m_ops.SetVisualCanvas(nullptr);
        OpenProject::TearDown();
    }
    void SetZoom(float zoom)
    {
        m_ops.SetWindowCoord(UT_Rect(0, 0, kWindow, kWindow));
        const float scale = zoom * 2.0f / kWindow;
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1e-6f)));
    }
    void SetViewType(int type) { m_view.m_type = type; }

    FakeView m_view{VL_View::CameraView};
    CGraphicOps m_ops{nullptr};
    RecordingCanvas m_canvas;
};
