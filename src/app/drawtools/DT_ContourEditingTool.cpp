// The contour editor as a tool: its gestures (press, drag, release), snapping, cursors and Escape. The selection
// model, the moving of points, the commits and the drawing of the controls live in the other
// DT_ContourEditingTool*.cpp files.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasObjAdapter.h"
#include "app/views/CCanvasView.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "render/editor/CCanvas.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Pointer moves within this many pixels of the press on both axes are not yet a drag.
constexpr int kDeadZone = 2;
// A press on a selected curve finds its nearest point within this many pixels.
constexpr float kCurveSearchRadius = 10.0f;
// A press this close to either end of a curve (as a fraction of the curve's parameter) drags the nearest anchor; a
// press in between inserts an anchor at the first drag movement.
constexpr double kAnchorEndFraction = 0.2;

using AnchorPick = GR_AnchorData<GR_Point2d>;
using HandlePick = GR_AnchorData<std::pair<GR_Point2d, GR_Point2d>>;
using ComponentPick = GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>;

} // namespace

DT_ContourEditingTool::DT_ContourEditingTool(DT_ToolContext& context) : CDrawTool(context) {}

// Goes through ResetTool so that the anchors are deselected before the members go.
DT_ContourEditingTool::~DT_ContourEditingTool()
{
    ResetTool();
}

// Either axis is enough: from (10, 10), the point (12, 8) is still a click, while (13, 10) is a
// drag.
bool DT_ContourEditingTool::TestDelta(UT_Point const& a, UT_Point const& b)
{
    return std::abs(a.x - b.x) > kDeadZone || std::abs(a.y - b.y) > kDeadZone;
}

GR_Point2d DT_ContourEditingTool::ToModel(UT_Point const& point) const
{
    CGraphicOps* ops = GetCurrentGrOps();
    // Throwing here lets code that has already converted a point use the current graphics ops
    // without another null test.
    if (!ops)
        throw std::runtime_error("Invalid canvas abort");
    GR_Point2d model;
    ops->DeviceToModel(point, model);
    return model;
}

// The vector from the press point, in model units, to the given point. The press point is taken
// unsnapped, while callers pass the snapped pointer position.
GR_Vector2d DT_ContourEditingTool::ComputeTranslation(CGraphicOps const& ops, GR_Point2d const& point) const
{
    GR_Point2d reference;
    ops.DeviceToModel(m_referencePoint, reference);
    return point == reference ? GR_Vector2d() : point - reference;
}

GR_Point2d DT_ContourEditingTool::Snap(UT_Point const& point) const
{
    GR_Point2d const model = ToModel(point);
    // Every way out before the last returns the plain model position: snapping switched off, no
    // vector drawing, or no stroke within reach.
    if (m_snapRadius == 0 || !GetCurrentToolContext().GetSettings().GetSnapToContour())
        return model;
    GR_DrawingAccess* access = VectorDrawingAccess();
    if (!access || !access->GetCurrentDrawing())
        return model;
    // The graphics ops cannot be null here, since ToModel above would have thrown.
    double const radius = VU_Utils::ScreenSizeToWorld(*GetCurrentGrOps(), static_cast<float>(m_snapRadius));
    std::pair<GR_VectorStroke*, double> found{nullptr, 0.0};
    if (!access->GetClosestPoint(model, radius * radius, found) || !found.first)
        return model;
    // Quantised like the anchor positions, which are compared and looked up by coordinates.
    return Quantize(found.first->GetPath().Evaluate(found.second));
}

std::pair<GR_VectorStroke*, double> DT_ContourEditingTool::ClosestStrokeOfComponent(GR_Point2d const& point,
                                                                                    GR_Component const* component) const
{
    GR_DrawingAccess* access = VectorDrawingAccess();
    if (!access || !access->GetCurrentDrawing())
        return {nullptr, 0.0};
    double const radius = VU_Utils::ScreenSizeToWorld(*GetCurrentGrOps(), kCurveSearchRadius);
    std::pair<GR_VectorStroke*, double> found{nullptr, 0.0};
    if (!access->GetClosestPoint(point, radius * radius, found) || !found.first)
        return {nullptr, 0.0};
    GR_Layer* layer = found.first->GetCurrentLayer();
    // Only the single nearest stroke of the drawing is considered. If it belongs to another
    // component the result is null, even when the wanted component has a stroke within the radius.
    // Callers convert their point with ToModel first, which guarantees the graphics ops used
    // above.
    if (!layer || layer->FindComponent(found.first) != component)
        return {nullptr, 0.0};
    return found;
}

