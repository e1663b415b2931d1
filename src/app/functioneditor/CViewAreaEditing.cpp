// The curve view's input: cursors, picking of keys, handles and frames, and the drags that edit the function.

#include "app/functioneditor/CViewArea.h"

#include "app/functioneditor/SUI_FunctionEditorHost.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/C3DFunctionBox.h"
#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionAdapter.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/CUIControlPoint.h"
#include "foundation/input/PL_Keyboard.h"
#include "graphics/platform/PL_Window.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace CViewAreaEditing_Impl {
// Distances are compared with a strict less-than, so a key 5.9 pixels away is hit and one exactly
// 6 pixels away is not.
constexpr int kPickTolerance = 6;
// A key drag starts only when the first move is still this near the key.
constexpr int kDragStartTolerance = 10;
// A zoom rubber band no larger than this (inclusive pixels) on both axes is a click.
constexpr int kClickBand = 14;

// One reading of the four modifier keys. The predicates match exact combinations: Shift and Option
// together satisfy ShiftOption but not OptionAlone.
struct Modifiers
{
    bool shift, control, option, command;

    static Modifiers Held()
    {
        PL_Keyboard::Flags const f(true);
        return {f.IsShiftPressed(), f.IsControlPressed(), f.IsAlternatePressed(), f.IsCommandPressed()};
    }
    bool OptionAlone() const { return option && !shift && !control && !command; }
    bool CommandAlone() const { return command && !shift && !control && !option; }
    bool ShiftOption() const { return shift && option && !control && !command; }
};

// Dragged values land on hundredths of a display unit.
double ToHundredths(double y)
{
    // The cast truncates toward zero, so the half is added with the sign of the value: 1.234 gives
    // 123.4, then 123.9, and lands on 1.23; -1.236 gives -123.6, then -124.1, and lands on -1.24.
    double const q = y / 0.01;
    return static_cast<double>(static_cast<long long>(q >= 0 ? q + 0.5 : q - 0.5)) * 0.01;
}
} // namespace CViewAreaEditing_Impl

using namespace CViewAreaEditing_Impl;

// --- cursors -----------------------------------------------------------------------------------------------------

void CViewArea::UpdateCursor()
{
    Modifiers const keys = Modifiers::Held();
    RM_CursorManager::Cursor cursor = RM_CursorManager::Arrow;
    switch (m_tool) {
    case SUI_FECommon::FED_SELECT:
        if (m_bMouseInside && keys.OptionAlone()) {
            cursor = RM_CursorManager::FunctionAddControlPoint;
        } else if (m_bMouseInside && keys.ShiftOption()) {
            cursor = RM_CursorManager::FunctionDeleteControlPoint;
        }
        break;
    case SUI_FECommon::FED_ZOOM:
        cursor = keys.OptionAlone() ? RM_CursorManager::ZoomOut : RM_CursorManager::ZoomIn;
        break;
    case SUI_FECommon::FED_GRABBER:
        cursor = m_bButtonDown ? RM_CursorManager::HandClosed : RM_CursorManager::HandOpen;
        break;
    default:
        break;
    }
    RM_CursorManager::Instance().ChangeCursor(cursor, PL_Window(this));
}

void CViewArea::SetTool(SUI_FECommon::enFEDTools_t tool)
{
    // The tool must be stored first, because UpdateCursor chooses the cursor from it.
    m_tool = tool;
    UpdateCursor();
}

// --- picking -----------------------------------------------------------------------------------------------------

int CViewArea::hitTestKeyPoint(QPoint p, int tolerance, bool& hit)
{
    // The flag separates two kinds of result. True means a key lies within the tolerance; a key
    // number returned with false means merely that the key sits on the frame under the pointer, at
    // whatever height.
    hit = false;
    if (m_pFunction == nullptr) {
        return -1;
    }
    CFunctionBase::PointList& points = m_pFunction->GetPointList();
    int result = -1;
    double best = 0.0;
    for (auto const& key : points) {
        VS_Vector const d = DeviceOf(*key);
        double const distance = std::hypot(d.x - p.x(), d.y - p.y());
        // The nearest key wins; of two equally near keys the earlier in the list is kept.
        if (distance < tolerance && (!hit || distance < best)) {
            hit = true;
            best = distance;
            result = key->GetPointNumber();
        }
    }
    if (hit) {
        return result;
    }
    // Keys store frames relative to the start frame, while the pointer gives an absolute one. With
    // a start frame of 11, a pointer on frame 15 looks for a key at exactly 4.
    double const frame = findNearestFrame(p.x()) - m_startFrame;
    for (auto const& key : points) {
        if (key->GetEW() == frame) {
            return key->GetPointNumber();
        }
    }
    return -1;
}

