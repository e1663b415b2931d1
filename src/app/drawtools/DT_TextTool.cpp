/*
 * Turns mouse, key and timer events into steps of a small state machine kept in m_state. A press
 * picks the gesture, moves update m_corners or pass the point on to the text access, and the
 * release commits the result and goes on to Typing, the state that has the keyboard and the
 * blinking caret. Text, block widths and positions belong to the text access; m_corners is a
 * working copy of the current block's box, read again whenever the block may have changed. Editing
 * ends in a fixed order: StopTyping, then StopEditing on the access, then, except on a tool
 * change, ResetTool, which drops the current layer.
 */
#include "app/drawtools/DT_TextTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasView.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Segment2d.h"
#include "render/editor/CCanvas.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <cstdint>

namespace DT_TextToolLocal {

// The first colour outlines the box while typing; the second outlines it during a drag and also
// edges the handle in either shape.
constexpr VS_RGBA kTypingOutline(0, 200, 255, 255);
constexpr VS_RGBA kGestureOutline(64, 128, 255, 255);
constexpr VS_RGBA kHandleWhite(255, 255, 255, 255);
constexpr float kFixedWidthHandleSize = 7.0f;
constexpr float kFreeWidthHandleSize = 8.0f;

VS_Vector At(GR_Point2d const& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

double Distance(GR_Point2d const& a, GR_Point2d const& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The root is taken because the caller compares the result with a plain distance, not a squared
// one.
double DistanceToSegment(GR_Point2d const& point, GR_Point2d const& from, GR_Point2d const& to)
{
    GR_Segment2d const segment(from, to, GR_Constants::Closed, GR_Constants::Closed);
    double t = 0.0;
    return std::sqrt(segment.GetDistanceSq(point, t));
}

} // namespace DT_TextToolLocal

// The timer is a child of the tool, so Qt deletes it with the tool and the destructor has nothing
// to do for it. It repeats, and each timeout toggles the caret.
DT_TextTool::DT_TextTool(DT_ToolContext& context) : QObject(nullptr), CDrawTool(context), m_blinkTimer(new QTimer(this))
{
    m_blinkTimer->setSingleShot(false);
    connect(m_blinkTimer, &QTimer::timeout, this, &DT_TextTool::OnBlinkTimeout);
}

DT_TextTool::~DT_TextTool() = default;

// Without a drawing context the device coordinates come back unconverted, so callers get a point
// in every case.
GR_Point2d DT_TextTool::ToModel(UT_Point const& point) const
{
    GR_Point2d model(point.x, point.y);
    if (CGraphicOps* ops = GetCurrentGrOps())
        ops->DeviceToModel(point, model);
    return model;
}

// Refreshes the borrowed pointer from the current context. When that is not a vector context, the
// access taken earlier stays and is returned, so the result is null only until a vector context
// has been met once.
DT_TextAccess* DT_TextTool::TakeTextAccess()
{
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext()))
        m_textAccess = &vector->GetCurrentTextAccess();
    return m_textAccess;
}

// --- Hit tests ----------------------------------------------------------------------------------------------------

bool DT_TextTool::PointIsOnHandle(GR_Point2d const& point) const
{
    return DT_TextToolLocal::Distance(point, m_corners[2]) <= s_handleDistance;
}

// Tests the four sides in turn; the modulo joins corner 3 back to corner 0. The band reaches 20
// units to both sides of the line, so points just inside the box count as border too.
bool DT_TextTool::PointIsOnBorder(GR_Point2d const& point) const
{
    for (int i = 0; i < 4; ++i) {
        if (DT_TextToolLocal::DistanceToSegment(point, m_corners[i], m_corners[(i + 1) % 4]) <= s_borderDistance)
            return true;
    }
    return false;
}

void DT_TextTool::TakeCurrentBox()
{
    if (m_textAccess)
        m_textAccess->GetCurrentBox(m_corners);
}

// --- Mouse --------------------------------------------------------------------------------------------------------

