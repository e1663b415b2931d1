// The drawing tool manager's side of the drawing view: routing its canvas messages and keys to the current tool,
// the temporary tools the held keys and the tablet's eraser ask for, the tool cursor, and the view's drawing hooks.

#include "app/drawtools/DT_DrawingToolManager.h"

#include "app/drawtools/DT_ShowStroke.h"
#include "app/drawtools/DT_TextTool.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/selection/DT_Selection.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasView.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QWidget>

#include <initializer_list>
#include <optional>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;

// Canvas messages, keys and cursor moves of the drawing view are turned here into calls on one
// current tool. HandleToolMessage, OnKeyDown, OnKeyUp and SetCurrentCursor first ask OverrideTool
// whether the held keys or the tablet's eraser call for a temporary tool. That tool replaces
// m_currentTool, while m_rememberedTool keeps the choice to go back to. m_toolInUse freezes the
// current tool for the length of a gesture, and m_interactivePlayback keeps tools from being
// overridden or given canvas messages. A locked drawing stops the canvas messages and hover calls
// of a tool that is not LockedDrawingAware. The drawing hooks at the end paint selection, tool and
// stroke overlay on each redraw.
bool IsOneOf(ToolEnum tool, std::initializer_list<ToolEnum> tools)
{
    for (ToolEnum candidate : tools) {
        if (candidate == tool)
            return true;
    }
    return false;
}

// Space counts as a modifier here although it is passed in separately from the flags.
bool NoModifierHeld(PL_Keyboard::Flags const& keys, bool spacePressed)
{
    return !spacePressed && !keys.IsControlPressed() && !keys.IsAlternatePressed() && !keys.IsShiftPressed() &&
           !keys.IsCommandPressed();
}

// Lowers the tool-in-use flag when the gesture ends, even when the tool fails on its last message.
class EndOfGesture
{
public:
    // With ends false the destructor leaves the flag as it is, so a press or a drag message keeps
    // the gesture open for the next one.
    EndOfGesture(bool& inUse, bool ends) : m_inUse(inUse), m_ends(ends) {}
    ~EndOfGesture()
    {
        if (m_ends)
            m_inUse = false;
    }
    EndOfGesture(EndOfGesture const&) = delete;
    EndOfGesture& operator=(EndOfGesture const&) = delete;

private:
    bool& m_inUse;
    bool m_ends;
};

// The tool draws its feedback into the view's canvas, whatever pass last borrowed its drawing context.
class DrawingFeedbackScope
{
public:
    // Binds the tool's graphic ops to the view's canvas until the scope ends. If either is missing
    // nothing is bound, and the caller still goes on to call the tool.
    DrawingFeedbackScope(CDrawTool& tool, CCanvasView& view)
    {
        CGraphicOps* ops = tool.GetCurrentGrOps();
        if (VS_Canvas* backEnd = view.GetVisualCanvas(); ops && backEnd)
            m_binding.emplace(*ops, backEnd);
    }

private:
    std::optional<GR_GraphicOpsCanvas> m_binding;
};

} // namespace

// --- Temporary tools ---------------------------------------------------------------------------------------------