// Tests the handles of the selected key alone. A hit returns that key's number, not the handle's;
// the handle's ID goes into m_controlPointNumber, which handleArrowTool later passes to
// MoveControlPoint. A miss leaves that field at -1.
int CViewArea::hitTestControlPoint(QPoint p)
{
    m_controlPointNumber = -1;
    if (m_pFunction == nullptr) {
        return -1;
    }
    CFunctionPoint* key = m_pFunction->GetKeyPoint(static_cast<short>(m_pointNumber));
    if (key == nullptr) {
        return -1;
    }
    // The probe is 13 pixels wide and the handle's box below 15. With inclusive edges they touch
    // when pointer and handle are at most 13 pixels apart on both axes.
    QRect const probe = QRect(p, p + QPoint(1, 1)).normalized().adjusted(-5, -5, 6, 6);
    auto const hits = [&](CUIControlPoint* handle) {
        if (handle == nullptr) {
            return false;
        }
        VS_Vector const d = DeviceOf(*handle);
        QPoint const h(static_cast<int>(d.x), static_cast<int>(d.y));
        return QRect(h, h + QPoint(1, 1)).normalized().adjusted(-6, -6, 7, 7).intersects(probe);
    };
    int const count = static_cast<int>(m_pFunction->GetPointList().size());
    int const number = key->GetPointNumber();
    CUIControlPoint* handle = nullptr;
    // The first key's left handle and the last key's right handle are not pickable: of three keys,
    // number 0 offers its right handle, number 2 its left and number 1 both. Where both are under
    // the pointer, the left one wins.
    if (number != 0 && hits(key->GetLeftControlPoint())) {
        handle = key->GetLeftControlPoint();
    } else if (number + 1 != count && hits(key->GetRightControlPoint())) {
        handle = key->GetRightControlPoint();
    }
    if (handle == nullptr) {
        return -1;
    }
    m_controlPointNumber = handle->GetControlPointID();
    return number;
}

// Decides what lies under the pointer and records it in m_selection: 1 for a key, 3 for a handle,
// 2 for a bare frame. The returned number depends on that kind: a key number for 1 and 3, an
// absolute frame for 2.
int CViewArea::hitTest(QPoint p, int tolerance, bool keyPriority)
{
    int const k = hitTestKeyPoint(p, tolerance, m_bKeyHit);
    int const c = m_b1DEditor ? -1 : hitTestControlPoint(p);
    // Without a handle hit, any key found wins, even one matched by its frame alone. Against a
    // handle, the key must be hit directly and have priority; otherwise the handle is taken.
    bool const keyWins = k != -1 && (c == -1 || (m_bKeyHit && keyPriority));
    if (keyWins) {
        m_selection = 1;
        return k;
    }
    if (c != -1) {
        m_selection = 3;
        // EditingKeyOrHandle requires this flag, so without it a handle could be picked but not
        // dragged.
        m_bKeyHit = true;
        return c;
    }
    m_selection = 2;
    return findNearestFrame(p.x());
}

// Turns a hit test into the selection state and announces it. When dragging is true, a handle
// under the pointer does not mark the view as moved.
void CViewArea::CheckSelection(QPoint p, int tolerance, bool keyPriority, bool dragging)
{
    if (m_pFunction == nullptr) {
        return;
    }
    int const id = hitTest(p, tolerance, keyPriority);
    if (id == -1) {
        return;
    }
    if (m_selection == 1) {
        m_pointNumber = id;
        if (CFunctionPoint* key = m_pFunction->GetKeyPoint(static_cast<short>(id))) {
            // The selection is held in absolute frames: a key at 12 with a start frame of 5
            // selects frame 17.
            m_absoluteFrame = static_cast<int>(key->GetEW() + m_startFrame);
        }
        update();
    } else if (m_selection == 3 && !dragging) {
        // Counting the press on a handle as a move makes the release repaint even without a drag.
        // The selected key and frame stay, since the handle belongs to that key.
        m_bMoved = true;
    } else if (m_selection == 2) {
        m_absoluteFrame = id;
        m_pointNumber = -1;
        update();
    }
    // A negative frame means nothing is selected yet, so nothing is announced.
    if (m_absoluteFrame >= 0) {
        emit ViewAreaSelChanged(static_cast<unsigned int>(m_selection));
    }
}

