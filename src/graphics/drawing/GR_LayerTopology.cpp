// The lazily built topology of a layer: contours, components, their nesting and order.

#include "foundation/threads/UT_SideBySide.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Beyond this many strokes changed since the last update (or a sixteenth of the layer, when more), walking again what
// they touch comes near a build from scratch, and the bookkeeping of the changes grows with them.
constexpr std::size_t kPatchedChanges = 64;
constexpr std::size_t kLayerShareOfPatchedChanges = 16;
// A component placed apart asks every inner contour of the layer, where the sweep of a build asks only the few open
// around it: beyond this many, the contours are first filed by where they lie, and each component asks only those
// filed where it lies. (A frame cut or redrawn around thousands of islands gives them all a new parent.)
constexpr std::size_t kComponentsPlacedApart = 32;
// The cells of the filing grid per side at most, and the share of them beyond which a contour's box is not filed
// cell by cell but asked about by every component; so is a contour whose cells would take the entries filed beyond
// this many per contour and cell, which bounds the grid's size whatever the boxes overlap.
constexpr std::size_t kMaxFilingCellsPerSide = 128;
constexpr std::size_t kWideFiledContourShare = 4;
constexpr std::size_t kFiledEntriesPerContourAndCell = 8;
// From this many components placed or made at once (a frame cut or redrawn around thousands of islands, a layer built
// anew), workers find their places and outlines side by side, each taking this many at a time.
constexpr std::size_t kPlacedSideBySide = 1024;
constexpr std::size_t kSideBySideRun = 256;

// Whether the contour (of another component) lies around the component with this inner box and point; abscissa is
// where the ray from the point to the right first crosses it.
bool IsAround(const GR_Contour& contour, const GR_Box2d& around, const GR_Box2d& inner, const GR_Point2d& point,
              double& abscissa)
{
    // Most contours lie beside the component, not around it: their corners tell, before the full containment test
    // weighs which sides are closed.
    if (!around.IsEmpty() && !inner.IsEmpty() &&
        (inner.GetMin().x < around.GetMin().x || inner.GetMin().y < around.GetMin().y ||
         inner.GetMax().x > around.GetMax().x || inner.GetMax().y > around.GetMax().y))
        return false;
    return around.IsContaining(inner) && contour.IsContaining(point, GR_Constants::NonZeroWinding, &abscissa);
}

// The order in which the sweep places components, and so of the children of a contour and of the top level: by the
// upper corner of the inner box, then as a build makes them.
bool IsPlacedEarlier(const GR_Component* a, const GR_Component* b)
{
    const GR_Point2d::PointLessXY less;
    const GR_Point2d& atA = a->GetInnerBox().GetMax();
    const GR_Point2d& atB = b->GetInnerBox().GetMax();
    if (less(atA, atB) || less(atB, atA))
        return less(atA, atB);
    return a->GetFirstStroke() < b->GetFirstStroke();
}

// A contour whose box holds a component's inner box holds that box's upper corner: it is filed under the cell of the
// corner, or among the wide contours that every component asks about.
class InnerContourCells
{
public:
    // What the placement reads of a candidate, copied here: thousands of components each ask a few candidates, and
    // going to every contour and component for its box and first stroke was a cache miss each.
    struct Entry
    {
        const GR_Component* m_component = nullptr;
        GR_Component::FirstStroke m_first;
        GR_Contour* m_contour = nullptr;
        GR_Box2d m_box;
        std::size_t m_index = 0;
    };

    explicit InnerContourCells(const std::vector<std::unique_ptr<GR_Component>>& components)
    {
        GatherEntries(components);
        const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(m_gathered.size()))));
        m_side = std::clamp<std::size_t>(side, 1, kMaxFilingCellsPerSide);
        File();
    }

    template <class Visit> void ForEachAround(const GR_Point2d& corner, Visit&& visit) const
    {
        for (const uint32_t entry : m_wide)
            visit(m_gathered[entry]);
        if (m_bounds.IsEmpty() || corner.x < m_bounds.GetMin().x || corner.x > m_bounds.GetMax().x ||
            corner.y < m_bounds.GetMin().y || corner.y > m_bounds.GetMax().y)
            return;
        const std::size_t column = Cell(corner.x, m_bounds.GetMin().x, m_bounds.GetMax().x);
        const std::size_t row = Cell(corner.y, m_bounds.GetMin().y, m_bounds.GetMax().y);
        const std::size_t cell = row * m_side + column;
        for (std::size_t i = m_cellStarts[cell], end = m_cellStarts[cell + 1]; i < end; ++i)
            visit(m_gathered[m_filed[i]]);
    }

