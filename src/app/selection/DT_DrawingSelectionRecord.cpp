// The position form of a drawing selection and the selection record written from it.

#include "app/selection/DT_DrawingSelection.h"

#include "app/selection/DT_SelectionContext.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// The fewest bytes the stored parts take, to refuse a count that the rest of the stream cannot hold before looping
// over it: a layer record (position count, stroke count, region count), a region (flag, index count), a position.
constexpr std::uint64_t kMinLayerRecordSize = 12;
// One byte for the flag and four for the index count; a region with no indices still takes this
// much.
constexpr std::uint64_t kMinRegionSize = 5;
constexpr std::uint64_t kMinPositionSize = 4;

// Reads an element count and checks it against what is left of the stream before the caller loops
// or allocates by it. minElementSize must be a true lower bound, or a valid record would be
// refused.
std::uint32_t ReadCount(CPersistentStore& store, std::uint64_t minElementSize)
{
    std::uint32_t count = 0;
    store >> count;
    // The product is taken in 64 bits: the largest count, 4294967295, times 12 gives 51539607540
    // and cannot wrap round to a small number that would pass the check.
    store.CheckBytesLeft(count * minElementSize);
    return count;
}

// A position is written as its plain list of indexes, the form LoadSelectedPosition rebuilds it
// from.
void StoreSelectedPosition(CPersistentStore& store, const UT_NodePosition& position)
{
    store << position.GetIndexes();
}

// Rebuilds the position by appending the indexes in stored order. An empty list gives a position
// without indexes, which ReadTextPart skips.
UT_NodePosition LoadSelectedPosition(CPersistentStore& store)
{
    std::vector<std::uint32_t> indexes;
    store >> indexes;
    UT_NodePosition position;
    for (const std::uint32_t index : indexes)
        position.Append(index);
    return position;
}

// The two overloads let one template write both kinds of container, whose lists point to different
// stroke types.
const GR_BezierPath2d& PathOf(const GR_VectorStroke* stroke)
{
    return stroke->GetPath();
}

const GR_BezierPath2d& PathOf(const GR_StrokeData* data)
{
    return data->m_path;
}

// The layer part of a selection record, over either kind of container.
template <class Map> bool SG_StoreStrokes(DT_SelectionContext& context, CPersistentStore& store, const Map& selection)
{
    // The key comes first because ReadRecord has to know whether the record belongs to the current
    // drawing before it looks up a layer.
    store << context.GetCurrentDrawingId();
    store << static_cast<std::uint32_t>(selection.size());
    for (const auto& [position, container] : selection) {
        StoreSelectedPosition(store, position);
        store << static_cast<std::uint32_t>(container.m_strokes.size());
        // PathOf dereferences the pointer, so a list to be stored must hold no null stroke.
        for (const auto* stroke : container.m_strokes)
            store << PathOf(stroke);
        // The regions follow the strokes they refer to: their indices are places in the list just
        // written.
        DT_DrawingSelection::StoreTopography(store, container.m_regions);
    }
    // An empty selection still leaves a readable record, the key and a zero count; the result only
    // tells whether layers were written.
    return !selection.empty();
}

// The strokes of a layer by path: restoring a selection of thousands of strokes finds each in one lookup instead of
// a walk of the layer. A path finds the first stroke in the layer's order whose path is exactly it, as the walk does.
class StrokesByPath
{
public:
    // Hashes each stroke of the layer once and sorts the keys for binary search. The index holds
    // plain pointers, so it is good only while the layer's strokes stay alive.
    explicit StrokesByPath(const GR_Layer& layer) : m_strokes(layer.GetStrokeSnapshot())
    {
        m_keys.reserve(m_strokes.size());
        for (std::size_t i = 0; i < m_strokes.size(); ++i)
            m_keys.push_back({HashOf(m_strokes[i]->GetPath()), static_cast<std::uint32_t>(i)});
        // Strokes of one hash stay in the layer's order.
        std::sort(m_keys.begin(), m_keys.end());
    }

