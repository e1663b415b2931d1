#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/drawing/GR_BezierAccess.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"
#include "render/editor/CCanvasObj.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class DT_BezierPathRecorder;
class GR_BezierPath2d;
class GR_Component;
class GR_Contour;
class GR_DrawingObj;
class GR_Layer;
class GR_PickableObj;
class GR_VectorStroke;

// The contour editor: edits the geometry of the current vector drawing's strokes directly. The user selects
// components (connected sets of contours of one layer), sees their anchors (every end point of every curve) and the
// handles next to selected anchors, and drags anchors, handles or whole components, rotates or scales selected
// anchors about a pivot, pulls handles out of an anchor or collapses them, inserts, deletes and smooths anchors.
//
// Nothing changes the drawing while a gesture runs: the controls preview the edit, and the release (or a menu
// command) replaces every affected stroke in one undo entry. The selection holds handles and raw pointers into the
// drawing that are good only while it is unchanged, so every edit records the selection by anchor position first and
// rebuilds it on the new strokes afterwards.
class DT_ContourEditingTool : public CDrawTool
{
public:
    using PointSet = std::set<GR_Point2d, GR_Point2d::PointLessXY>;

    // Strokes an edit erases, each with its layer; walked in creation order.
    struct LayerStrokeLess
    {
        bool operator()(std::pair<GR_Layer*, GR_VectorStroke*> const& a,
                        std::pair<GR_Layer*, GR_VectorStroke*> const& b) const;
    };
    using StrokesToErase = std::set<std::pair<GR_Layer*, GR_VectorStroke*>, LayerStrokeLess>;
    // New stroke data an edit inserts, each with its layer, in the order the edit made them; the commit consumes it.
    using NewStrokes = std::vector<std::pair<GR_Layer*, std::unique_ptr<GR_StrokeData>>>;
    // Curves removed by a deletion, once per curve (the end does not count).
    using RemovedBeziers = std::set<GR_BezierAccess, GR_BezierAccess::BezierLess>;

    // One selected component: drawn as an outline over the drawing.
    class SelectedComponentCanvasObj : public CCanvasObj
    {
    public:
        SelectedComponentCanvasObj(GR_Layer* layer, GR_Component* component) : m_layer(layer), m_component(component) {}
        void Draw(CGraphicOps& ops) override;

        GR_Layer* GetLayer() const { return m_layer; }
        GR_Component* GetComponent() const { return m_component; }
        bool operator==(SelectedComponentCanvasObj const& other) const
        {
            return m_layer == other.m_layer && m_component == other.m_component;
        }
        bool operator<(SelectedComponentCanvasObj const& other) const;

    private:
        GR_Layer* m_layer;
        GR_Component* m_component;
    };

    // One anchor: every curve end of the selected components at one position, each with whether its handle is
    // shown and its current control point.
    class AnchorPointsCanvasObj : public CCanvasObj
    {
    public:
        using Entry = std::pair<bool, GR_Point2d>;
        using Entries = std::map<GR_BezierAccess, Entry>;
        // Orders leaving directions by signed angle, so that coincident handles form one group.
        struct ControlPointOrdering
        {
            bool operator()(std::pair<GR_Vector2d, GR_Point2d> const& a,
                            std::pair<GR_Vector2d, GR_Point2d> const& b) const;
        };
        using DirectionGroups =
            std::map<std::pair<GR_Vector2d, GR_Point2d>, std::vector<GR_BezierAccess>, ControlPointOrdering>;
        using ControlPointGroups = std::map<GR_Point2d, std::vector<Entries::iterator>, GR_Point2d::PointLessXY>;
        using AnchorMap = std::map<GR_Point2d, AnchorPointsCanvasObj, GR_Point2d::PointLessXY>;
        // Per rebuilt curve: the affected anchor it was reached from and the cubic curve.
        using ChangedBeziers = std::map<GR_BezierAccess, std::pair<GR_Point2d, GR_Bezier2d>>;

        AnchorPointsCanvasObj() = default;
        // The moved position is not copied.
        AnchorPointsCanvasObj(AnchorPointsCanvasObj const& other);
        AnchorPointsCanvasObj& operator=(AnchorPointsCanvasObj const& other) = default;

        void Draw(CGraphicOps& ops) override;
        void DrawControlPoints(CGraphicOps& ops);

