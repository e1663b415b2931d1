#pragma once

#include "app/selection/DT_RecordedOutline.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_Box2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CGraphicOps;
class CPersistentStore;
class DT_SelectionContext;
class GR_Contour;
class GR_Layer;
class GR_ManipulableObj;
class GR_StrokeData;
class GR_TextLayerInterface;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_Node;

// What is selected in one vector drawing: per layer its selected filled contours and its selected line-style strokes
// (line types 2, 3 and 4), and beside them the selected text layers.
//
// The selection points straight at the drawing's objects and does not observe the drawing: whoever edits the drawing
// either clears the selection first, or writes it as a selection record (Store, StoreStrokes), edits, clears and
// restores the record. The record names layers by their position in the layer tree, strokes by their exact path and
// contours by the strokes of their boundary, so it finds objects again that an edit or an undo step rebuilt with the
// same geometry.
//
// Groups act as units: a layer or text layer inside a group is always selected together with every layer of its
// top-level group (its primary node).
//
// Layers, contours and strokes are kept in creation order, never in address order, so every walk over a selection
// (line width, stored records) comes out the same in every run.
class DT_DrawingSelection
{
public:
    // One selected object in position form: a filled contour given by the strokes of its boundary, or one line-style
    // stroke. Indices point into the stroke list of the container that holds the region. Ordered contours first,
    // then by the index sets, so that two regions naming the same thing are one.
    struct Region
    {
        std::set<unsigned> m_strokeIndices;
        bool m_isLineStyle = false;

        bool operator<(const Region& other) const;
        bool operator==(const Region& other) const = default;
    };
    using RegionSet = std::set<Region>;

    // A selection of one layer in position form over the drawing's own strokes (not owned). While a record is read,
    // an entry is null when no stroke with its path was found.
    struct ConstStrokeDataContainer
    {
        std::vector<GR_VectorStroke*> m_strokes;
        RegionSet m_regions;
    };
    // The same over stroke descriptions, as the clipboard and the manipulators carry them. The descriptions are not
    // owned: whoever consumes them frees them.
    struct StrokeDataContainer
    {
        std::vector<GR_StrokeData*> m_strokes;
        RegionSet m_regions;
    };
    // Keyed by the position of each layer's node, so in tree order.
    using ConstStrokeDataMap = std::map<UT_NodePosition, ConstStrokeDataContainer>;
    using StrokeDataMap = std::map<UT_NodePosition, StrokeDataContainer>;

    // Where a layer stored at a position is now; an empty position when it is gone.
    class LayerTranslate
    {
    public:
        LayerTranslate() = default;
        LayerTranslate(const LayerTranslate&) = delete;
        LayerTranslate& operator=(const LayerTranslate&) = delete;
        virtual ~LayerTranslate();

        virtual UT_NodePosition operator()(const UT_NodePosition& position) const = 0;
    };
    class ChangeListener;

    struct ContourSerialLess
    {
        bool operator()(const GR_Contour* a, const GR_Contour* b) const;
    };
    using ContourSet = std::set<GR_Contour*, ContourSerialLess>;
    // The selected filled contours and the selected line-style strokes of one layer.
    using LayerEntry = std::pair<ContourSet, GR_StrokeSet>;
    using LayerMap = std::map<GR_Layer*, LayerEntry, GR_DrawingAccess::LayerSerialLess>;
    // In the order they were added, each once.
    using TextLayerList = std::vector<GR_TextLayerInterface*>;

    // Primary nodes in tree order, layer-tree nodes before text-tree nodes at the same position.
    struct PrimaryNodeLess
    {
        bool operator()(const UT_Node* a, const UT_Node* b) const;
    };
    using NodeSet = std::set<UT_Node*, PrimaryNodeLess>;

    // The outline colour of a selection.
    static constexpr VS_RGBA s_outlineColor{255, 128, 0, 255};