DT_DrawingToolManager::ToolEnum DT_DrawingToolManager::ChooseOverrideTool() const
{
    // The tests below run in order and the first match wins, so a key combination that satisfies
    // two of them gets the earlier tool.
    PL_Keyboard::Flags const keys(true);
    bool const space = PL_Keyboard::IsSpacePressed();
    // Navigation and selection keys are left alone while a widget (a text field, say) takes the keyboard.
    bool const free = QWidget::keyboardGrabber() == nullptr;
    // The choice rests on the remembered tool, not the current one, so it stays the same while the
    // key is held. With Paint remembered, the paint key gives Unpaint on each call; judged by the
    // current tool, the second call would see Unpaint and answer Paint.
    ToolEnum const remembered = m_rememberedTool;

    // A remembered tool in neither list, such as Brush, falls through to the tests that follow.
    if (keys.IsPaintOverrideKeyPressed(space)) {
        if (IsOneOf(remembered, {ToolEnum::Paint, ToolEnum::PaintUnpainted}))
            return ToolEnum::Unpaint;
        if (IsOneOf(remembered, {ToolEnum::Unpaint, ToolEnum::CloseGap, ToolEnum::Dropper, ToolEnum::Stroke}))
            return ToolEnum::Paint;
    }
    if (keys.IsPickerOverrideKeyPressed(space) &&
        IsOneOf(remembered, {ToolEnum::Brush, ToolEnum::Pencil, ToolEnum::Paint, ToolEnum::CloseGap, ToolEnum::Unpaint,
                             ToolEnum::Stroke}))
        return ToolEnum::Dropper;
    if (keys.IsZoomOverrideKeyPressed(space) && free)
        return ToolEnum::Zoom;
    if (keys.IsRotateOverrideKeyPressed(space) && free)
        return ToolEnum::CanvasRotate;
    if (keys.IsMoveOverrideKeyPressed(space) && free)
        return ToolEnum::Grabber;
    if (keys.IsSelectOverrideKeyPressed(space) && free &&
        !IsOneOf(remembered,
                 {ToolEnum::ContourEditor, ToolEnum::Perspective, ToolEnum::RepositionAll, ToolEnum::Scissor}))
        return ToolEnum::Select;
    // The eraser comes last and needs every modifier up, so a held key combination takes
    // precedence over the flipped pen.
    if (m_eraserInProximity && NoModifierHeld(keys, space) &&
        IsOneOf(remembered, {ToolEnum::Brush, ToolEnum::Ellipse, ToolEnum::Line, ToolEnum::Paint, ToolEnum::Pencil,
                             ToolEnum::Rectangle, ToolEnum::Stroke, ToolEnum::Zoom}))
        return ToolEnum::Eraser;
    return ToolEnum::NoTool;
}

// Returns true only when the current tool has changed and is not null. The key handlers rely on
// this to tell a key that switched tools from one meant for the tool.
bool DT_DrawingToolManager::OverrideTool()
{
    // A gesture keeps its tool to the end; the keys are looked at again after the release.
    if (m_toolInUse || m_interactivePlayback)
        return false;
    ToolEnum const temporary = ChooseOverrideTool();
    // A temporary tool that should not be enabled counts as none, so the code below then goes back
    // to the remembered tool if an override was on.
    CDrawTool* tool =
        temporary != ToolEnum::NoTool && ToolShouldBeEnabled(temporary) ? GetTool(GetToolType(), temporary) : nullptr;
    if (tool) {
        // The key is still held, or it asks for the tool already chosen. In the second case
        // m_override stays false, and releasing the key has nothing to undo.
        if (tool == m_currentTool)
            return false;
        m_currentTool = tool;
        m_override = true;
        tool->ActivateTool();
        tool->SetToolContext();
        InvalidateView();
        return true;
    }
    if (!m_override)
        return false;
    // The reset comes first, while m_currentTool is still the temporary tool; after SelectTool it
    // could reach a different one.
    ResetCurrentTool();
    m_override = false;
    SelectTool(m_rememberedTool);
    if (!m_currentTool)
        return false;
    InvalidateView();
    return true;
}

// Called before a message goes to a temporary tool, so that the remembered tool does not keep
// half-finished work while another tool acts on the drawing. Tools with ViewNavigationFeature are
// exempt: the remembered tool's state survives them.
void DT_DrawingToolManager::ResetOverridedToolIfNeeded()
{
    if (!m_override || !m_currentTool || m_currentTool->IsSupportingFeature(CDrawTool::ViewNavigationFeature))
        return;
    CDrawTool* remembered = GetTool(GetToolType(), m_rememberedTool);
    if (remembered && remembered != m_currentTool)
        remembered->ResetTool();
}

// --- Canvas messages and keys ------------------------------------------------------------------------------------