        // The unmoved position: the joint of the first entry, (0, 0) without entries.
        GR_Point2d GetPoint() const;
        bool operator==(AnchorPointsCanvasObj const& other) const { return GetPoint() == other.GetPoint(); }
        bool operator<(AnchorPointsCanvasObj const& other) const;

        unsigned GetNumberOfControlPoint() const { return static_cast<unsigned>(m_entries.size()); }
        void SetSelected(bool selected) { m_selected = selected; }
        bool IsSelected() const { return m_selected; }
        Entries& GetEntries() { return m_entries; }
        Entries const& GetEntries() const { return m_entries; }
        GR_Point2d const& GetPosition() const { return m_position; }
        void SetPosition(GR_Point2d const& position) { m_position = position; }

        // The control point next to the anchor; for a straight curve its far end.
        static GR_Point2d GetControlPoint(GR_BezierAccess const& access);
        // The leaving direction (control point, or far end when the control point lies on the anchor) and the
        // anchor position.
        static std::pair<GR_Vector2d, GR_Point2d> GetOrderedControlPoint(GR_BezierAccess const& access);
        void GetControlPoints(DirectionGroups& groups) const;
        void GetControlPoints(ControlPointGroups& groups);
        // (entry index, control point) of every shown entry.
        void BuildListOfControlPointToDraw(std::vector<std::pair<unsigned, GR_Point2d>>& points) const;

        static void BuildChangedBezier(AnchorMap& anchors, PointSet const& affected, ChangedBeziers& result);

    private:
        Entries m_entries;
        bool m_selected = false;
        GR_Point2d m_position;
    };

    using AnchorMap = AnchorPointsCanvasObj::AnchorMap;

    // An anchor recorded by position, to find it again after its strokes were replaced.
    class SelectionItem
    {
    public:
        SelectionItem(GR_Point2d const& point, bool selected) : m_point(point), m_selected(selected) {}
        bool operator<(SelectionItem const& other) const { return GR_Point2d::PointLessXY()(m_point, other.m_point); }

        GR_Point2d m_point;
        bool m_selected;
    };
    using SelectionItems = std::set<SelectionItem>;

    explicit DT_ContourEditingTool(DT_ToolContext& context);
    ~DT_ContourEditingTool() override;

    // --- Input and drawing ---------------------------------------------------------------------------------------
    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    bool SelectionExist() const override;
    void SetEmptySelection() override;
    bool SelectAll() override;
    // The edit is always labelled as a contour edit; the label is not used.
    void DeleteSelection(UT_String const& undoLabel) override;
    void SmoothSelection() override;
    bool IsSupportingFeature(Feature feature) const override;
    bool StoreSelection(CPersistentStore& store) override;
    bool RestoreSelection(CPersistentStore& store) override;

    // The selection by anchor position, and its rebuild on the strokes present.
    virtual void StoreSelection(SelectionItems& items) const;
    virtual void RestoreSelection(SelectionItems const& items);

    // Positions written into strokes, or kept to find an anchor again, lie on the 1/1024 grid.
    static double Quantize(double value) { return std::floor(value * 1024.0 + 0.5) / 1024.0; }
    static GR_Point2d Quantize(GR_Point2d const& p) { return GR_Point2d(Quantize(p.x), Quantize(p.y)); }

    // --- Gestures --------------------------------------------------------------------------------------------------
    using CDrawTool::TestDelta;
    // Whether the points differ by more than 2 pixels in x or in y.
    static bool TestDelta(UT_Point const& a, UT_Point const& b);
    GR_Vector2d ComputeTranslation(CGraphicOps const& ops, GR_Point2d const& point) const;
    GR_Point2d Snap(UT_Point const& point) const;

