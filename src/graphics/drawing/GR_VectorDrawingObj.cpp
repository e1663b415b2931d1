#include "graphics/drawing/GR_VectorDrawingObj.h"

#include "foundation/tree/UT_Node.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_AddressHash.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

GR_VectorDrawingObj::GR_VectorDrawingObj() = default;

GR_VectorDrawingObj::~GR_VectorDrawingObj()
{
    ClearContent();
}

void GR_VectorDrawingObj::SetPivot(const GR_Point2d& pivot)
{
    m_hasPivot = true;
    m_pivot = pivot;
}

void GR_VectorDrawingObj::ClearPivot()
{
    m_hasPivot = false;
    m_pivot = GR_Point2d();
}

// ---------------------------------------------------------------------------------------------------------------
// Trees

bool GR_VectorDrawingObj::InsertNodeInto(std::unique_ptr<UT_Node>& root, const UT_NodePosition& position, UT_Node& node)
{
    // The first index is the root's own and is not looked at.
    const std::vector<uint32_t>& indexes = position.GetIndexes();
    if (indexes.size() < 2)
        return false;
    if (indexes.size() == 2 && indexes[1] == 0) {
        if (!root)
            root = std::make_unique<UT_Node>();
        root->PreAppendChild(node);
        return true;
    }
    if (!root)
        return false;
    UT_Node* parent = root.get();
    for (std::size_t level = 1; level + 1 < indexes.size(); ++level) {
        parent = parent->GetChildAt(indexes[level]);
        if (!parent)
            return false;
    }
    const uint32_t last = indexes.back();
    if (last == 0) {
        parent->PreAppendChild(node);
        return true;
    }
    UT_Node* before = parent->GetChildAt(last - 1);
    if (!before)
        return false;
    before->AddAfter(node);
    return true;
}

bool GR_VectorDrawingObj::InsertNodeAt(const UT_NodePosition& position, UT_Node& node)
{
    if (!InsertNodeInto(m_layerRoot, position, node))
        return false;
    UpdateModificationFlags();
    NoteStrokesCame(node);
    return true;
}

bool GR_VectorDrawingObj::InsertTextNodeAt(const UT_NodePosition& position, UT_Node& node)
{
    if (!InsertNodeInto(m_textRoot, position, node))
        return false;
    UpdateModificationFlags();
    return true;
}

bool GR_VectorDrawingObj::EraseFrom(std::unique_ptr<UT_Node>& root, UT_Node& node)
{
    if (!root || node.GetRootnode() != root.get())
        return false;
    if (&node == root.get()) {
        root.reset();
        return true;
    }
    delete &node;
    if (!root->GetFirstChild())
        root.reset();
    return true;
}

bool GR_VectorDrawingObj::Erase(UT_Node* node)
{
    if (!node)
        return false;
    // Marked before the node goes: its layers' strokes leave the path store while it is deleted.
    const bool inLayerTree = m_layerRoot && node->GetRootnode() == m_layerRoot.get();
    const bool inTextTree = m_textRoot && node->GetRootnode() == m_textRoot.get();
    if (!inLayerTree && !inTextTree)
        return false;
    UpdateModificationFlags();
    if (inLayerTree)
        NoteStrokesLeaving(*node);
    return EraseFrom(inLayerTree ? m_layerRoot : m_textRoot, *node);
}

namespace {

template <class Node> Node* FirstLeafOf(UT_Node* root, bool fromBottom)
{
    if (!root)
        return nullptr;
    for (UT_Node* leaf = fromBottom ? root->GetNextLeaf() : root->GetPreviousLeaf(); leaf;
         leaf = fromBottom ? leaf->GetNextLeaf() : leaf->GetPreviousLeaf()) {
        if (auto* node = dynamic_cast<Node*>(leaf))
            return node;
    }
    return nullptr;
}

} // namespace

GR_LayerNode* GR_VectorDrawingObj::GetBottomLayerNode()
{
    return FirstLeafOf<GR_LayerNode>(m_layerRoot.get(), true);
}

const GR_LayerNode* GR_VectorDrawingObj::GetBottomLayerNode() const
{
    return FirstLeafOf<GR_LayerNode>(m_layerRoot.get(), true);
}