private:
    // The cells a box covers: columns and rows from and to, inclusive. A side has at most kMaxFilingCellsPerSide
    // cells, so a span takes eight bytes where thousands are kept for the filing's second pass.
    struct CellSpan
    {
        uint16_t m_fromColumn = 0;
        uint16_t m_toColumn = 0;
        uint16_t m_fromRow = 0;
        uint16_t m_toRow = 0;
        std::size_t Cells() const
        {
            return (std::size_t{m_toColumn} - m_fromColumn + 1) * (std::size_t{m_toRow} - m_fromRow + 1);
        }
    };
    static_assert(kMaxFilingCellsPerSide <= 0x10000);
    // A wide contour's span files it nowhere.
    static constexpr CellSpan kWideSpan{1, 0, 1, 0};

    // Monotonic in the value, so that a box files under every cell between those of its corners.
    std::size_t Cell(double value, double low, double high) const
    {
        if (!(high > low))
            return 0;
        const double place = std::floor((value - low) / (high - low) * static_cast<double>(m_side));
        return std::min(m_side - 1, static_cast<std::size_t>(std::max(0.0, place)));
    }

    CellSpan SpanOf(const GR_Box2d& box) const
    {
        const auto cell = [this](double value, double low, double high) {
            return static_cast<uint16_t>(Cell(value, low, high));
        };
        return {cell(box.GetMin().x, m_bounds.GetMin().x, m_bounds.GetMax().x),
                cell(box.GetMax().x, m_bounds.GetMin().x, m_bounds.GetMax().x),
                cell(box.GetMin().y, m_bounds.GetMin().y, m_bounds.GetMax().y),
                cell(box.GetMax().y, m_bounds.GetMin().y, m_bounds.GetMax().y)};
    }

    template <class Each> void ForEachCellOf(const CellSpan& span, Each&& each) const
    {
        for (std::size_t row = span.m_fromRow; row <= span.m_toRow; ++row) {
            for (std::size_t column = span.m_fromColumn; column <= span.m_toColumn; ++column)
                each(row * m_side + column);
        }
    }

    // One pass over the components and their contours, which lie all over the heap; the filing reads the entries.
    void GatherEntries(const std::vector<std::unique_ptr<GR_Component>>& components)
    {
        m_gathered.reserve(components.size());
        for (const auto& owned : components) {
            const std::vector<GR_Contour*>& contours = owned->GetInnerContours();
            for (std::size_t i = 0; i < contours.size(); ++i) {
                const GR_Box2d& box = contours[i]->GetBox();
                if (box.IsEmpty())
                    continue;
                m_bounds.Add(box);
                m_gathered.push_back(Entry{owned.get(), owned->GetFirstStroke(), contours[i], box, i});
            }
        }
    }

    // All cells in one block of entry numbers, each cell's in filing order: a list per cell was thousands of small
    // blocks made, grown and freed at every placement of many, and a copy of each entry per cell moved far more than
    // its number. The entries are counted per cell first, then filed.
    void File()
    {
        const std::size_t cellCount = m_side * m_side;
        std::vector<CellSpan> spans(m_gathered.size());
        m_cellStarts.assign(cellCount + 1, 0);
        std::size_t entriesLeft = kFiledEntriesPerContourAndCell * (m_gathered.size() + cellCount);
        for (std::size_t e = 0; e < m_gathered.size(); ++e) {
            CellSpan span = SpanOf(m_gathered[e].m_box);
            const std::size_t cells = span.Cells();
            if (cells * kWideFiledContourShare > cellCount || cells > entriesLeft) {
                m_wide.push_back(static_cast<uint32_t>(e));
                spans[e] = kWideSpan;
                continue;
            }
            spans[e] = span;
            entriesLeft -= cells;
            ForEachCellOf(span, [&](std::size_t cell) { ++m_cellStarts[cell + 1]; });
        }
        for (std::size_t cell = 0; cell < cellCount; ++cell)
            m_cellStarts[cell + 1] += m_cellStarts[cell];
        m_filed.resize(m_cellStarts.back());
        std::vector<std::size_t> next(m_cellStarts.begin(), m_cellStarts.end() - 1);
        for (std::size_t e = 0; e < m_gathered.size(); ++e)
            ForEachCellOf(spans[e], [&](std::size_t cell) { m_filed[next[cell]++] = static_cast<uint32_t>(e); });
    }

    GR_Box2d m_bounds;
    std::size_t m_side = 1;
    std::vector<Entry> m_gathered;
    // The entries of cell c are those numbered m_filed[m_cellStarts[c]] up to m_filed[m_cellStarts[c + 1]].
    std::vector<std::size_t> m_cellStarts;
    std::vector<uint32_t> m_filed;
    std::vector<uint32_t> m_wide;
};

// Where a component goes: directly inside the parent contour, at the top level when there is none, nowhere when it
// has no point to place it by.
struct Placement
{
    bool m_placed = false;
    GR_Contour* m_parent = nullptr;
};

