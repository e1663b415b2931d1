/*
 * Fills or clears the zone or line under the pointer in vector drawings. Solid colours and
 * unpainting act on the press; gradients and textures wait for the release, because the drag from
 * press to release places them. Both routes meet in OnLButtonUpIntern, which opens the undo scope,
 * chooses the drawings and passes them to PaintRegionAt, where a pick decides between
 * PaintLineStyle and PaintContour. The gap settings are static, hence shared by the paint tools,
 * and are refreshed before a zone is searched.
 */
#include "app/drawtools/DT_BasePaintTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GradientMatrix.h"
#include "app/drawtools/DT_PickTool.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/RadiusCanvasObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>

// Set for the length of one call by the PaintRegionAt overload that takes noGapClosing;
// SetGapParameters reads it.
bool DT_BasePaintTool::m_forceNoAutogapClosing = false;
bool DT_BasePaintTool::m_useLineThickness = false;
double DT_BasePaintTool::m_epsilon = 0.0;
double DT_BasePaintTool::m_minGapArea = 0.0;

namespace {

// The vector context's access; null in the other contexts, where there is nothing to paint.
GR_DrawingAccess* AccessOf(DT_ToolContext& context)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    return vector ? &vector->GetCurrentDrawingAccess() : nullptr;
}

// Binds the access to a drawing for one scope and gives it its previous drawing back.
class BoundAccess
{
public:
    BoundAccess(GR_DrawingAccess& access, GR_DrawingObj& drawing)
        : m_access(access), m_previous(access.GetCurrentDrawing())
    {
        // The access is switched only when it is bound to another drawing, so painting the current
        // one causes no rebinding.
        if (static_cast<GR_DrawingObj*>(m_previous) != &drawing)
            m_access.SetCurrentDrawing(&drawing);
    }
    BoundAccess(BoundAccess const&) = delete;
    BoundAccess& operator=(BoundAccess const&) = delete;
    ~BoundAccess()
    {
        // With a bracket still open the access stays on the drawing being edited instead of being
        // switched back in the middle of it.
        if (m_access.GetCurrentDrawing() != m_previous && !m_access.IsBracketOpen())
            m_access.SetCurrentDrawing(m_previous);
    }

private:
    GR_DrawingAccess& m_access;
    GR_VectorDrawingObj* m_previous;
};

// Gradients and textures are placed by a drag; solid colours are not.
bool NeedsPlacement(CM_BaseColorObj const* color)
{
    // An unknown colour needs no placement, so the tool acts on the press.
    if (!color)
        return false;
    if (color->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return true;
    // The kind is tested first because the static_cast to CM_Color holds only for that kind.
    return color->GetKindOfColor() == CM_BaseColorObj::kColor &&
           static_cast<CM_Color const*>(color)->GetColorType() != CM_Color::kSolid;
}

CM_BaseColorObj const* CurrentColor(DT_ToolContext const& context)
{
    CGraphicOps const* ops = context.GetGrOps();
    return ops ? ops->GetColor(context.GetPenStyle().GetColorID()) : nullptr;
}

// The gap of so many screen pixels in model units at the context's zoom.
double GapInModelUnits(DT_ToolContext const& context, double pixels)
{
    CGraphicOps const* ops = context.GetGrOps();
    if (!ops)
        return 0.0;
    GR_Vector2d model;
    // A vector is converted rather than a point, and its length taken, so a rotated view gives the
    // same gap. If one pixel covers 0.25 model units, 8 pixels become 2.0.
    ops->DeviceToModel(GR_Vector2d(0.0, pixels), model);
    return std::hypot(model.x, model.y);
}

void SetGapParameters(DT_ToolContext const& context)
{
    DT_BasePaintTool::m_minGapArea = DT_BasePaintTool::s_minGapArea;
    const DT_ToolsSettings::enGapValues gap = context.GetSettings().GetGapValue();
    // Both ways of turning gap closing off end with an epsilon of zero and line thickness ignored.
    if (DT_BasePaintTool::m_forceNoAutogapClosing || gap == DT_ToolsSettings::GapDisabled) {
        DT_BasePaintTool::m_useLineThickness = false;
        DT_BasePaintTool::m_epsilon = 0.0;
    } else if (gap == DT_ToolsSettings::GapSmall || gap == DT_ToolsSettings::GapMedium ||
               gap == DT_ToolsSettings::GapLarge) {
        // 2, 4 and 8 screen pixels.
        DT_BasePaintTool::m_useLineThickness = true;
        // The gap is fixed in screen pixels, so zooming in narrows the opening that is closed,
        // measured in the drawing's own units.
        DT_BasePaintTool::m_epsilon = GapInModelUnits(context, static_cast<double>(1 << gap));
    }
    // Far zoomed out, a few pixels can span a large part of the drawing; the cap limits what is
    // bridged then.
    DT_BasePaintTool::m_epsilon = std::min(DT_BasePaintTool::m_epsilon, DT_BasePaintTool::s_maxGapSize);
}

GR_Layer* LayerOf(GR_Contour const* contour)
{
    if (!contour)
        return nullptr;
    // A contour is assigned to the layer of the stroke it starts on; without a contour or stroke
    // there is no layer.
    GR_VectorStroke const* stroke = contour->GetStartAccess().GetStroke();
    return stroke ? stroke->GetCurrentLayer() : nullptr;
}

} // namespace

