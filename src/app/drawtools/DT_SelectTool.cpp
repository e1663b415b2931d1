/*
 * Turns presses, moves, releases and keys into changes of the selection, or into a transform of
 * what is selected. A press meets a handle, changes the selection through the object under the
 * pointer, or starts a rubber band or lasso. The mode the manipulator holds from then on decides
 * what the moves and the release do. Lasting work waits for the release, which resolves an area
 * gesture into strokes and text layers, or a drag into a change of the drawing. The handlers share
 * the press point, the lasso flag and the recorder, so a press has to come before its moves and
 * release.
 */
#include "app/drawtools/DT_SelectTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_SelectionUtil.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/text/GR_TextLayerData.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvas.h"

#include <cstdlib>
#include <vector>

namespace {

// The text layer a picked handle names; null for anything else.
GR_TextLayer* SelectToolPickedText(const GR_ManipulableObj* picked)
{
    const auto* data = dynamic_cast<const GR_TextLayerData*>(picked);
    return data ? data->GetTextLayer() : nullptr;
}

bool SelectToolIsSelectable(const GR_ManipulableObj* picked)
{
    return DT_DrawingSelection::IsSelectable(picked) || SelectToolPickedText(picked);
}

// Every stored point counts, so control points lying off the curve can make the box larger than
// the drawn shape.
GR_Box2d SelectToolPathBox(const GR_BezierPath2d& path)
{
    GR_Box2d box;
    for (unsigned i = 0; i < path.GetNumPoints(); ++i)
        box.AddClosed(path.GetPoint(i));
    return box;
}

// Every text layer of the drawing whose box meets the box of the path.
std::vector<GR_TextLayerInterface*> SelectToolTextLayersMeeting(const GR_VectorDrawingObj& drawing,
                                                                const GR_BezierPath2d& path)
{
    std::vector<GR_TextLayerInterface*> found;
    // Text is matched box against box. An L-shaped lasso therefore also catches a text layer that
    // lies in its empty corner.
    const GR_Box2d pathBox = SelectToolPathBox(path);
    for (GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        GR_TextLayerInterface* textLayer = node->GetTextLayer();
        if (!textLayer)
            continue;
        // The corners of a turned text layer do not form an upright rectangle, so the test uses
        // the upright box around all four.
        GR_Point2d corners[4];
        textLayer->getTransfoBox(corners);
        GR_Box2d box;
        for (const GR_Point2d& corner : corners)
            box.AddClosed(corner);
        if (box.IsIntersecting(pathBox))
            found.push_back(textLayer);
    }
    return found;
}

} // namespace

DT_SelectTool::DT_SelectTool(DT_DrawingSelection& selection, DT_ToolContext& context)
    : DT_BaseSelectionTool(context), m_selection(&selection)
{
}

DT_SelectTool::~DT_SelectTool()
{
    m_recorder.reset();
}

// Both axes are tested apart and the limit itself still counts as a click: from a press at 100,
// 100 the point 102, 98 is no drag, while 103, 100 is one.
bool DT_SelectTool::TestDelta(UT_Point const& press, UT_Point const& point)
{
    return std::abs(point.x - press.x) > 2 || std::abs(point.y - press.y) > 2;
}

// --- Pointer ---------------------------------------------------------------------------------------------------------

