#pragma once

#include "foundation/shared/UT_List.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_LayerType.h"
#include "graphics/drawing/GR_Joint.h"
#include "graphics/drawing/GR_JointTable.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CGraphicOps;
class GR_Component;
class GR_Contour;
class GR_LayerNode;
class GR_StrokeData;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// One leaf of a drawing's layer tree: a list of strokes that are planar among themselves (two strokes meet only at
// their ends), the joints where their ends meet, and the topology derived from both: the contours (faces) and
// components (connected pieces) of the planar graph.
//
// At rest every stroke of the list has the layer as current and destination layer and is not degenerate; each end of
// each stroke is in the ring of exactly one joint, the one at its position; distinct joints have distinct positions.
//
// The topology is built lazily: inserting or erasing a stroke marks it out of date, and the first query afterwards
// brings it up to date: by walking again only the components the changed strokes touch when they are few, else from
// scratch. Either way the lists come out as a build from scratch makes them. Pointers to contours and components are
// valid only until the strokes change.
class GR_Layer
{
public:
    using LayerType = GR_LayerType;
    using enum GR_LayerType;

    // A sweep event of the nesting step: a contour passing the sweep line, or (null contour) a component whose
    // inner box has been passed.
    struct TopologyEvent
    {
        GR_Contour* m_contour = nullptr;
        GR_Component* m_component = nullptr;
    };

    // A stroke's marks in the walk that passed it (passed, each end walked) and the component it put the stroke in.
    struct StrokeMark
    {
        bool m_passed = false;
        bool m_walked[2] = {false, false};
        // While a walk runs: one more than the place of the stroke's boxes among those the walk took; none yet at 0.
        uint32_t m_boxes = 0;
        GR_Component* m_component = nullptr;
    };

    using StrokeList = UT_List<GR_VectorStroke*>;
    // One joint per distinct end position; walked in x-then-y order of the position.
    using JointSet = GR_JointTable;

    GR_Layer(GR_VectorDrawingObj* drawing, LayerType type);
    GR_Layer(const GR_Layer&) = delete;
    GR_Layer& operator=(const GR_Layer&) = delete;
    // Deletes the topology and every stroke, drops its cached rendering and unlinks the layer from its node.
    ~GR_Layer();

    uint64_t GetSerial() const { return m_serial; }
    GR_VectorDrawingObj* GetDrawing() const { return m_drawing; }
    GR_LayerNode* GetLayerNode() const { return m_layerNode; }
    void SetLayerNode(GR_LayerNode* node) { m_layerNode = node; }
    LayerType GetLayerType() const { return m_type; }
    void SetLayerType(LayerType type) { m_type = type; }

    // The key of the layer's cached rendering in the canvas-object cache, taken on first use.
    VS_CanvasObjId GetCanvasObjId() const;
    // Whether the key was taken: a layer without one has nothing in the cache.
    bool HasCanvasObjId() const { return m_canvasObjId != 0; }
    // Draws the layer onto the context's canvas through the default renderer of drawing contexts (the layer
    // renderer once it is installed; nothing before).
    void Draw(CGraphicOps& context) const;

    // --- Strokes and joints ---------------------------------------------------------------------------------------
    const StrokeList& GetStrokes() const { return m_strokes; }
    int32_t GetStrokeCount() const { return m_strokes.size(); }
    // Whether the strokes are known to cross none of each other (nor themselves): an empty layer, or one the editing
    // interface marked after a bracket that searched for crossings every stroke it put in. Every insert clears the
    // mark (reads, undo steps and raw inserts put strokes in unsearched); erasing keeps it. In memory only: a layer
    // read from a file starts unmarked, whatever wrote it.
    bool IsCheckedPlanar() const { return m_checkedPlanar || m_strokes.empty(); }
    void MarkCheckedPlanar() { m_checkedPlanar = true; }
    // The strokes in list order, copied out so that the copy stays valid while strokes are moved, erased or cut:
    // what the editing interface and the editors working through it walk. Changing a stroke is the editing
    // interface's business, never the layer's owner's.
    std::vector<GR_VectorStroke*> GetStrokeSnapshot() const;
    // Calls visit with each stroke in list order, for a pass that changes strokes but adds, erases or moves none: no
    // copy of the list, which for a large layer is a block that every pass would allocate and free.
    template <class Visit> void ForEachStroke(Visit&& visit) const
    {
        // A const list hands out const elements; the strokes are the layer's own and not const themselves.
        for (const GR_VectorStroke* stroke : m_strokes)
            visit(const_cast<GR_VectorStroke*>(stroke));
    }
    const JointSet& GetJoints() const { return m_joints; }
    // The joint at exactly this position, or null.
    const GR_Joint* FindJoint(const GR_Point2d& position) const;