bool DT_DrawingToolManager::HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags,
                                              UT_Point const* points, float* pressures, int count, PL_Window const&)
{
    if (m_interactivePlayback)
        return false;
    // Must run before the flag is raised below, since OverrideTool refuses to switch while a tool
    // is in use.
    OverrideTool();
    if (message == LeftButtonDown || message == MouseMove)
        m_toolInUse = true;
    bool const gestureEnds = message == LeftButtonUp || message == DoubleClick;
    bool handled = false;
    {
        // Built outside the test below, so a release also lowers the flag when the drawing is
        // locked, no tool is current or no points came. The enclosing block ends before the second
        // OverrideTool, which would otherwise still find the flag up.
        EndOfGesture const end(m_toolInUse, gestureEnds);
        if (m_currentTool && m_view && points && count > 0 &&
            (m_currentTool->LockedDrawingAware() || !CheckForLockedDrawing(false))) {
            CDrawTool& tool = *m_currentTool;
            DrawingFeedbackScope const feedback(tool, *m_view);
            RestoreSelection();
            // The cursor is erased before the tool draws and drawn again afterwards, so the two do
            // not mix in the overlay.
            if (DT_OverlayWindow* overlay = m_view->GetOverlayWindow())
                m_cursorManager.EraseCursor(*overlay);
            ResetOverridedToolIfNeeded();
            UT_Point const& first = points[0];
            // Without pressure data a press counts as 1.0. A move passes the array on as it came,
            // so OnMouseMove can receive null.
            float const pressure = pressures ? pressures[0] : 1.0f;
            // A move may carry several points and the cursor belongs at the newest: with count 5
            // it is drawn at points[4]. The other messages use points[0].
            UT_Point const& cursorPoint = message == MouseMove ? points[count - 1] : first;
            switch (message) {
            case LeftButtonDown:
                tool.OnLButtonDown(flags, first, pressure);
                break;
            case LeftButtonUp:
                tool.OnLButtonUp(flags, first);
                break;
            case MouseMove:
                tool.OnMouseMove(flags, points, pressures, static_cast<unsigned>(count));
                break;
            case DoubleClick:
                tool.OnLButtonDblClk(flags, first);
                break;
            case RightButtonUp:
                tool.OnRButtonUp(flags, first);
                break;
            }
            // Right-button and double-click messages keep the cursor shape already set; it is only
            // redrawn at the new point.
            if (message == LeftButtonDown || message == LeftButtonUp || message == MouseMove)
                m_cursorManager.SetCursor(tool.GetToolCursor(cursorPoint));
            // Asked again: the tool may have made the overlay or let it go.
            if (DT_OverlayWindow* overlay = m_view->GetOverlayWindow())
                m_cursorManager.DrawCursor(*overlay, cursorPoint);
            // True means that the message reached the tool, whatever the tool made of it.
            handled = true;
        }
    }
    // A key released during the drag takes effect now.
    if (gestureEnds)
        OverrideTool();
    return handled;
}

void DT_DrawingToolManager::HandlerProximity(ProximityMessage message, PointerTypeMessage pointer)
{
    // Any other message or pointer kind lowers the flag. The tool itself changes only at the next
    // OverrideTool call.
    m_eraserInProximity = message == EnterProximity && pointer == EraserEnd;
}

bool DT_DrawingToolManager::IsTextToolCurrent() const
{
    // Comparing the pointers rules out a temporary tool standing in while Text is the remembered
    // one.
    return m_rememberedTool == ToolEnum::Text && m_currentTool &&
           m_currentTool == GetTool(GetToolType(), ToolEnum::Text);
}

bool DT_DrawingToolManager::OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text)
{
    // A key that switched the tool is used up and is not passed to the new tool.
    if (OverrideTool())
        return true;
    // Typing goes on into a text block of a locked drawing: the text tool guards its own edits. It alone takes the
    // characters the key produced.
    if (IsTextToolCurrent()) {
        if (auto* textTool = dynamic_cast<DT_TextTool*>(m_currentTool))
            return textTool->OnKeyDown(key, autoRepeat, text);
        return m_currentTool->OnKeyDown(key, autoRepeat);
    }
    // With Zoom remembered, keys get through even on a locked drawing.
    if (!m_currentTool || (m_rememberedTool != ToolEnum::Zoom && CheckForLockedDrawing(false)))
        return false;
    return m_currentTool->OnKeyDown(key, autoRepeat);
}

bool DT_DrawingToolManager::ClaimsShortcutKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const
{
    return m_currentTool && m_currentTool->ClaimsKey(key, flags);
}

bool DT_DrawingToolManager::OnKeyUp(PL_Keyboard::Key key)
{
    // Unlike OnKeyDown, this reports false after a switch, so the release does not count as
    // handled.
    if (OverrideTool())
        return false;
    // For Escape in the text tool this value is dropped: the tool gets OnKeyUp first, then
    // OnKeyDown, and the second answer is returned.
    bool result = false;
    if (m_currentTool && (m_rememberedTool == ToolEnum::Zoom || !CheckForLockedDrawing(false)))
        result = m_currentTool->OnKeyUp(key);
    // Releasing Escape ends typing.
    if (IsTextToolCurrent() && key.escapeKey())
        return m_currentTool->OnKeyDown(key, false);
    return result;
}

// The warning box is optional because this is also asked on every message and hover, where callers
// pass false. The answer is the same either way.
bool DT_DrawingToolManager::CheckForLockedDrawing(bool warn) const
{
    bool const locked = IsLocked();
    if (locked && warn)
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                      UT_LoadString(UT_String("IDS_DT_DRAWING_IS_LOCKED"), "DT_Strings"));
    return locked;
}