// Where the sweep of a build places the component among the layer's components, as GR_Layer::PlaceComponent; with
// cells, only the contours filed where the component lies are asked. Reads the layer's topology and changes nothing,
// so that many components may be placed side by side.
Placement FindPlacement(const GR_Component* component, const std::vector<std::unique_ptr<GR_Component>>& components,
                        const InnerContourCells* cells)
{
    GR_Point2d point;
    if (!component->GetPointOnComponent(point))
        return {};
    // The sweep's events are sorted by point, and at one point kept in the order of the build's list: a component's
    // own event, then its inner contours' lower and upper corners. A contour of another component is open when the
    // sweep reaches this component's event if it has passed one of the contour's corners and not the other.
    const GR_Point2d::PointLessXY less;
    const GR_Box2d& inner = component->GetInnerBox();
    const GR_Point2d& at = inner.GetMax();
    const auto passed = [&](const GR_Point2d& corner, const GR_Component::FirstStroke& otherFirst) {
        return less(corner, at) || (!less(at, corner) && otherFirst < component->GetFirstStroke());
    };
    // Of the open contours around it the nearest along the ray; at a tie the one the build made first, which the
    // sweep's list of open contours holds first.
    GR_Contour* parent = nullptr;
    std::pair<GR_Component::FirstStroke, std::size_t> parentOrder;
    double nearest = 0.0;
    const auto consider = [&](const GR_Component* other, const GR_Component::FirstStroke& otherFirst,
                              GR_Contour* contour, const GR_Box2d& box, std::size_t i) {
        double abscissa = 0.0;
        if (other == component || passed(box.GetMin(), otherFirst) == passed(box.GetMax(), otherFirst) ||
            !IsAround(*contour, box, inner, point, abscissa))
            return;
        const std::pair order(otherFirst, i);
        if (!parent || abscissa < nearest || (abscissa == nearest && order < parentOrder)) {
            parent = contour;
            parentOrder = order;
            nearest = abscissa;
        }
    };
    if (cells) {
        cells->ForEachAround(at, [&](const InnerContourCells::Entry& entry) {
            consider(entry.m_component, entry.m_first, entry.m_contour, entry.m_box, entry.m_index);
        });
    } else {
        for (const auto& owned : components) {
            const std::vector<GR_Contour*>& contours = owned->GetInnerContours();
            for (std::size_t i = 0; i < contours.size(); ++i)
                consider(owned.get(), owned->GetFirstStroke(), contours[i], contours[i]->GetBox(), i);
        }
    }
    return {true, parent};
}

// The component's place among siblings kept in the sweep's order: after all of them, found without a search, when it
// comes last, as each does when they are placed in that order.
std::size_t PlaceInOrder(const std::vector<GR_Component*>& siblings, const GR_Component* component)
{
    if (siblings.empty() || IsPlacedEarlier(siblings.back(), component))
        return siblings.size();
    return static_cast<std::size_t>(std::lower_bound(siblings.begin(), siblings.end(), component, IsPlacedEarlier) -
                                    siblings.begin());
}

// A dropped inner contour and where its children lie in the list of components placed again.
struct LeftParent
{
    uint64_t m_endsKey = 0;
    std::size_t m_endCount = 0;
    GR_Box2d m_box;
    std::size_t m_first = 0;
    std::size_t m_last = 0;

    static LeftParent Of(const GR_Contour& contour, std::size_t first, std::size_t last)
    {
        return {contour.GetEndsKey(), contour.GetEndCount(), contour.GetBox(), first, last};
    }
    bool IsBoundedAsBy(const GR_Contour& contour) const
    {
        return contour.GetEndsKey() == m_endsKey && contour.GetEndCount() == m_endCount &&
               contour.GetBox().GetMin() == m_box.GetMin() && contour.GetBox().GetMax() == m_box.GetMax();
    }
};

// Per component placed again, the new contour it lies in as it lay in a dropped one (or null), and those contours.
struct KeptParents
{
    std::vector<GR_Contour*> m_parents;
    GR_StrokeTable<bool> m_taken;
};

// For each of `count` components placed again, the new inner contour that runs along the very ends of the dropped
// one it lay in, or null. The placement's ray meets the same curves, crossed the same ways, at the same points, so
// it finds the new contour where it found the old one; only a tie with another contour crossed at the same point could
// choose otherwise, and in a layer known to be planar, contours that share a point are one component's, whose inner
// contours never hold one point together.
KeptParents FindKeptParents(const std::vector<GR_Component*>& made, const std::vector<LeftParent>& leftParents,
                            std::size_t count, bool planar)
{
    KeptParents kept;
    kept.m_parents.assign(count, nullptr);
    if (!planar || leftParents.empty())
        return kept;
    std::unordered_multimap<uint64_t, const LeftParent*> byKey;
    for (const LeftParent& left : leftParents)
        byKey.emplace(left.m_endsKey, &left);
    for (const GR_Component* component : made) {
        for (GR_Contour* contour : component->GetInnerContours()) {
            const auto [from, to] = byKey.equal_range(contour->GetEndsKey());
            for (auto it = from; it != to; ++it) {
                if (!it->second->IsBoundedAsBy(*contour))
                    continue;
                std::fill(kept.m_parents.begin() + static_cast<std::ptrdiff_t>(it->second->m_first),
                          kept.m_parents.begin() + static_cast<std::ptrdiff_t>(it->second->m_last), contour);
                kept.m_taken.TryEmplace(contour);
                break;
            }
        }
    }
    return kept;
}

// Whether the component's inner box reaches a corner of the box, where the placement weighs which contour the sweep
// met first.
bool IsAtACornerOf(const GR_Component& component, const GR_Box2d& box)
{
    const GR_Point2d& at = component.GetInnerBox().GetMax();
    return at == box.GetMin() || at == box.GetMax();
}

// Puts a component that lies in no contour and at no top level where the placement says.
void Attach(GR_Component* component, const Placement& placement, std::vector<GR_Component*>& topLevel)
{
    if (!placement.m_placed)
        return;
    if (!placement.m_parent) {
        topLevel.insert(topLevel.begin() + static_cast<std::ptrdiff_t>(PlaceInOrder(topLevel, component)), component);
        return;
    }
    placement.m_parent->InsertChild(PlaceInOrder(placement.m_parent->GetChildren(), component), component);
    component->SetParentContour(placement.m_parent);
}

// Takes the component out of the nesting and puts it where the placement says.
void MovePlaced(GR_Component* component, const Placement& placement, std::vector<GR_Component*>& topLevel)
{
    if (GR_Contour* parent = component->GetParentContour()) {
        parent->RemoveChild(component);
        component->SetParentContour(nullptr);
    } else {
        std::erase(topLevel, component);
    }
    Attach(component, placement, topLevel);
}