std::optional<GR_Point2d> DT_ContourEditingTool::NearestAnchor(GR_Point2d const& point) const
{
    std::optional<GR_Point2d> nearest;
    double best = 0.0;
    for (auto const& [position, anchor] : m_anchors) {
        GR_Vector2d const d = position - point;
        double const distance = Dot(d, d);
        // Distances are compared squared. On a tie the anchor that comes first in the map wins;
        // without anchors the result stays empty.
        if (!nearest || distance < best) {
            nearest = position;
            best = distance;
        }
    }
    return nearest;
}

// Leaves the tool as if the anchor itself had been pressed, so the running drag moves it. It adds
// to the selected anchors, so callers that want this anchor alone call ClearSelection first.
void DT_ContourEditingTool::PickUpAnchor(GR_Point2d const& anchor)
{
    SelectAllComponentsContainingThisPoint(anchor);
    m_selectedAnchors.insert(anchor);
    m_pickedAnchor = anchor;
}

// Selection is kept in two places: the set m_selectedAnchors and a flag on each entry of
// m_anchors. This changes the flag only; a position without an entry is ignored.
void DT_ContourEditingTool::FlagAnchor(GR_Point2d const& anchor, bool selected)
{
    auto const found = m_anchors.find(anchor);
    if (found != m_anchors.end())
        SetSelectionStatusOfAnchor(found, selected);
}

// Called first by the gesture handlers, Draw and GetCursor, because undo or another edit may have
// replaced the strokes the anchors refer to. When the drawing's stamp has changed, the anchors are
// reduced to positions and flags, dropped, and selected again by position. When the drawing is a
// different one, nothing is carried over and the selection simply ends.
void DT_ContourEditingTool::RevalidateSelection()
{
    GR_DrawingObj const* drawing = GetCurrentToolContext().GetDrawingObj();
    GR_DrawingObjModif const stamp = drawing ? drawing->GetModificationStamp() : GR_DrawingObjModif();
    // A selection built before the tool ever noted a drawing (by direct calls) is taken as it is.
    bool const stale = m_selectionDrawing && (drawing != m_selectionDrawing || stamp != m_selectionStamp);
    if (!m_anchors.empty() && stale) {
        SelectionItems items;
        if (drawing == m_selectionDrawing)
            for (auto const& [position, anchor] : m_anchors)
                items.emplace(Quantize(position), anchor.IsSelected());
        // Safe on stale handles: with every anchor unflagged first, nothing walks them.
        DeselectAll();
        // Holds a bare stroke pointer, which may not outlive the change either.
        m_pendingInsertion = {nullptr, 0.0};
        if (!items.empty())
            RestoreSelection(items);
    }
    NoteSelectionDrawing();
}

// Must follow the tool's own edits; otherwise the next RevalidateSelection would take the new
// stamp for a foreign change and rebuild the selection.
void DT_ContourEditingTool::NoteSelectionDrawing()
{
    m_selectionDrawing = GetCurrentToolContext().GetDrawingObj();
    m_selectionStamp = m_selectionDrawing ? m_selectionDrawing->GetModificationStamp() : GR_DrawingObjModif();
}

// --- Press ---------------------------------------------------------------------------------------------------------

void DT_ContourEditingTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    CCanvas& canvas = GetCanvas();
    RevalidateSelection();
    m_baseTransform.Identity();
    m_currentTransform.Identity();
    m_transformMode = 0;
    // The whole gesture is measured from this point: the dead zone, the translation and the test
    // for a click.
    m_referencePoint = point;
    m_currentPoint = point;
    SetAnchor(point);
    m_hasMoved = false;
    m_snappedPoint = Snap(point);
    m_editState = 0;

    // Picked before the flush, because the flush depends on whether something was hit: only a
    // press on empty space without Shift passes true for the first two arguments.
    std::unique_ptr<GR_PickableObj> const pick = PickGeometricalyAt(point);
    bool const shift = flags.IsShiftPressed();
    FlushSelection(!pick && !shift, !pick && !shift, true, true);
    m_pendingInsertion = {nullptr, 0.0};
    m_insertionStep.reset();
    // Resets each anchor's working position to its stored point, so the new drag does not start
    // from a previous one's displacement.
    for (auto& [position, anchor] : m_anchors)
        anchor.SetPosition(anchor.GetPoint());

    // The type of the pick's data tells what was hit. With no pick all three casts give null and
    // nothing is pressed.
    if (auto const* component = dynamic_cast<ComponentPick const*>(pick.get())) {
        auto const [layer, picked] = component->GetData();
        PressOnComponent(flags, point, layer, picked);
    } else if (auto const* anchor = dynamic_cast<AnchorPick const*>(pick.get())) {
        PressOnAnchor(flags, anchor->GetData());
    } else if (auto const* handle = dynamic_cast<HandlePick const*>(pick.get())) {
        PressOnHandle(handle->GetData());
    }

    // The press may have inserted an anchor, which changes the stamp.
    NoteSelectionDrawing();
    if (pick) {
        if (CGraphicOps* ops = GetCurrentGrOps())
            canvas.Draw(*ops);
    } else {
        StartBand(shift, point);
    }
    // Paired with EndOverlay in OnLButtonUp.
    canvas.BeginOverlay();
    NoteSelectionDrawing();
}

