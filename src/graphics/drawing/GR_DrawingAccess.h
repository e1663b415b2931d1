#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeJournal.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CGraphicOps;
class GR_BezierPath2d;
class GR_Component;
class GR_Contour;
class GR_DrawingObj;
class GR_GeometricHashTable;
class GR_LayerNode;
class GR_Matrix2x3;
class GR_StrokeData;
class GR_TextLayerInterface;
class GR_TextNode;
class GR_VectorDrawingObj;
class UT_Node;

// The one editing interface of a vector drawing. Tools, importers, the paint fill and the merges change drawings
// only through it.
//
// Stroke edits are journaled inside an operation bracket (BeginOperations ... EndOperations) and applied when it
// closes: the strokes go into their layers, every stroke is cut where it crosses another of its layer, the regions
// of the changed layers get their colours by the bracket's fill type, strokes and colours are cleaned up and layers
// left empty are removed. Node-tree edits and colour and line-style changes apply at once.
//
// Every change is reported to the listeners before it happens (creations and moves after), once per layer per
// bracket, so that an undo bracket can keep a copy of what is about to change. Brackets do not nest: opening one
// while one is open throws std::logic_error, and so do journal operations outside a bracket; compound operations
// (clear, layer copy, move and erase, merges, paste, cutting, layer creation from stroke data) open their own
// bracket and must be called outside one.
//
// Every order the interface walks in (journal, changed layers, crossings, colour counts) is by creation serial or
// tree position, never by heap address, so one edit of one drawing always gives the same drawing.
class GR_DrawingAccess
{
public:
    class GR_Listener;
    class GR_ChangeListener;
    class GR_LayerListener;

    // How EndOperations gives colours to the regions of the changed layers.
    enum FillType : int32_t
    {
        NoResolution = 0,
        // The colour of the topmost layer wins; within it the newest colour reference.
        TopologicalResolution = 1,
        // Among the topmost layer's colours the one crossed into most often wins.
        TopologicalMajorityResolution = 3,
        // Each region takes the inside colour claimed by the greatest stroke length around it.
        HeuristicResolution = 4,
    };

    // The journal state of a stroke within a bracket.
    enum Operation : int32_t
    {
        OpNone = 0,
        OpInserted = 1,       // new; goes into its destination layer
        OpMoved = 2,          // leaves its current layer for its destination layer
        OpErased = 3,         // leaves its layer and is deleted
        OpInsertedErased = 4, // new and erased again; deleted without entering a layer
    };

    // A place where a path is to be cut: the representative stroke of the path's geometry group (its first stroke in
    // creation order), the path parameter, and whether the stroke crossing there is a cutting line.
    struct Intersection
    {
        GR_Point2d m_point;
        GR_VectorStroke* m_stroke = nullptr;
        double m_parameter = 0.0;
        int32_t m_cutFlag = 0;
    };
    // By stroke creation serial, then parameter: the crossings of one path form a run sorted along it.
    struct IntersectionLess
    {
        bool operator()(const Intersection& a, const Intersection& b) const;
    };

    // One colour counted while walking the regions of a layer. Elements of one layer are ordered by the creation
    // serial of the colour (null first); elements of different layers by the tree positions of the layers' nodes, so
    // the last element belongs to the topmost layer. The position is the one the interface keeps for the layer
    // while the bracket is applied: elements are made and copied for every region crossed, and a copy of the
    // position each time would be an allocation.
    struct ColorElement
    {
        GR_Layer* m_layer = nullptr;
        UT_SharedPtr<GR_Color> m_color;
        mutable int32_t m_count = 0;
        const UT_NodePosition* m_layerPosition = nullptr;

        bool operator<(const ColorElement& other) const;
    };

    // Orders of stroke ends for the work maps of the colour resolution: stroke serial, then extremity.
    using StrokeAccessLess = GR_StrokeAccess::StrokeAccessLess;
    using ScanLineStrokeAccessLess = GR_StrokeAccess::StrokeAccessLess;

    // Layers in creation order.
    struct LayerSerialLess
    {
        bool operator()(const GR_Layer* a, const GR_Layer* b) const;
    };
    using LayerSet = std::set<GR_Layer*, LayerSerialLess>;

    // --- Binding ---------------------------------------------------------------------------------------------
    // The context is used to compare colours as they look; it may be null, and then only the very same colour
    // reference looks the same.
    explicit GR_DrawingAccess(CGraphicOps* context);
    GR_DrawingAccess(const GR_DrawingAccess&) = delete;
    GR_DrawingAccess& operator=(const GR_DrawingAccess&) = delete;
    // Deletes the grid index. A bracket still open is dropped: strokes that never reached a layer are deleted and
    // moved or erased strokes stay where they are. Listeners are neither notified nor deleted.
    virtual ~GR_DrawingAccess();