void DT_SelectTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    SetLastPoint(point);
    m_pressPoint = point;
    m_moved = false;
    DT_ToolContext& context = GetCurrentToolContext();
    // The lasso key is read once here and kept for the whole gesture, so pressing or letting go of
    // it during the drag does not change the recorder.
    m_lasso = PL_Keyboard::Flags(true).IsLassoKeyPressed() && !context.IsInOverrideMode();
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    const GR_Box2d box = GetSelectionBoundingBox();
    bool areaGesture = false;
    // Handles win over the objects beneath them: a press that GeometricPicking claims leaves the
    // selection alone and goes straight to the manipulator.
    if (IsSelectionEmpty() || !manipulator.GeometricPicking(point, *ops, box)) {
        DrawManipulator handles(manipulator, box);
        areaGesture = SelectPicked(flags, manipulator.GetFrontMostObject(point, context, handles), m_lasso);
    }
    CCanvas* canvas = context.GetCanvas();
    if (areaGesture) {
        manipulator.SetMode(DT_SelectableObjectManipulator::AreaSelect);
        if (m_lasso)
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        m_recorder->OnLButtonDown(point);
    } else {
        // IsSelectionEmpty is asked again because SelectPicked may just have filled or emptied the
        // selection. An object picked by this press can thus be dragged at once.
        manipulator.OnButtonDown(point, canvas, *ops, IsSelectionEmpty());
        // Selecting has already happened at this point. Idle mode only keeps the release from
        // transforming a locked drawing.
        if (context.IsLocked())
            manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
        const int mode = manipulator.GetMode();
        // The handles go before the overlay keeps the picture.
        if (canvas &&
            (mode == DT_SelectableObjectManipulator::MoveMode || mode == DT_SelectableObjectManipulator::CopyMode))
            canvas->Draw(*ops);
    }
    manipulator.FlushPicking();
    if (canvas)
        canvas->BeginOverlay();
}

// Returns true for a press on nothing, and for an unselected object under the lasso key; both go
// on as an area gesture. A plain press on a selected object changes nothing, so a whole selection
// can be dragged by one of its members, while Shift takes that object out. A plain press on an
// unselected object replaces the selection, and Shift adds to it.
bool DT_SelectTool::SelectPicked(PL_Keyboard::Flags flags, GR_ManipulableObj* picked, bool lasso)
{
    if (!picked)
        return true;
    if (!SelectToolIsSelectable(picked))
        return false;
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_TextLayer* text = SelectToolPickedText(picked);
    const bool selected = text ? m_selection->FindTextLayer(text) != m_selection->GetTextLayers().end()
                               : m_selection->IsInSelection(picked);
    if (selected) {
        if (!flags.IsShiftPressed())
            return false;
        if (text)
            m_selection->RemoveFromSelection(*text);
        else
            m_selection->RemoveFromSelection(access, picked);
    } else {
        if (lasso)
            return true;
        if (!flags.IsShiftPressed()) {
            GetManipulator().ResetManipulator();
            m_selection->Clear();
        }
        if (text)
            m_selection->AddToSelection(*text);
        else
            m_selection->AddToSelection(access, picked);
    }
    // Reached only when the selection changed; the early returns above leave the last backup in
    // place.
    BackupSelection();
    return false;
}

void DT_SelectTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures,
                                unsigned count)
{
    if (count == 0)
        return;
    // Only the newest point of the batch is remembered and tested against the press point.
    SetLastPoint(points[count - 1]);
    if (!m_moved) {
        if (!TestDelta(m_pressPoint, points[count - 1]))
            return;
        // Once set, the flag holds until the next press, so a drag that returns close to its start
        // is still followed.
        m_moved = true;
    }
    if (GetManipulator().GetMode() == DT_SelectableObjectManipulator::AreaSelect && m_recorder) {
        // The recorder gets the whole batch, not just the last point, so a fast lasso keeps the
        // points in between.
        m_recorder->OnMouseMove(points, count);
        DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
        return;
    }
    DT_BaseSelectionTool::OnMouseMove(flags, points, pressures, count);
}

