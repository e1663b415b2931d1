// Colour resolution and clean-up: the steps of GR_DrawingAccess::EndOperations that give every region of a changed
// layer one colour, merge duplicated strokes, drop strokes that separate nothing and share one colour reference per
// region.

#include "graphics/drawing/GR_DrawingAccess.h"

#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_JointTable.h"
#include "graphics/drawing/GR_LayerNode.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const GR_LineStyle& NoLine()
{
    static const GR_LineStyle s_noLine(GR_LineStyle::BoundaryLine, CM_ColorId_t::FromValue(0), 1.0f);
    return s_noLine;
}

bool IsNoColor(const UT_SharedPtr<GR_Color>& color)
{
    return !color || color->GetColorID() == CM_ColorId_t::FromValue(1);
}

// Whether two strokes lie on the same curve: the same stored path, equal paths, or one the reverse of the other.
bool HaveSameGeometry(const GR_VectorStroke* a, const GR_VectorStroke* b)
{
    const GR_BezierPath2d& pa = a->GetPath();
    const GR_BezierPath2d& pb = b->GetPath();
    if (&pa == &pb || pa == pb)
        return true;
    if (pa.GetNumPoints() != pb.GetNumPoints())
        return false;
    GR_BezierPath2d reversed;
    pb.GetReverse(reversed);
    return pa == reversed;
}

// Whether the next end around a joint goes on a run of duplicates begun by the end before it: another stroke on the
// same curve, leaving the joint the same way.
bool ContinuesRun(const GR_StrokeAccess& previous, const GR_StrokeAccess& next)
{
    return next.GetStroke() != previous.GetStroke() && next.GetTangent() == previous.GetTangent() &&
           HaveSameGeometry(next.GetStroke(), previous.GetStroke());
}

// Whether any end of the layer's strokes is followed around its joint by one that continues a run. Every pair of
// neighbours of every ring is seen (a joint holds only the layer's ends), so when none is, the walk over the joints
// would find no run. The strokes are read in list order: on a large layer, walking the joints in position order
// misses the cache at nearly every joint, while the strokes were just read by the walks before.
bool MayHoldDuplicateRun(const GR_Layer& layer)
{
    bool found = false;
    layer.ForEachStroke([&found](GR_VectorStroke* stroke) {
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
            const GR_StrokeAccess end(stroke, extremity);
            const GR_StrokeAccess next = end.GetRightTurn();
            found = found || (!next.IsNull() && ContinuesRun(end, next));
        }
    });
    return found;
}

// The strokes a clean-up takes out, one per serial as a stroke set holds them (the first found), without a search of
// a tree per stroke: a layer's list nearly always runs in ascending serials, so whether a serial was found already
// takes a table only once one comes out of order.
class RemovalList
{
public:
    explicit RemovalList(const GR_StrokeSet& first) : m_strokes(first.begin(), first.end())
    {
        if (!m_strokes.empty())
            m_highest = m_strokes.back()->GetSerial();
    }

    bool HoldsSerialOf(const GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        if (m_strokes.empty() || serial > m_highest)
            return false;
        if (m_serials.empty()) {
            for (const GR_VectorStroke* held : m_strokes)
                m_serials.insert(held->GetSerial());
        }
        return m_serials.contains(serial);
    }

    // A stroke whose serial is not held yet.
    void Add(GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        m_strokes.push_back(stroke);
        m_highest = std::max(m_highest, serial);
        if (!m_serials.empty())
            m_serials.insert(serial);
    }

    // By serial, as the set walks them.
    std::vector<GR_VectorStroke*> BySerial() const
    {
        std::vector<std::pair<uint64_t, GR_VectorStroke*>> order;
        order.reserve(m_strokes.size());
        for (GR_VectorStroke* stroke : m_strokes)
            order.emplace_back(stroke->GetSerial(), stroke);
        if (!std::is_sorted(order.begin(), order.end(), SerialLess))
            std::sort(order.begin(), order.end(), SerialLess);
        std::vector<GR_VectorStroke*> strokes;
        strokes.reserve(order.size());
        for (const auto& [serial, stroke] : order)
            strokes.push_back(stroke);
        return strokes;
    }

private:
    static bool SerialLess(const std::pair<uint64_t, GR_VectorStroke*>& a,
                           const std::pair<uint64_t, GR_VectorStroke*>& b)
    {
        return a.first < b.first;
    }