    GR_VectorDrawingObj* GetCurrentDrawing() const { return m_drawing; }
    // Binds a drawing (anything but a vector drawing counts as none) and merges it with itself when it carries a
    // self-merge mark. Throws std::logic_error while a bracket is open.
    void SetCurrentDrawing(GR_DrawingObj* drawing);
    CGraphicOps* GetGrOps() const { return m_context; }
    void SetGrOps(CGraphicOps* context) { m_context = context; }

    // --- Bracket ---------------------------------------------------------------------------------------------
    class EditGuard;

    // Opens a bracket. Throws std::logic_error, changing nothing, when one is open already or no drawing is bound.
    // Callers hold a bracket through an EditGuard, so that no exception or early return leaves it open.
    void BeginOperations(FillType fillType);
    // Applies the journal, cuts, resolves colours, cleans up (cleanUp false keeps strokes that separate nothing),
    // removes emptied layers and renews the drawing's stamp. Without an open bracket it does nothing. When applying
    // fails, what was not applied yet is discarded and the bracket is closed before the exception passes on.
    void EndOperations(bool cleanUp);
    // Applies the open bracket and opens the next one with the fill type, for work that runs inside a caller's
    // bracket and needs its edits applied part way (the centre lines are cut before they are ordered). Whoever held
    // the bracket, a caller's guard, holds the new one. Throws std::logic_error without an open bracket; when
    // applying fails, no bracket is left open.
    void ApplyAndReopen(bool cleanUp, FillType fillType);
    bool IsBracketOpen() const { return m_bracketOpen; }
    FillType GetFillType() const { return m_fillType; }
    // The layers reported created or changed in the open bracket, in creation order (empty between brackets).
    const std::vector<GR_Layer*>& GetChangedLayers() const { return m_changedLayers.List(); }

    // Registers a listener (once, however often added); listeners hear events in the order they were added.
    void AddListener(GR_Listener* listener);
    void RemoveListener(GR_Listener* listener);

    // --- Stroke operations inside a bracket (std::logic_error outside one) -------------------------------------
    // A new stroke of the data bound for the layer; valid until the bracket closes. Null for a null layer.
    GR_VectorStroke* Insert(const GR_StrokeData& data, GR_Layer* layer);
    // Insert for strokes that the caller knows cross none of the others inserted this way in the bracket (strokes
    // re-created with their own geometry from one planar layer): crossings among them are not searched for, so
    // re-creating a layer costs no search; crossings with every other stroke of the bracket are found as usual.
    // The new stroke has the path of shapeOf (the data's path is not looked at), shared without a search of the
    // path store when shapeOf is of the same drawing. When shapeOf's layer is not known to be planar, no layer the
    // bracket changes is marked planar when it closes (GR_Layer::IsCheckedPlanar); CopyPlanar likewise.
    GR_VectorStroke* InsertPlanar(const GR_StrokeData& data, const GR_VectorStroke& shapeOf, GR_Layer* layer);
    // Inserts each element in order, deleting it right after; the vector is emptied.
    void Insert(std::vector<GR_StrokeData*>& data, GR_Layer* layer);
    // The same for copies of strokes of the source layer moved together by a grid move (see IsGridMove), each with
    // its own path: they cross none of each other, so they are treated as InsertPlanar treats its strokes. The layer
    // they go to must hold nothing they could cross.
    void InsertPlanar(std::vector<GR_StrokeData*>& data, GR_Layer* layer, const GR_Layer* source);
    // Copies of strokes of the source layer moved together by the matrix, for a new layer: as planar inserts when the
    // move is a grid move, the source is known to be planar (GR_Layer::IsCheckedPlanar) and the layer holds no stroke
    // yet; else inserted the plain way, searched in full. True when they went in as planar inserts.
    bool InsertMovedCopies(std::vector<GR_StrokeData*>& data, GR_Layer* layer, const GR_Layer& source,
                           const GR_Matrix2x3& matrix);
    // True when the matrix is a translation and every point of the moved paths came from a point of the snapping
    // grid that it moves onto the grid by one and the same grid step: each path, stored, is then its source's stored
    // path moved whole, and copies of strokes that crossed none of each other cross none of each other.
    static bool IsGridMove(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData*>& moved);
    // The same for copies held by value, which stay the caller's: a layer's copies in one block rather than a heap
    // block each.
    bool InsertMovedCopies(const std::vector<GR_StrokeData>& data, GR_Layer* layer, const GR_Layer& source,
                           const GR_Matrix2x3& matrix);
    static bool IsGridMove(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData>& moved);
    // Copies of every stroke of the source layer, in list order, moved by the matrix, for a new layer: the element at
    // each place gives its copy's colours, line style and end flags (its path is not looked at); there must be one
    // for each stroke. When the matrix moves each stroke's stored path by a grid step onto grid points, each copy
    // takes that path moved instead of having it computed, snapped and looked up again; else they go in as
    // InsertMovedCopies puts them. The drawing comes out the same either way. True when they went in as planar
    // inserts. Throws std::invalid_argument, inserting nothing, when the counts differ.
    bool InsertMovedLayer(const std::vector<GR_StrokeData>& attributes, GR_Layer* layer, const GR_Layer& source,
                          const GR_Matrix2x3& matrix);
    // A copy of the stroke sharing its path, bound for the layer.
    GR_VectorStroke* Copy(const GR_VectorStroke* stroke, GR_Layer* layer);
    // Copy for strokes of one planar layer, which cross none of each other: treated as InsertPlanar treats its strokes.
    GR_VectorStroke* CopyPlanar(const GR_VectorStroke* stroke, GR_Layer* layer);
    void Move(GR_VectorStroke* stroke, GR_Layer* layer);
    void Erase(GR_VectorStroke* stroke);

