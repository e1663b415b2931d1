/*
 * Turns a rectangle or lasso drag into a closed path and paints the uncoloured zones that path
 * selects. The press creates a recorder, moves feed it and show it on the temporary overlay, and
 * the release takes it away and passes its path to ModifySelectionPermenantly. There the strokes
 * are copied into one layer of a scratch drawing, whose contours are tested one by one. The
 * scratch contours only tell where to paint: each fill goes to the real drawing through a point
 * found inside the contour.
 */
#include "app/drawtools/DT_PaintUnpaintedTool.h"

#include "app/drawtools/DT_BasePaintTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/DirectionPointSort.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <iterator>
#include <set>
#include <vector>

namespace {

constexpr GR_Constants::FillType kFill = GR_Constants::NonZeroWinding;

bool IsPainted(GR_Contour const& contour)
{
    UT_SharedPtr<GR_Color> const inside = contour.GetInsideColor();
    return inside.Get() && inside->GetColorID() != CM_ColorId_t(CM_kNoColorId);
}

// A zone is selected when the path meets its boundary, or holds the path's start without a hole of the zone
// holding the whole path.
bool IsSelected(GR_Contour const& contour, GR_BezierPath2d const& path)
{
    if (!contour.IsOutside(path, kFill))
        return true;
    // Past the first test the path does not meet the boundary, so it is wholly within or wholly
    // without, and its first point answers for all of it.
    if (!contour.IsContaining(path.GetPoint(0), kFill))
        return false;
    // Only a hole that holds the whole path rejects the zone; a path that goes around a hole, or
    // cuts across its edge, still selects the zone around it.
    for (GR_Component const* child : contour.GetChildren()) {
        GR_Contour const* hole = child->GetOutlineContour();
        if (hole && hole->IsContaining(path, kFill))
            return false;
    }
    return true;
}

template <class Order> GR_Point2d MidpointOfFirstTwo(std::vector<GR_Segment2d::Intersection> const& crossings)
{
    // The set orders the points by Order and keeps one of those that compare equal, so a crossing
    // reported twice, as at a joint of two strokes, does not pair with itself and give a midpoint
    // on the boundary.
    std::set<GR_Point2d, Order> points;
    for (GR_Segment2d::Intersection const& crossing : crossings)
        points.insert(crossing.m_first.m_point);
    if (points.size() < 2)
        return GR_Point2d(0.0, 0.0);
    GR_Point2d const a = *points.begin();
    GR_Point2d const b = *std::next(points.begin());
    return GR_Point2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// Strokes given as descriptions, which are the caller's until handed over.
class StrokeDescriptions
{
public:
    explicit StrokeDescriptions(GR_VectorDrawingObj const& drawing) { drawing.GetAllDataStrokes(m_data); }
    StrokeDescriptions(StrokeDescriptions const&) = delete;
    StrokeDescriptions& operator=(StrokeDescriptions const&) = delete;
    ~StrokeDescriptions()
    {
        // Whatever is still in the vector is deleted here, so code that takes a stroke over must
        // remove or clear its entry.
        for (GR_StrokeData* each : m_data)
            delete each;
    }
    std::vector<GR_StrokeData*>& Get() { return m_data; }

private:
    std::vector<GR_StrokeData*> m_data;
};

} // namespace

DT_PaintUnpaintedTool::DT_PaintUnpaintedTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_PaintUnpaintedTool::~DT_PaintUnpaintedTool() = default;

void DT_PaintUnpaintedTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    // The kind of recorder is settled at the press; Option pressed or let go later in the drag
    // changes nothing.
    if (flags.IsAlternatePressed())
        m_recorder = std::make_unique<DT_LassoRecorder>();
    else
        m_recorder = std::make_unique<DT_RectRecorder>();
    m_recorder->OnLButtonDown(point);
}

void DT_PaintUnpaintedTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (!m_recorder || count == 0)
        return;
    m_recorder->OnMouseMove(points, count);
    DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
}

void DT_PaintUnpaintedTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    // The recorder moves to a local first, so the tool is already idle while painting runs and the
    // recorder is freed however this ends. A release without a press finds none and only
    // invalidates the canvas.
    if (std::unique_ptr<DT_BezierPathRecorder> const recorder = std::move(m_recorder)) {
        recorder->OnLButtonUp(point);
        GR_BezierPath2d path;
        if (CGraphicOps const* ops = GetCurrentGrOps())
            recorder->GetPath(*ops, path);
        if (path.GetNumPoints() > 0) {
            DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
            if (!manager.IsSelectionEmpty())
                manager.FlushSelection();
            try {
                ModifySelectionPermenantly(path);
            } catch (...) {
                DT_GestureFeedback::InvalidateCanvas(*this);
                throw;
            }
        }
    }
    DT_GestureFeedback::InvalidateCanvas(*this);
}