void DT_TextTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure)
{
    TakeTextAccess();
    if (!m_textAccess)
        return;
    GR_Point2d const p = ToModel(point);
    if (m_state == Typing)
        PressWhileTyping(p);
    else
        PressElsewhere(p);
    // The press is replayed as a move to the same point, so the new state takes effect before the
    // mouse travels. A new box gets its minimum width this way, and a width handle jumps to the
    // pointer, while a block being moved stays put because its delta is zero.
    OnMouseMove(flags, &point, &pressure, 1);
}

// The order of the tests decides where zones overlap. Corner 2 lies on the border, so a press 15
// units from it is within both the 40 of the handle and the 20 of the border; testing the handle
// first makes it a width drag. The border in turn wins over the text beneath it.
void DT_TextTool::PressWhileTyping(GR_Point2d const& point)
{
    // The box as it stands now: a key may have grown it since it was last drawn.
    TakeCurrentBox();
    if (PointIsOnHandle(point)) {
        m_state = WidthDrag;
        TakeCurrentBox();
        m_anchor = m_corners[0];
        // The drag is measured from the corner, not from the press point, so the first move closes
        // the gap between the two along the block's x axis.
        m_current = m_last = m_corners[2];
    } else if (PointIsOnBorder(point)) {
        m_state = Moving;
        m_last = point;
        TakeCurrentBox();
        m_anchor = m_corners[0];
        m_current = m_corners[2];
        m_textAccess->BeginMove();
    } else if (m_textAccess->PointIsOnText(point, false)) {
        m_textAccess->StartHighlighting(point);
        m_state = Highlighting;
        TakeCurrentBox();
    } else {
        // A click outside every text only ends the editing; it starts no new block.
        StopTyping();
        // StopEditing has to come before ResetTool, which sets the current text layer to null.
        m_textAccess->StopEditing();
        ResetTool();
    }
}

// Handles a press in any state but Typing, with m_textAccess already checked by the caller.
// Existing text is entered by highlighting from the point; anywhere else a new block begins.
void DT_TextTool::PressElsewhere(GR_Point2d const& point)
{
    if (m_textAccess->PointIsOnText(point, false)) {
        m_textAccess->StartHighlighting(point);
        m_state = Highlighting;
        TakeCurrentBox();
        return;
    }
    CreateBlock(point);
}

// The undo mark opens before LoadDrawingObj, so a drawing made for this block and the block itself
// form one step. The step is named after the larger change: a new drawing if the cell had none,
// otherwise a new text object. Every exit must close or cancel the mark.
void DT_TextTool::CreateBlock(GR_Point2d const& point)
{
    DT_ToolContext& context = GetCurrentToolContext();
    UT_UndoRedoManager* history = context.GetUndoRedoManager();
    if (history)
        history->OpenUndoMark();
    bool existed = false;
    GR_DrawingObj* drawing = context.LoadDrawingObj(&existed);
    // Taken again because loading the drawing may have changed what the context offers.
    TakeTextAccess();
    if (!drawing || !m_textAccess ||
        !m_textAccess->CreateNewTextObject(point, point, existed, nullptr, GR_Vector2d(0.0, 0.0))) {
        // No drawing can be made here: nothing to type into, and nothing to undo.
        if (history)
            history->CancelUndoMark();
        m_state = Idle;
        return;
    }
    m_state = NewBox;
    if (history)
        history->CloseUndoMark(
            UT_LoadString(UT_String(existed ? u"IDS_DT_NEW_TEXT_OBJECT" : u"IDS_DT_CREATE_DRAWING"), "DT_Strings"));
    // Comes after the mark is closed, when the block's step is complete.
    m_textAccess->NoteNewBlockStep();
    TakeCurrentBox();
    m_anchor = m_corners[0];
    m_current = m_corners[2];
}