    // Starts at the lowest place with the path's hash and tries each key of that hash, since
    // different paths can share one. With keys (7,2), (7,5), (9,0) and hash 7 it compares strokes
    // 2 and 5, then stops at 9 and returns null.
    GR_VectorStroke* Find(const GR_BezierPath2d& path) const
    {
        const std::uint64_t hash = HashOf(path);
        for (auto key = std::lower_bound(m_keys.begin(), m_keys.end(), Key{hash, 0});
             key != m_keys.end() && key->m_hash == hash; ++key) {
            if (m_strokes[key->m_place]->GetPath() == path)
                return m_strokes[key->m_place];
        }
        return nullptr;
    }

private:
    // The defaulted comparison goes by member order, hash before place. Find's search and its
    // choice of the first stroke both depend on that order.
    struct Key
    {
        std::uint64_t m_hash;
        std::uint32_t m_place;
        auto operator<=>(const Key&) const = default;
    };

    // Equal paths have equal points (-0 equals +0), so hash alike; their boundaries and degree are left to the
    // comparison.
    static std::uint64_t HashOf(const GR_BezierPath2d& path)
    {
        std::uint64_t hash = 14695981039346656037ull ^ path.GetNumPoints();
        const auto mix = [&hash](double coordinate) {
            hash = (hash ^ std::bit_cast<std::uint64_t>(coordinate == 0.0 ? 0.0 : coordinate)) * 1099511628211ull;
            // The multiplication carries a change only towards the higher bits; the shift brings
            // it back down to the lower ones.
            hash ^= hash >> 29;
        };
        for (unsigned k = 0; k < path.GetNumPoints(); ++k) {
            const GR_Point2d point = path.GetPoint(k);
            mix(point.x);
            mix(point.y);
        }
        return hash;
    }

    // Each key's m_place indexes this list, so it must not be reordered after the constructor.
    std::vector<GR_VectorStroke*> m_strokes;
    std::vector<Key> m_keys;
};

// Without a translation the stored position is used as it stands.
UT_NodePosition Translated(const DT_DrawingSelection::LayerTranslate* translate, const UT_NodePosition& position)
{
    return translate ? (*translate)(position) : position;
}

// Where each stroke stands in a container's list (its first place), so that a selection of thousands of strokes finds
// each in one lookup instead of a search of the list.
class StrokePlaces
{
public:
    // For a list A, B, A the places are A 0 and B 1: the later duplicate does not replace the
    // first place.
    explicit StrokePlaces(const std::vector<GR_VectorStroke*>& strokes)
    {
        m_places.Reserve(strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const auto [place, added] = m_places.TryEmplace(strokes[i]);
            if (added)
                *place = static_cast<unsigned>(i);
        }
    }
    // The stroke's place, appended to the list when it is not in it yet.
    unsigned PlaceOf(GR_VectorStroke* stroke, std::vector<GR_VectorStroke*>& strokes)
    {
        // The list passed in must be the one the object was built from, as the places are indexes
        // into it. A new stroke's place is the list's size before the append.
        const auto [place, added] = m_places.TryEmplace(stroke);
        if (added) {
            *place = static_cast<unsigned>(strokes.size());
            strokes.push_back(stroke);
        }
        return *place;
    }

private:
    GR_StrokeTable<unsigned> m_places;
};

// Makes one region of the strokes met around the contour. A stroke met at several ends gets the
// same place each time, and strokes already in the container are reused rather than appended
// again.
void AddContourRegion(const GR_Contour* contour, DT_DrawingSelection::ConstStrokeDataContainer& container,
                      StrokePlaces& places)
{
    DT_DrawingSelection::Region region;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        region.m_strokeIndices.insert(places.PlaceOf(end.GetStroke(), container.m_strokes));
    });
    region.m_isLineStyle = false;
    container.m_regions.insert(region);
}

} // namespace

