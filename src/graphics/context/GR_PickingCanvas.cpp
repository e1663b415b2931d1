#include "graphics/context/GR_PickingCanvas.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"

#include <algorithm>

GR_PickingCanvas::~GR_PickingCanvas()
{
    // A pass left open must not leave the context drawing through a transform that dies with this object.
    if (m_drawing && m_context)
        m_context->SetColorTransform(m_previousTransform);
}

bool GR_PickingCanvas::BeginDrawForPicking(VS_Canvas* canvas, CGraphicOps& context)
{
    // A pass already drawing keeps its canvas: starting another would lose the transform to give back.
    if (!canvas || m_drawing)
        return false;
    m_canvas = canvas;
    m_context = &context;
    m_savedBackground = canvas->GetBackground();
    m_savedSmoothing = canvas->GetSmoothing();
    m_savedTransparency = canvas->GetTransparency();

    canvas->SetBackground(VS_RGBA(0, 0, 0, 255));
    canvas->SetSmoothing(false);
    canvas->SetTransparency(false);
    m_recordedDrawCounter = -1;

    if (!canvas->BeginDraw(true, true)) {
        RestoreCanvasSettings();
        m_canvas = nullptr;
        m_context = nullptr;
        return false;
    }
    m_pickingTransform.ClearPickingObjCol();
    m_layers.BeginPass();
    // The image of an earlier pass may still be bound, possibly to another context or canvas.
    m_canvasBinder.Detach();
    m_canvasBinder.Attach(context, canvas);
    m_previousTransform = context.SetColorTransform(&m_pickingTransform);
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    canvas->GetWindowPos(x, y, width, height);
    m_width = width;
    m_height = height;
    m_drawing = true;
    return true;
}

void GR_PickingCanvas::EndDraw()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    m_layers.EndPass();
    m_pickingReady = true;
    m_recordedDrawCounter = m_canvas->GetDrawCounter();
    m_context->SetColorTransform(m_previousTransform);
    m_canvas->EndDraw(false);
    RestoreCanvasSettings();
}

void GR_PickingCanvas::RestoreCanvasSettings()
{
    m_canvas->SetBackground(m_savedBackground);
    m_canvas->SetSmoothing(m_savedSmoothing);
    m_canvas->SetTransparency(m_savedTransparency);
}

bool GR_PickingCanvas::BeginPicking(VS_Canvas* canvas, CGraphicOps& context)
{
    m_pickingReady = true;
    m_canvas = canvas;
    m_context = &context;
    m_canvasBinder.Detach();
    m_canvasBinder.Attach(context, canvas);
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    if (canvas)
        canvas->GetWindowPos(x, y, width, height);
    m_width = width;
    m_height = height;
    return true;
}

void GR_PickingCanvas::EndPicking()
{
    m_canvas = nullptr;
    m_context = nullptr;
    m_pickingReady = false;
    m_canvasBinder.Detach();
}

GR_PickableObj* GR_PickingCanvas::PickPixel(int x, int y)
{
    if (!m_canvas || x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width || static_cast<uint32_t>(y) >= m_height)
        return nullptr;
    const VS_RGBA pixel = m_canvas->GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    if (pixel.r == 0 && pixel.g == 0 && pixel.b == 0)
        return nullptr;
    return m_pickingTransform.At(pixel);
}

GR_PickableObj* GR_PickingCanvas::PickAt(int x, int y, int radius)
{
    if (!m_canvas || x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_width || static_cast<uint32_t>(y) >= m_height)
        return nullptr;
    const VS_RGBA pixel = m_canvas->GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    if (pixel.r != 0 || pixel.g != 0 || pixel.b != 0)
        return m_pickingTransform.At(pixel);
    // Rings beyond the image's larger side hold no pixel of it.
    const int64_t lastRing = std::min<int64_t>(radius, std::max(m_width, m_height));
    // Ring i: first the rows above and below, then the columns left and right without the corners, which the rows
    // have taken. Offsets are formed in 64 bits so that no radius overflows a coordinate.
    for (int64_t i = 1; i <= lastRing; ++i) {
        for (int64_t dx = -i; dx <= i; ++dx) {
            for (const int64_t dy : {-i, i}) {
                const int64_t px = x + dx;
                const int64_t py = y + dy;
                if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                    continue;
                if (GR_PickableObj* found = PickPixel(static_cast<int>(px), static_cast<int>(py)))
                    return found;
            }
        }
        for (int64_t dy = -i + 1; dy <= i - 1; ++dy) {
            for (const int64_t dx : {-i, i}) {
                const int64_t px = x + dx;
                const int64_t py = y + dy;
                if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                    continue;
                if (GR_PickableObj* found = PickPixel(static_cast<int>(px), static_cast<int>(py)))
                    return found;
            }
        }
    }
    return nullptr;
}

bool GR_PickingCanvas::IsValid(VS_Canvas* canvas) const
{
    return canvas && canvas->GetDrawCounter() == m_recordedDrawCounter;
}