    std::vector<GR_VectorStroke*> m_strokes;
    uint64_t m_highest = 0;
    std::unordered_set<uint64_t> m_serials;
};

} // namespace

bool GR_DrawingAccess::ColorElement::operator<(const ColorElement& other) const
{
    if (m_layer != other.m_layer) {
        if (*m_layerPosition != *other.m_layerPosition)
            return *m_layerPosition < *other.m_layerPosition;
        return m_layer->GetSerial() < other.m_layer->GetSerial();
    }
    return m_color < other.m_color;
}

// ---------------------------------------------------------------------------------------------------------------
// Free helpers

UT_SharedPtr<GR_Color> GetBestContourColor(const GR_Contour* contour)
{
    std::map<UT_SharedPtr<GR_Color>, double> tally;
    if (!contour)
        return {};
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        const GR_Vector2d tangent = end.GetTangent();
        GR_StrokeAccess around = end;
        do {
            const GR_Vector2d other = around.GetTangent();
            if (other.x == tangent.x && other.y == tangent.y)
                tally[around.GetInsideColor()] += around.GetStroke()->GetPath().GetPolygonLength();
            around = around.GetRightTurn();
        } while (around != end && !around.IsNull());
    });
    UT_SharedPtr<GR_Color> best;
    double bestLength = -1.0;
    for (const auto& [color, length] : tally) {
        if (length >= bestLength) {
            best = color;
            bestLength = length;
        }
    }
    return best;
}

bool StrokeColorLookTheSame(const CGraphicOps* context, const GR_VectorStroke* stroke)
{
    const UT_SharedPtr<GR_Color>& a = stroke->GetColor(GR_VectorStroke::Side0);
    const UT_SharedPtr<GR_Color>& b = stroke->GetColor(GR_VectorStroke::Side1);
    if (a == b)
        return true;
    if (!a || !b || !context)
        return false;
    return a->LookTheSame(*b, *context);
}

bool IsContourColorEqual(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color)
{
    bool equal = true;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) { equal = equal && end.GetInsideColor() == color; });
    return equal;
}

bool IsContourAndChildrenColorEqual(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color)
{
    if (!IsContourColorEqual(contour, color))
        return false;
    for (const GR_Component* child : contour->GetChildren()) {
        if (child->GetOutlineContour() && !IsContourColorEqual(child->GetOutlineContour(), color))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Resolution

void GR_DrawingAccess::ResolveColors(GR_Layer* layer)
{
    // 2 resolves nothing and 5 heuristically, like the named values beside them.
    switch (static_cast<int32_t>(m_fillType)) {
    case TopologicalResolution:
    case TopologicalMajorityResolution:
        TopologicalResolveColors(layer);
        break;
    case HeuristicResolution:
    case HeuristicResolution + 1:
        HeuristicResolveColors(layer);
        break;
    default:
        break;
    }
}

const UT_NodePosition& GR_DrawingAccess::LayerPosition(GR_Layer* layer)
{
    auto found = m_layerPositions.find(layer);
    if (found == m_layerPositions.end())
        found = m_layerPositions.emplace(layer, UT_NodePosition(layer ? layer->GetLayerNode() : nullptr)).first;
    return found->second;
}

void GR_DrawingAccess::InsertColor(GR_Layer* layer, const UT_SharedPtr<GR_Color>& color, int delta)
{
    if (delta == 0 || !color || !layer)
        return;
    ColorElement key;
    key.m_layer = layer;
    key.m_color = color;
    key.m_layerPosition = &LayerPosition(layer);
    const auto found = std::lower_bound(m_colorElements.begin(), m_colorElements.end(), key);
    if (found == m_colorElements.end() || key < *found) {
        key.m_count = delta;
        m_colorElements.insert(found, std::move(key));
        return;
    }
    found->m_count += delta;
    if (found->m_count == 0)
        m_colorElements.erase(found);
}

bool GR_DrawingAccess::GetTopColorElement(ColorElement& result) const
{
    if (m_colorElements.empty())
        return false;
    switch (m_fillType) {
    case TopologicalResolution:
        result = *m_colorElements.rbegin();
        return true;
    case TopologicalMajorityResolution: {
        auto element = m_colorElements.rbegin();
        result = *element;
        for (++element; element != m_colorElements.rend(); ++element) {
            if (element->m_layer != result.m_layer)
                return true;
            if (element->m_count > result.m_count)
                result = *element;
        }
        return result.m_count > 0;
    }
    default:
        return false;
    }
}

void GR_DrawingAccess::TopologicalResolveColors(GR_Layer* layer)
{
    m_colorElements.clear();
    // What a walk cut short by an exception left behind.
    m_resolutionWork.m_pending.clear();
    m_resolutionWork.m_entries.clear();
    DropContourMap();
    // With no colour on any side every region resolves to none, which every contour has already: rebuilding the
    // topology of a large line layer for that would cost more than the edit.
    if (!layer->HasSideColor())
        return;
    layer->UpdateTopology();
    // Every stroke end lies on one contour; an end met twice keeps the contour met last.
    m_contourMap.Reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    for (GR_Contour* contour : layer->GetContours()) {
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
            end.Unmark();
            (*m_contourMap.TryEmplace(end.GetStroke()).first)[end.GetExtremity() == GR_StrokeAccess::FirstEnd ? 0 : 1] =
                contour;
        });
    }
    // Copied: the list is not changed by the resolution, but it is a reference into the layer.
    const std::vector<GR_Component*> topLevel = layer->GetTopLevelComponents();
    for (GR_Component* component : topLevel) {
        if (component->GetOutlineContour())
            TopologicalResolveColors(component->GetOutlineContour());
    }
}

