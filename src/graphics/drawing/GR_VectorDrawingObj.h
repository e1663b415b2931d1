#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GR_Contour;
class GR_Layer;
class GR_LayerNode;
class GR_StrokeData;
class GR_TextNode;
class GR_VectorStroke;
class UT_Node;
class UT_NodePosition;

// A vector drawing: a tree of stroke layers and a tree of text layers, and the path store that holds every stroke
// path of the drawing once.
//
// Both trees have a plain UT_Node as root (null while the tree is empty) and plain UT_Nodes as groups; their leaves
// are GR_LayerNodes (each owning one GR_Layer) and GR_TextNodes (each owning one text layer). Layers are painted in
// depth-first leaf order, first child first: the first layer leaf is the bottom layer. All text is painted above all
// layers.
//
// Stroke paths never change. A stroke points at its entry of the path store; strokes whose paths have the same shape
// (the same points and curve degrees) share one stored path, their geometry group. An entry is removed, and its path
// deleted, as soon as its last stroke leaves it, so the store never holds a path that no stroke uses.
//
// Everything that edits strokes goes through the editing interface of the drawing, which calls the operations here.
class GR_VectorDrawingObj : public GR_DrawingObj
{
public:
    // The order of stored paths by shape (GR_BezierPath2d::BezierPath2dLessXY). Lookups may use a plain pointer.
    struct BezierPath2dLessXY
    {
        using is_transparent = void;

        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            return GR_BezierPath2d::BezierPath2dLessXY()(PathOf(a), PathOf(b));
        }