void DT_ContourEditingTool::PressOnComponent(PL_Keyboard::Flags flags, UT_Point const& point, GR_Layer* layer,
                                             GR_Component* component)
{
    bool const shift = flags.IsShiftPressed();
    // Read from the keyboard as it is now, not from the flags of the event.
    bool const commandNow = PL_Keyboard::Flags(true).IsLassoKeyPressed();
    bool const selected = ComponentIsSelected(layer, component);
    if (flags.ContourEditorAddControlPoint() && selected) {
        auto const [stroke, t] = ClosestStrokeOfComponent(ToModel(point), component);
        if (stroke) {
            // Returns with nothing picked up, so dragging on after this press moves nothing.
            AddAnAnchorPoint(stroke, t);
            return;
        }
    }
    if (!selected) {
        // The component and its twins: the components of the strokes that share its geometry in other layers.
        bool replace = !shift;
        // Only the first component added may replace the old selection. For three twins pressed
        // without Shift, replace is true, false, false; keeping it true would leave just the last
        // twin selected.
        GR_StrokeSet strokes;
        component->GetComponentStrokes(strokes);
        for (GR_VectorStroke* stroke : strokes) {
            for (GR_VectorStroke* sharing : StrokesSharingPath(stroke)) {
                GR_Layer* sharingLayer = sharing->GetCurrentLayer();
                GR_Component* sharingComponent = sharingLayer ? sharingLayer->FindComponent(sharing) : nullptr;
                if (!sharingComponent)
                    continue;
                AddSelectedComponent(sharingLayer, sharingComponent, replace);
                replace = false;
            }
        }
    } else if (shift && !commandNow) {
        // Shift on a selected component takes it out, unless the lasso key is held, which asks for
        // a move of whole components.
        RemoveSelectedComponent(layer, component);
    }
    m_movingComponents = commandNow;
    // Only a plain press goes on to the curve itself. The state is asked afresh, so a press that
    // has just selected the component can pick up one of its anchors at once.
    if (shift || commandNow || m_anchors.empty() || !ComponentIsSelected(layer, component))
        return;
    GR_Point2d const model = ToModel(point);
    auto const [stroke, t] = ClosestStrokeOfComponent(model, component);
    if (!stroke)
        return;
    // The place within one Bezier: t = 3.1 gives 0.1 and t = 3.9 gives 0.9, both near an end, so
    // the nearest anchor is picked up; t = 3.5 gives 0.5 and prepares an insertion.
    double const fraction = t - std::floor(t);
    if (fraction < kAnchorEndFraction || fraction > 1.0 - kAnchorEndFraction) {
        ClearSelection();
        if (std::optional<GR_Point2d> const nearest = NearestAnchor(model))
            PickUpAnchor(*nearest);
    } else {
        // Only noted here. A click without a drag therefore adds no anchor.
        m_pendingInsertion = {stroke, t};
    }
}

void DT_ContourEditingTool::PressOnAnchor(PL_Keyboard::Flags flags, GR_Point2d const& anchor)
{
    if (m_anchors.count(anchor) != 0) {
        // Selecting the components may add the anchor to the set as well. Its earlier state is put
        // back, because a Shift-click decides on release, from this set, whether to add or remove
        // the anchor.
        bool const wasSelected = m_selectedAnchors.count(anchor) != 0;
        SelectAllComponentsContainingThisPoint(anchor);
        if (!wasSelected)
            m_selectedAnchors.erase(anchor);
        FlagAnchor(anchor, true);
    }
    if (flags.ContourEditorBreakHandle()) {
        // Pulling handles out of the anchor: a click collapses them, a drag spreads them.
        ClearSelection();
        m_selectedAnchors.insert(anchor);
        // Both ends start on the anchor, a handle of zero length. m_pickedAnchor stays unset, so
        // the drag takes the handle branch instead of moving the anchor.
        m_pickedHandle = std::make_pair(anchor, anchor);
        m_handlesPulledOut = true;
        m_editState = 4;
        return;
    }
    if (!flags.IsShiftPressed()) {
        // A press on a member of a multiple selection keeps it, so that the drag moves all of it.
        if (m_selectedAnchors.count(anchor) == 0)
            ClearSelection();
        m_selectedAnchors.insert(anchor);
    }
    m_pickedAnchor = anchor;
}