GR_LayerNode* GR_VectorDrawingObj::GetTopLayerNode()
{
    return FirstLeafOf<GR_LayerNode>(m_layerRoot.get(), false);
}

const GR_LayerNode* GR_VectorDrawingObj::GetTopLayerNode() const
{
    return FirstLeafOf<GR_LayerNode>(m_layerRoot.get(), false);
}

GR_Layer* GR_VectorDrawingObj::GetBottomLayer() const
{
    const GR_LayerNode* node = GetBottomLayerNode();
    return node ? node->GetLayer() : nullptr;
}

GR_Layer* GR_VectorDrawingObj::GetTopLayer() const
{
    const GR_LayerNode* node = GetTopLayerNode();
    return node ? node->GetLayer() : nullptr;
}

GR_TextNode* GR_VectorDrawingObj::GetBottomTextNode() const
{
    return FirstLeafOf<GR_TextNode>(m_textRoot.get(), true);
}

GR_TextNode* GR_VectorDrawingObj::GetTopTextNode() const
{
    return FirstLeafOf<GR_TextNode>(m_textRoot.get(), false);
}

int GR_VectorDrawingObj::GetLayerCount() const
{
    int count = 0;
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        ++count;
    return count;
}

GR_Layer* GR_VectorDrawingObj::GetLayerAt(unsigned int n) const
{
    unsigned int index = 0;
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode(), ++index) {
        if (index == n)
            return node->GetLayer();
    }
    return nullptr;
}

UT_Node* GR_VectorDrawingObj::GetNodeAt(const UT_NodePosition& position)
{
    return m_layerRoot ? position.GetNode(*m_layerRoot) : nullptr;
}

const UT_Node* GR_VectorDrawingObj::GetNodeAt(const UT_NodePosition& position) const
{
    return m_layerRoot ? position.GetNode(static_cast<const UT_Node&>(*m_layerRoot)) : nullptr;
}

UT_Node* GR_VectorDrawingObj::GetTextNodeAt(const UT_NodePosition& position)
{
    return m_textRoot ? position.GetNode(*m_textRoot) : nullptr;
}

const UT_Node* GR_VectorDrawingObj::GetTextNodeAt(const UT_NodePosition& position) const
{
    return m_textRoot ? position.GetNode(static_cast<const UT_Node&>(*m_textRoot)) : nullptr;
}

GR_Layer* GR_VectorDrawingObj::GetLayerAt(const UT_NodePosition& position) const
{
    const auto* node = dynamic_cast<const GR_LayerNode*>(GetNodeAt(position));
    return node ? node->GetLayer() : nullptr;
}

void GR_VectorDrawingObj::DeleteGraph()
{
    m_layerRoot.reset();
    m_textRoot.reset();
}

void GR_VectorDrawingObj::ClearContent()
{
    UpdateModificationFlags();
    AbandonStrokeLedger();
    // The trees go first, so that every stroke has left the path store before the store is emptied.
    DeleteGraph();
    DeleteSharedBezierPaths();
    m_selfMergeMark = 0;
}

void GR_VectorDrawingObj::DeleteSharedBezierPaths()
{
    // Strokes still pointing into the store (held outside any layer) lose it.
    for (auto& [path, strokes] : m_pathStore) {
        for (GR_VectorStroke* stroke : strokes)
            stroke->m_pathOwner = nullptr;
    }
    PathStore doomed;
    doomed.swap(m_pathStore);
    m_pathsErased += doomed.size();
}

// ---------------------------------------------------------------------------------------------------------------
// Path store

GR_VectorDrawingObj::PathStore::iterator GR_VectorDrawingObj::FindOrAddPath(const GR_BezierPath2d& path)
{
    // One search: where the shape is, or where it goes.
    auto entry = m_pathStore.lower_bound(&path);
    if (entry == m_pathStore.end() || m_pathStore.key_comp()(path, entry->first)) {
        // A plain copy: the path comes from another store, where it was put on the grid already.
        entry = m_pathStore.emplace_hint(entry, path, GR_StrokeSet());
    }
    return entry;
}