// --- Position form ---------------------------------------------------------------------------------------------------

void DT_DrawingSelection::GetContourStrokes(const GR_Contour* contour, ConstStrokeDataContainer& container)
{
    // Strokes already in the container keep their places, so several contours can be gathered into
    // one container by repeated calls.
    StrokePlaces places(container.m_strokes);
    AddContourRegion(contour, container, places);
}

// Fills the container with one region for each selected contour and one single-stroke region for
// each selected line. If a contour yields A, B, C and line B is selected too, the strokes are A,
// B, C and the regions are {0, 1, 2} and, as line style, {1}. The container is cleared first, so a
// layer that is not selected leaves it empty.
bool DT_DrawingSelection::GetSelection(const GR_Layer* layer, ConstStrokeDataContainer& container) const
{
    container.m_strokes.clear();
    container.m_regions.clear();
    const auto entry = FindLayer(layer);
    if (entry == m_layers.end())
        return false;
    // One place table serves contours and lines alike, so that a stroke they share is listed once.
    StrokePlaces places(container.m_strokes);
    for (const GR_Contour* contour : entry->second.first)
        AddContourRegion(contour, container, places);
    for (GR_VectorStroke* stroke : entry->second.second) {
        Region region;
        region.m_strokeIndices.insert(places.PlaceOf(stroke, container.m_strokes));
        region.m_isLineStyle = true;
        container.m_regions.insert(region);
    }
    return !container.m_strokes.empty();
}

// Each layer is filed under the position of its node; entries the map already has for other
// positions stay.
void DT_DrawingSelection::GetSelection(ConstStrokeDataMap& selection) const
{
    for (const auto& entry : m_layers)
        GetSelection(entry.first, selection[UT_NodePosition(entry.first->GetLayerNode())]);
}

// Turns the regions back into selected contours and strokes of the layer. Contours are recognised
// by their set of boundary strokes, so the map from boundary to contour is built once, before the
// regions are gone through.
void DT_DrawingSelection::LowLevelAddStrokes(LayerMap::value_type& entry, const ConstStrokeDataContainer& container)
{
    const GR_Layer* layer = entry.first;
    layer->UpdateTopology();
    std::map<GR_StrokeSet, GR_Contour*> contoursByBoundary;
    for (GR_Contour* contour : layer->GetContours()) {
        // Contours without an inside colour and outline contours are kept out of the map, so no
        // region can select them.
        if (!contour->GetInsideColor() || contour->IsOutlineContour())
            continue;
        GR_StrokeSet boundary;
        contour->GetContourStrokes(boundary);
        // If two contours have the same boundary strokes, the first one in the layer's order is
        // kept.
        contoursByBoundary.try_emplace(boundary, contour);
    }
    for (const Region& region : container.m_regions) {
        GR_StrokeSet strokes;
        for (const unsigned index : region.m_strokeIndices) {
            // An index past the end of the stroke list throws std::out_of_range here.
            GR_VectorStroke* stroke = container.m_strokes.at(index);
            if (stroke)
                strokes.insert(stroke);
        }
        if (region.m_isLineStyle) {
            for (GR_VectorStroke* stroke : strokes) {
                // The stroke's present line type decides: one that is of none of these three types
                // is not selected, even if the region names it.
                const GR_LineStyle::LineType type = stroke->GetLineStyle().GetLineType();
                if (type == GR_LineStyle::KeptLine || type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine)
                    entry.second.second.insert(stroke);
            }
            continue;
        }
        // The whole set has to match: a region of strokes A and B does not select a contour
        // bounded by A, B and C.
        const auto contour = contoursByBoundary.find(strokes);
        if (contour != contoursByBoundary.end())
            entry.second.first.insert(contour->second);
    }
}