void DT_ContourEditingTool::PressOnHandle(std::pair<GR_Point2d, GR_Point2d> const& handle)
{
    m_pickedHandle = handle;
    // The first point of the pair is the anchor the handle belongs to. The handle stays picked
    // even when that anchor is not among the known ones.
    if (m_anchors.count(handle.first) == 0)
        return;
    SelectAllComponentsContainingThisPoint(handle.first);
    // Only the set: the flags of the other anchors stay.
    m_selectedAnchors.clear();
    m_selectedAnchors.insert(handle.first);
    FlagAnchor(handle.first, true);
}

void DT_ContourEditingTool::StartBand(bool shift, UT_Point const& point)
{
    if (shift)
        m_pivot = ToModel(m_referencePoint);
    // The key is read at the moment of the press and fixes the band's shape for the whole gesture;
    // the edit state set with it selects the cursor.
    if (PL_Keyboard::Flags(true).IsLassoKeyPressed()) {
        m_recorder = std::make_unique<DT_LassoRecorder>();
        m_editState = 1;
    } else {
        m_recorder = std::make_unique<DT_RectRecorder>();
        m_editState = 2;
    }
    m_recorder->OnLButtonDown(point);
}

// --- Drag ----------------------------------------------------------------------------------------------------------

void DT_ContourEditingTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const*, unsigned count)
{
    if (!points || count == 0)
        return;
    RevalidateSelection();
    // Positions follow the last point alone; the band recorder below receives all of them, since a
    // lasso needs the full trail.
    UT_Point const& last = points[count - 1];
    if (!m_hasMoved) {
        if (!TestDelta(last, m_referencePoint))
            return;
        // Stays true for the rest of the gesture, so returning to the press point does not turn
        // the drag back into a click.
        m_hasMoved = true;
    }
    // Reached only once the dead zone is left, and before the transformation is updated, so that
    // the new anchor takes part in this very movement.
    if (m_pendingInsertion.first && !m_anchors.empty())
        InsertPendingAnchor();
    m_currentPoint = last;
    m_snappedPoint = Snap(last);
    UpdateCurrentTransformation(flags.IsShiftPressed(), flags.IsAlternatePressed());

    if (m_recorder) {
        m_recorder->OnMouseMove(points, count);
        DrawBand();
        return;
    }
    if (m_currentPoint == m_referencePoint)
        return;
    bool redraw = m_movingComponents;
    if (m_pickedHandle) {
        MovePickedControlPointsTo(ToModel(last));
        redraw = true;
    } else if (m_pickedAnchor) {
        // A Shift press leaves an unselected anchor out of the set until release; a drag puts it
        // in so that it moves along.
        if (m_hasMoved)
            m_selectedAnchors.insert(*m_pickedAnchor);
        redraw = true;
    }
    m_editState = 3;
    NoteSelectionDrawing();
    if (redraw)
        DrawAsOverlay();
}

void DT_ContourEditingTool::InsertPendingAnchor()
{
    auto const [stroke, t] = m_pendingInsertion;
    // Computed before the insertion, because that edit may replace the stroke the pointer refers
    // to.
    GR_Point2d const inserted = Quantize(stroke->GetPath().Evaluate(t));
    AddAnAnchorPoint(stroke, t);
    m_pendingInsertion = {nullptr, 0.0};
    // Remembers the undo step of the insertion, so that the release can merge it with the step of
    // the drag.
    if (UT_UndoRedoManager* history = GetCurrentToolContext().GetUndoRedoManager();
        history && !history->IsUndoListEmpty())
        m_insertionStep = history->GetNewestUndoSerial();
    ClearSelection();
    // The same drag goes on with the new anchor.
    if (std::optional<GR_Point2d> const nearest = NearestAnchor(inserted))
        PickUpAnchor(*nearest);
}