// The placements of the components, in their order; many are found by workers side by side. A placement reads only
// what none of them changes, and they are made in order afterwards, so the nesting is the one placing them one by one
// gives.
std::vector<Placement> FindPlacements(const std::vector<GR_Component*>& placing,
                                      const std::vector<std::unique_ptr<GR_Component>>& components,
                                      const InnerContourCells* cells)
{
    std::vector<Placement> placements(placing.size());
    UT_SideBySide::ForEachRun(placing.size(), kSideBySideRun, kPlacedSideBySide,
                              [&](std::size_t first, std::size_t last) {
                                  for (std::size_t i = first; i < last; ++i)
                                      placements[i] = FindPlacement(placing[i], components, cells);
                              });
    return placements;
}

// The outline of each new component: each reads only its own contours and their strokes, so many are found side by
// side, each run of them with a scratch table of its own.
void FindOutlineContours(const std::vector<GR_Component*>& components, std::size_t first,
                         const GR_Contour::KeptStrokeBoxes& kept)
{
    UT_SideBySide::ForEachRun(components.size() - first, kSideBySideRun, kPlacedSideBySide,
                              [&](std::size_t from, std::size_t to) {
                                  GR_StrokeTable<bool> seen;
                                  for (std::size_t i = first + from; i < first + to; ++i)
                                      components[i]->FindOutlineContour(seen, &kept);
                              });
}

} // namespace

void GR_Layer::ResetTopology() const
{
    if (!m_topologyBuilt && !m_topologyKept)
        return;
    m_topologyBuilt = false;
    m_topologyKept = false;
    m_insertedSinceTopology.clear();
    m_erasedSinceTopology.clear();
    FreeComponents();
    FreeContours();
    m_box.Clear();
}

void GR_Layer::UpdateTopology() const
{
    if (m_topologyBuilt)
        return;
    const bool patched = m_topologyKept && PatchTopology();
    m_topologyBuilt = true;
    m_topologyKept = false;
    m_insertedSinceTopology.clear();
    m_erasedSinceTopology.clear();
    if (patched)
        return;
    FreeComponents();
    FreeContours();
    m_box.Clear();
    BuildContoursAndComponents();
    BuildTopology();
    TraverseTopology();
}

bool GR_Layer::KeepTopologyForChange() const
{
    if (m_topologyBuilt) {
        m_topologyBuilt = false;
        m_topologyKept = true;
        m_box.Clear();
        m_strokePlaces.clear();
    }
    if (!m_topologyKept)
        return false;
    const std::size_t changes = m_insertedSinceTopology.size() + m_erasedSinceTopology.size();
    const std::size_t share = static_cast<std::size_t>(m_strokes.size()) / kLayerShareOfPatchedChanges;
    if (changes >= std::max(kPatchedChanges, share)) {
        ResetTopology();
        return false;
    }
    return true;
}

void GR_Layer::NoteStrokeInserted(const GR_VectorStroke* stroke)
{
    m_checkedPlanar = false;
    if (KeepTopologyForChange())
        m_insertedSinceTopology.insert(stroke);
}

void GR_Layer::NoteStrokeErased(const GR_VectorStroke* stroke)
{
    if (!KeepTopologyForChange())
        return;
    m_insertedSinceTopology.erase(stroke);
    m_erasedSinceTopology.push_back(stroke);
}

GR_Box2d GR_Layer::GetControlBox() const
{
    if (m_topologyBuilt)
        return m_box;
    GR_Box2d box;
    for (const GR_VectorStroke* stroke : m_strokes)
        box.Add(stroke->GetControlBox());
    return box;
}

void GR_Layer::FreeContours() const
{
    m_strokePlaces.clear();
    m_contours.clear();
    m_ownedContours.clear();
}

void GR_Layer::FreeComponents() const
{
    m_strokePlaces.clear();
    m_topLevelComponents.clear();
    m_components.clear();
    m_ownedComponents.clear();
}

const std::vector<GR_Contour*>& GR_Layer::GetContours() const
{
    UpdateTopology();
    return m_contours;
}

const std::vector<GR_Component*>& GR_Layer::GetComponents() const
{
    UpdateTopology();
    return m_components;
}

const std::vector<GR_Component*>& GR_Layer::GetTopLevelComponents() const
{
    UpdateTopology();
    return m_topLevelComponents;
}

namespace GR_LayerTopology {

// The strokes of a layer in creation order, each with a mark set once a contour walk has passed it and one per end once
// a walk has gone along it. A component starts at the oldest stroke not yet passed, which a cursor finds by moving
// forward only, and a walk looks a stroke's marks up by its address: no tree of strokes still to pass to keep in order
// and prune. The marks lie in one open-addressed block, not in a node per stroke.
class StrokeMarks final : public GR_Contour::KeptStrokeBoxes
{
public:
    template <class Strokes>
    StrokeMarks(const Strokes& strokes, GR_StrokeTable<GR_Layer::StrokeMark>& marks) : m_marks(marks)
    {
        m_bySerial.reserve(static_cast<std::size_t>(strokes.size()));
        m_marks.Clear();
        m_marks.Reserve(static_cast<std::size_t>(strokes.size()));
        m_boxes.reserve(static_cast<std::size_t>(strokes.size()));
        // Sorted by serials taken once, not through a comparison that reaches into both strokes. A layer filled by
        // one bracket holds its strokes in creation order already: the check costs a pass, the sort far more.
        for (const GR_VectorStroke* stroke : strokes) {
            m_bySerial.emplace_back(stroke->GetSerial(), const_cast<GR_VectorStroke*>(stroke));
            m_marks.TryEmplace(stroke);
        }
        if (!std::is_sorted(m_bySerial.begin(), m_bySerial.end()))
            std::sort(m_bySerial.begin(), m_bySerial.end());
    }