    // --- Compound stroke operations, each in its own bracket ------------------------------------------------
    void Copy(const GR_Layer* from, GR_Layer* to);
    // The emptied source layer is removed.
    void Move(const GR_Layer* from, GR_Layer* to);
    // The emptied layer is removed.
    void Erase(GR_Layer* layer);
    // Erases every stroke of every layer; the text tree stays.
    void Clear();
    // Cuts the drawing along the given paths (cutting lines cut, boundary lines divide); the data stays the caller's.
    void EraseStrokes(const std::vector<GR_StrokeData*>& data);
    // EraseStrokes, then deletes each element and empties the vector.
    void Erase(std::vector<GR_StrokeData*>& data);

    // --- Colours and line styles, with or without a bracket --------------------------------------------------
    // Each announces the change of the stroke's destination layer, then makes it. Within a bracket the layer is
    // announced once and resolved when the bracket closes; outside one every call announces its layer.
    void SetLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style);
    void SetColor(GR_VectorStroke* stroke, const UT_SharedPtr<GR_Color>& color, GR_VectorStroke::StrokeSide side);
    void SetInsideColor(const GR_StrokeAccess& end, const UT_SharedPtr<GR_Color>& color);
    void SetOutsideColor(const GR_StrokeAccess& end, const UT_SharedPtr<GR_Color>& color);
    void SetContourColor(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color);
    // The contour and the outline of each component directly inside it.
    void SetContourAndChildrenColor(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color);

    // --- Node tree (the layer tree unless named text) --------------------------------------------------------
    // Each returns null when the position cannot take a node.
    UT_Node* CreateGroupNodeAt(const UT_NodePosition& position);
    GR_LayerNode* CreateLayerNodeAt(GR_Layer::LayerType type, const UT_NodePosition& position);
    // Null as well when no text layer can be made (the text subsystem is not installed).
    GR_TextNode* CreateTextNodeAt(const UT_NodePosition& position);
    // A new layer right after the node among its siblings; with no node, on top of the drawing.
    GR_Layer* CreateLayerAbove(GR_Layer::LayerType type, const UT_Node* node);
    // A new layer at the node's own place, just below it; with no node, at the bottom.
    GR_Layer* CreateLayerUnder(GR_Layer::LayerType type, const UT_Node* node);
    GR_TextLayerInterface* CreateTextLayerAbove(const UT_Node* node);
    // In its own bracket: a new empty text layer on top of the text tree.
    GR_TextLayerInterface* CreateTextLayerAbove(const GR_TextLayerInterface* textLayer);
    // In their own bracket: a new layer above (under) the layer (on top, at the bottom without one) holding the
    // strokes of the data, which is consumed. Null when no stroke survived and the layer was removed again.
    GR_Layer* CreateLayerAbove(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type, const GR_Layer* layer);
    GR_Layer* CreateLayerUnder(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type, const GR_Layer* layer);
    // Outside a bracket: a layer of one stroke of the data that belongs to the drawing but to none of its nodes.
    // Searches of the grid index meet the stroke, its path joins the drawing's path store, and a later bracket may
    // copy or cut it as any stroke; but no listener hears of it, and the drawing's tree and modification stamp stay
    // as they were. For a search that tries strokes out and takes them away again (the paint fill's gap strokes),
    // without a layer node and a bracket for each. Null, with nothing changed, for a degenerate stroke. Throws
    // std::logic_error inside a bracket.
    GR_Layer* CreateDetachedLayer(const GR_StrokeData& data, GR_Layer::LayerType type);
    // Outside a bracket: takes the strokes of a detached layer out of the grid index and deletes the layer with
    // them. Throws std::logic_error inside a bracket.
    void DeleteDetachedLayer(GR_Layer* layer);
    // Inside a bracket: copies a subtree of another drawing to the position through the journal.
    void PasteNodeAt(const UT_NodePosition& position, const UT_Node& node);
    // Copies a subtree straight into the layers, without journal, cutting or colour resolution.
    void PasteNodeAtPriv(const UT_NodePosition& position, const UT_Node& node);
    // True when the node was moved (or to equals from); false, with nothing changed, when there is no node at
    // from, the destination lies inside the moved subtree or cannot take it.
    bool MoveNode(const UT_NodePosition& to, const UT_NodePosition& from);
    bool MoveTextNode(const UT_NodePosition& to, const UT_NodePosition& from, UT_NodePosition& result);
    // A layer node: its strokes are erased (in a bracket) and the emptied layer removed; true when it had strokes,
    // false for a layer without strokes, which stays. A group: erased with everything in it, true. No node: false.
    // Throws std::logic_error inside a bracket.
    bool EraseNodeAt(const UT_NodePosition& position);
    // True when a text node was there and was erased.
    bool EraseTextNodeAt(const UT_NodePosition& position);
    void SetLayerType(GR_Layer* layer, GR_Layer::LayerType type);
    // Sends an event to every listener; layer creations and changes only once per layer within a bracket. (The
    // listener class is completed after this one, hence the deferred parameter type.)
    template <class Listener = GR_Listener> void Notify(const UT_Node& node, const typename Listener::Event& event)
    {
        NotifyEvent(node, event.m_type, event.m_position, event.m_secondPosition);
    }
    // An event of the type about the layer's node.
    void Notify(GR_Layer* layer, int32_t type);
    // Announce and remove a node with its subtree, then every group left empty above it (not the root).
    void LowLevelEraseNode(UT_Node* node);
    void LowLevelEraseTextNode(UT_Node* node);

    // --- Queries, paste and merges ---------------------------------------------------------------------------
    // Makes the grid index match the current drawing.
    void LoadMatrix() const;
    // The grid index of the current drawing's strokes, made to match it first; null without a drawing. Edits keep
    // it current, so searches between edits share it instead of indexing the drawing again. Its queries name
    // candidates, the exact tests are the caller's. The pointer is good until the next edit or binding.
    const GR_GeometricHashTable* GetGridIndex() const;
    // The stroke nearest to the point within the squared distance limit (strictly), with the path parameter of its
    // nearest point; the stroke is the first of its geometry group. False when none.
    bool GetClosestPoint(const GR_Point2d& point, double limitSq, std::pair<GR_VectorStroke*, double>& result) const;
    // Adds the strokes the closed path encloses at an end or crosses (shared ends count), and with containment those
    // whose own path encloses the path's first point. Without a drawing the set is emptied.
    void GetIntersectingVectorStroke(const GR_BezierPath2d& path, GR_StrokeSet& result, bool containment) const;
    // Adds the stroke and every stroke connected to it end to end with an equal line style; ends cut by a cutting
    // line stop the chain.
    static void FindConnectedLineStyles(GR_VectorStroke* stroke, GR_StrokeSet& result);
    // The type all layers of the set share; general (0) for an empty set or mixed types.
    GR_Layer::LayerType GetLayerType(const LayerSet& layers) const;
    // Pastes the layer tree of another drawing on top of the current one (cut and resolved like any edit; into an
    // empty drawing as it is), then renews every colour reference of the current drawing.
    void Paste(const GR_VectorDrawingObj* source);
    void PasteOnEmptyDrawing(const GR_VectorDrawingObj* source);
    // Re-inserts every stroke of the current drawing through one bracket and clears the self-merge mark.
    void SelfMergeCurrentDrawing();
    // Merges all layers (the given layers) into one new top layer that looks the same.
    void Merge();
    void Merge(const LayerSet& layers);