void DT_ContourEditingTool::JoinInsertionWithDrag()
{
    std::optional<std::uint64_t> const insertion = m_insertionStep;
    // Cleared at once, so one insertion is joined at most once.
    m_insertionStep.reset();
    UT_UndoRedoManager* history = GetCurrentToolContext().GetUndoRedoManager();
    // Only when the drag's edit came right after the insertion: a release that moved nothing leaves it alone.
    if (!insertion || !history || history->CountUndoStepsAfter(*insertion) != 1 ||
        history->CountUndoStepsAfter(*insertion - 1) != 2)
        return;
    history->JoinNewestUndoSteps(2, history->GetUndoLabel());
}

void DT_ContourEditingTool::DrawBand() const
{
    CGraphicOps* ops = GetCurrentGrOps();
    CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView();
    DT_OverlayWindow* overlay = view ? view->CreateTemporaryOverlayWindow() : nullptr;
    // Without a view or graphics ops the band is not shown, but it has been recorded all the same.
    if (!ops || !overlay)
        return;
    DT_BezierPathRecorder::OverlayOf<DT_OverlayWindow> window(*overlay);
    m_recorder->Draw(*ops, window);
}

void DT_ContourEditingTool::DrawAsOverlay()
{
    CCanvas& canvas = GetCanvas();
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    CCanvasObjAdapter<DT_ContourEditingTool> adapter(this);
    canvas.DrawOverlay(*ops, *ops, adapter, false);
}

// --- Release -------------------------------------------------------------------------------------------------------

void DT_ContourEditingTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    CCanvas& canvas = GetCanvas();
    RevalidateSelection();
    canvas.EndOverlay();
    m_currentPoint = point;
    m_snappedPoint = Snap(point);
    bool redraw = false;
    // A gesture ends in one of three ways: a band selects, a picked anchor or handle is committed,
    // or whole components are translated.
    if (m_recorder) {
        ReleaseBand(flags, point);
        redraw = true;
    } else if (!m_movingComponents) {
        redraw = ReleasePoints(flags, point);
    } else if (point != m_referencePoint) {
        if (CGraphicOps* ops = GetCurrentGrOps())
            TranslateAllSelectedComponent(ComputeTranslation(*ops, m_snappedPoint));
        redraw = true;
    }
    // Must come after the commits above, whose undo step it looks for.
    JoinInsertionWithDrag();
    NoteSelectionDrawing();
    if (CGraphicOps* ops = GetCurrentGrOps(); redraw && ops)
        canvas.Draw(*ops);
    // The picks and the mode are cleared last, because the release functions above read them.
    m_recorder.reset();
    m_pickedHandle.reset();
    m_pickedAnchor.reset();
    m_movingComponents = false;
    m_editState = 0;
    m_referencePoint = m_currentPoint;
    NoteSelectionDrawing();
}

void DT_ContourEditingTool::ReleaseBand(PL_Keyboard::Flags flags, UT_Point const& point)
{
    // No band was drawn, so only the selection can change; Shift keeps it.
    if (point == m_referencePoint) {
        // A click on empty space.
        if (!flags.IsShiftPressed())
            FlushSelection(true, true, true, true);
        return;
    }
    m_recorder->OnLButtonUp(point);
    GR_BezierPath2d band;
    if (CGraphicOps* ops = GetCurrentGrOps())
        m_recorder->GetPath(*ops, band);
    GR_StrokeSet strokes;
    if (GR_DrawingAccess* access = VectorDrawingAccess(); access && access->GetCurrentDrawing())
        access->GetIntersectingVectorStroke(band, strokes, false);
    // A band that meets no stroke acts like a click on empty space.
    if (strokes.empty())
        FlushSelection(true, true, true, true);
    else
        SelectComponentFromStrokes(strokes, band);
}