void GR_DrawingAccess::TopologicalResolveColors(GR_Contour* contour)
{
    // A region is entered across one stroke and left again across the same one. What entering added to the counts
    // is remembered with the entry, and leaving takes off exactly that, so the counts always describe the sides
    // crossed from the outermost region down to the current one, whatever the regions on the way were coloured.
    //
    // The walks of the components inside a region run in the middle of this one and leave both stacks as they found
    // them: they share the interface's stacks, each above the part that was there when it began.
    std::vector<GR_StrokeAccess>& pending = m_resolutionWork.m_pending;
    std::vector<ResolutionEntry>& entries = m_resolutionWork.m_entries;
    const std::size_t pendingBase = pending.size();
    const std::size_t entriesBase = entries.size();
    // The walk starts at the end it enters by, which thus lies below the rest of its region on the stack and comes
    // back up only when everything reached from the region is done.
    auto walk = [&](const GR_StrokeAccess& from) {
        GR_StrokeAccess end = from;
        do {
            pending.push_back(end);
            end.Mark();
            end = end.GetNextOnContour();
        } while (end != from && !end.IsNull());
    };
    walk(contour->GetStartAccess());
    while (pending.size() > pendingBase) {
        const GR_StrokeAccess access = pending.back();
        pending.pop_back();
        const GR_StrokeAccess reverse = access.GetOtherEnd();
        if (!reverse.IsMarked()) {
            GR_Layer* layer = access.GetStroke()->GetCurrentLayer();
            const UT_SharedPtr<GR_Color> left = access.GetInsideColor();
            const UT_SharedPtr<GR_Color> entered = access.GetOutsideColor();
            InsertColor(layer, left, -1);
            InsertColor(layer, entered, +1);
            entries.push_back(ResolutionEntry{reverse, layer, left, entered});
            walk(reverse);
            continue;
        }
        if (entries.size() == entriesBase || entries.back().m_access != access)
            continue;
        const ResolutionEntry entry = entries.back();
        if (GR_Contour* region = FindContourOfEnd(access)) {
            // By place, not by a copy: the resolution changes colours and line styles, never the topology, so the
            // list stays as it is while its components are walked.
            const std::vector<GR_Component*>& children = region->GetChildren();
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (children[i]->GetOutlineContour())
                    TopologicalResolveColors(children[i]->GetOutlineContour());
            }
            SetContourColorAndLineStyle(region);
        }
        InsertColor(entry.m_layer, entry.m_entered, -1);
        InsertColor(entry.m_layer, entry.m_left, +1);
        entries.pop_back();
    }
    SetContourColorAndLineStyle(contour);
}