private:
    using Journal = GR_StrokeJournal<Operation>;
    using CrossingSet = std::set<Intersection, IntersectionLess>;
    // The contours that pass a stroke's two ends, by the stroke's address. Only looked up, never walked; one block
    // instead of a node per end of the layer, and no sort of every end of the layer to look a few up.
    using ContourMap = GR_StrokeTable<std::array<GR_Contour*, 2>>;
    // The strokes of a bracket inserted by InsertPlanar and still in its journal. A large planar bracket adds
    // thousands and asks about each several times: they are marked in one open-addressed block and listed in the
    // order they came, which is creation order, instead of a hash node each.
    class PlanarInserts
    {
    public:
        void insert(const GR_VectorStroke* stroke);
        void erase(const GR_VectorStroke* stroke);
        // Room for that many more strokes.
        void Reserve(std::size_t more);
        bool contains(const GR_VectorStroke* stroke) const
        {
            const bool* marked = m_marked.Find(stroke);
            return marked && *marked;
        }
        bool empty() const { return m_count == 0; }
        // The strokes still in, in the order they came. A stroke erased and deleted may leave its address listed, and
        // a new stroke at that address be added again: such a stroke may be named twice.
        template <class Visit> void ForEach(Visit visit) const
        {
            for (const GR_VectorStroke* stroke : m_added) {
                if (contains(stroke))
                    visit(stroke);
            }
        }
        // Forgets every stroke and gives back the room, which a large bracket would otherwise keep.
        void Drop();

    private:
        std::vector<const GR_VectorStroke*> m_added;
        GR_StrokeTable<bool> m_marked;
        std::size_t m_count = 0;
    };

    // The layers announced in a bracket, in creation order. A bracket names a layer or two (each of the thousand
    // brackets of a paint fill its own gap layer): a sorted list keeps its room between brackets, where a tree took
    // a node per layer. Layers of one serial count as one.
    class ChangedLayers
    {
    public:
        // False when a layer of its serial is listed already.
        bool insert(GR_Layer* layer);
        void erase(const GR_Layer* layer);
        bool contains(const GR_Layer* layer) const;
        bool empty() const { return m_layers.empty(); }
        void clear() { m_layers.clear(); }
        const std::vector<GR_Layer*>& List() const { return m_layers; }
        // Where the first layer newer than the given one is listed: a walk that may see layers come steps on from
        // the layer it was at, as a walk of a tree would, and neither repeats nor skips a layer.
        std::size_t IndexAfter(const GR_Layer* layer) const;

    private:
        std::vector<GR_Layer*>::const_iterator LowerBound(const GR_Layer* layer) const;

        std::vector<GR_Layer*> m_layers;
    };

    // --- Bracket internals ---
    void RequireBracket(const char* operation) const;
    // Closes an open bracket without applying it: strokes that never reached a layer are deleted, moved or erased
    // strokes stay where they are. Node-tree, colour and line-style changes were made at once and stay.
    void DiscardOperations();
    // Drops the work state of a bracket that EndOperations has applied or given up on.
    void FinishBracket();
    // Empties the planar inserts and gives back their room.
    void DropPlanarInserts();
    // Empties the contour lookup of the colour resolution and gives back its room.
    void DropContourMap();
    // The contour of the lookup that passes the end (the last one listed for it); null when none does.
    GR_Contour* FindContourOfEnd(const GR_StrokeAccess& end) const;
    // True when the journal holds only erasures and planar inserts.
    bool LooksForNoCrossing() const;
    // The passes of EndOperations.
    void ApplyOperations(bool cleanUp);
    Operation& JournalEntry(GR_VectorStroke* stroke);
    // Inserts each element in order, as a planar insert or a plain one, deleting it right after; the vector is
    // emptied.
    void InsertEach(std::vector<GR_StrokeData*>& data, GR_Layer* layer, bool planar);
    // IsGridMove of one moved path, the matrix a translation by about the grid step.
    static bool IsGridMovedPath(const GR_Matrix2x3& matrix, const GR_Point2d& step, const GR_BezierPath2d& path);
    static bool IsTranslation(const GR_Matrix2x3& matrix);
    // True when the matrix is a translation and each copy is the stroke at its place in the source's list moved by
    // the grid step: its points, snapped, are the source's stored points moved by the step, both within the extent
    // IsGridMove holds its moves to, in the form of the source's path. Each copy, stored, is then its source's stored
    // path moved.
    static bool IsGridMoveOfEach(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData>& moved,
                                 const GR_Layer& source);
    static bool IsGridMovedCopy(const GR_Point2d& step, const GR_BezierPath2d& moved, const GR_BezierPath2d& stored);
    // The same for the copies the matrix makes of every stroke of the layer (their points as the paths' product
    // gives them), without making them.
    static bool IsGridMoveOfLayer(const GR_Matrix2x3& matrix, const GR_Layer& source);
    // Inserts copies that pass IsGridMoveOfEach, each taking its source's stored path moved by the step.
    void InsertGridMovedCopies(const std::vector<GR_StrokeData>& data, GR_Layer& layer, const GR_Layer& source,
                               const GR_Point2d& step, bool planar);
    // Inside a fresh bracket: takes every stroke of the layer out at once and deletes them, as a journal of their
    // erasures would when applied. The strokes are the layer's whole list, each held by the layer as destination.
    void EraseAllStrokesOf(GR_Layer& layer, std::vector<GR_VectorStroke*>& strokes);

    // --- Planar marks ---
    // Lists a layer as changed in the bracket; false when it was listed already. A layer not known to be planar when
    // first listed stays unmarked when the bracket closes.
    bool ListChangedLayer(GR_Layer* layer);
    // A layer that gets a stroke no search checks against all of the layer's others.
    void NoteUncheckedLayer(const GR_Layer* layer);
    bool IsUncheckedLayer(const GR_Layer* layer) const;
    // Planar inserts vouched for by their source layer: one not known to be planar leaves every layer unmarked.
    void NotePlanarSource(const GR_Layer* source);
    // Marks the changed layers whose every new stroke the bracket searched, as GR_Layer::IsCheckedPlanar tells.
    void MarkCheckedLayers();
    void MarkModifiedOutsideBracket(GR_Layer* layer);
    // Sets the stroke's destination, moving its path into the destination's drawing first.
    static void SetDestination(GR_VectorStroke* stroke, GR_Layer* layer);
    // Forgets the layers and strokes of a subtree about to be deleted (journal, changed layers, grid index).
    void ForgetSubtree(UT_Node& node);
    void EraseNode(UT_Node* node, GR_VectorDrawingObj* drawing);
    // The positions are taken over by the event the listeners hear.
    void NotifyEvent(const UT_Node& node, int32_t type, UT_NodePosition position, UT_NodePosition secondPosition);
    GR_Layer* CreateLayerFromData(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type, const GR_Layer* layer,
                                  bool above);
    bool IndexesDrawingOf(const GR_VectorStroke* stroke) const;
    // A new grid index of the strokes of the current drawing's layers, with or without those of the journal.
    void IndexLayerStrokes(bool leaveOutJournal) const;
    // Brings a grid kept for the current drawing up to its present stamp with what the drawing's stroke ledgers
    // noted of the changes made since (an undo, a redo); false, leaving the grid as it was, when they do not tell.
    bool CatchUpGrid() const;
    // [0, index]: a place among the top-level nodes of a tree.
    static UT_NodePosition TopLevelPosition(unsigned index);

    // --- Intersections and splitting ---
    void ExecuteOperations();
    void FindIntersections(CrossingSet& crossings, bool search);
    // The strokes of every cell of the grid that the path passes through, a stroke once per record in those cells.
    void CollectGridStrokes(const GR_BezierPath2d& path, std::vector<GR_VectorStroke*>& strokes);
    // The grid's runs of the path (into the crossing work's runs) and the cells they name, each once, ascending.
    const std::vector<int32_t>& QueryPathCells(const GR_BezierPath2d& path);
    // Empties the journal of a pass that searches nothing and indexes nothing, clearing the new mark of every stroke
    // of each journaled path as its turn would.
    void LeaveJournalUnsearched();
    // Whether every stroke of the layers the current turn searches is one of the path's own strokes (the group).
    bool SearchedLayersHoldOnly(const std::vector<GR_VectorStroke*>& group) const;
    void SplitStrokes(const CrossingSet& crossings);
    // Deletes a stroke that is in no planar insert of the bracket: one that was in a layer before it, or any stroke
    // once the journal is empty.
    void DeleteStroke(GR_VectorStroke* stroke);
    // Deletes a stroke inserted in this bracket, which may be a planar insert.
    void DeleteInsertedStroke(GR_VectorStroke* stroke);
    // Takes the stroke out of the layer whose list holds it, trying the given layer first; false when no layer it
    // names holds it.
    static bool TakeOutOfLayer(GR_VectorStroke* stroke, GR_Layer* holder);
    static GR_VectorStroke* Representative(const GR_VectorStroke* stroke);
    static const GR_StrokeSet& GeometryGroup(const GR_VectorStroke* stroke);

    // --- Colour resolution and clean-up ---
    void ResolveColors(GR_Layer* layer);
    void TopologicalResolveColors(GR_Layer* layer);
    void TopologicalResolveColors(GR_Contour* contour);
    void SetContourColorAndLineStyle(const GR_Contour* contour);
    void InsertColor(GR_Layer* layer, const UT_SharedPtr<GR_Color>& color, int delta);
    bool GetTopColorElement(ColorElement& result) const;
    void HeuristicResolveColors(GR_Layer* layer);
    void CleanUpStrokes(GR_Layer* layer, bool cleanUp);
    // Replaces each run of duplicated strokes around a joint by one copy, adding the run's strokes to the removal.
    void MergeDuplicateRuns(GR_Layer* layer, GR_StrokeSet& removal);
    void CleanUpColors(GR_Layer* layer);
    void CleanUpColors(const GR_Component* component);
    void CleanUpColors(const GR_Contour* contour);
    const UT_NodePosition& LayerPosition(GR_Layer* layer);

    // --- Paste ---
    void RenewColorReferences();

    GR_VectorDrawingObj* m_drawing = nullptr;
    CGraphicOps* m_context;
    mutable std::unique_ptr<GR_GeometricHashTable> m_grid;
    mutable GR_DrawingObjModif m_gridStamp;
    // The drawing the grid was built for; compared, never read.
    mutable const GR_VectorDrawingObj* m_gridDrawing = nullptr;
    std::vector<GR_Listener*> m_listeners;
    FillType m_fillType = TopologicalResolution;
    bool m_bracketOpen = false;
    Journal m_journal;
    // Strokes of the journal inserted by InsertPlanar: their own turn of the crossing search is skipped.
    PlanarInserts m_planarInserts;
    // The layers made in the open bracket.
    std::vector<const GR_Layer*> m_bracketLayers;
    ChangedLayers m_changedLayers;
    // Serials, in ascending order, of the changed layers that are not to be marked planar when the bracket closes:
    // not known to be planar when first listed, or given a stroke no search met. By serial, as a listed layer may be
    // deleted before then.
    std::vector<uint64_t> m_uncheckedLayers;
    // The bracket put in strokes that were not checked against each other (the cutting passes ran out, or planar
    // inserts came from a layer not known to be planar): it marks no layer.
    bool m_uncheckedBracket = false;
    // The layer last found among the changed layers by Notify; null when the set has lost a layer since.
    GR_Layer* m_lastAnnounced = nullptr;
    // In ascending order, each element once. A walk counts a handful of colours and changes them at every region
    // it crosses: a sorted list that keeps its room, where a tree took a node for every colour coming back.
    std::vector<ColorElement> m_colorElements;
    ContourMap m_contourMap;
    // Tree positions of the layers met by one colour resolution; only looked up, never walked.
    std::map<const GR_Layer*, UT_NodePosition> m_layerPositions;
    // Work lists of the crossing search, kept across turns and brackets for their room: most brackets meet a stroke
    // or two, and the thousand small brackets of one paint fill would otherwise make the same lists a thousand times.
    struct CrossingWork
    {
        std::vector<GR_Segment2d::Intersection> m_found;
        std::vector<GR_VectorStroke*> m_candidates;
        std::vector<std::pair<uint64_t, GR_VectorStroke*>> m_bySerial;
        std::vector<GR_VectorStroke*> m_group;
        std::vector<GR_Layer*> m_searchLayers;
        // The runs of a turn's path in the grid and the cells they name, each once.
        std::vector<GR_GeometricHashTable::IndexStrokeSegment> m_runs;
        std::vector<int32_t> m_cells;
        // The control box of each stored path a pass has asked about, by the path's address: the turns of a pass ask
        // for the boxes of the same strokes of their layers again and again (every neighbour of every piece of a cut
        // copy), and each box is a walk over the path's points. Good for one pass: no path changes or goes during it.
        GR_StrokeTable<GR_Box2d> m_controlBoxes;
        // The boxes the crossing search halves each path into, kept likewise: every neighbour of a piece is searched
        // against it, and each search would halve both paths and box the halves again. Each path's boxes lie in
        // one run of the list, from the start the table gives.
        std::vector<GR_BezierPath2d::HalvedBox> m_halvedBoxes;
        GR_StrokeTable<uint32_t> m_halvedBoxStarts;
        // The grid's records of the strokes of a few layers, cell by cell: a layer made in the bracket (the paint
        // fill's copies) or one of a handful of strokes. A turn searching only such layers reads them here instead of
        // every stroke of the drawing in its cells, nearly all of other layers. Each record names what the turn tests
        // first, so the strokes themselves are not read. Good for one pass and for the grid as it was built: a grown
        // grid numbers its cells anew.
        struct LayerCellRecord
        {
            GR_VectorStroke* m_stroke;
            const GR_BezierPath2d* m_path;
            const GR_Layer* m_layer;
            uint64_t m_serial;
            GR_Box2d m_box;
            uint32_t m_next;
        };
        std::vector<LayerCellRecord> m_layerCellRecords;
        // Per grid cell, the first record (s_noRecord for none); sized to the grid while any layer is kept.
        std::vector<uint32_t> m_layerCellHeads;
        // The layers looked at in this pass: true when kept in the records, false when left to the grid.
        GR_StrokeTable<bool> m_layerCellLayers;
        int32_t m_layerCellRows = 0;
        int32_t m_layerCellColumns = 0;
        GR_Box2d m_layerCellGridBox;
    };
    static constexpr uint32_t s_noRecord = ~0u;
    // Whether every layer the turn searches is kept in the layer cells, keeping those not looked at yet that qualify.
    bool LayerCellsHold(const std::vector<GR_Layer*>& layers);
    // Forgets the layer cells: a new pass, or a grid that grew.
    void DropLayerCells();
    // Whether the layer cells were filed under the grid's cells as they are now.
    bool LayerCellsMatchGrid() const;
    // Files a stroke just indexed in the grid under its cells when its layer is kept.
    void NoteIndexedInLayerCells(GR_VectorStroke* stroke);
    void AddToLayerCells(GR_VectorStroke* stroke);
    // As CollectGridStrokes and the turn's first tests, from the layer cells: the strokes of the searched layers in the
    // path's cells, other than the path's own, whose control boxes meet the box, with their serials.
    void CollectLayerCellStrokes(const GR_BezierPath2d& path, const GR_Box2d& box,
                                 std::vector<std::pair<uint64_t, GR_VectorStroke*>>& bySerial);
    // The control box of the path, from the pass's table.
    GR_Box2d ControlBoxOf(const GR_BezierPath2d& path);
    // Where the pass's kept halved boxes of the path start in m_halvedBoxes; room is made on the first ask.
    uint32_t HalvedBoxesOf(const GR_BezierPath2d& path);
    CrossingWork m_crossingWork;
    // Work lists of applying a bracket, kept for their room likewise.
    struct BracketWork
    {
        std::vector<GR_VectorDrawingObj*> m_drawings;
        std::vector<GR_Layer*> m_changed;
    };
    BracketWork m_bracketWork;
    // A region entered during the colour resolution's walk: what entering it added to the counts.
    struct ResolutionEntry
    {
        GR_StrokeAccess m_access;
        GR_Layer* m_layer;
        UT_SharedPtr<GR_Color> m_left;
        UT_SharedPtr<GR_Color> m_entered;
    };
    // The stacks of the colour resolution's walks, shared by the nested walks and kept for their room: a paint fill
    // resolves a region in each of its thousand brackets.
    struct ResolutionWork
    {
        std::vector<GR_StrokeAccess> m_pending;
        std::vector<ResolutionEntry> m_entries;
    };
    ResolutionWork m_resolutionWork;
};

