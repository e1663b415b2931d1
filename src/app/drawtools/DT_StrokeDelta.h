#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LayerType.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CPersistentStore;
class GR_Layer;
class GR_VectorStroke;

// What one edit changed in the strokes of one layer, and no more: the strokes it removed (to be made again with their
// serials at their places in the list), the strokes it added (to be taken out) and the earlier colours, line style and
// flags of strokes it kept. An edit of one stroke in a layer of many thus keeps and restores a few strokes, not the
// layer.
class DT_StrokeDelta
{
public:
    // A stroke as it stood: its serial, its place in its layer's list, its new mark, and its data (with its path for a
    // whole stroke, without for the attributes of a stroke that stays).
    struct Stroke
    {
        std::uint64_t m_serial = 0;
        std::int32_t m_index = 0;
        std::uint16_t m_flags = 0;
        GR_StrokeData m_data;
    };

    GR_LayerType m_layerType = GR_LayerType::GeneralLayer;
    // Whether the layer the delta gives back was known to be planar (GR_Layer::IsCheckedPlanar), so that it is known
    // again once given back. Not stored: a delta read back makes no such claim.
    bool m_checkedPlanar = false;
    // By ascending place in the list the edit started from.
    std::vector<Stroke> m_removed;
    std::vector<std::uint64_t> m_added;
    std::vector<Stroke> m_changed;

    bool IsEmpty() const;
    // Takes the edit back in the layer: the added strokes go, the changed ones get their attributes back, the
    // removed ones come back at their places. Returns the delta that makes the edit again. The layer's cached
    // rendering is dropped and its drawing marked modified.
    DT_StrokeDelta Revert(GR_Layer& layer) const;

    // Bytes kept, for the undo history's limit.
    std::size_t GetSize() const;
    void Store(CPersistentStore& store) const;
    // Damaged data throws DB_Exception.
    void Load(CPersistentStore& store);
};

// Watches one layer from the first announced change of an edit on. Keeping the layer's state costs no paths: the
// strokes' attributes are copied (paths never change), the paths only of captured strokes deleted meanwhile, which
// it hears of whether or not the deletion is announced. Sealing compares with the layer as it is then and gives the
// delta.
class DT_StrokeCapture : public GR_StrokeDeletionWatch
{
public:
    explicit DT_StrokeCapture(const GR_Layer& layer);

    const GR_Layer* GetLayer() const { return m_layer; }
    // Keeps the path of a stroke the capture began with that is about to be deleted, wherever it lives now.
    void StrokeDeleting(const GR_VectorStroke& stroke) override;
    // The delta from the captured state to the layer now. A captured stroke that left the layer without being
    // deleted is looked for in the drawing's other layers. Once only: the paths kept at deletions move into the delta.
    DT_StrokeDelta Seal();

private:
    struct State
    {
        explicit State(const GR_VectorStroke& stroke);

        const GR_VectorStroke* m_stroke;
        std::uint64_t m_serial;
        UT_SharedPtr<GR_Color> m_color[2];
        GR_LineStyle m_lineStyle;
        bool m_endFlag[2];
        std::uint16_t m_flags;
    };
    static bool SameAttributes(const State& state, const GR_VectorStroke& stroke);
    // The serials of the strokes the capture begins with: the only strokes whose deletion it needs to hear of.
    static std::vector<std::uint64_t> SerialsOf(const GR_Layer& layer);
    // Appends the state, without a path, to the list; made in place, as a whole layer removed gives one for each
    // stroke.
    static DT_StrokeDelta::Stroke& DescribeInto(std::vector<DT_StrokeDelta::Stroke>& strokes, const State& state,
                                                std::int32_t index);
    static constexpr std::uint32_t s_notCaptured = ~std::uint32_t(0);
    // The place among the captured states of the stroke with that serial, s_notCaptured for none. Strokes come in
    // the order of the states as a rule (a layer's list, its deletions in creation order): the state after the
    // last one found is tried before a search.
    std::uint32_t FindCaptured(std::uint64_t serial, std::uint32_t expected);
    bool IsDeleted(std::uint32_t index) const { return index < m_deleted.size() && m_deleted[index]; }
    // The path of a captured stroke that was not matched in the layer: kept at its deletion, or read from the stroke
    // where it lives now; null when it is found nowhere.
    const GR_BezierPath2d* PathOf(std::uint32_t index,
                                  const std::unordered_map<std::uint64_t, const GR_VectorStroke*>& elsewhere) const;

    const GR_Layer* m_layer;
    GR_LayerType m_layerType;
    bool m_checkedPlanar;
    std::vector<State> m_states;
    // By place among the states, sized at the first deletion of a captured stroke: a layer's worth of paths in one
    // block rather than a node each.
    std::vector<GR_BezierPath2d> m_deletedPaths;
    std::vector<bool> m_deleted;
    // The captured serials in ascending order with their places, gathered at the first search.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_bySerial;
    // The place after the last captured stroke whose deletion was heard of.
    std::uint32_t m_nextDeleted = 0;
    // The range of the captured serials: every deletion of an edit is told to every capture, and most strokes an edit
    // deletes lie outside the range of the other layers' captures.
    std::uint64_t m_lowestSerial = ~std::uint64_t(0);
    std::uint64_t m_highestSerial = 0;
};