// Uses just the last point of a batch. Nothing is lost, since the drags measure from m_last or
// m_anchor and not from the point before.
void DT_TextTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (!points || count == 0)
        return;
    GR_Point2d const p = ToModel(points[count - 1]);
    switch (m_state) {
    case WidthDrag: {
        // Only the width changes, along the block's own x axis: the movement is projected on its top edge.
        GR_Vector2d const edge = m_corners[1] - m_corners[0];
        // Example: corners 0 and 1 at (0,0) and (200,0), m_last at (200,50), pointer at (230,90).
        // The movement is (30,40), t is 6000 / 40000 = 0.15 and delta is (30,0), so the box grows
        // to 230 and the vertical part is ignored. An edge of zero length gives t = 0 instead of a
        // division by zero.
        double const lengthSq = edge.x * edge.x + edge.y * edge.y;
        GR_Vector2d const moved = p - m_last;
        double const t = lengthSq == 0.0 ? 0.0 : (moved.x * edge.x + moved.y * edge.y) / lengthSq;
        GR_Vector2d const delta(t * edge.x, t * edge.y);
        GR_Point2d const handle = m_corners[1] + delta;
        GR_Vector2d const span = handle - m_corners[0];
        // The distance alone would accept a handle dragged past corner 0 to the far side, say to
        // -150; the sign of the dot product refuses that. On a refused move m_last stays as it
        // was, so the box picks up the pointer again once it returns to a valid width.
        if (DT_TextToolLocal::Distance(handle, m_corners[0]) >= s_minimumWidth &&
            span.x * edge.x + span.y * edge.y >= 0.0) {
            m_corners[1] = m_corners[1] + delta;
            m_corners[2] = m_corners[2] + delta;
            m_last = p;
        }
        break;
    }
    case NewBox:
        // A new box grows to the right only, and its height does not follow the pointer. With the
        // anchor at x = 50, a pointer at 90 gives 150 and a pointer at 250 gives 250.
        m_current.x = std::max(p.x, m_anchor.x + s_minimumWidth);
        m_corners[1].x = m_current.x;
        m_corners[2].x = m_current.x;
        break;
    case Highlighting:
        if (m_textAccess)
            m_textAccess->ContinueHighlighting(p);
        break;
    case Moving: {
        GR_Vector2d const delta = p - m_last;
        // Each move sends the access just the step since the last one, so m_last must advance
        // every time or the block would run ahead of the pointer.
        m_last = p;
        for (GR_Point2d& corner : m_corners)
            corner = corner + delta;
        if (m_textAccess)
            m_textAccess->MoveTextObject(delta);
        break;
    }
    default:
        break;
    }
    Redraw();
}

// The gesture states are entered only by a press that found a text access, so m_textAccess is used
// here without a check.
void DT_TextTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    GR_Point2d const p = ToModel(point);
    switch (m_state) {
    case WidthDrag:
        // During the drag only m_corners changed; the block gets its new width here, once. The
        // length of the top edge is used rather than a difference in x, so it also holds for a
        // turned box.
        m_textAccess->SetCurrentTextBlockWidth(DT_TextToolLocal::Distance(m_corners[0], m_corners[1]));
        StartTyping();
        break;
    case NewBox: {
        // A plain click keeps the free width; only a box dragged wider than the minimum gets a fixed one.
        double const width = m_current.x - m_anchor.x;
        // With the anchor at x = 50, releasing at 90 leaves a width of 100, which is not above the
        // minimum, so the block stays free; releasing at 250 fixes it at 200.
        if (width > s_minimumWidth)
            m_textAccess->SetNewBlockWidth(width);
        StartTyping();
        break;
    }
    case Highlighting:
        m_textAccess->StopHighlighting(p);
        StartTyping();
        break;
    case Moving:
        StartTyping();
        m_textAccess->EndMove();
        break;
    default:
        StopTyping();
        break;
    }
    Redraw();
    ShowCaretNow();
}