void GR_VectorDrawingObj::LeaveEntry(GR_VectorStroke* stroke)
{
    const PathStore::iterator entry = stroke->m_pathEntry;
    // Most paths have one stroke: the entry goes without the stroke looked up in its group first.
    const GR_StrokeSet& group = entry->second;
    if (group.size() == 1 && *group.begin() == stroke) {
        ErasePathEntry(entry);
        stroke->m_pathOwner = nullptr;
        return;
    }
    entry->second.erase(stroke);
    if (entry->second.empty())
        ErasePathEntry(entry);
    stroke->m_pathOwner = nullptr;
}

void GR_VectorDrawingObj::ErasePathEntry(PathStore::iterator entry)
{
    m_pathStore.erase(entry);
    ++m_pathsErased;
}

namespace {

bool IsFinite(const GR_BezierPath2d& path)
{
    for (unsigned i = 0, count = path.GetNumPoints(); i < count; ++i) {
        const GR_BezierPath2d::Point& point = path.GetStoredPoint(i);
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
    }
    return true;
}

} // namespace

void GR_VectorDrawingObj::Insert(GR_VectorStroke* stroke, const GR_StrokeData& data)
{
    GR_BezierPath2d snapped(data.m_path);
    for (unsigned i = 0, count = snapped.GetNumPoints(); i < count; ++i)
        snapped.SetPoint(i, GR_Grid::Snap(snapped.GetPoint(i)));
    if (IsFinite(snapped)) {
        snapped.Straighten();
        snapped.OptimizeMemory();
    } else {
        snapped.Clear();
    }
    auto entry = m_pathStore.lower_bound(snapped);
    if (entry == m_pathStore.end() || m_pathStore.key_comp()(snapped, entry->first))
        entry = m_pathStore.emplace_hint(entry, std::move(snapped), GR_StrokeSet());
    if (stroke->m_pathOwner)
        stroke->m_pathOwner->LeaveEntry(stroke);
    stroke->m_pathEntry = entry;
    stroke->m_pathOwner = this;
    entry->second.insert(stroke);
}

void GR_VectorDrawingObj::Copy(GR_VectorStroke* stroke, const GR_VectorStroke* source, PathCopies* copies)
{
    PathStore::iterator entry;
    if (source->m_pathOwner == this) {
        entry = source->m_pathEntry;
    } else if (copies && source->m_pathOwner == &copies->m_source) {
        entry = CopyEntry(source->m_pathEntry, *copies);
    } else {
        entry = FindOrAddPath(source->GetPath());
    }
    if (stroke->m_pathOwner)
        stroke->m_pathOwner->LeaveEntry(stroke);
    stroke->m_pathEntry = entry;
    stroke->m_pathOwner = this;
    entry->second.insert(stroke);
}

GR_VectorDrawingObj::PathStore::iterator GR_VectorDrawingObj::CopyEntry(PathStore::const_iterator sourceEntry,
                                                                        PathCopies& copies)
{
    const GR_BezierPath2d* sourcePath = &sourceEntry->first;
    // A path of a single stroke is copied with that stroke, so it has no copy yet and is never looked for again. Were
    // the stroke copied twice, the insert below would find the entry its first copy made.
    const bool shared = sourceEntry->second.size() > 1;
    if (shared) {
        if (const PathCopies::Slot* copied = copies.Find(sourcePath))
            return copied->entry;
    }
    // The copies are made as the strokes come, so that a stroke's path lies in memory near the stroke. The place is
    // searched for: a hint next to the copy of a neighbour in the source's store walked both trees, whose nodes are
    // as far apart in memory as the strokes are in the list.
    const auto entry = m_pathStore.emplace_hint(m_pathStore.lower_bound(*sourcePath), *sourcePath, GR_StrokeSet());
    if (shared)
        copies.Add(sourcePath, entry);
    return entry;
}

GR_VectorDrawingObj::PathCopies::PathCopies(const GR_VectorDrawingObj& source) : m_source(source) {}

std::size_t GR_VectorDrawingObj::PathCopies::SlotOf(const GR_BezierPath2d* source) const
{
    return static_cast<std::size_t>(GR_MixAddress(source) >> 32) & (m_slots.size() - 1);
}