// Adds to what is already selected. Positions with no layer in the current drawing are passed
// over, and without a drawing nothing happens.
void DT_DrawingSelection::AddStrokesToSelection(GR_DrawingAccess& access, const ConstStrokeDataMap& selection)
{
    const GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    NodeSet groups;
    for (const auto& [position, container] : selection) {
        GR_Layer* layer = drawing->GetLayerAt(position);
        if (!layer)
            continue;
        // A layer whose primary node is another node is selected through that node instead of by
        // its strokes. The set gathers the nodes, so several layers under one node add it once,
        // after the loop.
        if (PrimaryNode(*layer) != layer->GetLayerNode()) {
            groups.insert(PrimaryNode(*layer));
            continue;
        }
        auto entry = m_layers.try_emplace(layer).first;
        LowLevelAddStrokes(*entry, container);
        // The entry was created before it was known whether a region would match; it is removed
        // again so that no empty layer counts as selected.
        if (entry->second.first.empty() && entry->second.second.empty())
            m_layers.erase(entry);
    }
    AddPrimaryNodes(groups);
}

// --- Selection record ------------------------------------------------------------------------------------------------

void DT_DrawingSelection::StoreTopography(CPersistentStore& store, const RegionSet& regions)
{
    store << static_cast<std::uint32_t>(regions.size());
    for (const Region& region : regions) {
        store << region.m_isLineStyle;
        // The indices are copied to 32-bit values, the element type RestoreTopography reads.
        store << std::vector<std::uint32_t>(region.m_strokeIndices.begin(), region.m_strokeIndices.end());
    }
}

// Replaces the regions by the stored ones, leaving out those without indices. The indices are not
// compared with the stroke list here; RemoveUnrestoredStrokes does that as it renumbers them.
void DT_DrawingSelection::RestoreTopography(CPersistentStore& store, RegionSet& regions)
{
    regions.clear();
    const std::uint32_t count = ReadCount(store, kMinRegionSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        Region region;
        store >> region.m_isLineStyle;
        std::vector<std::uint32_t> indices;
        store >> indices;
        region.m_strokeIndices.insert(indices.begin(), indices.end());
        if (!region.m_strokeIndices.empty())
            regions.insert(region);
    }
}

// Takes the null strokes out of the list and renumbers the regions to fit. Strokes A, null, B give
// the new indices 0, -1, 1: region {0, 2} becomes {0, 1}, while region {1, 2} is dropped whole,
// because a contour cannot be found from part of its boundary.
void DT_DrawingSelection::RemoveUnrestoredStrokes(ConstStrokeDataContainer& container)
{
    std::vector<int64_t> newIndex(container.m_strokes.size(), -1);
    std::vector<GR_VectorStroke*> kept;
    for (std::size_t i = 0; i < container.m_strokes.size(); ++i) {
        if (container.m_strokes[i]) {
            newIndex[i] = static_cast<int64_t>(kept.size());
            kept.push_back(container.m_strokes[i]);
        }
    }
    RegionSet regions;
    for (const Region& region : container.m_regions) {
        Region renumbered;
        renumbered.m_isLineStyle = region.m_isLineStyle;
        bool complete = true;
        for (const unsigned index : region.m_strokeIndices) {
            // A stored index beyond the stroke list throws here, before the container has been
            // changed.
            const int64_t mapped = newIndex.at(index);
            complete = complete && mapped >= 0;
            if (mapped >= 0)
                renumbered.m_strokeIndices.insert(static_cast<unsigned>(mapped));
        }
        if (complete)
            regions.insert(renumbered);
    }
    container.m_strokes = std::move(kept);
    container.m_regions = std::move(regions);
}

// Writes the layer part alone. RestoreStrokes reads it back; Restore would go on to expect a text
// part.
bool DT_DrawingSelection::StoreStrokes(DT_SelectionContext& context, CPersistentStore& store,
                                       const ConstStrokeDataMap& selection)
{
    return SG_StoreStrokes(context, store, selection);
}

bool DT_DrawingSelection::StoreStrokes(DT_SelectionContext& context, CPersistentStore& store,
                                       const StrokeDataMap& selection)
{
    return SG_StoreStrokes(context, store, selection);
}