void DT_TextTool::OnLButtonDblClk(PL_Keyboard::Flags, UT_Point const& point)
{
    TakeTextAccess();
    GR_Point2d const p = ToModel(point);
    m_current = p;
    if (!m_textAccess)
        return;
    // Tests the handle against m_corners as last read, and returns a block of fixed width to free
    // width.
    if (m_state == Typing && PointIsOnHandle(p) && m_textAccess->IsCurrentInFixedWidthMode())
        m_textAccess->SetFixedWidthMode(false);
    if (m_textAccess->PointIsOnText(p, true)) {
        m_textAccess->SelectAll();
        if (m_state == Idle)
            StartTyping();
    }
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

// --- Keys ---------------------------------------------------------------------------------------------------------

bool DT_TextTool::OnKeyDown(PL_Keyboard::Key key, bool autoRepeat)
{
    return OnKeyDown(key, autoRepeat, UT_String());
}

// Returns false whether or not the key was used, so the result does not tell the caller that the
// tool took it; ClaimsKey answers that. After Escape the state is Idle, and ShowCaretNow then does
// nothing.
bool DT_TextTool::OnKeyDown(PL_Keyboard::Key key, bool, UT_String const& text)
{
    if (m_state == Typing && m_textAccess) {
        if (key.escapeKey()) {
            StopTyping();
            m_textAccess->StopEditing();
            ResetTool();
        } else {
            m_textAccess->ManageKeyboardInput(key, text);
        }
        Redraw();
        ShowCaretNow();
    } else if (m_state == Idle) {
        Redraw();
    }
    return false;
}

bool DT_TextTool::ClaimsKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const
{
    if (m_state != Typing || !m_textAccess)
        return false;
    // Without Command, a key held with Control is left to others; plain and otherwise modified
    // keys are claimed as typing.
    if (!flags.IsCommandPressed())
        return !flags.IsControlPressed();
    return DT_TextAccess::TakesCommandKey(key.GetCode());
}

// --- Typing and the caret -----------------------------------------------------------------------------------------

void DT_TextTool::StartTyping()
{
    m_state = Typing;
    if (CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView())
        view->GrabKeyboardInputs(true);
    RestartBlink();
}

// Leaves the current layer and the overlay window alone; callers that finish with the block also
// call StopEditing and ResetTool.
void DT_TextTool::StopTyping()
{
    m_blinkTimer->stop();
    if (CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView())
        view->GrabKeyboardInputs(false);
    m_state = Idle;
}

// Each timeout toggles the caret, so half the flash time is one phase: 1000 ms gives 500 ms on and
// 500 ms off. Starting a running timer begins its interval anew, which keeps the caret visible for
// a full phase after an action.
void DT_TextTool::RestartBlink()
{
    // A flash time of zero or less asks for a steady caret: it is shown once and no timer runs.
    int const interval = QApplication::cursorFlashTime() / 2;
    if (interval > 0)
        m_blinkTimer->start(interval);
    else
        m_blinkTimer->stop();
}

void DT_TextTool::ShowCaretNow()
{
    if (m_state != Typing)
        return;
    RestartBlink();
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (!GetCurrentToolContext().GetToolManager().GetDrawingView() || !canvas || !canvas->GetVisualCanvas())
        return;
    // The caret on show goes first, as a blink would take it: otherwise it stays beside the new one until then.
    if (!m_caretHidden)
        OnBlinkTimeout();
    // Set by hand because the call above leaves the flag alone if DrawTextCursor returns early;
    // the next call must draw, not erase.
    m_caretHidden = true;
    OnBlinkTimeout();
}

void DT_TextTool::OnBlinkTimeout()
{
    if (CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView())
        DrawTextCursor(view->CreateOverlayWindow());
}

// Draws or erases according to m_caretHidden, then flips it, so the flag must match what the
// overlay shows. An early return changes neither. The ends are converted on each call, which lets
// the caret follow the current view.
void DT_TextTool::DrawTextCursor(DT_OverlayWindow& window)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (m_state != Typing || !ops)
        return;
    GR_Point2d bottom(0.0, 0.0);
    GR_Point2d top(0.0, 0.0);
    if (m_textAccess)
        m_textAccess->GetTextCursorWPos(bottom, top);
    UT_Point from;
    UT_Point to;
    ops->ModelToDevice(bottom, from);
    ops->ModelToDevice(top, to);
    if (m_caretHidden)
        window.DrawTextCursor(*ops, from, to);
    else
        window.EraseTextCursor(*ops, from, to);
    m_caretHidden = !m_caretHidden;
}