void GR_VectorDrawingObj::PathCopies::Add(const GR_BezierPath2d* source, PathStore::iterator entry)
{
    if (m_slots.empty()) {
        // At most half full, so that a probe seldom runs past its first slot.
        std::size_t size = 8;
        while (size < 2 * m_source.m_pathStore.size())
            size *= 2;
        m_slots.resize(size);
    }
    std::size_t slot = SlotOf(source);
    while (m_slots[slot].source && m_slots[slot].source != source)
        slot = (slot + 1) & (m_slots.size() - 1);
    m_slots[slot] = Slot{source, entry};
}

const GR_VectorDrawingObj::PathCopies::Slot* GR_VectorDrawingObj::PathCopies::Find(const GR_BezierPath2d* source) const
{
    if (m_slots.empty())
        return nullptr;
    for (std::size_t slot = SlotOf(source);; slot = (slot + 1) & (m_slots.size() - 1)) {
        if (!m_slots[slot].source)
            return nullptr;
        if (m_slots[slot].source == source)
            return &m_slots[slot];
    }
}

namespace {

// Entries passed from the source's entry before the copy's place is looked up from the root instead. A grid step
// moves a path past few others of as many points: those are ordered by their first point.
constexpr int kNearSteps = 8;

} // namespace

bool GR_VectorDrawingObj::FindLowerBoundNear(const GR_BezierPath2d& path, PathStore::iterator near,
                                             PathStore::iterator& bound) const
{
    const auto less = m_pathStore.key_comp();
    if (less(near->first, path)) {
        // Every entry passed lies before the path.
        auto entry = std::next(near);
        for (int steps = 0; steps < kNearSteps; ++steps, ++entry) {
            if (entry == m_pathStore.end() || !less(entry->first, path)) {
                bound = entry;
                return true;
            }
        }
        return false;
    }
    // The entry does not lie before the path; the bound is the first such entry after all that do.
    for (int steps = 0; steps < kNearSteps; ++steps) {
        if (near == m_pathStore.begin() || less(std::prev(near)->first, path)) {
            bound = near;
            return true;
        }
        --near;
    }
    return false;
}

GR_VectorDrawingObj::PathStore::iterator GR_VectorDrawingObj::FindOrAddMoving(GR_BezierPath2d&& path,
                                                                              const PathStore::iterator* near)
{
    PathStore::iterator entry;
    if (!near || !FindLowerBoundNear(path, *near, entry))
        entry = m_pathStore.lower_bound(path);
    if (entry == m_pathStore.end() || m_pathStore.key_comp()(path, entry->first))
        entry = m_pathStore.emplace_hint(entry, std::move(path), GR_StrokeSet());
    return entry;
}

void GR_VectorDrawingObj::Join(GR_VectorStroke* stroke, PathStore::iterator entry)
{
    if (stroke->m_pathOwner)
        stroke->m_pathOwner->LeaveEntry(stroke);
    stroke->m_pathEntry = entry;
    stroke->m_pathOwner = this;
    entry->second.insert(stroke);
}

void GR_VectorDrawingObj::InsertMoved(GR_VectorStroke* stroke, const GR_VectorStroke& source, MovedPaths& moved)
{
    const PathStore::iterator* near = source.m_pathOwner == this ? &source.m_pathEntry : nullptr;
    Join(stroke, moved.EntryFor(source.GetPath(), near));
}

namespace {

// A layer whose strokes hold at least this share of the store's paths has its copies placed in one walk of the store.
constexpr std::size_t kWalkShare = 4;
// Steps the walk takes from the place of the copy before before it looks the next copy up from the root: a store
// where other paths lie between the copies costs no more than the searches.
constexpr int kWalkSteps = 8;

bool HoldsStrokeOf(const GR_StrokeSet& group, const GR_Layer& layer)
{
    return std::any_of(group.begin(), group.end(),
                       [&](const GR_VectorStroke* member) { return member->GetCurrentLayer() == &layer; });
}

} // namespace

GR_VectorDrawingObj::MovedPaths::MovedPaths(GR_VectorDrawingObj& store, const GR_Layer& source, const GR_Point2d& step)
    : m_store(store), m_step(step)
{
    // At most half full, so that a probe seldom runs past its first slot.
    std::size_t size = 8;
    while (size < 2 * static_cast<std::size_t>(source.GetStrokeCount()))
        size *= 2;
    m_slots.resize(size);
    if (source.GetDrawing() == &store &&
        kWalkShare * static_cast<std::size_t>(source.GetStrokeCount()) >= store.m_pathStore.size())
        PlaceInStoreOrder(source);
}