// Holds one operation bracket of an editing interface for one scope, the way every edit opens and closes one.
//
// The constructor opens the bracket (BeginOperations, throwing as it does). Commit applies it (EndOperations) and
// lets go of it; later calls do nothing. A guard destroyed while it still holds an open bracket discards it instead:
// the journaled stroke operations are dropped, so an exception or an early return in the middle of an edit leaves
// the strokes of the drawing as they were and the interface ready for the next bracket. Node-tree, colour and
// line-style changes apply at once and are not taken back. The destructor never throws.
//
// A bracket re-opened by ApplyAndReopen is still the guard's. Guards move (the moved-from guard holds nothing) and
// do not copy. An undo step of a tool holds its undo mark guard around the edit guard, so that the listeners have
// heard every change before the mark closes.
class GR_DrawingAccess::EditGuard
{
public:
    EditGuard(GR_DrawingAccess& access, FillType fillType);
    EditGuard(EditGuard&& other) noexcept;
    // Discards the bracket this guard holds, then takes over the other's.
    EditGuard& operator=(EditGuard&& other) noexcept;
    EditGuard(const EditGuard&) = delete;
    EditGuard& operator=(const EditGuard&) = delete;
    ~EditGuard();

    // Applies the bracket (cleanUp as for EndOperations). A failure while applying closes the bracket and passes on.
    void Commit(bool cleanUp = true);
    // Whether the guard still holds an open bracket.
    bool IsOpen() const;

private:
    void Discard() noexcept;

    GR_DrawingAccess* m_access;
};

// The inside colour claimed by the greatest stroke length around the contour (null counts as a colour); on equal
// lengths the newer colour reference wins.
UT_SharedPtr<GR_Color> GetBestContourColor(const GR_Contour* contour);
// Whether the two sides of the stroke look alike: the same reference (both null included), or two references drawn
// alike under the context's palettes. Without a context only the same reference looks alike.
bool StrokeColorLookTheSame(const CGraphicOps* context, const GR_VectorStroke* stroke);
// Whether every end along the contour holds exactly this colour reference as inside colour.
bool IsContourColorEqual(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color);
// The same for the contour and for the outline of each component directly inside it.
bool IsContourAndChildrenColorEqual(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color);

// The listener classes complete the nested declarations above.
#include "graphics/drawing/GR_Listener.h" // IWYU pragma: export