void CViewArea::SetSelection(double frame, double, bool)
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_controlPointNumber = -1;
    m_pointNumber = -1;
    // Chosen in frames, not through a device point: a view area not laid out yet (the editor never shown) maps every
    // frame onto one pixel, and the frame would come back as another.
    int const wanted = SUI_FECommon::RoundHalfAway(frame);
    // This selection does not come from the pointer. With the flag cleared, EditingKeyOrHandle
    // stays false until a hit test sets it again.
    m_bKeyHit = false;
    m_selection = 2;
    m_absoluteFrame = wanted;
    // A key exactly on the frame turns the frame selection into a key selection: with a start
    // frame of 10, frame 14 selects the key at relative frame 4.
    for (auto const& key : m_pFunction->GetPointList()) {
        if (key->GetEW() == wanted - m_startFrame) {
            m_selection = 1;
            m_pointNumber = key->GetPointNumber();
            break;
        }
    }
    update();
    if (m_absoluteFrame >= 0) {
        emit ViewAreaSelChanged(static_cast<unsigned int>(m_selection));
    }
}

void CViewArea::SetRelativeFrameNumber(int n)
{
    // Changes the state without a repaint or a signal, unlike SetSelection.
    m_selection = 2;
    m_absoluteFrame = n + m_startFrame;
}

bool CViewArea::hitTestCurve(QPoint& p)
{
    if (m_pFunction == nullptr) {
        return false;
    }
    // The shared curve buffer is refilled on each call, so the test follows the latest edits.
    // Fewer than two points give no segment and the result is false.
    m_pFunction->DiscretizeCurve(*m_pCurve, 35.0);
    int const n = m_pCurve->GetCurveLength();
    for (int i = 0; i + 1 < n; ++i) {
        CCurvePoint a, b;
        m_pCurve->GetCurvePoint(i, a);
        m_pCurve->GetCurvePoint(i + 1, b);
        VS_Vector const da = DeviceOf(a), db = DeviceOf(b);
        double const dx = db.x - da.x, dy = db.y - da.y;
        double const length = std::hypot(dx, dy);
        // Two points on the same device position give no direction, and the division below would
        // be by zero.
        if (length == 0.0) {
            continue;
        }
        double const distance = std::fabs(dy * (p.x() - da.x) - dx * (p.y() - da.y)) / length;
        if (distance < 1.0) {
            return true;
        }
    }
    return false;
}

// --- modes -------------------------------------------------------------------------------------------------------

bool CViewArea::LockedOut()
{
    // Applies to motion paths: a key not locked in time may be neither duplicated nor retimed by
    // dragging, though its move mode stays available. For other functions the cast yields null and
    // nothing is locked out.
    auto* path = dynamic_cast<C3DFunctionAdapter*>(m_pFunction);
    return path != nullptr && !path->GetLockedInTime(static_cast<short>(m_pointNumber));
}

// Relies on the selection that CheckSelection has just made for the same press, and starts at most
// one action: a request to the editor to add or delete a point, or one of the three drag modes.
void CViewArea::CheckSelectionModifier()
{
    if (m_pFunction == nullptr || m_absoluteFrame < 0) {
        return;
    }
    Modifiers const keys = Modifiers::Held();
    bool const keyHit = m_selection == 1 && m_bKeyHit;
    if (keys.OptionAlone()) {
        if (!keyHit) {
            m_pEditor->OnToolBtnClicked(SUI_FECommon::FED_ADDPOINT);
        } else if (!LockedOut()) {
            StartInteractiveDuplicateMode();
        }
    } else if (keys.CommandAlone()) {
        int const d = m_absoluteFrame - m_startFrame;
        // The keys on the first and last frames cannot be retimed. With a duration of 10, relative
        // frames 0 and 9 are refused and 3 is accepted.
        if (keyHit && !LockedOut() && d != 0 && d != m_pFunction->GetDuration() - 1) {
            StartInteractiveTimingMode();
        }
    } else if (keys.ShiftOption()) {
        m_pEditor->OnToolBtnClicked(SUI_FECommon::FED_DELETEPOINT);
    } else if (keyHit) {
        StartInteractiveMoveMode();
    }
}