    private:
        static const GR_BezierPath2d& PathOf(const GR_BezierPath2d& path) { return path; }
        static const GR_BezierPath2d& PathOf(const GR_BezierPath2d* path) { return *path; }
    };

    // The path lies in its entry's own node, so that a stroke's path and its group are one block of the heap; map
    // nodes never move, so a pointer to a stored path stays good as long as its entry.
    using PathStore = std::map<GR_BezierPath2d, GR_StrokeSet, BezierPath2dLessXY>;

    // The entries a store was given as copies of another drawing's stored paths that several strokes share, found by
    // the source's path object (an open-addressed table: one probe where an ordered lookup compares shapes all the way
    // down the store). A path of one stroke is copied once, with that stroke, and never looked for.
    class PathCopies
    {
    public:
        // Room for a copy of every path in the source's store, taken when the first shared path is copied.
        explicit PathCopies(const GR_VectorDrawingObj& source);

    private:
        friend class GR_VectorDrawingObj;
        struct Slot
        {
            const GR_BezierPath2d* source = nullptr;
            PathStore::iterator entry;
        };
        std::size_t SlotOf(const GR_BezierPath2d* source) const;
        void Add(const GR_BezierPath2d* source, PathStore::iterator entry);
        // Null when the path has no copy yet.
        const Slot* Find(const GR_BezierPath2d* source) const;

        const GR_VectorDrawingObj& m_source;
        std::vector<Slot> m_slots;
    };

    // The entries of the moved copies of one layer's paths, each path moved by one grid step (a translation by a
    // multiple of the 1/1024 grid that keeps every point a single-precision grid point). A translation keeps the
    // order of shapes, so the copies of a layer holding a good share of the store are placed in one walk of the store
    // in its order, each from the place of the one before, instead of a descent of the store each; the copies of
    // other paths are placed as they are asked for. An entry no stroke took is removed with the table.
    class MovedPaths
    {
    public:
        MovedPaths(GR_VectorDrawingObj& store, const GR_Layer& source, const GR_Point2d& step);
        ~MovedPaths();
        MovedPaths(const MovedPaths&) = delete;
        MovedPaths& operator=(const MovedPaths&) = delete;

    private:
        friend class GR_VectorDrawingObj;
        struct Slot
        {
            const GR_BezierPath2d* source = nullptr;
            PathStore::iterator entry;
        };
        // The entry of the source path's moved copy, placed now when missing.
        // With `near`, the source's entry in the store, the copy's place is looked for from there first.
        PathStore::iterator EntryFor(const GR_BezierPath2d& source, const PathStore::iterator* near = nullptr);
        GR_BezierPath2d Moved(const GR_BezierPath2d& source) const;
        void PlaceInStoreOrder(const GR_Layer& source);
        std::size_t SlotOf(const GR_BezierPath2d* source) const;
        void Add(const GR_BezierPath2d* source, PathStore::iterator entry);

        GR_VectorDrawingObj& m_store;
        GR_Point2d m_step;
        std::vector<Slot> m_slots;
        std::size_t m_used = 0;
    };

    // The strokes of the layer tree that left and came between two stamps: those that left by serial (they are
    // deleted), those that came by serial with the stroke.
    struct StrokeChanges
    {
        std::vector<uint64_t> m_left;
        std::map<uint64_t, GR_VectorStroke*> m_came;

        // Adds what the strokes of the layers of the node's subtree do after what was noted already.
        void NoteLeaving(const UT_Node& node);
        void NoteCame(const UT_Node& node);
    };

    // No pivot, no trees, an empty path store, no self-merge mark.
    GR_VectorDrawingObj();
    ~GR_VectorDrawingObj() override;

    // --- Pivot and self-merge mark ------------------------------------------------------------------------------
    // The pivot belongs to the level and the selection tools; nothing in the drawing model uses it.
    bool HasPivot() const { return m_hasPivot; }
    const GR_Point2d& GetPivot() const { return m_pivot; }
    void SetPivot(const GR_Point2d& pivot);
    // Back to no pivot at (0, 0).
    void ClearPivot();
    // 0 none; 1 or 2: merge the drawing with itself the next time an editing interface takes it, resolving colours
    // topologically (1) or heuristically (2).
    uint8_t GetSelfMergeMark() const { return m_selfMergeMark; }
    void SetSelfMergeMark(uint8_t mark) { m_selfMergeMark = mark; }

    // --- Trees ------------------------------------------------------------------------------------------------
    const UT_Node* GetRootnode() const { return m_layerRoot.get(); }
    const UT_Node* GetConstRootnode() const { return m_layerRoot.get(); }
    UT_Node* GetNonConstRootnode() { return m_layerRoot.get(); }
    const UT_Node* GetTextRootnode() const { return m_textRoot.get(); }
    UT_Node* GetNonConstTextRootnode() { return m_textRoot.get(); }

    // Links a detached node into the layer tree so that it sits at the position: [0, 0] makes it the first child of
    // the root (the root is made when there is none); [..., k] with k > 0 puts it right after child k - 1, which must
    // exist. The drawing owns the node from then on. False, with nothing changed, when the position names no place
    // (it is shorter than two indices, leads through a missing node or asks for a child past the last).
    bool InsertNodeAt(const UT_NodePosition& position, UT_Node& node);
    bool InsertTextNodeAt(const UT_NodePosition& position, UT_Node& node);
    // Deletes a node of either tree with its subtree, and the root with it when the root is left without children.
    // False, with nothing changed, for null or for a node of neither tree.
    bool Erase(UT_Node* node);

    GR_LayerNode* GetBottomLayerNode();
    const GR_LayerNode* GetBottomLayerNode() const;
    GR_LayerNode* GetTopLayerNode();
    const GR_LayerNode* GetTopLayerNode() const;
    GR_Layer* GetBottomLayer() const;
    GR_Layer* GetTopLayer() const;
    GR_TextNode* GetBottomTextNode() const;
    GR_TextNode* GetTopTextNode() const;

    int GetLayerCount() const;
    // The n-th layer from the bottom; null past the last.
    GR_Layer* GetLayerAt(unsigned int n) const;
    // Null without a tree or for an empty position.
    UT_Node* GetNodeAt(const UT_NodePosition& position);
    const UT_Node* GetNodeAt(const UT_NodePosition& position) const;
    UT_Node* GetTextNodeAt(const UT_NodePosition& position);
    const UT_Node* GetTextNodeAt(const UT_NodePosition& position) const;
    // The layer of the layer node at the position; null when the node there is no layer node.
    GR_Layer* GetLayerAt(const UT_NodePosition& position) const;

    // Deletes both trees with every layer and text layer.
    void DeleteGraph();
    // Empties the drawing (trees, path store, self-merge mark) and marks it modified.
    void ClearContent();
    // Empties the path store and deletes its paths.
    void DeleteSharedBezierPaths();

    // --- Path store (strokes manage their own entries through these) ------------------------------------------
    // Gives a new stroke the stored path equal to the data's path put on the 1/1024 grid, straightened and in its
    // most compact form. A path with a coordinate that is not finite is stored empty, which makes the stroke
    // degenerate: layers refuse it, and no NaN ever reaches the ordered store.
    void Insert(GR_VectorStroke* stroke, const GR_StrokeData& data);
    // Gives a new stroke the path of another stroke: its very entry within one drawing, else the entry of the same
    // shape in this drawing's store (added unchanged when missing).
    // With copies of the store that holds the source's path, a shared path's copy is found there or made and noted.
    // A stroke given a copy must live as long as the copies are used: the table would still name the entry that its
    // last stroke took away.
    void Copy(GR_VectorStroke* stroke, const GR_VectorStroke* source, PathCopies* copies = nullptr);
    // Gives a new stroke the stored path of a stroke of the moved layer, moved: the entry Insert would give it for
    // that path's moved copy (its points on the grid already, straightened and compacted as Insert does).
    void InsertMoved(GR_VectorStroke* stroke, const GR_VectorStroke& source, MovedPaths& moved);
    // Moves a stroke's path entry into this store when it is held by another drawing's store.
    void Move(GR_VectorStroke* stroke);
    // Removes a stroke from its entry; the entry and its path go when no stroke is left.
    void Erase(GR_VectorStroke* stroke);
    const PathStore& GetPathStore() const { return m_pathStore; }
    // How many entries have left the path store so far: while it stays the same, every path the store held is
    // still there, at its address.
    uint64_t CountPathsErased() const { return m_pathsErased; }

    // --- Queries -------------------------------------------------------------------------------------------------
    // Union of the layer boxes (topology brought up to date) and of the corners of the text boxes.
    GR_Box2d GetBox() const;
    GR_Box2d GetWorldBBox() const override;
    // Always empty for a vector drawing.
    GR_Box2d GetDeviceBBox(CGraphicOps& context) const override;
    // Whether the path touches a stroke, lies in a coloured region or touches a text box.
    bool IsIntersecting(const GR_BezierPath2d& path) const override;
    // Each layer bottom to top, then each text layer, through the renderer adaptor of the context.
    void Draw(CGraphicOps& context) override;
    // The centre lines of the strokes of every layer in one colour, through the default renderer of drawing
    // contexts.
    void DrawOutline(CGraphicOps& context, VS_RGBA color) const;

    // Whether some region is filled with the colour or some visible line (hair or thick) is drawn in it.
    bool IsColorUsed(const CM_ColorId_t& id) const;
    // The layers, bottom to top, that fill a region with the colour or draw a visible line in it.
    void GetLayersUsingColor(const CM_ColorId_t& id, std::vector<GR_Layer*>& layers) const;
    // Whether every contour's colours agree with each other and with the nesting (colours compared as objects).
    bool IsColorCoherent() const;
    // The innermost coloured region around the point, searching layers from the top down; null when none.
    GR_Contour* FindContainingContour(const GR_Point2d& point) const;
    // Appends, for each layer bottom to top and each stroke in list order, a new stroke description (owned by the
    // caller) of the stroke.
    void GetAllDataStrokes(std::vector<GR_StrokeData*>& strokes) const;

    // --- Stroke ledger ------------------------------------------------------------------------------------------
    // A change of the layer tree made outside the editing interface (the undo and the redo of an edit) makes every
    // index of the drawing's strokes stale. While a ledger is open, the strokes of every node erased and inserted here
    // are noted, and the one who changes the tree otherwise notes what it changed; a closed ledger tells an index kept
    // at its opening stamp which strokes to forget and which to add. The last closed ledgers stay, each opened where
    // the one before closed; a change between them cuts the chain. A failure while open abandons it.
    void OpenStrokeLedger();
    void NoteStrokesLeaving(const UT_Node& node);
    void NoteStrokesCame(const UT_Node& node);
    void CloseStrokeLedger();
    void AbandonStrokeLedger();
    // What the ledgers noted from the stamp to the drawing's present stamp; false when they do not lead there.
    bool CollectStrokeChangesSince(const GR_DrawingObjModif& stamp, StrokeChanges& changes) const;

    // --- Stored form --------------------------------------------------------------------------------------------
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