// --- Cursor ------------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::SetCurrentCursor(UT_Point const& point)
{
    OverrideTool();
    RM_CursorManager::Cursor shown = RM_CursorManager::Arrow;
    if (!m_interactivePlayback && m_currentTool &&
        (m_currentTool->LockedDrawingAware() || !CheckForLockedDrawing(false))) {
        // The shape must be set first, as GetWindowsCursor is then read from the same cursor
        // manager.
        m_cursorManager.SetCursor(m_currentTool->GetToolCursor(point));
        shown = m_cursorManager.GetWindowsCursor();
    } else {
        // A tool that cannot act here leaves no shape of its own under the pointer either.
        m_cursorManager.SetCursor(UT_SharedPtr<DT_Cursor>());
    }
    if (m_view)
        RM_CursorManager::Instance().ChangeCursor(shown, m_view->GetWindow());
}

void DT_DrawingToolManager::OnCursorMove(UT_Point const& point, DT_OverlayWindow& overlay)
{
    m_cursorManager.UpdateCursor(overlay, point);
}

void DT_DrawingToolManager::OnCursorLeave(DT_OverlayWindow& overlay)
{
    m_cursorManager.EraseCursor(overlay);
}

void DT_DrawingToolManager::OnCursorMove(UT_Point const& point, PL_Window&)
{
    if (DT_OverlayWindow* overlay = m_view ? m_view->GetOverlayWindow() : nullptr)
        OnCursorMove(point, *overlay);
    // Hovering is for the time between gestures; during one, the moves reach the tool through
    // HandleToolMessage.
    if (!m_currentTool || !m_view || m_toolInUse || m_interactivePlayback)
        return;
    if (!m_currentTool->LockedDrawingAware() && CheckForLockedDrawing(false))
        return;
    DrawingFeedbackScope const feedback(*m_currentTool, *m_view);
    m_currentTool->OnHover(point);
}

void DT_DrawingToolManager::OnCursorLeave(PL_Window&)
{
    if (DT_OverlayWindow* overlay = m_view ? m_view->GetOverlayWindow() : nullptr)
        OnCursorLeave(*overlay);
}

// --- Playback ----------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::OnInteractivePlaybackStart()
{
    // While this is up OverrideTool returns at once, so keys held during playback do not bring in
    // temporary tools.
    m_interactivePlayback = true;
    SelectTool(m_rememberedTool);
}

void DT_DrawingToolManager::OnInteractivePlaybackStop()
{
    // A stop without a start is ignored and does not select the tool again.
    if (!m_interactivePlayback)
        return;
    m_interactivePlayback = false;
    SelectTool(m_rememberedTool);
}

// --- Drawing hooks -----------------------------------------------------------------------------------------------

void DT_DrawingToolManager::Draw(CGraphicOps& ops)
{
    // Refills an emptied selection holder from its backup, so that the drawing below finds the
    // selection.
    RestoreSelection();
    if (m_currentTool) {
        // A selection stays visible under a tool that does not draw one of its own.
        if (!m_currentTool->IsSupportingFeature(CDrawTool::SelectionFeature))
            m_selection->GetPaintedZoneSelection().Draw(ops);
        // Drawn after the selection, so the tool's own feedback lies on top.
        m_currentTool->Draw(ops);
    }
    // The canvas is drawn anew: the cursor drawn before is gone with it.
    m_cursorManager.FlushNextErase();
}

void DT_DrawingToolManager::DrawDrawingOverlay(CGraphicOps& ops)
{
    if (!CurrentDrawingDrawnInWashMode())
        return;
    // The strokes are kept between redraws and built again only when out of date or dropped; the
    // manager's change notices drop them by resetting m_showStroke.
    if (!m_showStroke || !m_showStroke->IsUpToDate()) {
        m_showStroke = std::make_unique<DT_ShowStroke>();
        m_showStroke->Build(ops);
    }
    m_showStroke->Draw(ops, true, false);
}

bool DT_DrawingToolManager::DrawCurrentDrawing(CGraphicOps& ops)
{
    // False when there is no current tool; otherwise the tool's own answer is passed on.
    return m_currentTool && m_currentTool->DrawCurrentDrawing(ops);
}

void DT_DrawingToolManager::InvalidateView() const
{
    if (m_view)
        m_view->InvalidateCanvas();
}
