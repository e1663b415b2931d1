// What the paint fill asks of the editing interface: the grid index, gap layers
// and the paint contour.

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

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

// Nulls every stroke met earlier in the list. Thousands of strokes: marked in one open-addressed block, instead of a
// hash node per stroke or a sort of the list.
void LeaveOutRepeats(std::vector<GR_VectorStroke*>& strokes)
{
    GR_StrokeTable<bool> met;
    met.Reserve(strokes.size());
    for (GR_VectorStroke*& stroke : strokes) {
        if (!met.TryEmplace(stroke).second)
            stroke = nullptr;
    }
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

void GR_Paint::QueryGroups(const GR_BezierPath2d& path, double distance, std::vector<GR_VectorStroke*>& firsts,
                           bool unvisitedOnly, const GR_Box2d* reach, const GR_Layer* leftOutLayer,
                           const GR_VectorStroke* pathStroke) const
{
    firsts.clear();
    const GR_GeometricHashTable* grid = m_access.GetGridIndex();
    if (!grid)
        return;
    // Every walk step asks, so the work lists are kept between calls and the orders use plain keys. The cells are
    // walked here rather than through the grid's stroke query, so that the strokes left out, most of those in the
    // cells, are passed over as they are met instead of listed and sifted afterwards.
    // The runs the grid stores for a stroke are the runs of its path worked out when it was indexed (or the grid last
    // grew); a walk step queries the walked stroke's own path, often without a distance.
    // While a search runs, a query with a reach takes the strokes near it from the search's own index instead.
    const bool fromSearchIndex = m_searchIndexed && reach;
    const GR_GeometricHashTable::RunVector* storedRuns =
        fromSearchIndex || distance > 0.0 || !pathStroke || &pathStroke->GetPath() != &path ? nullptr
                                                                                            : grid->GetRuns(pathStroke);
    m_queryRuns.clear();
    if (!storedRuns && !fromSearchIndex) {
        if (distance > 0.0)
            grid->RangeQuery(path, distance, m_queryRuns);
        else
            grid->RangeQuery(path, m_queryRuns);
    }
    const GR_GeometricHashTable::RunVector& runs = storedRuns ? *storedRuns : m_queryRuns;
    // A stroke is met once per cell it shares with the path; the stamp of this call counts it once.
    if (++m_queryStamp == 0) {
        for (KnownStroke& known : m_known)
            known.m_queryStamp = 0;
        m_queryStamp = 1;
    }
    std::vector<QueriedStroke>& queried = m_queriedStrokes;
    queried.clear();
    std::size_t shared = 0;
    const bool closedReach = reach && IsClosedBox(*reach);
    // GR_Box2d::IsIntersecting for two boxes closed on every side, where no side is open to test.
    const auto meetsClosedReach = [reach](const KnownStroke& known) {
        return !(known.m_maxX < reach->GetMin().x) && !(known.m_maxY < reach->GetMin().y) &&
               !(reach->GetMax().x < known.m_minX) && !(reach->GetMax().y < known.m_minY);
    };
    // The cells' strokes, their flags and their entries lie far apart in a large drawing. Read one after another for
    // each record, every record waited on main memory three times in a row; gathered first, with each stroke and
    // then each entry asked for ahead of its use, the waits of a step overlap.
    std::vector<GR_VectorStroke*>& met = m_cellStrokes;
    met.clear();
    const auto gather = [&met](GR_VectorStroke* stroke) {
        stroke->PrefetchKeys();
        met.push_back(stroke);
    };
    // The strokes of the layer left out are passed over by the layer the index keeps, before they are fetched.
    const auto gatherIndexed = [&gather, leftOutLayer](GR_VectorStroke* stroke, const GR_Layer* layer) {
        if (!leftOutLayer || layer != leftOutLayer)
            gather(stroke);
    };
    if (fromSearchIndex && path.GetNumBezier() <= 1) {
        // One curve: whatever a search meets on it lies in its search box, and what lies within the distance of that,
        // in the reach.
        m_strokeIndex.ForEachNear(*reach, gatherIndexed);
    } else if (fromSearchIndex) {
        GetCurveReaches(path, distance, m_curveReaches);
        m_strokeIndex.ForEachNearAny(m_curveReaches, gatherIndexed);
    }
    for (const GR_GeometricHashTable::IndexStrokeSegment& run : runs) {
        for (const GR_GeometricHashTable::IndexStrokeSegment* record = grid->GetCell(run.m_cell); record;
             record = record->m_next)
            gather(record->m_stroke);
    }
    std::size_t kept = 0;
    for (GR_VectorStroke* stroke : met) {
        if ((unvisitedOnly && IsVisited(stroke)) || (leftOutLayer && stroke->GetCurrentLayer() == leftOutLayer))
            continue;
        PrefetchKnownStroke(stroke);
        met[kept++] = stroke;
    }
    met.resize(kept);
    for (GR_VectorStroke* stroke : met) {
        KnownStroke& known = GetKnownStroke(stroke);
        if (known.m_queryStamp == m_queryStamp)
            continue;
        known.m_queryStamp = m_queryStamp;
        // Most strokes of the cells around a path lie beyond the reach of any search from it.
        if (reach && !(closedReach && known.HasClosedSearchBox() ? meetsClosedReach(known)
                                                                 : reach->IsIntersecting(GetSearchBox(known))))
            continue;
        const bool sharedGroup = known.m_group && known.m_group->size() > 1;
        shared += sharedGroup ? 1 : 0;
        queried.push_back({known.m_serial, stroke, sharedGroup ? known.m_group : nullptr});
    }
    // A step meets a handful of strokes: sorted in place rather than by the general sort's set-up. Serials are
    // unique, so both give the one order.
    if (queried.size() <= 16) {
        for (std::size_t i = 1; i < queried.size(); ++i) {
            const QueriedStroke moving = queried[i];
            std::size_t j = i;
            for (; j > 0 && moving.m_serial < queried[j - 1].m_serial; --j)
                queried[j] = queried[j - 1];
            queried[j] = moving;
        }
    } else {
        std::sort(queried.begin(), queried.end(),
                  [](const QueriedStroke& a, const QueriedStroke& b) { return a.m_serial < b.m_serial; });
    }
    // The first member in creation order stands for its group: sorted by group, then by that order, the first of
    // each run keeps its place. A group of one member stands for itself.
    if (shared > 1) {
        std::vector<uint32_t>& byGroup = m_queriedByGroup;
        byGroup.clear();
        for (uint32_t i = 0; i < queried.size(); ++i) {
            if (queried[i].m_group)
                byGroup.push_back(i);
        }
        std::sort(byGroup.begin(), byGroup.end(), [&queried](uint32_t a, uint32_t b) {
            return queried[a].m_group != queried[b].m_group ? std::less<>()(queried[a].m_group, queried[b].m_group)
                                                            : a < b;
        });
        for (std::size_t k = 1; k < byGroup.size(); ++k) {
            if (queried[byGroup[k]].m_group == queried[byGroup[k - 1]].m_group)
                queried[byGroup[k]].m_stroke = nullptr;
        }
    }
    for (const QueriedStroke& entry : queried) {
        if (entry.m_stroke)
            firsts.push_back(entry.m_stroke);
    }
}

void GR_Paint::QueryStrokes(const GR_Box2d& box, std::vector<GR_VectorStroke*>& strokes) const
{
    strokes.clear();
    const GR_GeometricHashTable* grid = m_access.GetGridIndex();
    if (!grid || box.IsEmpty())
        return;
    // Thousands of strokes: sorted by serials taken once, not through a tree that reaches into both strokes at every
    // comparison. A stroke met in several cells comes out as equal pairs, side by side once sorted.
    std::vector<GR_VectorStroke*> found;
    grid->RangeQuery(box, found);
    std::vector<std::pair<uint64_t, GR_VectorStroke*>> bySerial;
    bySerial.reserve(found.size());
    for (GR_VectorStroke* stroke : found)
        bySerial.emplace_back(stroke->GetSerial(), stroke);
    std::sort(bySerial.begin(), bySerial.end());
    bySerial.erase(std::unique(bySerial.begin(), bySerial.end()), bySerial.end());
    strokes.reserve(bySerial.size());
    for (const auto& [serial, stroke] : bySerial)
        strokes.push_back(stroke);
}

bool GR_Paint::CreateGapStroke(const GR_Segment2d::Intersection& gap, bool markAsGap)
{
    GR_StrokeData& data = m_gapStrokeData;
    data.m_path.Clear();
    data.m_path.Append(gap.m_first.m_point, true);
    data.m_path.Append(gap.m_second.m_point, true);
    data.m_lineStyle = KeptLineStyle();
    // A layer outside the tree: the walks meet the stroke in the grid index and as a stroke of a layer of its own,
    // as they would in a layer of the drawing, without a layer node and a bracket each way for every gap.
    GR_Layer* layer = m_access.CreateDetachedLayer(data, GR_Layer::GapClosingLayer);
    if (!layer)
        return false;
    if (markAsGap)
        layer->ForEachStroke([](GR_VectorStroke* stroke) { stroke->SetFlag(s_gapStrokeMark); });
    if (m_searchIndexed)
        layer->ForEachStroke([this](const GR_VectorStroke* stroke) { IndexSearchStroke(stroke); });
    m_gapLayers.push_back(layer);
    return true;
}

void GR_Paint::CreateGapLayer(GR_Segment2d::Intersection& gap)
{
    CreateGapStroke(gap, true);
}

void GR_Paint::DeleteAllGapLayers()
{
    // Newest first, as they would leave a tree; the copies of their strokes in the fill's layer stay.
    for (auto layer = m_gapLayers.rbegin(); layer != m_gapLayers.rend(); ++layer)
        m_access.DeleteDetachedLayer(*layer);
    m_gapLayers.clear();
}

const GR_Layer* GR_Paint::GetLargestSourceLayer(const std::vector<GR_VectorStroke*>& strokes) const
{
    // Counted by first appearance, so that equal counts go to the same layer in every run.
    std::vector<std::pair<const GR_Layer*, std::size_t>> counts;
    std::unordered_map<const GR_Layer*, std::size_t> placeOf;
    for (const GR_VectorStroke* stroke : strokes) {
        const GR_Layer* layer = stroke->GetCurrentLayer();
        if (!layer || IsGapStroke(stroke))
            continue;
        const auto [slot, added] = placeOf.try_emplace(layer, counts.size());
        if (added)
            counts.emplace_back(layer, 0);
        ++counts[slot->second].second;
    }
    const GR_Layer* largest = nullptr;
    std::size_t most = 0;
    for (const auto& [layer, count] : counts) {
        if (count > most) {
            largest = layer;
            most = count;
        }
    }
    return largest;
}

GR_Contour* GR_Paint::CreatePaintContour(std::vector<PaintOutline>& outlines)
{
    // The search is over; the edits below replace strokes that the group cache still names.
    ForgetKnownStrokes();
    if (outlines.empty())
        return nullptr;
    GR_DrawingAccess::EditGuard copying(m_access, GR_DrawingAccess::TopologicalResolution);
    GR_Layer* layer = m_paintLayer ? m_access.CreateLayerAbove(GR_Layer::PaintFillLayer, nullptr)
                                   : m_access.CreateLayerUnder(GR_Layer::PaintFillLayer, nullptr);
    if (!layer) {
        copying.Commit();
        return nullptr;
    }
    // The copies go in outline order, a stroke bounding several outlines once.
    std::vector<GR_VectorStroke*> sources;
    for (const PaintOutline& outline : outlines)
        sources.insert(sources.end(), outline.m_strokes.begin(), outline.m_strokes.end());
    const GR_Layer* planarSource = GetLargestSourceLayer(sources);
    LeaveOutRepeats(sources);
    const UT_SharedPtr<GR_Color> noColor;
    for (GR_VectorStroke* stroke : sources) {
        if (!stroke)
            continue;
        // Strokes of one layer cross none of each other, so their copies need no crossing search among themselves;
        // copies from other layers (and gap strokes) are still cut against them.
        const bool planar = planarSource && stroke->GetCurrentLayer() == planarSource;
        GR_VectorStroke* copy = planar ? m_access.CopyPlanar(stroke, layer) : m_access.Copy(stroke, layer);
        m_access.SetColor(copy, noColor, GR_VectorStroke::Side0);
        m_access.SetColor(copy, noColor, GR_VectorStroke::Side1);
        m_access.SetLineStyle(copy, GetBoundingLineStyle(stroke));
    }
    copying.Commit();

    GR_Contour* contour = layer->FindContainingContour(m_point);
    if (!contour) {
        // The copies enclose nothing around the click: leave the drawing as it was.
        m_access.Erase(layer);
        return nullptr;
    }
    // Membership only: thousands of strokes, marked in one open-addressed block instead of put into a tree ordered
    // through their serials or sorted.
    GR_StrokeTable<bool> bounding;
    bounding.Reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    bool twoSided = false;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        if (!bounding.TryEmplace(end.GetStroke()).second)
            twoSided = true;
    });
    for (const GR_Component* child : contour->GetChildren()) {
        if (const GR_Contour* outline = child->GetOutlineContour())
            outline->ForEachStrokeEnd([&bounding](const GR_StrokeAccess& end) { bounding.TryEmplace(end.GetStroke()); });
    }
    GR_DrawingAccess::EditGuard trimming(m_access, GR_DrawingAccess::TopologicalResolution);
    // A zone in a layer of its own takes its colour here, not a placeholder to be coloured in a bracket of its own:
    // the trimming leaves the zone bounded by the same strokes, and so with the box the colour is placed by, unless a
    // stroke has the zone on both sides, which the clean-up takes away.
    UT_SharedPtr<GR_Color> fill;
    if (m_zoneColor && !m_paintLayer && !twoSided)
        fill = (*m_zoneColor)(*contour);
    const bool colored = fill.Get() != nullptr;
    if (!colored)
        fill = UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t(CM_kNoColorId)));
    m_access.SetContourAndChildrenColor(contour, fill);
    // Erasing in a bracket only notes the stroke; the layer's list changes when the bracket closes.
    layer->ForEachStroke([&](GR_VectorStroke* stroke) {
        if (!bounding.Find(stroke))
            m_access.Erase(stroke);
        else if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::KeptLine)
            m_access.SetLineStyle(stroke, BoundaryLineStyle());
    });
    trimming.Commit();
    m_coloredZone = colored;
    if (!m_paintLayer)
        return layer->FindContainingContour(m_point);
    m_access.Move(layer, m_paintLayer);
    return m_paintLayer->FindContainingContour(m_point);
}
