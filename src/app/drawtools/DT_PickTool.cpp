#include "app/drawtools/DT_PickTool.h"

#include "app/drawtools/DT_ToolContext.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/context/OB_PenStyleUpdateData.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QRect>

#include <cmath>

namespace {

constexpr int32_t kColorChanged = 2;

// The colour of the zone or line picked; no colour for anything else.
CM_ColorId_t PickedColorId(GR_PickableObj* picked)
{
    if (const auto* zone = dynamic_cast<GR_SolidContourData*>(picked)) {
        const UT_SharedPtr<GR_Color> inside = zone->GetContour() ? zone->GetContour()->GetInsideColor() : nullptr;
        if (inside.Get())
            return inside->GetColorID();
    } else if (const auto* line = dynamic_cast<GR_StyledStrokeData*>(picked)) {
        if (line->GetStroke())
            return line->GetStroke()->GetLineStyle().GetColorID();
    }
    return CM_ColorId_t(CM_kNoColorId);
}

// Around the picked pixel, in model units: the pick window and more, so that a hair line (a pixel wide, smoothed) or
// the edge of a fill that could colour the pixel lies in it.
GR_Box2d PickReach(const CGraphicOps& ops, const UT_Point& point)
{
    constexpr int margin = 8;
    GR_Box2d reach;
    for (const UT_Point corner :
         {UT_Point{point.x - margin, point.y - margin}, UT_Point{point.x + margin, point.y - margin},
          UT_Point{point.x - margin, point.y + margin}, UT_Point{point.x + margin, point.y + margin}}) {
        GR_Point2d model;
        ops.DeviceToModel(corner, model);
        reach.AddClosed(model);
    }
    return reach;
}

// Whether anything the layer draws may fall in the box: its fills lie within its strokes' control box, its hair
// lines on it, its thick lines within their thickness of it.
bool MayReach(const GR_Layer& layer, const GR_Box2d& reach)
{
    const GR_Box2d control = layer.GetControlBox();
    if (!control.IsEmpty() && control.IsIntersecting(reach))
        return true;
    const GR_Box2d lines = layer.GetLineStyleBox();
    return !lines.IsEmpty() && lines.IsIntersecting(reach);
}

// The drawing as it draws itself, without the layers that draw nothing near the picked pixel: a pick reads one pixel,
// and a drawing of thousands of layers (a brush stroke each) would otherwise have every layer recoloured for the
// pick, and then recoloured back by the next frame.
void DrawReaching(GR_VectorDrawingObj& drawing, CGraphicOps& context, const GR_Box2d& reach)
{
    GR_RendererAdaptor* renderer = context.GetRenderer();
    if (!renderer)
        return;
    // A box that is not finite (a context that maps no point) leaves nothing out.
    const bool bounded = !reach.IsEmpty() && std::isfinite(reach.GetMin().x) && std::isfinite(reach.GetMin().y) &&
                         std::isfinite(reach.GetMax().x) && std::isfinite(reach.GetMax().y);
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer && (!bounded || MayReach(*layer, reach)))
            renderer->DrawVector(context, layer);
    }
    for (const GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (node->GetTextLayer())
            renderer->DrawText(context, node->GetTextLayer());
    }
}

// Limits a painter canvas's drawing to a few pixels around the point while it lives.
class PickWindow
{
public:
    PickWindow(VS_Canvas* canvas, UT_Point const& point) : m_canvas(dynamic_cast<VS_CanvasCG*>(canvas))
    {
        if (m_canvas)
            m_canvas->LimitDirectDrawingTo(QRect(point.x - 2, point.y - 2, 5, 5));
    }
    ~PickWindow()
    {
        if (m_canvas)
            m_canvas->LimitDirectDrawingTo(QRect());
    }
    PickWindow(const PickWindow&) = delete;
    PickWindow& operator=(const PickWindow&) = delete;

private:
    VS_CanvasCG* m_canvas;
};

} // namespace

DT_PixelPick::DT_PixelPick(DT_ToolContext& context, GR_DrawingObj* drawing, UT_Point const& point)
{
    CGraphicOps const* viewOps = context.GetGrOps();
    if (!viewOps)
        return;
    // The pass holds on to its context until it ends, when the context gets its own canvas back.
    m_ops = std::make_unique<CGraphicOps>(*viewOps);
    m_pickingCanvas = std::make_unique<GR_PickingCanvas>();
    m_begun = m_pickingCanvas->BeginDrawForPicking(context.GetPickingCanvas(), *m_ops);
    if (!m_begun)
        return;
    m_ops->SetPickingMode(CGraphicOps::DrawingPicking);
    if (drawing) {
        // Only the pixel under the point is read: what cannot reach it is not drawn.
        const PickWindow window(context.GetPickingCanvas(), point);
        // The drawing may change the context it draws with; the pass keeps its own.
        CGraphicOps drawOps = *m_ops;
        if (auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing))
            DrawReaching(*vector, drawOps, PickReach(*m_ops, point));
        else
            drawing->Draw(drawOps);
    }
    m_pickingCanvas->EndDraw();
    m_picked = m_pickingCanvas->PickAt(point.x, point.y, 0);
}

DT_PixelPick::~DT_PixelPick()
{
    if (m_begun)
        m_pickingCanvas->EndPicking();
}

DT_PickTool::DT_PickTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_PickTool::~DT_PickTool() = default;

void DT_PickTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    DT_PixelPick pick(GetCurrentToolContext(), GetCurrentToolContext().GetDrawingObj(), point);
    const CM_ColorId_t colorId = PickedColorId(pick.GetPicked());
    if (colorId == CM_ColorId_t(CM_kNoColorId))
        return;
    GR_PenStyleObservable& penStyle = GR_GlobalPenStyleObservable();
    penStyle.GetPenStyle().SetColorID(colorId);
    penStyle.NotifyPenChanged(kColorChanged);
}

void DT_PickTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&)
{
    GetCanvas().Invalidate();
}

void DT_PickTool::ResetTool() {}

void DT_PickTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_PickTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::PickColour;
}

bool DT_PickTool::LockedDrawingAware() const
{
    return true;
}