void DT_PaintUnpaintedTool::ResetTool()
{
    m_recorder.reset();
}

void DT_PaintUnpaintedTool::Draw(CGraphicOps&) {}

bool DT_PaintUnpaintedTool::IsLassoGesture() const
{
    if (m_recorder)
        return dynamic_cast<DT_LassoRecorder const*>(m_recorder.get()) != nullptr;
    // Between gestures there is no event to take the flags from, so they are read here and the
    // cursor shows what a press would start.
    return PL_Keyboard::Flags(true).IsAlternatePressed();
}

RM_CursorManager::Cursor DT_PaintUnpaintedTool::GetCursor(UT_Point const&)
{
    return IsLassoGesture() ? RM_CursorManager::SelectLasso : RM_CursorManager::PaintUnpainted;
}

void DT_PaintUnpaintedTool::ModifySelectionPermenantly(GR_BezierPath2d const& path) const
{
    DT_ToolContext& context = GetCurrentToolContext();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    auto const* drawing = dynamic_cast<GR_VectorDrawingObj const*>(context.GetDrawingObj());
    if (!vector || !drawing)
        return;
    // The zones of one layer holding every stroke are the zones of the drawing with all layers merged.
    StrokeDescriptions strokes(*drawing);
    // The access works on this drawing, so it is declared first and outlives the access.
    GR_VectorDrawingObj scratch;
    GR_DrawingAccess access(GetCurrentGrOps());
    access.SetCurrentDrawing(&scratch);
    GR_Layer const* layer = access.CreateLayerAbove(strokes.Get(), GR_LayerType::GeneralLayer, nullptr);
    if (!layer)
        return;
    DT_DrawingToolManager::UndoRedo::Scope const bracket(
        &vector->GetToolManager().GetUndoRedo(vector->GetCurrentDrawingAccess()),
        UT_LoadString("IDS_DT_PAINT_UNPAINT_TOOL", "DT_Strings"));
    // Filling the drawing leaves the scratch copy and its zones as they are.
    for (GR_Contour const* contour : layer->GetContours()) {
        if (contour->IsOutlineContour() || IsPainted(*contour) || !IsSelected(*contour, path))
            continue;
        GR_Point2d const inside = FindPointInside(*contour);
        // FindPointInside answers (0, 0) when it finds nothing, and its point can miss the zone,
        // so it is tested before painting; a contour that does hold the origin still passes.
        if (contour->IsContaining(inside, kFill))
            DT_BasePaintTool::PaintRegionAt(context, inside, true);
    }
}

GR_Point2d DT_PaintUnpaintedTool::FindPointInside(GR_Contour const& contour)
{
    GR_Segment2d line;
    bool vertical = false;
    if (contour.GetLineThrough(line, vertical)) {
        std::vector<GR_Segment2d::Intersection> crossings;
        contour.GetIntersections(line, crossings);
        // The holes' crossings go in with the outline's. With outline crossings at 0 and 10 and a
        // hole from 4 to 6, the sorted points are 0, 4, 6, 10 and the result is 2; the outline
        // alone would give 5, inside the hole.
        for (GR_Component const* child : contour.GetChildren()) {
            if (GR_Contour const* hole = child->GetOutlineContour())
                hole->GetIntersections(line, crossings);
        }
        return vertical ? MidpointOfFirstTwo<DirectionPointSort<true>>(crossings)
                        : MidpointOfFirstTwo<DirectionPointSort<false>>(crossings);
    }
    // All ends at one point (a loop of one stroke): a point a little way in from its start, between its two ends.
    GR_VectorStroke const* stroke = contour.GetStartAccess().GetStroke();
    if (!stroke)
        return GR_Point2d(0.0, 0.0);
    GR_Point2d const p0 = stroke->GetPath().GetBoundaryPoint(0);
    GR_Vector2d const t1 = stroke->GetStartTangent();
    GR_Vector2d const t2 = stroke->GetEndTangent();
    return GR_Point2d(p0.x + (t1.x + t2.x) / 3.0, p0.y + (t1.y + t2.y) / 3.0);
}