    DT_DrawingSelection() = default;
    DT_DrawingSelection(const DT_DrawingSelection&) = default;
    DT_DrawingSelection& operator=(const DT_DrawingSelection&) = default;
    // Frees the selection's own containers only, never the drawing's objects.
    virtual ~DT_DrawingSelection();

    // The top-level node that holds the layer (text layer): its own node, or the top-level group around it. Null
    // for one that is in no tree.
    static UT_Node* PrimaryNode(const GR_Layer& layer);
    static UT_Node* PrimaryNode(const GR_TextLayerInterface& textLayer);

    void Clear();
    // An entry whose two sets are empty still counts as something selected.
    bool IsEmpty() const { return m_layers.empty() && m_textLayers.empty(); }
    // Whether a picked handle names a contour or a stroke. (Text layers are not picked yet.)
    static bool IsSelectable(const GR_ManipulableObj* handle);

    // --- Adding --------------------------------------------------------------------------------------------------
    // Every layer and text layer under the node; true when the subtree held any.
    bool AddToSelection(UT_Node& node);
    // The layer's lines and filled contours, or its whole top-level group. Always true.
    bool AddToSelection(GR_Layer& layer);
    bool AddToSelection(GR_TextLayerInterface& textLayer);
    // What a picked handle designates: a contour, or a stroke with the strokes joined to it in the same line style.
    // False for anything else.
    bool AddToSelection(GR_DrawingAccess& access, const GR_ManipulableObj* handle);
    // An area selection: the line-style strokes among the strokes (with their connected strokes) and the filled
    // areas on either side of each stroke. A layer met keeps its entry even when nothing of it was selected.
    void AddStrokesToSelection(GR_DrawingAccess& access, const GR_StrokeSet& strokes);
    // A selection in position form, over the drawing bound to the access. Throws std::out_of_range for a region
    // naming a stroke its container does not have.
    void AddStrokesToSelection(GR_DrawingAccess& access, const ConstStrokeDataMap& selection);

    // --- Removing ------------------------------------------------------------------------------------------------
    // What a picked handle designates; a layer in a group takes its whole group with it. True when something went.
    bool RemoveFromSelection(GR_DrawingAccess& access, const GR_ManipulableObj* handle);
    // The one text layer, even when it is grouped; true when it was selected.
    bool RemoveFromSelection(GR_TextLayerInterface& textLayer);

    // --- Queries -------------------------------------------------------------------------------------------------
    bool IsInSelection(const GR_ManipulableObj* handle) const;
    // A selected line-style stroke, or a stroke on the boundary of a selected contour or of a contour inside one.
    bool IsInSelection(const GR_VectorStroke* stroke) const;
    // The width of a selected visible line: a thick line's thickness truncated, 0 for a hair line. False, with the
    // width untouched, when none is selected.
    bool GetLineWidth(unsigned& width) const;
    // Empty for an empty selection.
    GR_Box2d GetBoundingBox() const;
    // Contours and strokes of layers outside groups, plus one per group.
    unsigned CountPrimaryObjects() const;
    // Text layers outside groups, plus one per group of text layers.
    unsigned CountPrimaryTextObjects() const;
    bool DetermineIfHasGroups() const;
    bool HasContour() const;
    bool HasLineStyle() const;
    bool HasText() const { return !m_textLayers.empty(); }
    LayerMap::iterator FindLayer(const GR_Layer* layer);
    LayerMap::const_iterator FindLayer(const GR_Layer* layer) const;
    TextLayerList::iterator FindTextLayer(const GR_TextLayerInterface* textLayer);
    TextLayerList::const_iterator FindTextLayer(const GR_TextLayerInterface* textLayer) const;
    const LayerMap& GetLayers() const { return m_layers; }
    const TextLayerList& GetTextLayers() const { return m_textLayers; }
    // Adds the primary node of every selected layer and text layer (the set is not cleared first).
    void GetSelectedPrimaryNodes(NodeSet& nodes) const;

