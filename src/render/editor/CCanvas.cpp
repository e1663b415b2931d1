#include "render/editor/CCanvas.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "render/editor/CCanvasObj.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <algorithm>

namespace {

// Makes the canvas the context's visual canvas for the life of the scope.
class VisualCanvasScope
{
public:
    VisualCanvasScope(CGraphicOps& context, VS_Canvas* canvas)
        : m_context(context), m_previous(context.SetVisualCanvas(canvas))
    {
    }
    ~VisualCanvasScope() { m_context.SetVisualCanvas(m_previous); }
    VisualCanvasScope(const VisualCanvasScope&) = delete;
    VisualCanvasScope& operator=(const VisualCanvasScope&) = delete;

private:
    CGraphicOps& m_context;
    VS_Canvas* m_previous;
};

} // namespace

CCanvas::~CCanvas()
{
    for (CCanvasObj* object : m_objects)
        delete object;
}

void CCanvas::SetWindow(const PL_Window& window, VS_Canvas* canvas)
{
    m_window = window;
    m_canvas = canvas;
}

void CCanvas::SetViewport(unsigned x, unsigned y, unsigned width, unsigned height)
{
    if (m_canvas)
        m_canvas->SetWindowPos(static_cast<int>(x), static_cast<int>(y), width, height);
}

void CCanvas::AddCanvasObj(CCanvasObj* object)
{
    m_objects.push_back(object);
}

void CCanvas::InsertBeforeCanvasObj(CCanvasObj* object, CCanvasObj* before)
{
    m_objects.insert(std::find(m_objects.begin(), m_objects.end(), before), object);
}

void CCanvas::RemoveObj(CCanvasObj* object)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found != m_objects.end())
        m_objects.erase(found);
}

void CCanvas::DrawAllCanvasObj(CGraphicOps& context, unsigned first)
{
    for (size_t i = first; i < m_objects.size(); ++i) {
        if (m_objects[i])
            m_objects[i]->Draw(context);
    }
}

bool CCanvas::BeginFrame(bool clear)
{
    if (m_canvas->BeginDraw(true, clear))
        return true;
    // A back end that draws only while its window paints (the painter's) refuses a frame now: the window paints the
    // whole list soon instead, so that what changed shows without waiting for another reason to repaint.
    Invalidate();
    return false;
}

bool CCanvas::DrawKeptFrame(CGraphicOps& context)
{
    auto* painter = dynamic_cast<VS_CanvasCG*>(m_canvas);
    if (!painter || !painter->KeepsFrames() || !painter->BeginKeptFrame())
        return false;
    // Drawables may leave the context's matrices as their drawing ended: every pass starts from the frame's.
    const VS_Matrix projection = context.GetProjectionMatrix();
    const VS_Matrix view = context.GetViewMatrix();
    const VS_Matrix model = context.GetModelMatrix();
    try {
        DrawAllCanvasObj(context, 0);
        while (painter->NextKeptPass()) {
            context.SetProjectionMatrix(projection);
            context.SetViewMatrix(view);
            context.SetModelMatrix(model);
            DrawAllCanvasObj(context, 0);
        }
    } catch (...) {
        // The window gets what was drawn; the next frame is drawn whole.
        painter->EndKeptFrame();
        painter->ForgetKeptFrame();
        throw;
    }
    painter->EndKeptFrame();
    return true;
}

void CCanvas::DrawFrom(CGraphicOps& context, unsigned first)
{
    if (!m_canvas)
        return;
    // The canvas stays the context's visual canvas after the frame.
    context.SetVisualCanvas(m_canvas);
    if (first == 0 && DrawKeptFrame(context))
        return;
    if (!BeginFrame(first == 0))
        return;
    DrawAllCanvasObj(context, first);
    m_canvas->EndDraw(true);
}

void CCanvas::Draw(CGraphicOps& context, CCanvasObj& extra)
{
    if (!m_canvas)
        return;
    context.SetVisualCanvas(m_canvas);
    if (!BeginFrame(true))
        return;
    DrawAllCanvasObj(context, 0);
    extra.Draw(context);
    m_canvas->EndDraw(true);
}

void CCanvas::DrawObject(CGraphicOps& context, CCanvasObj& object, bool inList)
{
    if (!m_canvas)
        return;
    const bool reuseFrame = m_canvas->IsWindowBound() && m_canvas->IsBackEqFront();
    if (!BeginFrame(!reuseFrame))
        return;
    {
        const VisualCanvasScope scope(context, m_canvas);
        if (!reuseFrame) {
            DrawAllCanvasObj(context, 0);
            if (!inList)
                object.Draw(context);
        } else {
            object.Draw(context);
        }
    }
    m_canvas->EndDraw(true);
}

void CCanvas::DrawOverlay(CGraphicOps& context, CGraphicOps& overlayContext, CCanvasObj& extra, bool inList)
{
    if (!m_canvas || !BeginFrame(true))
        return;
    {
        const VisualCanvasScope scope(context, m_canvas);
        DrawAllCanvasObj(context, 0);
    }
    if (!inList) {
        const VisualCanvasScope scope(overlayContext, m_canvas);
        extra.Draw(overlayContext);
    }
    m_canvas->EndDraw(true);
}