    // The oldest stroke no walk has passed; null when every stroke has been passed.
    GR_VectorStroke* NextUnpassed()
    {
        while (m_cursor < m_bySerial.size() && m_marks.Find(m_bySerial[m_cursor].second)->m_passed)
            ++m_cursor;
        return m_cursor < m_bySerial.size() ? m_bySerial[m_cursor].second : nullptr;
    }
    // Adds the end to the contour's boxes, marks it walked and its stroke passed, in the component; false for a stroke
    // passed before or not of the layer. A stroke's boxes are taken from its path once, for the first of its ends
    // walked, and kept for the other: each end lies on a contour, and the path of a large layer's stroke is far away.
    bool Walk(const GR_StrokeAccess& end, GR_Component* component, GR_Contour::WalkBoxes& boxes)
    {
        GR_Layer::StrokeMark* found = m_marks.Find(end.GetStroke());
        if (!found) {
            boxes.Add(end);
            m_strayed = true;
            return false;
        }
        if (found->m_boxes == 0) {
            m_boxes.emplace_back(end.GetStroke()->GetPath());
            found->m_boxes = static_cast<uint32_t>(m_boxes.size());
        }
        boxes.Add(end, m_boxes[found->m_boxes - 1]);
        found->m_walked[end.GetExtremity()] = true;
        if (found->m_passed)
            return false;
        found->m_passed = true;
        found->m_component = component;
        return true;
    }
    // Only read: workers finding outlines side by side ask at once.
    const GR_Contour::StrokeBoxes* Find(const GR_VectorStroke* stroke) const override
    {
        const GR_Layer::StrokeMark* found = m_marks.Find(stroke);
        return found && found->m_boxes != 0 ? &m_boxes[found->m_boxes - 1] : nullptr;
    }
    // Whether a walk met a stroke outside the given ones.
    bool HasStrayed() const { return m_strayed; }
    bool IsWalked(const GR_StrokeAccess& end) const
    {
        const GR_Layer::StrokeMark* found = m_marks.Find(end.GetStroke());
        return found && found->m_walked[end.GetExtremity()];
    }

private:
    std::vector<std::pair<uint64_t, GR_VectorStroke*>> m_bySerial;
    GR_StrokeTable<GR_Layer::StrokeMark>& m_marks;
    std::vector<GR_Contour::StrokeBoxes> m_boxes;
    std::size_t m_cursor = 0;
    bool m_strayed = false;
};

// The stroke ends of a component still to walk, the lowest by creation serial and then extremity first, as the tree
// of ends ordered by GR_StrokeAccess::StrokeAccessLess gave them. A heap of keys taken once: an end is added only
// when its stroke is first passed, and an end walked since it was added is dropped when it comes to the top, instead
// of erasing every walked end from a tree whose every comparison reaches into two strokes.
class PendingEnds
{
public:
    void Push(const GR_StrokeAccess& end)
    {
        m_heap.push_back(Entry{end.GetStroke()->GetSerial(), end});
        std::push_heap(m_heap.begin(), m_heap.end(), Later());
    }
    // The lowest end not walked yet; null when none is left.
    GR_StrokeAccess PopUnwalked(const StrokeMarks& marks)
    {
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end(), Later());
            const GR_StrokeAccess end = m_heap.back().m_end;
            m_heap.pop_back();
            if (!marks.IsWalked(end))
                return end;
        }
        return GR_StrokeAccess();
    }

private:
    struct Entry
    {
        uint64_t m_serial;
        GR_StrokeAccess m_end;
    };
    // std::push_heap keeps the greatest on top: the order is reversed so that the lowest end comes first.
    struct Later
    {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.m_serial != b.m_serial)
                return a.m_serial > b.m_serial;
            return a.m_end.GetExtremity() > b.m_end.GetExtremity();
        }
    };
    std::vector<Entry> m_heap;
};

} // namespace GR_LayerTopology

void GR_Layer::BuildContoursAndComponents() const
{
    // Each stroke starts at most one component and each of its ends at most one contour: the lists are sized once
    // instead of growing through the walk (a drawing of brush strokes builds thousands of one-stroke layers at a
    // nudge).
    const auto strokes = static_cast<std::size_t>(m_strokes.size());
    m_components.reserve(strokes);
    m_ownedComponents.reserve(strokes);
    m_contours.reserve(2 * strokes);
    m_ownedContours.reserve(2 * strokes);
    // The marks of this walk of every stroke stay as the table of the strokes' components.
    WalkComponents(m_strokes, m_strokeMarks, m_components);
}