// The text part follows the layer part and is written even when it is empty, since Restore reads
// its count in any case.
bool DT_DrawingSelection::Store(DT_SelectionContext& context, CPersistentStore& store) const
{
    ConstStrokeDataMap selection;
    GetSelection(selection);
    const bool wroteLayers = StoreStrokes(context, store, selection);
    store << static_cast<std::uint32_t>(m_textLayers.size());
    for (const GR_TextLayerInterface* textLayer : m_textLayers)
        StoreSelectedPosition(store, UT_NodePosition(textLayer->GetTextNode()));
    return wroteLayers || !m_textLayers.empty();
}

bool DT_DrawingSelection::Restore(DT_SelectionContext& context, CPersistentStore& store,
                                  const LayerTranslate* translate)
{
    return ReadRecord(context, store, translate, true);
}

bool DT_DrawingSelection::RestoreStrokes(DT_SelectionContext& context, CPersistentStore& store,
                                         const LayerTranslate* translate)
{
    return ReadRecord(context, store, translate, false);
}

// Reads the record to its end even when it belongs to another drawing, so that the store is left
// at whatever follows it. The result tells whether there is a current drawing, not whether
// anything was selected.
bool DT_DrawingSelection::ReadRecord(DT_SelectionContext& context, CPersistentStore& store,
                                     const LayerTranslate* translate, bool withText)
{
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    AS_DrawingKey key;
    store >> key;
    const bool ofThisDrawing = drawing && key == context.GetCurrentDrawingId();

    ConstStrokeDataMap selection;
    const std::uint32_t layerCount = ReadCount(store, kMinLayerRecordSize);
    for (std::uint32_t i = 0; i < layerCount; ++i) {
        // The translation comes before the lookup, so the layer is sought, and the selection
        // filed, at the translated position.
        const UT_NodePosition position = Translated(translate, LoadSelectedPosition(store));
        const GR_Layer* layer = ofThisDrawing ? drawing->GetLayerAt(position) : nullptr;
        ConstStrokeDataContainer container;
        const std::uint32_t strokeCount = ReadCount(store, kMinPositionSize);
        std::optional<StrokesByPath> strokes;
        // Building the index hashes the whole layer, so it is done only when there are strokes to
        // find in it.
        if (layer && strokeCount > 0)
            strokes.emplace(*layer);
        for (std::uint32_t s = 0; s < strokeCount; ++s) {
            GR_BezierPath2d path;
            store >> path;
            // A stroke that is not found leaves a null in its place, so that the region indices
            // read next still point to the right strokes.
            container.m_strokes.push_back(strokes ? strokes->Find(path) : nullptr);
        }
        RestoreTopography(store, container.m_regions);
        // This has to wait until the regions are read, because they are renumbered together with
        // the list.
        RemoveUnrestoredStrokes(container);
        // When two stored layers translate to one position, the first is kept.
        if (layer && !container.m_strokes.empty())
            selection.try_emplace(position, std::move(container));
    }
    // The selection is first touched here, so an exception while the layers are read leaves it as
    // it was.
    AddStrokesToSelection(access, selection);
    if (withText)
        ReadTextPart(ofThisDrawing ? drawing : nullptr, store, translate);
    return drawing != nullptr;
}

// With a null drawing the positions are still read, and then dropped.
void DT_DrawingSelection::ReadTextPart(GR_VectorDrawingObj* drawing, CPersistentStore& store,
                                       const LayerTranslate* translate)
{
    const std::uint32_t count = ReadCount(store, kMinPositionSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        const UT_NodePosition position = Translated(translate, LoadSelectedPosition(store));
        if (!drawing || position.GetIndexes().empty())
            continue;
        // The cast gives null both for a missing node and for a node of another type; either is
        // skipped.
        if (auto* node = dynamic_cast<GR_TextNode*>(drawing->GetTextNodeAt(position)))
            AddToSelection(*node);
    }
}