void DT_SelectTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    SetLastPoint(point);
    DT_ToolContext& context = GetCurrentToolContext();
    if (CCanvas* canvas = context.GetCanvas()) {
        // Pairs with the BeginOverlay of the press, and runs whatever the gesture turns out to be.
        canvas->EndOverlay();
        canvas->Invalidate();
    }
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    const int mode = manipulator.GetMode();
    if (context.GetDrawingObj()) {
        if (mode == DT_SelectableObjectManipulator::AreaSelect && m_recorder) {
            SelectArea(flags, point);
        } else if (mode != DT_SelectableObjectManipulator::Idle && point != m_pressPoint) {
            bool erase = true;
            // The copy key is looked at on release, so pressing it in the middle of a move still
            // makes a copy. The mode changes before ModifySelectionPermenantly asks the
            // manipulator for the undo label, and erase false is passed on to the transform.
            if (IsDragCopyKeyHeld(flags) && mode == DT_SelectableObjectManipulator::MoveMode) {
                manipulator.SetMode(DT_SelectableObjectManipulator::CopyMode);
                erase = false;
            }
            // An identity transform would only leave an undo entry that changes nothing.
            if (!manipulator.GetTransform().IsIdentity())
                ModifySelectionPermenantly(manipulator.GetTransform(), erase);
            // The box is asked for again, since the transform above may have moved the selection.
            manipulator.OnButtonUp(GetSelectionBoundingBox());
        }
    }
    // Done on every path, even without a drawing, so that later moves cannot feed a finished
    // gesture.
    manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
    m_recorder.reset();
}

void DT_SelectTool::SelectArea(PL_Keyboard::Flags flags, UT_Point const& point)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    // The recorder has to take the release point before it is asked for its path.
    m_recorder->OnLButtonUp(point);
    GR_BezierPath2d path;
    m_recorder->GetPath(*ops, path);
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_StrokeSet strokes;
    access.GetIntersectingVectorStroke(path, strokes, false);
    std::vector<GR_TextLayerInterface*> texts;
    if (const GR_VectorDrawingObj* drawing = access.GetCurrentDrawing())
        texts = SelectToolTextLayersMeeting(*drawing, path);
    // Without Shift the old selection goes even if the area caught nothing, which is how a plain
    // click on empty canvas deselects. With Shift the catch is added and the manipulator is not
    // reset.
    if (!flags.IsShiftPressed()) {
        GetManipulator().ResetManipulator();
        m_selection->Clear();
    }
    m_selection->AddStrokesToSelection(access, strokes);
    for (GR_TextLayerInterface* text : texts) {
        if (text->GetTextNode())
            m_selection->AddToSelection(*text->GetTextNode());
    }
    BackupSelection();
}

void DT_SelectTool::OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (!m_selection->HasText())
        return;
    // The pick below runs on a cleared selection and an empty handle box. If it finds no text, the
    // selection stays cleared and the tool does not change.
    m_selection->Clear();
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    DrawManipulator handles(manipulator, GR_Box2d());
    const bool onText = SelectToolPickedText(manipulator.GetFrontMostObject(point, GetCurrentToolContext(), handles));
    manipulator.FlushPicking();
    if (!onText)
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    manager.OnTextTool();
    // The text tool takes over with a click at the same place, which puts the caret there.
    if (CDrawTool* textTool = manager.GetDrawingTool(); textTool && textTool != this) {
        // Press and release are both sent, so the text tool sees a finished click. If the manager
        // still gives this tool, nothing is replayed.
        textTool->OnLButtonDown(flags, point, 0.0f);
        textTool->OnLButtonUp(flags, point);
    }
}

// --- Keys and state --------------------------------------------------------------------------------------------------

bool DT_SelectTool::OnKeyDown(PL_Keyboard::Key key, bool autoRepeat)
{
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    // Escape drops the selection but is not used up: the base class gets the key as well.
    if (key.escapeKey() && !manager.IsSelectionEmpty()) {
        manager.FlushSelection();
        InvalidateCanvas();
    }
    return DT_BaseSelectionTool::OnKeyDown(key, autoRepeat);
}

void DT_SelectTool::ActivateTool()
{
    if (auto* context = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext())) {
        // The backup is only a fallback; a selection that still holds something is not replaced by
        // an older one.
        if (context->GetSelection().Empty())
            context->GetSelection().Restore(*context);
    }
}