DT_BasePaintTool::DT_BasePaintTool(PaintTool kind, DT_ToolContext& context) : CDrawTool(context), m_kind(kind) {}

DT_BasePaintTool::~DT_BasePaintTool()
{
    DT_BasePaintTool::ResetTool();
}

void DT_BasePaintTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    m_drag = false;
    SetAnchor(point);
    // Finished on the press. m_drag stays false, so the later OnLButtonUp returns early and does
    // not paint a second time.
    if (m_kind == kUnpaint || !NeedsPlacement(CurrentColor(GetCurrentToolContext()))) {
        OnLButtonUpIntern(flags, point);
        return;
    }
    m_drag = true;
    GetCanvas().BeginOverlay();
    DrawRadius(point);
}

void DT_BasePaintTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (m_kind != kPaint || !m_drag || count == 0)
        return;
    // Only the last point of the batch matters for the preview.
    DrawRadius(points[count - 1]);
}

void DT_BasePaintTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (!m_drag)
        return;
    GetCanvas().EndOverlay();
    OnLButtonUpIntern(flags, point);
}

void DT_BasePaintTool::ResetTool()
{
    m_drag = false;
}

bool DT_BasePaintTool::OnKeyDown(PL_Keyboard::Key, bool)
{
    return false;
}

void DT_BasePaintTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_BasePaintTool::GetCursor(UT_Point const&)
{
    const PL_Keyboard::Flags held(true);
    // The same key combination that OnLButtonUpIntern tests, so the cursor announces that the
    // click will reach the whole level.
    const bool everyDrawing = held.IsShiftPressed() && held.IsAlternatePressed();
    if (m_kind == kPaint)
        return everyDrawing ? RM_CursorManager::AutoPaint : RM_CursorManager::Paint;
    return everyDrawing ? RM_CursorManager::AutoUnpaint : RM_CursorManager::Unpaint;
}