    // Appends the stroke to the list and links its ends into the joints. The stroke's layers are the caller's to set.
    // False, with nothing changed, for a degenerate stroke or one that is already in a list.
    bool Insert(GR_VectorStroke* stroke);
    // Room in the joint table for the joints of that many stroke ends, so that strokes put in one by one do not grow
    // it step by step.
    void ReserveJoints(std::size_t ends);
    // The same, placing the stroke right before a stroke of this list (at the end for null): how undo puts a stroke
    // back where it was. False, with nothing changed, as for Insert or when next is not in this list.
    bool InsertBefore(GR_VectorStroke* stroke, const GR_VectorStroke* next);
    // Builds a stroke of the data for this layer and inserts it; deletes it again and answers false when refused.
    bool Insert(GR_StrokeData& data);
    // Takes a stroke of this layer out of the list and the joints, without deleting it. A stroke that is not in this
    // layer (null, in no list, in another layer) is refused: false, nothing changed.
    bool Erase(GR_VectorStroke* stroke);
    // Erases strokes of this layer's list, each listed once, in their order: the same list, joints, rings and topology
    // state as Erase on each in turn. When they are all of the layer's strokes (a layer emptied), the joints go at once
    // instead of a lookup in the joint table per end.
    void EraseEach(const std::vector<GR_VectorStroke*>& strokes);
    // Inserts the strokes in their order as Insert would one by one: the same list, joints and rings (ends at one
    // position are linked in the order they come). Into a layer without joints, the ends are linked in one pass in
    // position order instead of a lookup in the joint table per end: how a new layer is filled. The layer takes the
    // strokes it accepts; the refused ones are handed back in their order.
    std::vector<std::unique_ptr<GR_VectorStroke>> Insert(std::vector<std::unique_ptr<GR_VectorStroke>> strokes);
    // Links both ends of the stroke into the joints at their positions, making joints where there are none.
    void FixJoint(GR_VectorStroke* stroke);
    // Deletes every stroke. The joints would only point at deleted strokes, so they go too.
    void FreeStrokes();
    void FreeJoints();
    // The stroke of this layer with the same path (by content) that leaves the given stroke's first point; null for
    // null or when there is none.
    GR_VectorStroke* FindStroke(const GR_VectorStroke* stroke) const;

    // The box of the visible lines: hair lines add their control box, thick lines their control box grown by the
    // thickness on every side.
    GR_Box2d GetLineStyleBox() const;
    // The colour shared by every visible line; id -1 when two differ or there is none.
    CM_ColorId_t GetLineStyleColor() const;
    // Whether any stroke carries a colour on either side, the no-colour one included. Without one, no contour of the
    // layer can be filled and colour resolution has nothing to pass on, so neither needs the topology.
    bool HasSideColor() const;

    // --- Topology ---------------------------------------------------------------------------------------------
    // Whether the topology is up to date.
    bool IsTopologyBuilt() const { return m_topologyBuilt; }
    // Drops contours, components and the layer box; the next query builds them from scratch.
    void ResetTopology() const;
    // Brings them up to date when out of date.
    void UpdateTopology() const;
    void FreeContours() const;
    void FreeComponents() const;

    // The box of all control points of all strokes; empty while the topology is not built.
    const GR_Box2d& GetBox() const { return m_box; }
    // The same box, also while the topology is not built: a caller that wants only the box need not build it.
    GR_Box2d GetControlBox() const;
    // The topology lists, brought up to date first. Contours and components come in depth-first order of the
    // nesting: a component's outline before its inner contours, a contour before what lies inside it.
    const std::vector<GR_Contour*>& GetContours() const;
    const std::vector<GR_Component*>& GetComponents() const;
    const std::vector<GR_Component*>& GetTopLevelComponents() const;

    // The contour whose walk passes the end; null for a stroke of another layer or none.
    GR_Contour* FindContour(const GR_StrokeAccess& end) const;
    // The component that holds the stroke; null for null, for a stroke of another layer or none.
    GR_Component* FindComponent(const GR_VectorStroke* stroke) const;
    // The innermost inner contour that contains the point (non-zero winding); null when none.
    GR_Contour* FindContainingContour(const GR_Point2d& point) const;
    // The union of the boxes of the coloured inner contours.
    GR_Box2d GetColoredContourBox() const;
    // The union of the boxes of the inner contours whose colour is not opaque in the context's palettes.
    GR_Box2d GetSemiTransparentContourBox(const CGraphicOps& context) const;

private:
    // The joint whose ring holds the end, or null.
    GR_Joint* FindJointHolding(const GR_StrokeAccess& end);
    // Links the ends of strokes just appended to the list into a layer that had no joints.
    void LinkEndsInPositionOrder(const std::vector<GR_VectorStroke*>& strokes);