private:
    static bool InsertNodeInto(std::unique_ptr<UT_Node>& root, const UT_NodePosition& position, UT_Node& node);
    static bool EraseFrom(std::unique_ptr<UT_Node>& root, UT_Node& node);
    // The store entry of the path's shape, added with a copy of the path when missing.
    PathStore::iterator FindOrAddPath(const GR_BezierPath2d& path);
    // The entry copying an entry of the copies' source store, added when missing.
    PathStore::iterator CopyEntry(PathStore::const_iterator sourceEntry, PathCopies& copies);
    // The entry of the path's shape, added with the path when missing.
    PathStore::iterator FindOrAddMoving(GR_BezierPath2d&& path, const PathStore::iterator* near);
    // The store's lower bound of the path, looked for within a few steps of the entry; false when it lies farther.
    bool FindLowerBoundNear(const GR_BezierPath2d& path, PathStore::iterator near, PathStore::iterator& bound) const;
    // Points the stroke at the entry and adds it to the entry's group, leaving the entry it held.
    void Join(GR_VectorStroke* stroke, PathStore::iterator entry);
    // Removes the stroke from the entry it holds in this store; drops the entry when it empties.
    void LeaveEntry(GR_VectorStroke* stroke);
    void ErasePathEntry(PathStore::iterator entry);

    bool m_hasPivot = false;
    GR_Point2d m_pivot;
    std::unique_ptr<UT_Node> m_layerRoot;
    std::unique_ptr<UT_Node> m_textRoot;
    PathStore m_pathStore;
    uint64_t m_pathsErased = 0;
    uint8_t m_selfMergeMark = 0;
    struct StrokeLedger
    {
        GR_DrawingObjModif m_from;
        // The default value, which no drawing carries, while the ledger is open.
        GR_DrawingObjModif m_to;
        StrokeChanges m_changes;
    };
    std::vector<StrokeLedger> m_ledgers;
    bool m_ledgerOpen = false;
};