void DT_BasePaintTool::OnLButtonUpIntern(PL_Keyboard::Flags flags, UT_Point const& point)
{
    // A click, or a drag of at most 2 pixels, paints with press and release at one place.
    if (!TestDelta(point))
        SetAnchor(point);
    DT_ToolContext& context = GetCurrentToolContext();
    DT_DrawingToolManager& manager = context.GetToolManager();
    // The selection is flushed before the drawing is read, so the pick and the fill work on its
    // result.
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return;
    {
        // One scope spans the whole block, including the loop over a level, and the braces end it
        // before the canvas is drawn below.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &vector->GetToolManager().GetUndoRedo(vector->GetCurrentDrawingAccess()),
            UT_LoadString(m_kind == kPaint ? "IDS_DT_PAINT_TOOL" : "IDS_DT_UNPAINT_TOOL", "DT_Strings"));
        // Shift with Alternate applies the same two device points to the drawings of the current
        // level, skipping entries without a drawing. If the current level is not a drawing level,
        // nothing is painted.
        if (flags.IsShiftPressed() && flags.IsAlternatePressed()) {
            if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr())) {
                for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it) {
                    if (GR_DrawingObj* drawing = it->second.GetDrawingObj())
                        PaintRegionAt(context, *drawing, GetAnchor(), point, m_kind);
                }
            }
        } else if (GR_DrawingObj* drawing = context.GetDrawingObj()) {
            PaintRegionAt(context, *drawing, GetAnchor(), point, m_kind);
        }
    }
    if (CGraphicOps* ops = GetCurrentGrOps())
        GetCanvas().Draw(*ops);
}

void DT_BasePaintTool::PaintRegionAt(DT_ToolContext& context, GR_DrawingObj& drawing, UT_Point const& press,
                                     UT_Point const& release, PaintTool kind)
{
    if (!context.GetCanvas() || !context.GetGrOps())
        return;
    // The pick uses the press point, so a gradient dragged out of a zone still fills the zone
    // where the drag began.
    DT_PixelPick pick(context, &drawing, press);
    if (!pick.HasBegun())
        return;
    const CGraphicOps ops = *context.GetGrOps();
    GR_Point2d modelPress;
    GR_Point2d modelRelease;
    ops.DeviceToModel(press, modelPress);
    ops.DeviceToModel(release, modelRelease);
    // A hit on a styled line changes the line alone; the zone around it is left as it is.
    if (auto* line = dynamic_cast<GR_StyledStrokeData*>(pick.GetPicked())) {
        PaintLineStyle(context, drawing, line->GetStroke(), kind);
        return;
    }
    auto* zone = dynamic_cast<GR_SolidContourData*>(pick.GetPicked());
    // When neither a line nor a zone was hit, the contour is null. Painting still goes on and
    // searches from the press point, while unpainting stops in PaintContour for lack of a layer.
    PaintContour(context, drawing, zone ? zone->GetContour() : nullptr, modelPress, modelRelease, kind);
}

void DT_BasePaintTool::PaintRegionAt(DT_ToolContext& context, GR_Point2d const& point, bool noGapClosing)
{
    GR_DrawingObj* drawing = context.GetDrawingObj();
    if (!drawing)
        return;
    // The flag is static, so its old value is restored on both the normal and the throwing way
    // out; otherwise later fills would keep this call's gap setting.
    const bool saved = m_forceNoAutogapClosing;
    m_forceNoAutogapClosing = noGapClosing;
    try {
        // There is no pick and no drag here: the zone is searched from the point alone, and press
        // and release coincide. This overload opens no undo scope and draws no canvas itself.
        PaintContour(context, *drawing, nullptr, point, point, kPaint);
    } catch (...) {
        m_forceNoAutogapClosing = saved;
        throw;
    }
    m_forceNoAutogapClosing = saved;
}

void DT_BasePaintTool::PaintLineStyle(DT_ToolContext& context, GR_DrawingObj& drawing, GR_VectorStroke* stroke,
                                      PaintTool kind)
{
    GR_DrawingAccess* access = AccessOf(context);
    if (!access || !stroke)
        return;
    BoundAccess bound(*access, drawing);
    GR_StrokeSet joined;
    // A visible line may consist of several connected strokes; they are collected before the edit
    // starts and changed together.
    GR_DrawingAccess::FindConnectedLineStyles(stroke, joined);
    // Declared after `bound` and therefore destroyed before it, so the access is still on this
    // drawing when the edit ends.
    GR_DrawingAccess::EditGuard edit(*access, GR_DrawingAccess::TopologicalResolution);
    for (GR_VectorStroke* each : joined) {
        // The existing style is copied and one property changed, so the rest of it survives.
        // Unpainting keeps the stroke as a boundary line, which can still enclose a zone.
        GR_LineStyle style = each->GetLineStyle();
        if (kind == kUnpaint)
            style.SetLineType(GR_LineStyle::BoundaryLine);
        else
            style.SetColorID(context.GetPenStyle().GetColorID());
        access->SetLineStyle(each, style);
    }
    edit.Commit(true);
}