template <class Strokes>
bool GR_Layer::WalkComponents(const Strokes& strokes, GR_StrokeTable<StrokeMark>& table,
                              std::vector<GR_Component*>& made) const
{
    // The topology reaches strokes through their ends, which hand out modifiable strokes.
    GR_LayerTopology::StrokeMarks marks(strokes, table);
    GR_LayerTopology::PendingEnds pending;
    const std::size_t firstMade = made.size();
    while (GR_VectorStroke* first = marks.NextUnpassed()) {
        m_ownedComponents.push_back(std::make_unique<GR_Component>());
        GR_Component* component = m_ownedComponents.back().get();
        component->SetFirstStroke({first->GetSerial(), first});
        made.push_back(component);

        // Every end reached from the first stroke is walked exactly once; each walk is one contour.
        pending.Push(GR_StrokeAccess(first, GR_StrokeAccess::FirstEnd));
        for (GR_StrokeAccess start = pending.PopUnwalked(marks); !start.IsNull(); start = pending.PopUnwalked(marks)) {
            // The contour's boxes are gathered on this walk: the contour need not walk it again, on a large layer a
            // second pass of cache misses over every stroke.
            GR_Contour::WalkBoxes boxes;
            GR_StrokeAccess end = start;
            do {
                if (marks.Walk(end, component, boxes))
                    pending.Push(end.GetOtherEnd());
                end = end.GetNextOnContour();
            } while (end != start && !end.IsNull());
            m_ownedContours.push_back(std::make_unique<GR_Contour>(start, boxes));
            GR_Contour* contour = m_ownedContours.back().get();
            // Every stroke is walked by some contour: the layer's box is the union of theirs.
            m_box.Add(contour->GetBox());
            m_contours.push_back(contour);
            component->InsertContour(contour);
            contour->SetComponent(component);
        }
    }
    FindOutlineContours(made, firstMade, marks);
    return !marks.HasStrayed();
}

bool GR_Layer::PatchTopology() const
{
    // The components the changes touch: those that held an erased stroke and those an inserted stroke joins. A
    // stroke of the layer that is neither inserted since nor walked before would mean the bookkeeping missed a
    // change: build from scratch.
    // Sets of addresses in open-addressed blocks: the components and contours met number in the thousands when a
    // frame around thousands of islands is touched, and a node allocated for each cost more than the placement.
    GR_StrokeTable<bool> touched;
    for (const GR_VectorStroke* erased : m_erasedSinceTopology) {
        if (const StrokeMark* mark = m_strokeMarks.Find(erased))
            touched.TryEmplace(mark->m_component);
    }
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(m_insertedSinceTopology.size());
    m_insertedSinceTopology.ForEach(
        [&strokes](const GR_VectorStroke* stroke) { strokes.push_back(const_cast<GR_VectorStroke*>(stroke)); });
    for (const GR_VectorStroke* inserted : strokes) {
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
            // An inserted end lies in the ring of the joint at its position: the ring is walked from the end, not
            // from the joint's representative, which would take a lookup of the position in a large table.
            const GR_StrokeAccess end(const_cast<GR_VectorStroke*>(inserted), extremity);
            if (end.GetRightTurn().IsNull())
                return false;
            GR_StrokeAccess met = end;
            do {
                if (!m_insertedSinceTopology.contains(met.GetStroke())) {
                    const StrokeMark* mark = m_strokeMarks.Find(met.GetStroke());
                    if (!mark)
                        return false;
                    touched.TryEmplace(mark->m_component);
                }
                met = met.GetRightTurn();
            } while (!met.IsNull() && met != end);
        }
    }

    // Walked again: the inserted strokes (gathered above) and the rest of the touched components'.
    const std::size_t limit = static_cast<std::size_t>(m_strokes.size()) / kLayerShareOfPatchedChanges;
    if (touched.Size() > 0) {
        const bool anyInserted = !m_insertedSinceTopology.empty();
        for (const GR_VectorStroke* stroke : m_strokes) {
            if (anyInserted && m_insertedSinceTopology.contains(stroke))
                continue;
            const StrokeMark* mark = m_strokeMarks.Find(stroke);
            if (!mark)
                return false;
            if (touched.Find(mark->m_component))
                strokes.push_back(const_cast<GR_VectorStroke*>(stroke));
            if (strokes.size() > std::max(kPatchedChanges, limit))
                return false;
        }
    }

    // The touched components leave the nesting; what lay directly inside them is placed again. An entry of an
    // erased stroke may name a component long gone, whose address a live one now has: that one is walked again
    // too, which costs time but changes nothing.
    std::vector<GR_Component*> toPlace;
    std::vector<LeftParent> leftParents;
    GR_StrokeTable<bool> dropped;
    for (const auto& owned : m_ownedComponents) {
        if (touched.Find(owned.get()))
            dropped.TryEmplace(owned.get());
    }
    for (const auto& owned : m_ownedComponents) {
        GR_Component* component = owned.get();
        if (!dropped.Find(component))
            continue;
        GR_Contour* parent = component->GetParentContour();
        if (!parent)
            std::erase(m_topLevelComponents, component);
        else if (!dropped.Find(parent->GetComponent()))
            parent->RemoveChild(component);
        for (GR_Contour* contour : component->GetInnerContours()) {
            dropped.TryEmplace(contour);
            const std::size_t first = toPlace.size();
            for (GR_Component* child : contour->GetChildren()) {
                if (dropped.Find(child) || touched.Find(child))
                    continue;
                child->SetParentContour(nullptr);
                toPlace.push_back(child);
            }
            if (toPlace.size() > first)
                leftParents.push_back(LeftParent::Of(*contour, first, toPlace.size()));
        }
        if (component->GetOutlineContour())
            dropped.TryEmplace(component->GetOutlineContour());
    }
    std::erase_if(m_ownedContours, [&](const auto& contour) { return dropped.Find(contour.get()) != nullptr; });
    std::erase_if(m_ownedComponents, [&](const auto& component) { return dropped.Find(component.get()) != nullptr; });

    std::vector<GR_Component*> made;
    GR_StrokeTable<StrokeMark> walked;
    if (!WalkComponents(strokes, walked, made))
        return false;
    for (const GR_VectorStroke* stroke : strokes)
        m_strokeMarks.TryEmplace(stroke).first->m_component = walked.Find(stroke)->m_component;

    // A new inner contour along the very ends of one dropped bounds the same region: what lay directly inside the
    // one lies directly inside the other, unless another new contour now lies between (or a tie could decide, which
    // needs crossing strokes or a child at a corner of the box). Any other new inner contour may hold components
    // that were placed elsewhere: only those inside its box can be.
    const KeptParents kept = FindKeptParents(made, leftParents, toPlace.size(), IsCheckedPlanar());
    std::vector<const GR_Contour*> madeInner;
    for (const GR_Component* component : made) {
        for (const GR_Contour* contour : component->GetInnerContours()) {
            if (!kept.m_taken.Find(contour))
                madeInner.push_back(contour);
        }
    }
    const auto liesInMadeInner = [&madeInner](const GR_Component* component) {
        const GR_Box2d& inner = component->GetInnerBox();
        return std::any_of(madeInner.begin(), madeInner.end(),
                           [&](const GR_Contour* contour) { return contour->GetBox().IsContaining(inner); });
    };
    std::vector<GR_Component*> placedAgain;
    for (std::size_t i = 0; i < toPlace.size(); ++i) {
        GR_Contour* parent = kept.m_parents[i];
        if (!parent || liesInMadeInner(toPlace[i]) || IsAtACornerOf(*toPlace[i], parent->GetBox())) {
            placedAgain.push_back(toPlace[i]);
            continue;
        }
        // In the order they had: the children of a contour are kept in the sweep's order.
        parent->AddChild(toPlace[i]);
        toPlace[i]->SetParentContour(parent);
    }
    toPlace.swap(placedAgain);
    GR_StrokeTable<bool> placing;
    placing.Reserve(toPlace.size() + made.size());
    for (const GR_Component* component : toPlace)
        placing.TryEmplace(component);
    for (const GR_Component* component : made)
        placing.TryEmplace(component);
    if (!madeInner.empty()) {
        for (const auto& owned : m_ownedComponents) {
            GR_Component* component = owned.get();
            if (placing.Find(component) || !liesInMadeInner(component))
                continue;
            toPlace.push_back(component);
            placing.TryEmplace(component);
        }
    }
    std::optional<InnerContourCells> cells;
    if (placing.Size() > kComponentsPlacedApart)
        cells.emplace(m_ownedComponents);
    // The new components first, then those placed again.
    std::vector<GR_Component*>& inOrder = made;
    inOrder.insert(inOrder.end(), toPlace.begin(), toPlace.end());
    const std::vector<Placement> placements = FindPlacements(inOrder, m_ownedComponents, cells ? &*cells : nullptr);
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        MovePlaced(inOrder[i], placements[i], m_topLevelComponents);

    TraverseTopology();
    m_box.Clear();
    for (const auto& contour : m_ownedContours)
        m_box.Add(contour->GetBox());
    m_strokePlaces.clear();
    return true;
}