// Keeps a private copy of the function as it was at the press, so that each drag step can start
// from it. One of the two copy fields is filled, depending on the adapter's type. The view owns
// the released pointer until EndInteractiveMode deletes it, so one mode must end before the next
// snapshot is taken.
void CViewArea::TakeSnapshot()
{
    if (auto* path = dynamic_cast<C3DFunctionAdapter*>(m_pFunction)) {
        if (C3DFunctionBox* box = path->GetFunctionBox(); box != nullptr && box->Get() != nullptr) {
            m_p3DFunctionCopy = box->Get()->Duplicate(true).release();
        }
    } else if (auto* adapter = dynamic_cast<CFunctionAdapter*>(m_pFunction)) {
        if (CFunctionBox* box = adapter->GetFunctionBox(); box != nullptr && box->Get() != nullptr) {
            m_pFunctionCopy = box->Get()->Duplicate(true).release();
        }
    }
}

void CViewArea::RestoreSnapshot()
{
    if (auto* path = dynamic_cast<C3DFunctionAdapter*>(m_pFunction); path != nullptr && m_p3DFunctionCopy) {
        // A duplicate is handed over, not the snapshot itself, which is needed again on the next
        // mouse move.
        path->GetFunctionBox()->Set(m_p3DFunctionCopy->Duplicate(true));
    } else if (auto* adapter = dynamic_cast<CFunctionAdapter*>(m_pFunction); adapter != nullptr && m_pFunctionCopy) {
        adapter->GetFunctionBox()->Set(m_pFunctionCopy->Duplicate(true));
    }
}

void CViewArea::StartInteractiveMoveMode()
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_bMoveMode = true;
    TakeSnapshot();
}

void CViewArea::StartInteractiveDuplicateMode()
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_bDuplicateMode = true;
    // The start frame is the source of every copy in this drag. Setting the last frame to it as
    // well makes handleArrowTool ignore moves that have not yet left that frame.
    m_lastFrame = m_startDragFrame = m_absoluteFrame;
    TakeSnapshot();
}

void CViewArea::StartInteractiveTimingMode()
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_bTimingMode = true;
    m_lastFrame = m_startDragFrame = m_absoluteFrame;
    TakeSnapshot();
}

// Ends the one active mode and frees its snapshot. Without an active mode, as after dragging a
// handle, it does nothing.
void CViewArea::EndInteractiveMode()
{
    bool* const flags[] = {&m_bMoveMode, &m_bDuplicateMode, &m_bTimingMode};
    for (bool* flag : flags) {
        if (!*flag) {
            continue;
        }
        *flag = false;
        delete m_pFunctionCopy;
        delete m_p3DFunctionCopy;
        m_pFunctionCopy = nullptr;
        m_p3DFunctionCopy = nullptr;
        if (flag != &m_bMoveMode) {
            m_lastFrame = m_startDragFrame = -1;
        }
        return;
    }
}

// Tells an editing drag from a sweep over frames. Once a sweep has begun it stays one until the
// release, so crossing a key does not start to edit it.
bool CViewArea::EditingKeyOrHandle() const
{
    return !m_bSweeping && m_absoluteFrame >= 0 && m_selection != 2 && m_bKeyHit;
}

// --- editing -----------------------------------------------------------------------------------------------------

// Copies the key at relative frame from onto relative frame to (removing the source for a timing change) and keeps
// the selection on the copy.
void CViewArea::CopyKey(int from, int to, bool removeSource)
{
    if (auto* path = dynamic_cast<C3DFunctionAdapter*>(m_pFunction)) {
        path->DuplicatePoint(from, to, true, m_pointNumber);
    } else {
        m_pointNumber = m_pFunction->DuplicatePoint(from, to, true);
    }
    if (removeSource) {
        // The source's number is looked up after the copy is inserted, since the insertion may
        // have shifted it.
        m_pFunction->RemovePoint(m_pFunction->GetKeyPointNumber(from));
        // Removing an earlier key moves the later numbers down. With keys at 0, 5, 10 and 20,
        // retiming 5 to 15 makes the copy number 3, and removing number 1 leaves it as 2. Retiming
        // 5 to 3 puts the copy before the source, so its number holds.
        if (from < to) {
            m_pointNumber -= 1;
        }
    }
    if (auto* adapter = dynamic_cast<CFunctionAdapter*>(m_pFunction)) {
        double v = adapter->ValueAt(to);
        // Validation may alter v; the key is moved again only if the result differs from the value
        // it already has.
        adapter->ValidateKeyPointMove(static_cast<short>(m_pointNumber), v);
        if (v != adapter->ValueAt(to)) {
            double frame = 0;
            adapter->MovePoint(static_cast<short>(m_pointNumber), v, frame);
        }
    }
}