void DT_BasePaintTool::PaintContour(DT_ToolContext& context, GR_DrawingObj& drawing, GR_Contour* picked,
                                    GR_Point2d const& press, GR_Point2d const& release, PaintTool kind)
{
    GR_DrawingAccess* access = AccessOf(context);
    if (!access)
        return;
    const CM_ColorId_t colorId = context.GetPenStyle().GetColorID();
    if (picked && kind == kPaint) {
        const UT_SharedPtr<GR_Color> inside = picked->GetInsideColor();
        // A zone already in the current solid colour stays as it is; a gradient or texture is placed anew.
        if (inside.Get() && inside->GetColorID() == colorId &&
            DT_GradientMatrix::ClassifyColor(CurrentColor(context)) == DT_GradientMatrix::kSolid)
            return;
    }
    GR_Layer* layer = LayerOf(picked);
    // Unpainting needs a picked zone to know its layer; painting may go on without one.
    if (!layer && kind == kUnpaint)
        return;
    // Must run before GR_Paint is constructed, because the constructor receives the three values
    // it sets.
    SetGapParameters(context);
    BoundAccess bound(*access, drawing);
    GR_Paint paint(*access, m_useLineThickness, m_epsilon, m_minGapArea);
    // Computes the placement from the zone it is given, so a zone found during the search gets a
    // matrix of its own. It captures by reference and is valid only within this call.
    const GR_Paint::ZoneColor colorOf = [&](const GR_Contour& zone) {
        return UT_SharedPtr<GR_Color>(new GR_Color(colorId, ComputeGradientMatrix(context, &zone, press, release)));
    };
    // Unpainting passes no colour function, so this call only looks for the zone, and the colour
    // is removed below.
    GR_Contour* zone = kind == kPaint ? paint.Paint(press, layer, colorOf) : paint.Paint(press, layer);
    // If the search has already coloured a zone, a second edit here would repeat the work.
    if (!zone || paint.HasColoredZone())
        return;
    UT_SharedPtr<GR_Color> color;
    if (kind == kPaint)
        color = colorOf(*zone);
    GR_DrawingAccess::EditGuard edit(*access, GR_DrawingAccess::TopologicalResolution);
    // For unpainting the pointer is still null, which takes the colour away from the contour and
    // its children.
    access->SetContourAndChildrenColor(zone, color);
    edit.Commit(true);
}

GR_Matrix2x3 DT_BasePaintTool::ComputeGradientMatrix(DT_ToolContext& context, GR_Contour const* zone,
                                                     GR_Point2d const& press, GR_Point2d const& release)
{
    // The ops are handed on as a copy, so the context's own object is left alone. Without ops the
    // matrix is computed from the zone's box with no colour, so `zone` must not be null.
    if (CGraphicOps const* ops = context.GetGrOps())
        return DT_GradientMatrix::ComputeGradientMatrix(CGraphicOps(*ops), context.GetPenStyle().GetColorID(), zone,
                                                        press, release);
    return DT_GradientMatrix::ComputeGradientMatrix(nullptr, zone->GetBox(), press, release);
}

GR_Point2d DT_BasePaintTool::ToModel(UT_Point const& point) const
{
    // Without graphics ops the default point is returned; DrawRadius rules that case out before
    // calling.
    GR_Point2d model;
    if (CGraphicOps const* ops = GetCurrentGrOps())
        ops->DeviceToModel(point, model);
    return model;
}

void DT_BasePaintTool::DrawRadius(UT_Point const& end)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    // The line runs from the anchor to the pointer, the same two points that place the gradient on
    // release. On the press both ends coincide.
    RadiusCanvasObj radius(ToModel(GetAnchor()), ToModel(end));
    GetCanvas().DrawOverlay(*ops, *ops, radius, false);
}