    // --- The selection model -------------------------------------------------------------------------------------
    void BuildListOfAnchorPointsForComponent(AnchorMap& anchors, GR_Component const* component) const;
    void AddSelectedComponent(GR_Layer* layer, GR_Component* component, bool replace);
    void RemoveSelectedComponent(GR_Layer* layer, GR_Component* component);
    bool ComponentIsSelected(GR_Layer* layer, GR_Component* component) const;
    void SelectComponentFromStrokes(GR_StrokeSet const& strokes, GR_BezierPath2d const& path);
    void SelectAllComponentsContainingThisPoint(GR_Point2d const& point);
    // Selects the components of the strokes through the point and the anchors at it; false, changing nothing, when no
    // stroke passes there.
    bool SelectComponentsThrough(GR_Point2d const& point);
    // Whether the stroke's first end is one of the anchors' entries: its component is selected.
    bool HasAnchorsOf(GR_VectorStroke const* stroke) const;
    void SetSelectionStatusOfAnchor(AnchorMap::iterator anchor, bool selected);
    void ClearSelection();
    void DeselectAll();
    void FlushSelection(bool components, bool anchors, bool pickedHandle, bool pickedAnchor);
    void BuildListOfSelectedAnchors(PointSet& points) const;
    // A GR_AnchorData of an anchor position, of (anchor, control point) or of (layer, component); null when nothing
    // lies within 7 pixels.
    std::unique_ptr<GR_PickableObj> PickGeometricalyAt(UT_Point const& point) const;

    // --- Moving ------------------------------------------------------------------------------------------------------
    void UpdateCurrentTransformation(bool shift, bool option);
    void MovePickedControlPointsTo(GR_Point2d const& target);
    void
    AddAnchorsBoundToControlHandleToSelection(PointSet& anchors,
                                              std::optional<std::pair<GR_Point2d, GR_Point2d>> const& handle) const;
    void SynchronizeMovedControlPoints();
    void TranslateAllSelectedComponent(GR_Vector2d const& v);

    // --- Committing ----------------------------------------------------------------------------------------------
    // Replaces the strokes layer by layer as one undo entry; consumes the new data.
    void UpdateEachLayer(StrokesToErase const& toErase, NewStrokes& newStrokes);
    // Records the selection by position, commits, and rebuilds the selection on the new strokes.
    void CommitStrokes(StrokesToErase const& toErase, NewStrokes& newStrokes);
    void AddAnAnchorPoint(GR_VectorStroke* stroke, double t);
    // The contours of a component as the editor walks them: its inner contours in order, then its outline.
    static std::vector<GR_Contour const*> ContoursOf(GR_Component const* component);
    // Every stroke of the drawing, in any layer, that shares the stroke's path (the stroke among them).
    static GR_StrokeSet StrokesSharingPath(GR_VectorStroke const* stroke);

    // --- Deleting and smoothing ------------------------------------------------------------------------------------
    void EraseSelectedPointInContour(GR_Contour const* contour, PointSet const& selected, NewStrokes& newStrokes,
                                     RemovedBeziers& removed) const;
    static void UpdateListOfStrokes(StrokesToErase& toErase, NewStrokes& newStrokes, RemovedBeziers const& removed);
    static void AddNewStrokeThatStayAfterRemoval(NewStrokes& newStrokes, GR_BezierAccess const& access,
                                                 std::set<unsigned> const& removedIndices);
    static std::unique_ptr<GR_StrokeData> MakeNewStroke(GR_BezierAccess const& a1, GR_BezierAccess const& a2);
    static std::unique_ptr<GR_StrokeData>
    MakeNewStrokeForErasedOne(GR_BezierAccess const& a1, GR_BezierAccess const& a2, bool outline, bool branching);

    // --- Drawing of the controls ---------------------------------------------------------------------------------
    void DrawToolControls(CGraphicOps& ops);

    // The current vector drawing's access, or null when the context holds none.
    GR_DrawingAccess* VectorDrawingAccess() const;
    // Redraws the tool context's canvas, when it has one.
    void RedrawCanvas() const;

    // --- State, for the views and tests --------------------------------------------------------------------------
    std::set<SelectedComponentCanvasObj> const& GetSelectedComponents() const { return m_selectedComponents; }
    AnchorMap const& GetAnchors() const { return m_anchors; }
    // The anchor at exactly that position, or the end of the map.
    AnchorMap::iterator FindAnchor(GR_Point2d const& position) { return m_anchors.find(position); }
    PointSet const& GetSelectedAnchors() const { return m_selectedAnchors; }
    std::optional<std::pair<GR_Point2d, GR_Point2d>> const& GetPickedHandle() const { return m_pickedHandle; }
    std::optional<GR_Point2d> const& GetPickedAnchor() const { return m_pickedAnchor; }
    std::pair<GR_VectorStroke*, double> const& GetPendingInsertion() const { return m_pendingInsertion; }
    GR_Point2d const& GetPivot() const { return m_pivot; }
    int GetEditState() const { return m_editState; }
    int GetTransformMode() const { return m_transformMode; }
    GR_Matrix2x3 const& GetCurrentTransform() const { return m_currentTransform; }
    bool IsMovingComponents() const { return m_movingComponents; }
    bool HandlesPulledOut() const { return m_handlesPulledOut; }