    // --- Position form -------------------------------------------------------------------------------------------
    // The layer's selection in position form; true when it names strokes.
    bool GetSelection(const GR_Layer* layer, ConstStrokeDataContainer& container) const;
    // Every layer's, keyed by the position of the layer's node.
    void GetSelection(ConstStrokeDataMap& selection) const;
    // Appends the contour as a region of the strokes met walking its boundary.
    static void GetContourStrokes(const GR_Contour* contour, ConstStrokeDataContainer& container);

    // --- Selection record ----------------------------------------------------------------------------------------
    // Writes the record of the whole selection for the context's current drawing; true when a layer or a text layer
    // was written.
    virtual bool Store(DT_SelectionContext& context, CPersistentStore& store) const;
    // Reads a record and adds what it finds, translating stored positions when a translation is given. A record of
    // another drawing is read to its end and selects nothing. Without a vector drawing the record is read through
    // as well, so that a caller reading on stays in step, and the answer is false. Read errors (DB_Exception) and
    // regions naming missing strokes (std::out_of_range) pass on; what was added before stays.
    virtual bool Restore(DT_SelectionContext& context, CPersistentStore& store,
                         const LayerTranslate* translate = nullptr);
    // The layer part of a record alone, for a selection in position form; true when the map was not empty.
    static bool StoreStrokes(DT_SelectionContext& context, CPersistentStore& store,
                             const ConstStrokeDataMap& selection);
    static bool StoreStrokes(DT_SelectionContext& context, CPersistentStore& store, const StrokeDataMap& selection);
    // Reads a layer part written by StoreStrokes and adds it; as Restore otherwise.
    bool RestoreStrokes(DT_SelectionContext& context, CPersistentStore& store, const LayerTranslate* translate);
    static void StoreTopography(CPersistentStore& store, const RegionSet& regions);
    // Replaces the regions by those read; regions without an index are dropped.
    static void RestoreTopography(CPersistentStore& store, RegionSet& regions);
    // Drops the strokes that were not found and every region that needs one, renumbering the rest. Throws
    // std::out_of_range for a region index past the stroke list.
    static void RemoveUnrestoredStrokes(ConstStrokeDataContainer& container);

    // --- Building steps ------------------------------------------------------------------------------------------
    // The layer's lines and filled contours; no entry is left when it has neither.
    void LowLevelAddLayer(GR_Layer& layer);
    // The stroke if it is a line (with its connected strokes) and the filled areas at both its ends.
    void LowLevelAddStroke(GR_DrawingAccess& access, LayerMap::value_type& entry, GR_VectorStroke* stroke);
    // The regions of the container that the layer still has.
    void LowLevelAddStrokes(LayerMap::value_type& entry, const ConstStrokeDataContainer& container);

    // The outline of every selected contour, line and text layer.
    void Draw(CGraphicOps& context) const;

private:
    void DrawOutlines(CGraphicOps& context) const;
    // What the outlines' points and colours are made of: the selected objects, the content of their drawings, the
    // discretisation and the colour the context gives the outline colour.
    std::uint64_t OutlineKey(CGraphicOps& context) const;

    bool ReadRecord(DT_SelectionContext& context, CPersistentStore& store, const LayerTranslate* translate,
                    bool withText);
    // Null drawing: the text part is read through and selects nothing.
    void ReadTextPart(GR_VectorDrawingObj* drawing, CPersistentStore& store, const LayerTranslate* translate);
    void AddPrimaryNodes(const NodeSet& nodes);

    LayerMap m_layers;
    TextLayerList m_textLayers;
    mutable DT_RecordedOutline m_outlines;
};

// Records the node events of an edit while attached to the drawing's editing interface, and then tells where the
// layers of a stored selection went, so that RestoreStrokes finds them at their new places.
class DT_DrawingSelection::ChangeListener : public GR_DrawingAccess::GR_ChangeListener,
                                            public DT_DrawingSelection::LayerTranslate
{
public:
    ChangeListener() = default;
    ~ChangeListener() override;

    UT_NodePosition operator()(const UT_NodePosition& position) const override;
};