void DT_TextTool::DeactivateTool()
{
    // Leaving the block for another tool ends its editing as a click beside it does: an untouched new block goes
    // away with its step. Only in the drawing it was typed in: after a change of cell the access's drawing is not
    // the one the tools are on.
    if (m_state != Typing || !m_textAccess ||
        m_textAccess->GetCurrentDrawing() != GetCurrentToolContext().GetDrawingObj())
        return;
    StopTyping();
    m_textAccess->StopEditing();
}

// Brings the tool to Idle from any state, and may be called without a view or canvas. The layer is
// dropped on the access held so far, before TakeTextAccess may replace it.
void DT_TextTool::ResetTool()
{
    m_blinkTimer->stop();
    if (m_textAccess)
        m_textAccess->SetCurrentTextLayer(nullptr);
    CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView();
    if (GetCurrentToolContext().GetCanvas()) {
        if (view)
            view->GrabKeyboardInputs(false);
        TakeTextAccess();
    }
    m_state = Idle;
    if (view)
        view->ReleaseOverlayWindow();
    // The caret went with the overlay window, so the next one must start by drawing.
    m_caretHidden = true;
}

// --- Feedback and cursor ------------------------------------------------------------------------------------------

void DT_TextTool::Redraw() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

void DT_TextTool::Draw(CGraphicOps& ops)
{
    // The picking pass is skipped so that the outline and the handle are not taken for drawing
    // content.
    if (m_state == Idle || ops.GetPickingMode() == CGraphicOps::DrawingPicking)
        return;
    if ((m_state == Typing || m_state == Highlighting) && m_textAccess)
        m_textAccess->DrawCurrentWithSelection(ops);
    if (m_state == Typing) {
        // While typing, the box is read afresh because the text may have changed its size. During
        // a gesture m_corners is drawn as it stands, since it holds a width the block does not
        // have yet.
        TakeCurrentBox();
        DrawOutline(ops, true);
        if (m_textAccess && m_textAccess->IsCurrentInFixedWidthMode())
            VU_Utils::DrawFixedSizeFilledSquare(ops, DT_TextToolLocal::At(m_corners[2]), 0.0f,
                                                DT_TextToolLocal::kGestureOutline, DT_TextToolLocal::kHandleWhite,
                                                DT_TextToolLocal::kFixedWidthHandleSize);
        else
            VU_Utils::DrawFixedSizeFilledCircle(ops, DT_TextToolLocal::At(m_corners[2]),
                                                DT_TextToolLocal::kGestureOutline, DT_TextToolLocal::kHandleWhite,
                                                DT_TextToolLocal::kFreeWidthHandleSize);
        return;
    }
    DrawOutline(ops, false);
}

void DT_TextTool::DrawOutline(CGraphicOps& ops, bool typingColours) const
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    builder->AddColor(typingColours ? DT_TextToolLocal::kTypingOutline : DT_TextToolLocal::kGestureOutline);
    builder->BeginPolyline();
    // Five vertices, 0 1 2 3 0: the first is repeated to close the outline.
    for (int i = 0; i <= 4; ++i)
        builder->AddVertice(DT_TextToolLocal::At(m_corners[i % 4]));
    builder->EndObject();
}

// While typing, the handle and border are tested in the same order as in PressWhileTyping, so the
// cursor shows what a press would start. During a drag the gesture's own cursor stays, wherever
// the pointer is.
RM_CursorManager::Cursor DT_TextTool::GetCursor(UT_Point const& point)
{
    GR_Point2d const p = ToModel(point);
    switch (m_state) {
    case WidthDrag:
        return RM_CursorManager::TimelineLeftRight;
    case Highlighting:
        return RM_CursorManager::TextEdit;
    case Moving:
        return RM_CursorManager::Drag;
    case Typing:
        TakeCurrentBox();
        if (PointIsOnHandle(p))
            return RM_CursorManager::TimelineLeftRight;
        if (PointIsOnBorder(p))
            return RM_CursorManager::Drag;
        break;
    default:
        break;
    }
    TakeTextAccess();
    return m_textAccess && m_textAccess->PointIsOnText(p, false) ? RM_CursorManager::TextEdit
                                                                 : RM_CursorManager::TextAdd;
}

