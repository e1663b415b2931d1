// What the paint fill asks of the editing interface: the grid index, gap layers
// and the paint contour.

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

// Keeps an operation bracket open for one scope, so that no early return or
// exception leaves it open.
class OperationBracket
{
public:
    explicit OperationBracket(GR_DrawingAccess& access) : m_access(access)
    {
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    }
    ~OperationBracket() { Close(); }
    OperationBracket(const OperationBracket&) = delete;
    OperationBracket& operator=(const OperationBracket&) = delete;

    void Close()
    {
        if (m_open) {
            m_open = false;
            m_access.EndOperations(true);
        }
    }

private:
    GR_DrawingAccess& m_access;
    bool m_open = true;
};

// Bounding lines of the fill are kept by the clean-up until the region is
// picked out.
GR_LineStyle KeptLineStyle()
{
    return GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t(0), 1.0f);
}

GR_LineStyle BoundaryLineStyle()
{
    return GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
}

} // namespace

GR_LineStyle GR_Paint::GetBoundingLineStyle(const GR_VectorStroke* stroke) const
{
    const GR_LineStyle::LineType type = stroke->GetLineStyle().GetLineType();
    const bool keepsStyle = stroke->GetCurrentLayer() == m_paintLayer && type != GR_LineStyle::BoundaryLine &&
                            type != GR_LineStyle::CuttingLine;
    return keepsStyle ? stroke->GetLineStyle() : KeptLineStyle();
}

GR_VectorDrawingObj* GR_Paint::GetDrawing() const
{
    return m_access.GetCurrentDrawing();
}

void GR_Paint::BuildGrid()
{
    m_grid.reset();
    const GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return;
    m_grid = std::make_unique<GR_GeometricHashTable>(drawing->GetBox(), s_gridCells, s_gridCellSize);
    for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        for (GR_VectorStroke* stroke : GetLayerStrokes(node->GetLayer()))
            m_grid->Insert(stroke);
    }
}

void GR_Paint::QueryGroups(const GR_BezierPath2d& path, double distance, std::vector<GR_VectorStroke*>& firsts) const
{
    firsts.clear();
    if (!m_grid)
        return;
    std::vector<GR_VectorStroke*> strokes;
    m_grid->RangeQuery(path, distance, strokes);
    std::sort(strokes.begin(), strokes.end(), GR_StrokeSerialLess());
    strokes.erase(std::unique(strokes.begin(), strokes.end()), strokes.end());
    std::unordered_set<const GR_StrokeSet*> groups;
    for (GR_VectorStroke* stroke : strokes) {
        const GR_StrokeSet* group = GetGeometryGroup(stroke);
        if (!group || groups.insert(group).second)
            firsts.push_back(stroke);
    }
}

void GR_Paint::QueryStrokes(const GR_Box2d& box, GR_StrokeSet& strokes) const
{
    if (m_grid && !box.IsEmpty())
        m_grid->RangeQuery(box, strokes);
}

bool GR_Paint::CreateGapStroke(const GR_Segment2d::Intersection& gap, bool markAsGap)
{
    auto data = std::make_unique<GR_StrokeData>();
    data->m_path.Append(gap.m_first.m_point, true);
    data->m_path.Append(gap.m_second.m_point, true);
    data->m_lineStyle = KeptLineStyle();
    std::vector<GR_StrokeData*> strokes{data.release()};
    GR_Layer* layer = m_access.CreateLayerAbove(strokes, GR_Layer::GapClosingLayer, nullptr);
    // The interface consumes the data; whatever it left behind is freed here.
    for (GR_StrokeData* left : strokes)
        delete left;
    if (!layer)
        return false;
    for (GR_VectorStroke* stroke : GetLayerStrokes(layer)) {
        if (markAsGap)
            stroke->SetFlag(s_gapStrokeMark);
        if (m_grid)
            m_grid->Insert(stroke);
    }
    m_gapLayers.push_back(layer);
    return true;
}

void GR_Paint::CreateGapLayer(GR_Segment2d::Intersection& gap)
{
    CreateGapStroke(gap, true);
}

void GR_Paint::DeleteAllGapLayers()
{
    if (m_gapLayers.empty())
        return;
    {
        OperationBracket bracket(m_access);
        for (GR_Layer* layer : m_gapLayers) {
            for (GR_VectorStroke* stroke : GetLayerStrokes(layer))
                m_access.Erase(stroke);
        }
    }
    m_gapLayers.clear();
}

GR_Contour* GR_Paint::CreatePaintContour(std::vector<PaintOutline>& outlines)
{
    // The search is over; the edits below replace strokes that the search index and the group cache still name.
    m_grid.reset();
    m_groups.clear();
    if (outlines.empty())
        return nullptr;
    GR_Layer* layer = nullptr;
    {
        OperationBracket bracket(m_access);
        layer = m_paintLayer ? m_access.CreateLayerAbove(GR_Layer::PaintFillLayer, nullptr)
                             : m_access.CreateLayerUnder(GR_Layer::PaintFillLayer, nullptr);
        if (!layer)
            return nullptr;
        GR_StrokeSet copied;
        const UT_SharedPtr<GR_Color> noColor;
        for (const PaintOutline& outline : outlines) {
            for (GR_VectorStroke* stroke : outline.m_strokes) {
                if (!copied.insert(stroke).second)
                    continue;
                GR_VectorStroke* copy = m_access.Copy(stroke, layer);
                m_access.SetColor(copy, noColor, GR_VectorStroke::Side0);
                m_access.SetColor(copy, noColor, GR_VectorStroke::Side1);
                m_access.SetLineStyle(copy, GetBoundingLineStyle(stroke));
            }
        }
    }

    GR_Contour* contour = layer->FindContainingContour(m_point);
    if (!contour) {
        // The copies enclose nothing around the click: leave the drawing as it was.
        m_access.Erase(layer);
        return nullptr;
    }
    GR_StrokeSet bounding;
    contour->GetContourAndChildrenStrokes(bounding);
    {
        OperationBracket bracket(m_access);
        UT_SharedPtr<GR_Color> fill(new GR_Color(CM_ColorId_t(CM_kNoColorId)));
        m_access.SetContourAndChildrenColor(contour, fill);
        for (GR_VectorStroke* stroke : GetLayerStrokes(layer)) {
            if (bounding.count(stroke) == 0)
                m_access.Erase(stroke);
            else if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::KeptLine)
                m_access.SetLineStyle(stroke, BoundaryLineStyle());
        }
    }
    if (!m_paintLayer)
        return layer->FindContainingContour(m_point);
    m_access.Move(layer, m_paintLayer);
    return m_paintLayer->FindContainingContour(m_point);
}