GR_VectorDrawingObj::MovedPaths::~MovedPaths()
{
    // Two sources may have one copy (curves straightened alike): each entry is removed once.
    std::vector<PathStore::iterator> untaken;
    for (const Slot& slot : m_slots) {
        if (slot.source && slot.entry->second.empty())
            untaken.push_back(slot.entry);
    }
    auto byNode = [](PathStore::iterator a, PathStore::iterator b) {
        return std::less<const PathStore::value_type*>()(&*a, &*b);
    };
    std::sort(untaken.begin(), untaken.end(), byNode);
    untaken.erase(std::unique(untaken.begin(), untaken.end()), untaken.end());
    for (PathStore::iterator entry : untaken)
        m_store.ErasePathEntry(entry);
}

GR_BezierPath2d GR_VectorDrawingObj::MovedPaths::Moved(const GR_BezierPath2d& source) const
{
    // What Insert makes of the moved copy: its points are these grid points once snapped.
    GR_BezierPath2d moved(source);
    for (unsigned i = 0, count = moved.GetNumPoints(); i < count; ++i) {
        const GR_Point2d point = moved.GetPoint(i);
        moved.SetPoint(i, GR_Point2d(point.x + m_step.x, point.y + m_step.y));
    }
    // A polyline is straight and compact already.
    if (moved.GetUniformDegree() != 1) {
        moved.Straighten();
        moved.OptimizeMemory();
    }
    return moved;
}

void GR_VectorDrawingObj::MovedPaths::PlaceInStoreOrder(const GR_Layer& source)
{
    PathStore& paths = m_store.m_pathStore;
    const auto less = paths.key_comp();
    // The place of the next copy: at or after the one before, its copies coming in ascending order.
    auto next = paths.end();
    bool searched = false;
    for (auto entry = paths.begin(); entry != paths.end(); ++entry) {
        // A copy placed ahead of the walk holds no stroke of the layer, and is passed.
        if (!HoldsStrokeOf(entry->second, source))
            continue;
        GR_BezierPath2d moved = Moved(entry->first);
        int steps = 0;
        while (searched && next != paths.end() && less(next->first, moved) && steps++ < kWalkSteps)
            ++next;
        if (!searched || (next != paths.end() && less(next->first, moved))) {
            next = paths.lower_bound(moved);
            searched = true;
        }
        // emplace_hint looks the path up from the root when the place is not right before the hint (a straightened
        // curve may move a copy out of order) and gives the entry of an equal path when there is one.
        const auto placed =
            paths.emplace_hint(next, std::piecewise_construct, std::forward_as_tuple(std::move(moved)), std::tuple<>());
        Add(&entry->first, placed);
        next = std::next(placed);
    }
}

std::size_t GR_VectorDrawingObj::MovedPaths::SlotOf(const GR_BezierPath2d* source) const
{
    return static_cast<std::size_t>(GR_MixAddress(source) >> 32) & (m_slots.size() - 1);
}

void GR_VectorDrawingObj::MovedPaths::Add(const GR_BezierPath2d* source, PathStore::iterator entry)
{
    if (2 * (m_used + 1) > m_slots.size()) {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            if (slot.source)
                Add(slot.source, slot.entry);
        }
    }
    std::size_t slot = SlotOf(source);
    while (m_slots[slot].source && m_slots[slot].source != source)
        slot = (slot + 1) & (m_slots.size() - 1);
    if (!m_slots[slot].source)
        ++m_used;
    m_slots[slot] = Slot{source, entry};
}

GR_VectorDrawingObj::PathStore::iterator GR_VectorDrawingObj::MovedPaths::EntryFor(const GR_BezierPath2d& source,
                                                                                   const PathStore::iterator* near)
{
    for (std::size_t slot = SlotOf(&source); m_slots[slot].source; slot = (slot + 1) & (m_slots.size() - 1)) {
        if (m_slots[slot].source == &source)
            return m_slots[slot].entry;
    }
    const auto entry = m_store.FindOrAddMoving(Moved(source), near);
    Add(&source, entry);
    return entry;
}