    // A stroke came in or went out: the topology, if built, goes out of date and keeps the stroke for its update; one
    // coming in clears the planar mark.
    void NoteStrokeInserted(const GR_VectorStroke* stroke);
    void NoteStrokeErased(const GR_VectorStroke* stroke);
    // Whether the topology is kept, out of date, to be patched with one change more; drops it when there would be
    // too many.
    bool KeepTopologyForChange() const;
    void BuildContoursAndComponents() const;
    // Walks the components of the strokes, oldest first, into the owned lists, marking the strokes in the table
    // (emptied first); none of the strokes may be joined to a stroke outside them. False when a walk met a stroke
    // outside them.
    template <class Strokes>
    bool WalkComponents(const Strokes& strokes, GR_StrokeTable<StrokeMark>& marks,
                        std::vector<GR_Component*>& made) const;
    // Walks again the components the strokes changed since the last update touched, and places them and every
    // component whose place they may change as the sweep would. False, with the topology left to be dropped, when
    // that is not cheaper than a build from scratch.
    bool PatchTopology() const;
    void BuildTopology() const;
    // Where the sweep of BuildTopology places the component, found by asking every inner contour of the layer; one
    // placed nowhere (it has no point) is left out of both.
    void PlaceComponent(GR_Component* component) const;
    // The build's placement of a layer of thousands of components: each placed as PlaceComponent places it.
    void PlaceAllSideBySide() const;
    void TraverseTopology() const;
    void TraverseComponent(GR_Component* component) const;
    // Where each stroke of the built topology lies, made on the first lookup after a build.
    struct StrokePlace
    {
        GR_Contour* m_contours[2] = {nullptr, nullptr}; // by extremity
        GR_Component* m_component = nullptr;
    };
    const StrokePlace* FindStrokePlace(const GR_VectorStroke* stroke) const;

    uint64_t m_serial;
    GR_VectorDrawingObj* m_drawing;
    GR_LayerNode* m_layerNode = nullptr;
    LayerType m_type;
    StrokeList m_strokes;
    bool m_checkedPlanar = false;
    JointSet m_joints;
    mutable VS_CanvasObjId m_canvasObjId = 0;

    mutable bool m_topologyBuilt = false;
    mutable std::vector<GR_Component*> m_topLevelComponents;
    mutable std::vector<GR_Component*> m_components;
    mutable std::vector<GR_Contour*> m_contours;
    // Own the objects of the two lists above, whose order the build changes.
    mutable std::vector<std::unique_ptr<GR_Component>> m_ownedComponents;
    mutable std::vector<std::unique_ptr<GR_Contour>> m_ownedContours;
    mutable GR_Box2d m_box;
    // While out of date: whether the topology is kept to be patched, and the strokes inserted since it was up to
    // date (still in the layer) and erased since (never reached through: they may be deleted).
    mutable bool m_topologyKept = false;
    mutable GR_StrokeTableSet<GR_VectorStroke> m_insertedSinceTopology;
    mutable std::vector<const GR_VectorStroke*> m_erasedSinceTopology;
    // Per stroke walked since the last build from scratch (which walks them all in it): its marks and component.
    // Entries of erased strokes stay behind.
    mutable GR_StrokeTable<StrokeMark> m_strokeMarks;
    // Looked up only, never walked; empty until a lookup needs it.
    mutable std::unordered_map<const GR_VectorStroke*, StrokePlace> m_strokePlaces;
};

// Hears of every layer about to be deleted on the thread that made the watch, whoever deletes it: undo asks whether
// the layers it watches are still in their drawing without reading one that may be gone, or walking every layer of
// the drawing to find out.
class GR_LayerDeletionWatch
{
public:
    GR_LayerDeletionWatch();
    virtual ~GR_LayerDeletionWatch();
    GR_LayerDeletionWatch(const GR_LayerDeletionWatch&) = delete;
    GR_LayerDeletionWatch& operator=(const GR_LayerDeletionWatch&) = delete;

    virtual void LayerDeleting(const GR_Layer& layer) = 0;
    // Tells every watch of this thread.
    static void Tell(const GR_Layer& layer);
};