void GR_DrawingAccess::SetContourColorAndLineStyle(const GR_Contour* contour)
{
    ColorElement top;
    const bool found = GetTopColorElement(top);
    UT_SharedPtr<GR_Color> color = found ? top.m_color : UT_SharedPtr<GR_Color>();
    if (IsNoColor(color))
        color = UT_SharedPtr<GR_Color>();
    contour->SetContourColor(color);
    if (!found)
        return;
    // A line of a lower layer under the fill of a higher one is hidden.
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        GR_Layer* strokeLayer = end.GetStroke()->GetCurrentLayer();
        if (strokeLayer && strokeLayer != top.m_layer && LayerPosition(strokeLayer) < *top.m_layerPosition)
            end.GetStroke()->SetLineStyle(NoLine());
    });
}

void GR_DrawingAccess::HeuristicResolveColors(GR_Layer* layer)
{
    layer->UpdateTopology();
    bool everyOutlineColored = !layer->GetTopLevelComponents().empty();
    for (const GR_Component* component : layer->GetTopLevelComponents()) {
        if (!component->GetOutlineContour() || !GetBestContourColor(component->GetOutlineContour())) {
            everyOutlineColored = false;
            break;
        }
    }
    // The region around the drawing would be coloured: the sides were given the wrong way round.
    if (everyOutlineColored) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            const UT_SharedPtr<GR_Color> side0 = stroke->GetColor(GR_VectorStroke::Side0);
            stroke->SetColor(GR_VectorStroke::Side0, stroke->GetColor(GR_VectorStroke::Side1));
            stroke->SetColor(GR_VectorStroke::Side1, side0);
        }
    }
    layer->UpdateTopology();
    for (const GR_Contour* contour : layer->GetContours()) {
        if (!contour->IsOutlineContour()) {
            contour->SetContourAndChildrenColor(GetBestContourColor(contour));
            continue;
        }
        if (contour->GetComponent() && contour->GetComponent()->GetParentContour())
            continue;
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
            if (end.GetInsideColor() && !end.GetOutsideColor() && !everyOutlineColored)
                end.SetOutsideColor(end.GetInsideColor());
            end.SetInsideColor(UT_SharedPtr<GR_Color>());
        });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Clean-up

void GR_DrawingAccess::MergeDuplicateRuns(GR_Layer* layer, GR_StrokeSet& removal)
{
    std::vector<GR_VectorStroke*> copies;
    // One ring's ends at a time, in a list kept across the joints.
    std::vector<GR_StrokeAccess> ring;
    const auto collectRing = [&ring](const GR_Joint& joint) {
        ring.clear();
        const GR_StrokeAccess representative = joint.GetRepresentative();
        if (representative.IsNull())
            return;
        GR_StrokeAccess end = representative;
        do {
            ring.push_back(end);
            end = end.GetRightTurn();
        } while (end != representative && !end.IsNull());
    };
    // The joints that hold a run, taken in position order, the order of the copies made: most joints hold none, and
    // picking them out of the table in its own order sorts only those that do.
    std::vector<const GR_JointTable::value_type*> withRun;
    layer->GetJoints().ForEachUnordered([&](const GR_JointTable::value_type& entry) {
        collectRing(entry.second);
        for (std::size_t i = 1; i < ring.size(); ++i) {
            if (ContinuesRun(ring[i - 1], ring[i])) {
                withRun.push_back(&entry);
                return;
            }
        }
    });
    std::sort(withRun.begin(), withRun.end(),
              [](const auto* a, const auto* b) { return GR_Point2d::PointLessXY()(a->first, b->first); });
    for (const GR_JointTable::value_type* entry : withRun) {
        collectRing(entry->second);

        std::size_t runFirst = 0;
        for (std::size_t i = 1; i <= ring.size(); ++i) {
            if (i < ring.size() && ContinuesRun(ring[i - 1], ring[i]))
                continue;
            const std::size_t runLast = i - 1;
            if (runLast > runFirst) {
                GR_VectorStroke* last = ring[runLast].GetStroke();
                const bool seen = removal.count(last) > 0;
                for (std::size_t k = runFirst; k <= runLast; ++k)
                    removal.insert(ring[k].GetStroke());
                if (!seen) {
                    auto copy = std::make_unique<GR_VectorStroke>(*last);
                    GR_StrokeAccess(copy.get(), ring[runLast].GetExtremity())
                        .SetOutsideColor(ring[runFirst].GetOutsideColor());
                    for (std::size_t k = runLast + 1; k-- > runFirst;) {
                        const GR_LineStyle& style = ring[k].GetStroke()->GetLineStyle();
                        if (style.GetLineType() != GR_LineStyle::BoundaryLine) {
                            copy->SetLineStyle(style);
                            break;
                        }
                    }
                    copies.push_back(copy.release());
                }
            }
            runFirst = i;
        }
    }
    for (GR_VectorStroke* copy : copies) {
        copy->SetCurrentLayer(layer);
        copy->SetDestinationLayer(layer);
        if (!layer->Insert(copy)) {
            delete copy;
            continue;
        }
        if (IndexesDrawingOf(copy))
            m_grid->Insert(copy);
    }
}