void GR_VectorDrawingObj::Move(GR_VectorStroke* stroke)
{
    if (stroke->m_pathOwner == this)
        return;
    const PathStore::iterator entry = FindOrAddPath(stroke->GetPath());
    entry->second.insert(stroke);
    if (stroke->m_pathOwner)
        stroke->m_pathOwner->LeaveEntry(stroke);
    stroke->m_pathEntry = entry;
    stroke->m_pathOwner = this;
}

void GR_VectorDrawingObj::Erase(GR_VectorStroke* stroke)
{
    if (stroke->m_pathOwner == this)
        LeaveEntry(stroke);
}

// ---------------------------------------------------------------------------------------------------------------
// Stroke ledger

namespace {

// The layers a rebuilt index walks are the layer leaves of the tree.
template <class Visit> void ForEachLeafLayerStroke(const UT_Node& node, Visit&& visit)
{
    if (!node.GetFirstChild()) {
        if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node); layerNode && layerNode->GetLayer())
            layerNode->GetLayer()->ForEachStroke(visit);
        return;
    }
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
        ForEachLeafLayerStroke(*child, visit);
}

// A chain of ledgers longer than a few undo steps is left to a rebuild of the index.
constexpr std::size_t kKeptLedgers = 8;

} // namespace

void GR_VectorDrawingObj::StrokeChanges::NoteLeaving(const UT_Node& node)
{
    ForEachLeafLayerStroke(node, [this](GR_VectorStroke* stroke) {
        m_came.erase(stroke->GetSerial());
        m_left.push_back(stroke->GetSerial());
    });
}

void GR_VectorDrawingObj::StrokeChanges::NoteCame(const UT_Node& node)
{
    ForEachLeafLayerStroke(node, [this](GR_VectorStroke* stroke) { m_came[stroke->GetSerial()] = stroke; });
}

void GR_VectorDrawingObj::OpenStrokeLedger()
{
    if (m_ledgerOpen)
        AbandonStrokeLedger();
    if (!m_ledgers.empty() && m_ledgers.back().m_to != GetModificationStamp())
        m_ledgers.clear();
    if (m_ledgers.size() >= kKeptLedgers)
        m_ledgers.erase(m_ledgers.begin());
    m_ledgers.push_back(StrokeLedger{GetModificationStamp(), GR_DrawingObjModif(), StrokeChanges()});
    m_ledgerOpen = true;
}

void GR_VectorDrawingObj::NoteStrokesLeaving(const UT_Node& node)
{
    if (m_ledgerOpen)
        m_ledgers.back().m_changes.NoteLeaving(node);
}

void GR_VectorDrawingObj::NoteStrokesCame(const UT_Node& node)
{
    if (m_ledgerOpen)
        m_ledgers.back().m_changes.NoteCame(node);
}

void GR_VectorDrawingObj::CloseStrokeLedger()
{
    if (!m_ledgerOpen)
        return;
    m_ledgers.back().m_to = GetModificationStamp();
    m_ledgerOpen = false;
}

void GR_VectorDrawingObj::AbandonStrokeLedger()
{
    m_ledgers.clear();
    m_ledgerOpen = false;
}

bool GR_VectorDrawingObj::CollectStrokeChangesSince(const GR_DrawingObjModif& stamp, StrokeChanges& changes) const
{
    if (m_ledgerOpen || m_ledgers.empty() || m_ledgers.back().m_to != GetModificationStamp())
        return false;
    const auto first = std::find_if(m_ledgers.begin(), m_ledgers.end(),
                                    [&stamp](const StrokeLedger& ledger) { return ledger.m_from == stamp; });
    if (first == m_ledgers.end())
        return false;
    // Later ledgers go after earlier ones: a stroke that came and left again is only forgotten.
    for (auto ledger = first; ledger != m_ledgers.end(); ++ledger) {
        for (uint64_t serial : ledger->m_changes.m_left) {
            changes.m_came.erase(serial);
            changes.m_left.push_back(serial);
        }
        for (const auto& [serial, stroke] : ledger->m_changes.m_came)
            changes.m_came[serial] = stroke;
    }
    return true;
}