    // --- Added by the gesture side (declarations only in this block) ----------------------------------------------
    GR_Point2d ToModel(UT_Point const& point) const;
    // Writes the moved positions and control points of the selected anchors under the current transformation into
    // the anchors, always from their unmoved geometry.
    void MoveSelectedAnchorsByCurrentTransform();
    // The drag preview: the anchors moved as above (while an anchor is dragged), then every curve at an affected
    // anchor rebuilt. A commit after a drag uses the state this leaves.
    void ComputeDragPreview(AnchorPointsCanvasObj::ChangedBeziers& changed);
    // The anchors hold handles into the strokes they were built on. When the drawing changed since (an undo while
    // the tool was not asked to reset, another cell), they are rebuilt from their positions, which are plain values,
    // or dropped for another drawing. Every entry point that reads the selection's handles runs this first.
    void RevalidateSelection();

private:
    // The drawing, and its modification stamp, that the selection's handles were last known good for.
    void NoteSelectionDrawing();
    GR_DrawingObj const* m_selectionDrawing = nullptr;
    GR_DrawingObjModif m_selectionStamp;

    std::pair<GR_VectorStroke*, double> ClosestStrokeOfComponent(GR_Point2d const& point,
                                                                 GR_Component const* component) const;
    // The anchor nearest to the point; the first one in map order on a tie.
    std::optional<GR_Point2d> NearestAnchor(GR_Point2d const& point) const;
    void PickUpAnchor(GR_Point2d const& anchor);
    void FlagAnchor(GR_Point2d const& anchor, bool selected);
    void PressOnComponent(PL_Keyboard::Flags flags, UT_Point const& point, GR_Layer* layer, GR_Component* component);
    void PressOnAnchor(PL_Keyboard::Flags flags, GR_Point2d const& anchor);
    void PressOnHandle(std::pair<GR_Point2d, GR_Point2d> const& handle);
    void StartBand(bool shift, UT_Point const& point);
    void InsertPendingAnchor();
    // The drag that went on from an anchor it inserted files one step: the insertion joins the drag's edit.
    void JoinInsertionWithDrag();
    void DrawBand() const;
    void DrawAsOverlay();
    void ReleaseBand(PL_Keyboard::Flags flags, UT_Point const& point);
    // True when the canvas is to be redrawn.
    bool ReleasePoints(PL_Keyboard::Flags flags, UT_Point const& point);
    void SpreadPulledOutHandles(AnchorPointsCanvasObj& anchor, GR_Point2d const& target);
    // The smooth rule: the handle nearest to the opposite of the dragged one, when within 4 degrees of it, turns to
    // stay opposite the dragged handle.
    static void TurnSmoothPartner(AnchorPointsCanvasObj::ControlPointGroups const& groups, GR_Point2d const& a,
                                  GR_Point2d const& old, GR_Point2d const& target);
    void DrawEveryComponent(CGraphicOps& ops) const;
    // (end of block)

private:
    UT_Point m_referencePoint;
    bool m_hasMoved = false;
    UT_Point m_currentPoint;
    GR_Point2d m_snappedPoint;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    std::pair<GR_VectorStroke*, double> m_pendingInsertion{nullptr, 0.0};
    // The undo step of the anchor this gesture inserted, until the release.
    std::optional<std::uint64_t> m_insertionStep;
    std::set<SelectedComponentCanvasObj> m_selectedComponents;
    AnchorMap m_anchors;
    PointSet m_selectedAnchors;
    std::optional<std::pair<GR_Point2d, GR_Point2d>> m_pickedHandle;
    bool m_handlesPulledOut = false;
    std::optional<GR_Point2d> m_pickedAnchor;
    bool m_movingComponents = false;
    unsigned m_snapRadius = 10;
    int m_editState = 0;
    GR_Matrix2x3 m_baseTransform;
    GR_Matrix2x3 m_currentTransform;
    GR_Point2d m_pivot;
    int m_transformMode = 0;
};