void GR_DrawingAccess::CleanUpStrokes(GR_Layer* layer, bool cleanUp)
{
    GR_StrokeSet merged;
    if (MayHoldDuplicateRun(*layer))
        MergeDuplicateRuns(layer, merged);
    RemovalList removal(merged);

    // One walk over the strokes: on a large layer each costs a cache miss or more per stroke. Nothing here changes
    // the list; the strokes found go after the walk.
    layer->ForEachStroke([&](GR_VectorStroke* stroke) {
        stroke->SetCurrentLayer(layer);
        if (cleanUp && !removal.HoldsSerialOf(stroke)) {
            switch (stroke->GetLineStyle().GetLineType()) {
            case GR_LineStyle::BoundaryLine:
                if (StrokeColorLookTheSame(m_context, stroke))
                    removal.Add(stroke);
                break;
            case GR_LineStyle::CuttingLine:
                if (!stroke->GetColor(GR_VectorStroke::Side0) && !stroke->GetColor(GR_VectorStroke::Side1))
                    removal.Add(stroke);
                else if (!StrokeColorLookTheSame(m_context, stroke))
                    stroke->SetLineStyle(NoLine());
                break;
            default:
                break;
            }
        }
    });

    // Taken out in one batch (an emptied layer drops its joints at once), then deleted.
    const std::vector<GR_VectorStroke*> strokes = removal.BySerial();
    layer->EraseEach(strokes);
    for (GR_VectorStroke* stroke : strokes)
        DeleteStroke(stroke);
}

void GR_DrawingAccess::CleanUpColors(GR_Layer* layer)
{
    // Every contour of a layer without side colours is uncoloured already: nothing to clean.
    if (!layer->HasSideColor())
        return;
    layer->UpdateTopology();
    const std::vector<GR_Component*> topLevel = layer->GetTopLevelComponents();
    for (const GR_Component* component : topLevel)
        CleanUpColors(component);
}

void GR_DrawingAccess::CleanUpColors(const GR_Component* component)
{
    for (const GR_Contour* contour : component->GetInnerContours())
        CleanUpColors(contour);
}

void GR_DrawingAccess::CleanUpColors(const GR_Contour* contour)
{
    const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
    if (!color) {
        contour->SetContourAndChildrenColor(color);
    } else if (const CM_BaseColorObj* paletteColor = m_context ? m_context->GetColor(color->GetColorID()) : nullptr) {
        if (paletteColor->GetKindOfColor() != CM_BaseColorObj::kColor) {
            contour->SetContourAndChildrenColor(color);
        } else if (!color->IsMatrixInitialized() || !IsContourAndChildrenColorEqual(contour, color)) {
            GR_Matrix2x3 matrix;
            if (color->IsMatrixInitialized()) {
                matrix = *color->GetMatrix();
            } else {
                const auto* solid = dynamic_cast<const CM_Color*>(paletteColor);
                matrix =
                    GR_Color::GetDefaultMatrix(contour->GetBox(), solid ? solid->GetColorType() : CM_Color::kSolid);
            }
            contour->SetContourAndChildrenColor(UT_SharedPtr<GR_Color>(new GR_Color(color->GetColorID(), matrix)));
        }
    }
    for (const GR_Component* child : contour->GetChildren())
        CleanUpColors(child);
}