// Commits or selects according to what the press picked up and returns whether the canvas needs
// redrawing.
bool DT_ContourEditingTool::ReleasePoints(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (m_handlesPulledOut && !m_hasMoved && m_pickedHandle) {
        // A Command-click turns the anchor into a sharp corner.
        MovePickedControlPointsTo(m_pickedHandle->first);
    }
    // A picked handle is committed even without a drag, which is how the collapse above reaches
    // the drawing.
    if (m_pickedHandle) {
        SynchronizeMovedControlPoints();
        return true;
    }
    if (!m_pickedAnchor)
        return false;
    GR_Point2d const anchor = *m_pickedAnchor;
    // A release within the dead zone of the press is a click, even a pixel away: it selects, it edits nothing.
    if (m_hasMoved || TestDelta(point, m_referencePoint)) {
        SynchronizeMovedControlPoints();
    } else if (flags.IsShiftPressed()) {
        // Shift toggles. The set still shows the state from before the press, since PressOnAnchor
        // restored it.
        bool const select = m_selectedAnchors.count(anchor) == 0;
        if (select) {
            SelectAllComponentsContainingThisPoint(anchor);
            m_selectedAnchors.insert(anchor);
        } else {
            m_selectedAnchors.erase(anchor);
        }
        FlagAnchor(anchor, select);
    } else {
        // A plain click narrows a multiple selection to this anchor. That waits until release,
        // because at the press it could still have become a drag of all of them.
        m_selectedAnchors.clear();
        for (auto it = m_anchors.begin(); it != m_anchors.end(); ++it)
            SetSelectionStatusOfAnchor(it, false);
        SelectAllComponentsContainingThisPoint(anchor);
    }
    return true;
}

// --- Drawing, cursors, keys ----------------------------------------------------------------------------------------

void DT_ContourEditingTool::Draw(CGraphicOps& ops)
{
    RevalidateSelection();
    if (!m_movingComponents || m_currentPoint == m_referencePoint) {
        DrawToolControls(ops);
        return;
    }
    // During a component move only the controls move; the strokes move at the commit.
    VS_Matrix const saved = ops.GetModelMatrix();
    // The matrix is put back afterwards, so that whatever is drawn next with the same ops is not
    // shifted.
    ops.TransformModel(GR_Matrix2x3::CreateTranslate(ComputeTranslation(ops, m_snappedPoint)));
    DrawToolControls(ops);
    ops.SetModelMatrix(saved);
}

RM_CursorManager::Cursor DT_ContourEditingTool::GetCursor(UT_Point const& point)
{
    // While a gesture runs its state alone fixes the cursor, and no picking is done under the
    // moving pointer.
    switch (m_editState) {
    case 1:
        return RM_CursorManager::SelectLasso;
    case 2:
        return RM_CursorManager::Contour;
    case 3:
    case 4:
        return RM_CursorManager::ContourAction;
    default:
        break;
    }
    RevalidateSelection();
    std::unique_ptr<GR_PickableObj> const pick = PickGeometricalyAt(point);
    // This call brings no key flags, so the keyboard is read directly. Over a component Option is
    // tested before Command and wins when both are held.
    PL_Keyboard::Flags const held(true);
    bool const command = held.IsCommandPressed();
    if (dynamic_cast<AnchorPick const*>(pick.get()))
        return command ? RM_CursorManager::ContourReset : RM_CursorManager::HandleClose;
    if (dynamic_cast<HandlePick const*>(pick.get()))
        return command ? RM_CursorManager::ContourBreak : RM_CursorManager::HandleOpen;
    if (dynamic_cast<ComponentPick const*>(pick.get())) {
        if (held.IsAlternatePressed())
            return RM_CursorManager::ContourPlus;
        return command ? RM_CursorManager::ContourOn : RM_CursorManager::PolyDrag;
    }
    return command ? RM_CursorManager::SelectLasso : RM_CursorManager::Contour;
}

// Abandons a running band and a prepared insertion and drops the selection; it commits nothing.
void DT_ContourEditingTool::ResetTool()
{
    m_recorder.reset();
    m_pendingInsertion = {nullptr, 0.0};
    m_insertionStep.reset();
    DeselectAll();
}

bool DT_ContourEditingTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    // Only Escape is handled; false leaves other keys to the caller.
    if (!key.escapeKey())
        return false;
    ResetTool();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
    return true;
}

bool DT_ContourEditingTool::SelectionExist() const
{
    // Tells whether components show anchors, not whether one of those anchors is selected.
    return !m_anchors.empty();
}

// Unlike ResetTool, this leaves a band in progress and a prepared insertion untouched.
void DT_ContourEditingTool::SetEmptySelection()
{
    DeselectAll();
}

// True when no bit outside the three remains: Delete with Smooth is 3 and leaves 0, whereas 4
// remains and gives false. A value of 0 also passes.
bool DT_ContourEditingTool::IsSupportingFeature(Feature feature) const
{
    // Delete (1), smooth (2) and acting as the selection tool (8), and their combinations.
    return (static_cast<uint32_t>(feature) & ~uint32_t(DeleteFeature | SmoothFeature | SelectionFeature)) == 0;
}