void GR_Layer::PlaceComponent(GR_Component* component) const
{
    MovePlaced(component, FindPlacement(component, m_ownedComponents, nullptr), m_topLevelComponents);
}

void GR_Layer::PlaceAllSideBySide() const
{
    // Each component is placed where the sweep places it, found among the contours filed where it lies, by workers
    // side by side. Taken in the sweep's order, each is the last of its siblings so far, as the sweep appends it.
    std::vector<GR_Component*> inOrder(m_components.begin(), m_components.end());
    std::stable_sort(inOrder.begin(), inOrder.end(), IsPlacedEarlier);
    const InnerContourCells cells(m_ownedComponents);
    const std::vector<Placement> placements = FindPlacements(inOrder, m_ownedComponents, &cells);
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        Attach(inOrder[i], placements[i], m_topLevelComponents);
}

void GR_Layer::BuildTopology() const
{
    if (m_components.size() >= kPlacedSideBySide) {
        PlaceAllSideBySide();
        return;
    }
    // A sweep in x-then-y order over the component boxes. A component is placed once its whole inner box has been
    // passed; the contours whose boxes are open at that moment are the candidate parents, and the one whose
    // boundary the ray from the component's point meets first is the innermost.
    // A sorted list rather than a tree: the events are all known before the sweep. Sorting stably keeps events at
    // one point in the order they were listed, as a multimap would.
    std::vector<std::pair<GR_Point2d, TopologyEvent>> events;
    events.reserve(m_components.size() + 2 * m_contours.size());
    for (GR_Component* component : m_components) {
        events.emplace_back(component->GetInnerBox().GetMax(), TopologyEvent{nullptr, component});
        for (GR_Contour* contour : component->GetInnerContours()) {
            events.emplace_back(contour->GetBox().GetMin(), TopologyEvent{contour, component});
            events.emplace_back(contour->GetBox().GetMax(), TopologyEvent{contour, component});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return GR_Point2d::PointLessXY()(a.first, b.first); });
    // The open contours by contour creation serial, then component serial, as a tree would hold them: a sorted list,
    // since only a band of the layer is open at once and every component walks all of it. Each entry holds the keys
    // and the box it is compared by, so that the walk reads one block and not every open contour and component.
    struct OpenContour
    {
        std::pair<uint64_t, uint64_t> m_key;
        GR_Box2d m_box;
        GR_Contour* m_contour;
        const GR_Component* m_component;
    };
    std::vector<OpenContour> active;
    const auto keyLess = [](const OpenContour& open, const std::pair<uint64_t, uint64_t>& key) {
        return open.m_key < key;
    };
    for (const auto& [key, event] : events) {
        if (event.m_contour) {
            const std::pair<uint64_t, uint64_t> order(event.m_contour->GetSerial(), event.m_component->GetSerial());
            const auto place = std::lower_bound(active.begin(), active.end(), order, keyLess);
            if (place != active.end() && place->m_key == order)
                active.erase(place);
            else
                active.insert(place, OpenContour{order, event.m_contour->GetBox(), event.m_contour, event.m_component});
            continue;
        }
        GR_Component* component = event.m_component;
        GR_Point2d point;
        if (!component->GetPointOnComponent(point))
            continue;
        GR_Contour* parent = nullptr;
        double nearest = 0.0;
        const GR_Box2d& inner = component->GetInnerBox();
        for (const OpenContour& open : active) {
            double abscissa = 0.0;
            if (open.m_component == component || !IsAround(*open.m_contour, open.m_box, inner, point, abscissa))
                continue;
            if (!parent || abscissa < nearest) {
                parent = open.m_contour;
                nearest = abscissa;
            }
        }
        if (parent) {
            parent->AddChild(component);
            component->SetParentContour(parent);
        } else {
            m_topLevelComponents.push_back(component);
        }
    }
}