void DT_SelectTool::ResetTool()
{
    DT_BaseSelectionTool::ResetTool();
    m_recorder.reset();
}

RM_CursorManager::Cursor DT_SelectTool::GetCursor(UT_Point const& point)
{
    RM_CursorManager::Cursor cursor = DT_BaseSelectionTool::GetCursor(point);
    // A more specific cursor from the base class is kept. Otherwise a running area gesture follows
    // the lasso flag of its press, and a hovering pointer follows the key as it is now.
    if (cursor == RM_CursorManager::NoCursor || cursor == RM_CursorManager::Select) {
        if (GetManipulator().GetMode() == DT_SelectableObjectManipulator::AreaSelect)
            cursor = m_lasso ? RM_CursorManager::SelectLasso : RM_CursorManager::Select;
        else
            cursor = PL_Keyboard::Flags(true).IsLassoKeyPressed() && !GetCurrentToolContext().IsInOverrideMode()
                         ? RM_CursorManager::SelectLasso
                         : RM_CursorManager::Select;
    }
    SetRememberedCursor(cursor);
    return cursor;
}

bool DT_SelectTool::IsSupportingFeature(Feature feature) const
{
    // The mask clears the low five bits, so values 0 to 31 give true, while 32 leaves a bit
    // standing and gives false.
    return (static_cast<uint32_t>(feature) & ~uint32_t(31)) == 0;
}

bool DT_SelectTool::SelectionExist() const
{
    return !m_selection->IsEmpty();
}

bool DT_SelectTool::StoreSelection(CPersistentStore& store)
{
    // The pivot goes as two floats ahead of the base class data. RestoreSelection reads in this
    // same order, so the two must change together.
    const GR_Vector2d& pivot = GetManipulator().GetPivotOffset();
    store << static_cast<float>(pivot.x) << static_cast<float>(pivot.y);
    CDrawTool::StoreSelection(store);
    return true;
}

bool DT_SelectTool::RestoreSelection(CPersistentStore& store)
{
    float x = 0.0f;
    float y = 0.0f;
    store >> x >> y;
    GetManipulator().SetPivotOffset(GR_Vector2d(x, y));
    CDrawTool::RestoreSelection(store);
    return true;
}

// --- The selection ---------------------------------------------------------------------------------------------------

bool DT_SelectTool::IsSelectionEmpty() const
{
    return m_selection->IsEmpty();
}

GR_Box2d DT_SelectTool::GetSelectionBoundingBox() const
{
    return m_selection->GetBoundingBox();
}

void DT_SelectTool::DrawSelectionOutline(CGraphicOps& ops)
{
    m_selection->Draw(ops);
}

void DT_SelectTool::ModifySelectionPermenantly(GR_Matrix2x3 const& transform, bool erase)
{
    DT_ToolContext& context = GetCurrentToolContext();
    auto* vectorContext = dynamic_cast<DT_VectorToolContext*>(&context);
    // The lock is tested here too, since this method can be called without a press having set the
    // manipulator to Idle.
    if (IsSelectionEmpty() || context.IsLocked() || !vectorContext)
        return;
    const UT_String label = GetManipulator().GetUndoString();
    UT_UndoRedoManager* undo = context.GetUndoRedoManager();
    if (!undo) {
        DT_SelectionUtil::TransformSelection(*vectorContext, vectorContext->GetSelection(), transform, erase, label);
        return;
    }
    // The copies, the removal and the text entries are one step.
    UT_UndoMarkGuard mark(*undo);
    DT_SelectionUtil::TransformSelection(*vectorContext, vectorContext->GetSelection(), transform, erase, label);
    mark.Close(label);
}

// Saves the selection of the vector context, for ActivateTool to restore; in any other context
// nothing is saved.
void DT_SelectTool::BackupSelection()
{
    if (auto* context = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext()))
        context->GetSelection().Backup(*context);
}