// Applies one step of a drag. It takes absolute frame and display units, and works with the
// relative frame and the clipped value in function units.
void CViewArea::handleArrowTool(double x, double y)
{
    if (m_pFunction == nullptr) {
        return;
    }
    double const r = x - m_startFrame;
    double v = DtoF(y);
    ClipValue(v);
    if (m_selection == 1) {
        // Rounds to a whole frame: with a start frame of 11, x = 18.7 gives r = 7.7, f = 8 and a =
        // 19.
        int const f = static_cast<int>(r + 0.5);
        int const s = m_startDragFrame - m_startFrame;
        int const a = f + m_startFrame;
        bool const frameStep = m_bTimingMode || m_bDuplicateMode;
        // Copying works in whole frames, so a step outside the function's duration, or still on
        // the frame handled last, changes nothing.
        if (frameStep && (f < 0 || f >= m_duration || a == m_lastFrame)) {
            update();
            return;
        }
        if (m_bTimingMode) {
            // Starting again from the snapshot keeps the frames passed on the way intact: a key
            // dragged from 5 across one at 8 and on to 12 leaves the one at 8 as it was.
            RestoreSnapshot();
            // Back on the starting frame the restored function already holds the key; copying it
            // onto itself and then removing the source could lose it.
            if (s != f) {
                m_pEditor->ViewAreaSelectionWillMove(true);
                CopyKey(s, f, true);
                m_pEditor->ViewAreaSelectionHasMoved(true);
            }
            m_lastFrame = a;
        } else if (m_bDuplicateMode) {
            RestoreSnapshot();
            m_pEditor->ViewAreaSelectionWillMove(false);
            CopyKey(s, f, false);
            m_pEditor->ViewAreaSelectionHasMoved(false);
            m_lastFrame = a;
        } else if (m_bMoveMode) {
            // The pointer gives an absolute value, not a difference, so each step can begin from
            // the function as it was at the press and nothing accumulates.
            RestoreSnapshot();
            m_pEditor->ViewAreaSelectionWillMove(true);
            double frame = 0;
            m_pFunction->MovePoint(static_cast<short>(m_pointNumber), v, frame);
            m_pEditor->ViewAreaSelectionHasMoved(true);
        }
    } else if (m_selection == 3) {
        m_pEditor->ViewAreaSelectionWillMove(true);
        // Command is read at each step, so pressing or releasing it during the drag switches the
        // mode. Handle drags have no snapshot and edit the current function directly.
        auto const mode = Modifiers::Held().CommandAlone() ? CFunctionBase::ePointModeC1 : CFunctionBase::ePointModeG0;
        m_pFunction->MoveControlPoint(static_cast<short>(m_controlPointNumber), mode, r, v);
        m_pEditor->ViewAreaSelectionHasMoved(true);
    }
    update();
}

// --- zoom tool ---------------------------------------------------------------------------------------------------

void CViewArea::handleSingleZoomTool()
{
    Zoom(Modifiers::Held().option, false);
}

void CViewArea::handleRubberBandZoomTool(bool dragging, const QPoint& pos)
{
    // Option, alone or with other modifiers, stops the band from growing and from zooming; a click
    // with it zooms out instead.
    if (Modifiers::Held().option) {
        return;
    }
    m_rubberBand.setBottomRight(pos);
    if (dragging) {
        update();
        return;
    }
    // The pointer may end left of or above the press. Normalizing a copy leaves the pressed corner
    // in m_rubberBand as the anchor for further moves.
    QRect const band = m_rubberBand.normalized();
    // Device y grows downward and world y upward, so the bottom edge gives the lower value. Both
    // corners must be mapped before the scale changes.
    VS_Vector const p1 = DtoW(band.left(), band.bottom());
    VS_Vector const p2 = DtoW(band.right(), band.top());
    // A band one pixel thin has no extent to fit; it is refused rather than zooming without bound.
    if (p2.x - p1.x <= 0.0f || p2.y - p1.y <= 0.0f) {
        update();
        return;
    }
    // The band is stretched to fill the window: a window 200 frames wide and a band of 50 give a
    // scale of 4.
    m_scaleX = m_windowWidth / (p2.x - p1.x);
    m_scaleY = m_windowHeight / (p2.y - p1.y);
    ClampScale();
    // Brings the band's centre to the window's centre: with the window centred on 100 and a band
    // from 20 to 60, the translation is 60. It does not depend on the scale, so clamping leaves
    // the band centred.
    m_translateX = (m_windowX + m_windowWidth / 2) - (p1.x + (p2.x - p1.x) / 2);
    m_translateY = (m_windowY + m_windowHeight / 2) - (p1.y + (p2.y - p1.y) / 2);
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

// --- events ------------------------------------------------------------------------------------------------------

void CViewArea::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QPoint const pos = event->position().toPoint();
    m_bButtonDown = true;
    m_bSingleClick = true;
    m_mouse = pos;
    UpdateCursor();
    if (m_tool == SUI_FECommon::FED_ZOOM) {
        m_rubberBand = QRect(pos, pos);
    } else if (m_tool == SUI_FECommon::FED_GRABBER) {
        grabMouse();
    } else if (m_tool == SUI_FECommon::FED_SELECT) {
        // Five pixels of slack let keys on the edge of the area be picked; presses farther out
        // select nothing.
        if (!m_area.adjusted(-5, -5, 5, 5).contains(pos)) {
            return;
        }
        Modifiers const keys = Modifiers::Held();
        // Shift and Option together take priority from the key, so a handle lying over it is
        // picked first.
        CheckSelection(pos, kPickTolerance, !(keys.shift && keys.option), false);
        CheckSelectionModifier();
        // A press on a bare frame does not grab the mouse yet; the sweep does so at its first
        // move.
        if (m_selection != 2) {
            grabMouse();
        }
    }
}

void CViewArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    QPoint const pos = event->position().toPoint();
    if (m_tool == SUI_FECommon::FED_SELECT) {
        if (EditingKeyOrHandle()) {
            VS_Vector const w = DtoW(pos.x(), pos.y());
            if (m_selection == 1 && !m_bMoved) {
                bool hit = false;
                // The first move must still find the pressed key, by distance or by its frame.
                // Otherwise the drag waits, and later moves repeat the test. The local flag leaves
                // m_bKeyHit untouched.
                if (hitTestKeyPoint(pos, kDragStartTolerance, hit) != m_pointNumber) {
                    return;
                }
            }
            m_bMoved = true;
            handleArrowTool(w.x, ToHundredths(w.y));
        } else {
            m_mouse = pos;
            CheckSelection(pos, kPickTolerance, true, true);
            grabMouse();
            update();
            // Set after the selection, which may just have landed on a key; without it the next
            // move would drag that key.
            m_bSweeping = true;
        }
    } else if (m_tool == SUI_FECommon::FED_ZOOM) {
        handleRubberBandZoomTool(true, pos);
        QRect const band = m_rubberBand.normalized();
        // Widths are inclusive: from x = 100 to 113 is 14 pixels and still a click, to 114 is 15
        // and a band. Dragging back to a small band makes it a click again.
        m_bSingleClick = band.width() <= kClickBand && band.height() <= kClickBand;
    } else if (m_tool == SUI_FECommon::FED_GRABBER) {
        m_bMoved = true;
        handleGrabberTool(pos.x(), pos.y());
    }
}

void CViewArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_bMoved) {
        update();
    }
    // Cleared before the cursor is updated, so the grabber's closed hand opens.
    m_bButtonDown = false;
    m_bMoved = false;
    UpdateCursor();
    if (m_tool == SUI_FECommon::FED_SELECT && EditingKeyOrHandle()) {
        // The editor must be told first, because ending the mode clears the flag passed here.
        m_pEditor->ViewAreaSelectionEndMove(m_bMoveMode);
        EndInteractiveMode();
    } else if (m_tool == SUI_FECommon::FED_ZOOM) {
        if (m_bSingleClick) {
            handleSingleZoomTool();
        } else {
            handleRubberBandZoomTool(false, event->position().toPoint());
        }
        update();
    }
    releaseMouse();
    // Reset last: the test above must still see the sweep, or its release would be reported as the
    // end of an edit.
    m_bSweeping = false;
}

void CViewArea::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat brings no change of modifiers, so the cursor is left alone.
    if (!event->isAutoRepeat()) {
        UpdateCursor();
    }
    // Ignoring the event lets it travel on to the parent widget.
    event->ignore();
}

void CViewArea::keyReleaseEvent(QKeyEvent* event)
{
    UpdateCursor();
    event->ignore();
}

void CViewArea::enterEvent(QEnterEvent*)
{
    // UpdateCursor reads this flag for the select tool's add and delete cursors; entering does not
    // itself change the cursor.
    m_bMouseInside = true;
}

void CViewArea::leaveEvent(QEvent*)
{
    m_bMouseInside = false;
}
