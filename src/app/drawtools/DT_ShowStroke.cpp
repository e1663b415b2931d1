/*
 * Collects the strokes and the notable stroke ends of the current cell's drawing and paints them
 * as an overlay. Build works on a merged copy and remembers which drawing it saw and its stamp;
 * IsUpToDate compares these with the cell's present drawing. Draw only reads the collected lists,
 * so after a change it shows the old picture until Build runs again.
 */
#include "app/drawtools/DT_ShowStroke.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/VS_Vector.h"

namespace {

constexpr VS_RGBA kStrokeBlue(64, 128, 255, 255);
constexpr VS_RGBA kJunctionOutline(0, 128, 0, 255);
constexpr VS_RGBA kJunctionFill(0, 64, 0, 255);
constexpr VS_RGBA kFreeEndOutline(255, 0, 0, 255);
constexpr VS_RGBA kFreeEndFill(128, 0, 0, 255);
constexpr float kDiscretisationFactor = 3.0f;
constexpr float kSquareSide = 3.0f;

GR_DrawingObj* CurrentDrawing()
{
    AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
    return cell ? cell->GetDrawingObj() : nullptr;
}

} // namespace

DT_ShowStroke::DT_ShowStroke() = default;

DT_ShowStroke::~DT_ShowStroke() = default;

void DT_ShowStroke::Build(CGraphicOps& ops)
{
    m_strokes.clear();
    m_interestPoints.clear();
    m_drawing = CurrentDrawing();
    // Taken before the vector check, so that an empty overlay for another kind of drawing also
    // counts as up to date and is not rebuilt needlessly.
    m_stamp = m_drawing ? m_drawing->GetModificationStamp() : GR_DrawingObjModif();
    auto const* current = dynamic_cast<GR_VectorDrawingObj const*>(m_drawing);
    if (!current)
        return;
    // Merging a copy of all layers into one finds where strokes of different layers meet.
    GR_VectorDrawingObj merged;
    GR_DrawingAccess access(&ops);
    access.SetCurrentDrawing(&merged);
    access.Paste(current);
    access.Merge();
    if (GR_Layer const* top = merged.GetTopLayer())
        GetInterestFromLayer(*top);
    // The merged drawing is local to this call, so the interface lets go of it before both are
    // destroyed.
    access.SetCurrentDrawing(nullptr);
}

bool DT_ShowStroke::IsUpToDate() const
{
    GR_DrawingObj const* current = CurrentDrawing();
    // The remembered drawing may be gone by now, so only its address is compared; the stamp is
    // read through the current one. No drawing then and none now counts as up to date.
    return current == m_drawing && (!current || current->GetModificationStamp() == m_stamp);
}

void DT_ShowStroke::GetInterestFromLayer(GR_Layer const& layer)
{
    m_strokes.reserve(m_strokes.size() + static_cast<std::size_t>(layer.GetStrokeCount()));
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
        CheckForInterestPoint(*stroke, GR_StrokeAccess::FirstEnd);
        CheckForInterestPoint(*stroke, GR_StrokeAccess::LastEnd);
        bool const coloured =
            stroke->GetColor(GR_VectorStroke::Side0).Get() && stroke->GetColor(GR_VectorStroke::Side1).Get();
        // The path is stored by value, because the merged drawing it comes from ends with Build.
        m_strokes.push_back(StrokeEntry{stroke->GetPath(), coloured ? 1 : 0});
    }
}

void DT_ShowStroke::CheckForInterestPoint(GR_VectorStroke& stroke, GR_StrokeAccess::StrokeExtremity end)
{
    // Walks round the joint by right turns from one stroke end until it is back at the start or
    // finds no further end. A lone end gives a count of 1, a T-shaped meeting gives 3. One missing
    // colour at any end visited makes the point not fully painted.
    GR_StrokeAccess const start(&stroke, end);
    int ends = 0;
    bool fullyPainted = true;
    GR_StrokeAccess each = start;
    do {
        ++ends;
        if (!each.GetOutsideColor().Get() || !each.GetInsideColor().Get())
            fullyPainted = false;
        each = each.GetRightTurn();
    } while (!each.IsNull() && each != start);
    // Two ends make an ordinary point along a line.
    if (ends == 2)
        return;
    // A junction of three strokes is reached once from each of them; the set keeps equal entries
    // only once, so it is drawn as one square.
    m_interestPoints.insert(InterestPoint(start.GetJointPosition(), fullyPainted, ends > 2));
}

void DT_ShowStroke::Draw(CGraphicOps& ops, bool allStrokes, bool allPoints)
{
    GR_LayerRenderer renderer;
    for (StrokeEntry const& entry : m_strokes) {
        if (allStrokes || !entry.bothSidesColoured)
            renderer.DrawBezierPath(ops, entry.path, kStrokeBlue, false, 0.0f, kDiscretisationFactor);
    }
    // Drawn after the strokes, so that the squares lie on top of the lines.
    for (InterestPoint const& point : m_interestPoints) {
        if (!allPoints && point.second)
            continue;
        VS_Vector const at(static_cast<float>(point.first.x), static_cast<float>(point.first.y), 0.0f);
        bool const junction = point.third;
        VU_Utils::DrawFixedSizeFilledSquare(ops, at, 0.0f, junction ? kJunctionOutline : kFreeEndOutline,
                                            junction ? kJunctionFill : kFreeEndFill, kSquareSide);
    }
}
