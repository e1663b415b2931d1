/*
 * Runs picking passes over a drawing and maps the pixel asked for to a manipulable object.
 * GetFrontMostObject shows the order of calls a pass needs; the drawing context and mode set in
 * Begin serve every Draw of the pass, while the picking canvas lasts until Flush.
 */
#include "app/drawtools/DT_Picking.h"

#include "foundation/units/UT_Point.h"
#include "graphics/context/GR_ManipulableObj.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/drawing/GR_DrawingObj.h"

DT_Picking::DT_Picking() : m_graphicOps(CGraphicOps::DefaultRenderer()) {}

DT_Picking::~DT_Picking()
{
    Flush();
}

bool DT_Picking::Begin(VS_Canvas* viewPickingCanvas, const CGraphicOps* viewContext)
{
    if (!viewPickingCanvas)
        return false;
    if (viewContext)
        m_graphicOps = *viewContext;
    if (!m_pickingCanvas)
        m_pickingCanvas = std::make_unique<GR_PickingCanvas>();
    // A failed start keeps the canvas for the next try, but m_graphicOps already holds the new
    // view context.
    if (!m_pickingCanvas->BeginDrawForPicking(viewPickingCanvas, m_graphicOps))
        return false;
    // Set only once the pass has begun, so that the copies Draw makes carry it.
    m_graphicOps.SetPickingMode(CGraphicOps::DrawingPicking);
    return true;
}

void DT_Picking::Draw(GR_DrawingObj* drawing) const
{
    if (!drawing)
        return;
    // The drawing may change the context it draws with; the pass keeps its own.
    CGraphicOps context = m_graphicOps;
    drawing->Draw(context);
}

void DT_Picking::End()
{
    if (m_pickingCanvas)
        m_pickingCanvas->EndDraw();
}

GR_ManipulableObj* DT_Picking::PickAt(const UT_Point& point) const
{
    if (!m_pickingCanvas)
        return nullptr;
    return dynamic_cast<GR_ManipulableObj*>(m_pickingCanvas->PickAt(point.x, point.y, s_pickRadius));
}

void DT_Picking::Terminate()
{
    if (m_pickingCanvas)
        m_pickingCanvas->EndPicking();
}

GR_ManipulableObj* DT_Picking::GetFrontMostObject(const UT_Point& point, VS_Canvas* viewPickingCanvas,
                                                  const CGraphicOps* viewContext, GR_DrawingObj* drawing)
{
    // A pass that did not begin is not ended either.
    if (!Begin(viewPickingCanvas, viewContext))
        return nullptr;
    Draw(drawing);
    End();
    GR_ManipulableObj* picked = PickAt(point);
    Terminate();
    return picked;
}

void DT_Picking::Flush()
{
    m_pickingCanvas.reset();
}