void GR_Layer::TraverseTopology() const
{
    m_components.clear();
    m_contours.clear();
    for (GR_Component* component : m_topLevelComponents)
        TraverseComponent(component);
}

void GR_Layer::TraverseComponent(GR_Component* component) const
{
    m_components.push_back(component);
    if (component->GetOutlineContour())
        m_contours.push_back(component->GetOutlineContour());
    for (GR_Contour* contour : component->GetInnerContours()) {
        m_contours.push_back(contour);
        for (GR_Component* child : contour->GetChildren())
            TraverseComponent(child);
    }
}

const GR_Layer::StrokePlace* GR_Layer::FindStrokePlace(const GR_VectorStroke* stroke) const
{
    UpdateTopology();
    if (m_strokePlaces.empty()) {
        // One pass over the topology instead of one per lookup: a contour's or a component's strokes were walked
        // anew for every stroke asked about. The first contour (component) in list order wins, as a search would.
        for (GR_Contour* contour : m_contours) {
            contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
                GR_Contour*& slot = m_strokePlaces[end.GetStroke()].m_contours[end.GetExtremity()];
                if (!slot)
                    slot = contour;
            });
        }
        for (GR_Component* component : m_components) {
            GR_StrokeSet strokes;
            component->GetComponentStrokes(strokes);
            for (const GR_VectorStroke* member : strokes) {
                GR_Component*& slot = m_strokePlaces[member].m_component;
                if (!slot)
                    slot = component;
            }
        }
    }
    const auto found = m_strokePlaces.find(stroke);
    return found != m_strokePlaces.end() ? &found->second : nullptr;
}

GR_Contour* GR_Layer::FindContour(const GR_StrokeAccess& end) const
{
    if (end.IsNull() || end.GetStroke()->GetCurrentLayer() != this)
        return nullptr;
    const StrokePlace* place = FindStrokePlace(end.GetStroke());
    return place ? place->m_contours[end.GetExtremity()] : nullptr;
}

GR_Component* GR_Layer::FindComponent(const GR_VectorStroke* stroke) const
{
    if (!stroke || stroke->GetCurrentLayer() != this)
        return nullptr;
    const StrokePlace* place = FindStrokePlace(stroke);
    return place ? place->m_component : nullptr;
}

GR_Contour* GR_Layer::FindContainingContour(const GR_Point2d& point) const
{
    UpdateTopology();
    if (!m_box.IsContaining(point))
        return nullptr;
    // Deeper contours come later in the list, so the first hit from the end is the innermost.
    for (auto it = m_contours.rbegin(); it != m_contours.rend(); ++it) {
        GR_Contour* contour = *it;
        if (!contour->IsOutlineContour() && contour->IsContaining(point, GR_Constants::NonZeroWinding, nullptr))
            return contour;
    }
    return nullptr;
}

GR_Box2d GR_Layer::GetColoredContourBox() const
{
    GR_Box2d box;
    for (const GR_Contour* contour : GetContours()) {
        if (!contour->IsOutlineContour() && contour->GetInsideColor())
            box.Add(contour->GetBox());
    }
    return box;
}

GR_Box2d GR_Layer::GetSemiTransparentContourBox(const CGraphicOps& context) const
{
    GR_Box2d box;
    for (const GR_Contour* contour : GetContours()) {
        if (contour->IsOutlineContour())
            continue;
        const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
        if (!color)
            continue;
        // A colour that no palette can show is not known to cover what lies below.
        const CM_BaseColorObj* object = context.GetColor(color->GetColorID());
        if (!object || !object->IsOpaque())
            box.Add(contour->GetBox());
    }
    return box;
}