// --- Formatting and selection -------------------------------------------------------------------------------------

void DT_TextTool::SetFontProperties(OB_FontPropUpdateData const& change)
{
    if (!m_textAccess)
        return;
    m_textAccess->SetFontProperties(change, true);
    Redraw();
}

// Update types other than 2 are ignored. The pen's colour goes into the shared font properties
// even without a text access, so that text typed later can pick it up; with one, the change is
// also applied to the text.
void DT_TextTool::SetPenStyle(CPenStyle const&, OB_PenStyleUpdateData const& change) const
{
    if (change.m_updateType != 2)
        return;
    FUI_GlobalFontPropObservable().m_fillColor = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID();
    if (!m_textAccess)
        return;
    OB_FontPropUpdateData fill;
    fill.m_kind = OB_FontPropUpdateData::kFillColor;
    // A colour taken from the pen is a change the user made: it is undone as one.
    fill.m_undo = 1;
    m_textAccess->SetFontProperties(fill, true);
    Redraw();
}

// False while highlighting is still under way; a selection counts once the button is released and
// the state is Typing again.
bool DT_TextTool::SelectionExist() const
{
    return m_textAccess && m_state == Typing && m_textAccess->HasSelection();
}

void DT_TextTool::SetEmptySelection() {}

// True means that there was an access to ask, not that any character became selected.
bool DT_TextTool::SelectAll()
{
    if (!m_textAccess)
        return false;
    m_textAccess->SelectAll();
    return true;
}

// True when no bit outside SelectionFeature is asked for. A combination with any other feature is
// refused as a whole, and a value of zero is accepted.
bool DT_TextTool::IsSupportingFeature(Feature feature) const
{
    return (static_cast<uint32_t>(feature) & ~static_cast<uint32_t>(SelectionFeature)) == 0;
}

// --- Selection snapshot -------------------------------------------------------------------------------------------

bool DT_TextTool::StoreSelection(CPersistentStore& store)
{
    store << static_cast<int32_t>(m_state);
    if (m_state == Typing) {
        // The conditional yields a vector of its own, and the reference keeps it alive to the end
        // of the block, so it does not depend on the object GetPosition returned. Without an
        // access the count is 0, which RestoreSelection reads as no block.
        std::vector<uint32_t> const& indexes =
            m_textAccess ? m_textAccess->GetPosition().GetIndexes() : std::vector<uint32_t>();
        store << static_cast<uint32_t>(indexes.size());
        for (uint32_t index : indexes)
            store << index;
    }
    return true;
}

// Reads what StoreSelection wrote, in the same order: the state, then for Typing a count and that
// many indexes. A change to one needs the same change to the other. A snapshot taken in the middle
// of a gesture comes back as Idle, because the gesture cannot be resumed.
bool DT_TextTool::RestoreSelection(CPersistentStore& store)
{
    int32_t state = Idle;
    store >> state;
    m_state = state;
    if (state != Typing) {
        if (m_textAccess)
            m_textAccess->SetCurrentTextLayer(nullptr);
        ResetTool();
        return true;
    }
    uint32_t count = 0;
    store >> count;
    UT_NodePosition position;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        store >> index;
        position.Append(index);
    }
    TakeTextAccess();
    StartTyping();
    // All indexes have been read by now, so the store stands at the end of this record even when
    // the position is not used. ResetTool undoes the StartTyping above.
    if (!m_textAccess || count == 0) {
        if (m_textAccess)
            m_textAccess->SetCurrentTextLayer(nullptr);
        ResetTool();
        return true;
    }
    m_textAccess->SetPosition(position);
    m_textAccess->UpdateCurrentTextLayer(true);
    return true;
}
