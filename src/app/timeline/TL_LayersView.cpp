/*
 * Shows the names side of the timeline: a band of buttons on top and, in a scroll area below it,
 * the rows of a TL_LayerList. TL_LayersView receives the window's events, handles those of the
 * band and passes the others to the scroll area with the band's height taken off y.
 * TL_LayersControl turns them into selection changes, row toggles and drags, and asks the list to
 * carry these out. During a drag, moves record the row under the pointer and its line mode, and
 * the release reads both back to find the drop place. The selection lives in the list; a change is
 * followed by a notification that brings both panes up to date.
 */
#include "app/timeline/TL_LayersView.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerList.h"
#include "app/timeline/TL_PredefinedImages.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_DragObject.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cstdlib>

namespace TL_LayersView_Rules {
// Hit tests, drawing and the minimal height count in this unit, while UpdateFromList stacks rows
// by their own heights. The two must agree, or clicks would land on the wrong row.
constexpr int kRowHeight = 19;
constexpr int kDragDistance = 4;
// Offsets 0 to 3 within a row mean before it, 15 to 18 after it, and 4 to 14 onto it.
constexpr int kZoneEdge = 3;

// The line mode is also how a pending drop place is remembered: Drop turns it back into onto and
// after. With onto set, after is not looked at.
int LineModeOf(bool onto, bool after)
{
    return onto ? TL_Layer::kLineNone : (after ? TL_Layer::kLineBottom : TL_Layer::kLineTop);
}

// Move wins when both flags are set; with neither set the drag is a copy.
unsigned long DragKindOf(const DD_DropMode& mode)
{
    return mode.m_move   ? TL_BasicWindowImplementation::kDragMove
           : mode.m_link ? TL_BasicWindowImplementation::kDragLink
                         : TL_BasicWindowImplementation::kDragCopy;
}
} // namespace TL_LayersView_Rules

// ---- Layers control ----

void TL_LayersControl::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    // A null list just detaches the control from the rows; the other methods test for it before
    // they use the list.
    if (!list)
        return;
    list->AddSelectionListener(*this);
    UpdateData(true);
}

void TL_LayersControl::UpdateData(bool refresh)
{
    UpdateFromList();
    UpdateCurrentSelectedLayer(refresh);
}

// Stacks the rows from the top, so heights of 19 give tops of 0, 19 and 38. The rows belong to the
// list and may be new ones, so window, parent and width are set again on each call.
void TL_LayersControl::UpdateFromList()
{
    if (!m_layerList)
        return;
    int top = 0;
    for (int i = 0; i < m_layerList->GetNumberOfLayers(); ++i) {
        TL_Layer* row = m_layerList->GetLayer(i);
        row->SetBasicWindow(GetBasicWindow());
        row->SetParent(this);
        row->SetSize(GetWidth(), row->GetHeight());
        row->SetPosition(0, top);
        top += row->GetHeight();
    }
}

void TL_LayersControl::UpdateCurrentSelectedLayer(bool refresh)
{
    if (!m_layerList)
        return;
    const int current = m_layerList->GetSelection().GetCurrentSelectedLayer();
    for (int i = 0; i < m_layerList->GetNumberOfLayers(); ++i) {
        TL_Layer* row = m_layerList->GetLayer(i);
        // Rows whose state is already right are skipped, so a change of the current row repaints
        // the old and the new one and no others. If the current index matches no row, the mode is
        // taken from whichever row had it.
        if (row->IsCurrent() == (i == current))
            continue;
        row->SetCurrentMode(i == current);
        if (refresh)
            row->Refresh();
    }
}

void TL_LayersControl::OnNotified(TL_Notifier*)
{
    UpdateFromList();
    UpdateCurrentSelectedLayer(true);
}

void TL_LayersControl::SetSize(int width, int height)
{
    // Read before the base call, after which GetWidth would already give the new width.
    const bool sameWidth = width == GetWidth();
    TL_GenericVisualControl::SetSize(width, height);
    if (!m_layerList || sameWidth)
        return;
    for (int i = 0; i < m_layerList->GetNumberOfLayers(); ++i) {
        TL_Layer* row = m_layerList->GetLayer(i);
        row->SetSize(width, row->GetHeight());
    }
}

int TL_LayersControl::GetMinimalHeight() const
{
    // 12 rows need 228 pixels.
    return m_layerList ? m_layerList->GetNumberOfLayers() * TL_LayersView_Rules::kRowHeight : 0;
}

int TL_LayersControl::GetMinimalWidth() const
{
    int width = 0;
    for (int i = 0; m_layerList && i < m_layerList->GetNumberOfLayers(); ++i)
        width = std::max(width, m_layerList->GetLayer(i)->GetMinimalWidth());
    return width;
}

// A negative y needs its own case, since integer division would turn -5 / 19 into row 0. There is
// no upper check: the answer may lie past the last row, so callers compare it with the row count.
int TL_LayersControl::RowAt(int y) const
{
    return y < 0 ? -1 : y / TL_LayersView_Rules::kRowHeight;
}

void TL_LayersControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height)
{
    if (!m_layerList || m_layerList->GetNumberOfLayers() == 0)
        return;
    const int last = m_layerList->GetNumberOfLayers() - 1;
    const int first = std::max(y, 0) / TL_LayersView_Rules::kRowHeight;
    // The last pixel of the area decides the last row: y 30 with height 20 covers pixels 30 to 49,
    // hence rows 1 and 2.
    const int end = std::min((y + height - 1) / TL_LayersView_Rules::kRowHeight, last);
    const TL_Selection selection = m_layerList->GetSelection();
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    for (int i = first; i <= end; ++i) {
        TL_Layer* row = m_layerList->GetLayer(i);
        // The list is asked about hidden descendants only for rows that have children.
        const bool hiddenChildSelected = row->HasChild() && m_layerList->ChildIsSelected(i);
        // The modes are set while drawing, so the rows follow the list's selection as it is now. A
        // row that does not show its child elements looks selected in place of a selected child; a
        // collapsed one gets the separate child mark.
        row->SetSelectedMode(selection.IsLayerIncluded(i) || (!row->IsShowChildElements() && hiddenChildSelected));
        row->SetChildSelectedMode(row->IsCollapsed() && hiddenChildSelected);
        // The top of the clip is made relative to the row: with y 30, the row at 19 gets 11 and
        // the row at 38 gets -8.
        row->Draw(toolbox, left, top, x, y - row->GetPositionY(), width, height);
    }
    if (m_dropRow >= 0 && m_dropAllowed) {
        // Places the vertical marker at the depth the moved rows would get, so the user can tell a
        // sibling from a child. It is left out where it would run over the controls at the left of
        // the rows.
        const int markerX = left + TL_Layer::GetLayerIndent() * (m_targetDepth + 1) + 2;
        if (markerX >= left + TL_Layer::GetRadioButtonExtent())
            toolbox->DrawInvertTracker(markerX, top, 2, GetMinimalHeight());
    }
}

void TL_LayersControl::RefreshSelectedRows()
{
    TL_Selection selection = m_layerList->GetSelection();
    for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
        if (TL_Layer* layer = m_layerList->GetLayer(row))
            layer->Refresh();
    }
}

void TL_LayersControl::ReplaceSelection(const TL_Selection& selection)
{
    // Must come before SetSelection: afterwards the list no longer knows which rows were selected,
    // and they would keep their highlight until the next repaint.
    RefreshSelectedRows();
    m_layerList->SetSelection(selection);
    m_layerList->NotifySelectionListeners();
}

// Returns this when the press may grow into a drag, and null when it is finished: a click below
// the rows, or on a row's show, child or collapse control.
TL_VisualControl* TL_LayersControl::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (!m_layerList)
        return nullptr;
    m_pressPoint = UT_Point(x, y);
    const int row = RowAt(y);
    if (row < 0 || row >= m_layerList->GetNumberOfLayers()) {
        ReplaceSelection(TL_Selection());
        return nullptr;
    }
    TL_Layer& layer = *m_layerList->GetLayer(row);
    const int rx = x - layer.GetPositionX();
    const int ry = y - layer.GetPositionY();
    const bool wasShown = layer.IsShown();
    layer.OnLeftButtonDown(rx, ry, flags);
    // The row handles the click on its show control itself, so comparing its state before and
    // after is how the control learns of it and passes the change to the list.
    if (layer.IsShown() != wasShown) {
        m_layerList->UpdateLayerShowState(row);
        layer.Refresh();
        return nullptr;
    }
    if (layer.TestShowChildControlHit(rx, ry, flags.IsShiftPressed())) {
        m_layerList->ShowChildElements(row, !layer.IsShowChildElements());
        return nullptr;
    }
    if (layer.TestCollapseControlHit(rx, ry)) {
        if (layer.IsCollapsed())
            m_layerList->ExpandLayer(row);
        else
            m_layerList->CollapseLayer(row);
        return nullptr;
    }
    TL_Selection selection = m_layerList->GetSelection();
    bool changed = false;
    if (flags.IsDiscontinuousSelection()) {
        // A press with this key adds a row but does not remove one; removal waits for the release,
        // so that the selected rows can still be dragged.
        if (!selection.IsLayerIncluded(row)) {
            selection.AddLayer(row);
            changed = true;
        }
    } else if (flags.IsShiftPressed()) {
        // The anchor stays first, so that the next Shift-click extends from it again.
        const int anchor = selection.GetNumberOfLayers() > 0 ? selection.GetLayerIndex(0) : row;
        // With anchor 5 and a click on row 2, rows 2 to 5 become selected and 5 remains the
        // anchor.
        selection = TL_Selection(anchor);
        for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            selection.AddLayer(r);
        changed = true;
    } else if (flags.IsAlternatePressed()) {
        m_layerList->SetSelectionWithChilds(TL_Selection(row));
        // The list works out the descendants; the result is read back so that the common path
        // below announces the full selection and not just the clicked row.
        selection = m_layerList->GetSelection();
        changed = true;
    } else if (!selection.IsLayerIncluded(row)) {
        // A plain press on a row that is already selected changes nothing yet, so several rows can
        // be dragged together. ReleaseWithoutDrag narrows the selection if no drag follows.
        selection = TL_Selection(row);
        changed = true;
    }
    if (changed)
        ReplaceSelection(selection);
    // Tells the release that this press has done its work; otherwise a row just added would be
    // removed again on the same click.
    m_selectionChangedOnPress = changed;
    m_lastFlags = flags;
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartMouseCapture();
    return this;
}

void TL_LayersControl::OnRightButtonDown(int, int y, PL_Keyboard::Flags)
{
    if (!m_layerList)
        return;
    const int row = RowAt(y);
    const TL_Selection selection = m_layerList->GetSelection();
    if (row < 0 || row >= m_layerList->GetNumberOfLayers()) {
        // A press on a row that is part of the selection keeps it whole, so the menu applies to
        // all the selected rows.
        if (selection.GetNumberOfLayers() > 0)
            ReplaceSelection(TL_Selection());
    } else if (!selection.IsLayerIncluded(row)) {
        ReplaceSelection(TL_Selection(row));
    }
}

// Completes a click whose effect the press held back because a drag could have followed.
void TL_LayersControl::ReleaseWithoutDrag(int y, PL_Keyboard::Flags flags)
{
    const int row = RowAt(y);
    if (row < 0 || row >= m_layerList->GetNumberOfLayers() || m_selectionChangedOnPress)
        return;
    TL_Selection selection = m_layerList->GetSelection();
    if (flags.IsDiscontinuousSelection()) {
        // The last selected row stays, so a click with this key cannot empty the selection.
        if (selection.GetNumberOfLayers() > 1 && selection.IsLayerIncluded(row)) {
            selection.RemoveLayer(row);
            ReplaceSelection(selection);
        }
    } else if (!flags.IsShiftPressed() && !flags.IsAlternatePressed()) {
        ReplaceSelection(TL_Selection(row));
    }
}

void TL_LayersControl::OnLeftButtonUp(int, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    TL_BasicWindow* window = GetBasicWindow();
    // A recorded drop row means a drag ended over the rows. Without one, the release counts as a
    // click only if the press was captured here and no drag object exists.
    if (m_layerList && m_dropRow >= 0)
        Drop(flags);
    else if (m_layerList && capture == this && (!window || !window->GetDragObject()))
        ReleaseWithoutDrag(y, flags);
    m_selectionChangedOnPress = false;
    m_foreignDrag = false;
}

void TL_LayersControl::StartDragIfMoved(int x, int y)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window || !m_layerList->IsSelectionComplete())
        return;
    // The pointer may wander 4 pixels in both directions; the fifth pixel in either one starts the
    // drag.
    if (std::abs(x - m_pressPoint.x) <= TL_LayersView_Rules::kDragDistance &&
        std::abs(y - m_pressPoint.y) <= TL_LayersView_Rules::kDragDistance)
        return;
    // A row left from earlier would make the release drop there, although the new drag has not yet
    // passed over a row.
    m_dropRow = -1;
    TL_DragObject* object = m_layerList->CreateSelectionDragObject(true, true);
    // Nothing accepts the drag until MoveOverRows has tested a place.
    window->SetDragSupport(0);
    window->StartDrag(object);
}

void TL_LayersControl::OnMouseMove(int x, int y, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!m_layerList || !window)
        return;
    if (capture == this) {
        if (!window->GetDragObject())
            StartDragIfMoved(x, y);
        return;
    }
    const int row = RowAt(y);
    // The annotation is shown while the pointer hovers freely, not while something is captured or
    // dragged.
    if (capture || window->GetDragObject() || row < 0 || row >= m_layerList->GetNumberOfLayers())
        return;
    const UT_String& note = m_layerList->GetLayer(row)->GetAnnotation();
    if (!note.empty())
        window->ShowToolTip(&note);
}

// Puts a drop place in the form the list is asked with. For depths 0, 1, 1, 0: after row 0 becomes
// before row 1, its first child; after row 1 stays as it is; after row 2 becomes before row 3; and
// after row 3 becomes the end of the list.
TL_LayersControl::Place TL_LayersControl::PlaceAt(int row, bool onto, bool after) const
{
    if (!after)
        return {row, onto, false};
    if (row + 1 >= m_layerList->GetNumberOfLayers())
        return {-1, true, false};
    if (m_layerList->GetLayer(row + 1)->GetDepth() != m_layerList->GetLayer(row)->GetDepth())
        return {row + 1, false, false};
    return {row, false, true};
}

void TL_LayersControl::SetLineMode(int row, int mode)
{
    // Callers pass row - 1 and row + 1 without checking them; this counts on GetLayer giving null
    // for an index that has no row.
    if (TL_Layer* layer = m_layerList->GetLayer(row)) {
        layer->SetLineMode(static_cast<TL_Layer::LineMode>(mode));
        layer->Refresh();
    }
}

void TL_LayersControl::ResetLines(int row)
{
    if (row < 0)
        return;
    // The line in a gap is drawn by both rows that meet there, so the neighbours have to be
    // cleared too.
    for (int r = row - 1; r <= row + 1; ++r)
        SetLineMode(r, TL_Layer::kLineNone);
}

void TL_LayersControl::MoveOverRows(int x, int y, PL_Keyboard::Flags flags)
{
    (void)x;
    const int rows = m_layerList->GetNumberOfLayers();
    if (rows == 0)
        return;
    TL_BasicWindow* window = GetBasicWindow();
    // A pointer above or below the rows counts as on the first or last one. Taking 1 off keeps the
    // division below the row count.
    const int limited = std::clamp(y, 0, rows * TL_LayersView_Rules::kRowHeight - 1);
    const int row = limited / TL_LayersView_Rules::kRowHeight;
    // With y 50 the row is 2 and the offset 12, which means onto row 2.
    const int offset = limited - row * TL_LayersView_Rules::kRowHeight;
    const bool before = offset <= TL_LayersView_Rules::kZoneEdge;
    const bool after = offset >= TL_LayersView_Rules::kRowHeight - 1 - TL_LayersView_Rules::kZoneEdge;
    const bool onto = !before && !after;
    const int mode = TL_LayersView_Rules::LineModeOf(onto, after);
    // Same row, same zone and same keys mean the same answer, so neither test nor repaint is
    // needed. The keys take part because they can change what a drop would do.
    if (row == m_dropRow && m_layerList->GetLayer(row)->GetLineMode() == mode && flags == m_lastFlags)
        return;
    ResetLines(m_dropRow);
    if (before) {
        SetLineMode(row, TL_Layer::kLineTop);
        SetLineMode(row - 1, TL_Layer::kLineBottom);
    } else if (after) {
        SetLineMode(row, TL_Layer::kLineBottom);
        SetLineMode(row + 1, TL_Layer::kLineTop);
    }
    Refresh();
    m_dropRow = row;
    const Place place = PlaceAt(row, onto, after);
    // At the end of the list this gives -1 + 1 = 0, the top level. Before or after a row of depth
    // 2 it gives 2, and onto that row 3.
    m_targetDepth = (place.index < 0 ? -1 : m_layerList->GetLayer(place.index)->GetDepth()) + (place.onto ? 1 : 0);
    unsigned long support = 0;
    if (!m_foreignDrag) {
        if (m_layerList->TestMoveSelectionOnLayer(place.index, place.onto, place.after)) {
            support = TL_BasicWindowImplementation::kDragMove;
        } else {
            // Clearing the lines does more than hide them: the row's mode becomes kLineNone, which
            // Drop reads as onto. That is the very place tried next, so the release does what was
            // tested here.
            ResetLines(row);
            if (!onto && m_layerList->TestMoveSelectionOnLayer(row, true, after)) {
                support = TL_BasicWindowImplementation::kDragMove;
                m_targetDepth = m_layerList->GetLayer(row)->GetDepth() + 1;
            }
        }
    } else if (TL_DragObject* object = window ? window->GetDragObject() : nullptr) {
        // The test fills in the mode, from which the kind of drag shown to the user is taken.
        DD_DropMode mode;
        if (m_layerList->TestExternalMoveOnLayer(*object, mode, place.index, flags, place.onto, place.after))
            support = TL_LayersView_Rules::DragKindOf(mode);
    }
    // Set even when it is 0, so that the pointer stops promising a drop once it moves to a place
    // that refuses one.
    if (window)
        window->SetDragSupport(support);
    m_dropAllowed = support != 0;
    m_lastFlags = flags;
}

void TL_LayersControl::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (!m_layerList)
        return;
    // Without a capture the press did not happen here, so the dragged rows come from elsewhere.
    // Marks of an earlier drag are cleared once, on the first such call.
    if (!capture && !m_foreignDrag) {
        m_foreignDrag = true;
        ResetLines(m_dropRow);
        m_dropRow = -1;
    }
    MoveOverRows(x, y, flags);
}

void TL_LayersControl::OnPauseMouseOperation(TL_VisualControl*)
{
    if (m_layerList)
        ResetLines(m_dropRow);
    // With no drop row, a release after the drag has left these rows does not drop anything here.
    m_dropRow = -1;
    m_dropAllowed = false;
    m_foreignDrag = false;
    Refresh();
}

void TL_LayersControl::Drop(PL_Keyboard::Flags flags)
{
    const int row = m_dropRow;
    // Read before ResetLines, which would turn every place into onto.
    const int mode = m_layerList->GetLayer(row)->GetLineMode();
    ResetLines(row);
    const Place place = PlaceAt(row, mode == TL_Layer::kLineNone, mode == TL_Layer::kLineBottom);
    TL_BasicWindow* window = GetBasicWindow();
    if (!m_foreignDrag) {
        // Asked again because a release can also come over a place that was refused, where the
        // drop row is still recorded.
        if (m_layerList->TestMoveSelectionOnLayer(place.index, place.onto, place.after)) {
            m_layerList->MoveSelectionOnLayer(place.index, place.onto, place.after);
            // The drag keeps what its drop did as an undo step only when the drop reports itself taken.
            if (window)
                window->AcceptDrop();
        }
    } else if (TL_DragObject* object = window ? window->GetDragObject() : nullptr) {
        const DD_DropMode* windowMode = window->GetDropMode();
        // Works on a copy of the window's mode, or on a default one if the window has none.
        DD_DropMode dropMode = windowMode ? *windowMode : DD_DropMode();
        m_layerList->ExternalMoveOnLayer(*object, dropMode, place.index, flags, place.onto, place.after);
        // Tells the drag's source that its rows arrived, so that a move may take them away there.
        window->AcceptDrop();
    }
    m_dropRow = -1;
    m_dropAllowed = false;
    Refresh();
}

// Rows moved out leave only when the toolkit reports the move taken.
void TL_LayersControl::OnExternalDrop(unsigned long dropKinds)
{
    // The capture shows that the drag began in this control; a copy or a link leaves the rows
    // where they are.
    TL_BasicWindow* window = GetBasicWindow();
    if (m_layerList && window && window->GetCaptureControl() == this &&
        dropKinds == TL_BasicWindowImplementation::kDragMove && m_layerList->IsSelectionCanBeDeleted())
        m_layerList->DeleteSelection();
}

void TL_LayersControl::FillMenu(TL_Menu& menu, int, int)
{
    if (m_layerList)
        m_layerList->FillMenuForLayerSelection(menu);
}

void TL_LayersControl::ExecuteMenuCommand(int id)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (m_layerList && window && m_layerList->ExecuteMenuCommand(id, *window))
        Refresh();
}

// ---- Layers view ----

namespace TL_LayersView_Band {
UT_String Tip(const char* key)
{
    return UT_LoadString(UT_String(key), "TL_Strings");
}
} // namespace TL_LayersView_Band

// The scroll area is built without content and gets the control here, once both members exist.
TL_LayersView::TL_LayersView() : m_layersControl(nullptr), m_scroll(nullptr)
{
    m_scroll.SetReference(&m_layersControl);
    m_scroll.AddListener(*this);
}

void TL_LayersView::SetImplementation(TL_WindowImplementation* implementation) noexcept
{
    TL_BasicWindow::SetImplementation(implementation);
    m_scroll.SetBasicWindow(this);
    // The scroll area starts below the band, which is why the handlers further down take
    // kBandHeight off y before they pass an event on.
    m_scroll.SetPosition(0, kBandHeight);
    m_scroll.SetXScrollIncrement(10);
    // One step scrolls by exactly one row.
    m_scroll.SetYScrollIncrement(TL_LayersView_Rules::kRowHeight);
}

void TL_LayersView::OnSizeChanged()
{
    m_scroll.SetSize(GetWidth(), GetHeight() - kBandHeight);
    // The content is at least as large as the visible portion, so a click below the last row still
    // reaches the control. With 200 visible pixels, 5 rows give a height of 200 and 12 rows give
    // 228. The scroll area must be sized first, as its portion is read here.
    m_layersControl.SetSize(std::max(m_scroll.GetPortionWidth(), m_layersControl.GetMinimalWidth()),
                            std::max(m_scroll.GetPortionHeight(), m_layersControl.GetMinimalHeight()));
    m_scroll.UpdateFromContentSize();
}

void TL_LayersView::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    // The view listens besides the control: the control updates the rows, the view the buttons,
    // whose look depends on the selection.
    if (list)
        list->AddSelectionListener(*this);
    m_layersControl.SetLayerList(list);
}

void TL_LayersView::UpdateData(bool refresh)
{
    m_layersControl.UpdateData(refresh);
}

void TL_LayersView::SetYScrollPosition(int y, bool refresh)
{
    // Without refresh the position changes but nothing is repainted; the caller then sees to that.
    m_scroll.SetYScrollPosition(y);
    if (refresh)
        m_scroll.RefreshScrollablePortion();
}

void TL_LayersView::OnNotified(TL_Notifier* notifier)
{
    // Two senders arrive here. A selection change repaints the band; the scroll area's news is
    // passed on to this view's own listeners.
    if (m_layerList && notifier == &m_layerList->GetSelectionNotifier())
        InvalidateBand();
    else
        NotifyListeners(kChanged);
}

void TL_LayersView::InvalidateBand()
{
    Invalidate(UT_Rect(0, 0, GetWidth(), kBandHeight));
}

TL_LayersView::BandLayout TL_LayersView::Widths() const
{
    // The picture lookup wants a non-const window, hence the cast. The widths are listed in the
    // order of BandLayout's fields, so a new field has to be added in both places at the same
    // position.
    TL_BasicWindow* window = const_cast<TL_LayersView*>(this);
    const auto width = [window](TL_BitmapImplementation::Predefined picture) {
        return TL_PredefinedImage(window, picture).GetWidth();
    };
    return {width(TL_BitmapImplementation::kEye),    width(TL_BitmapImplementation::kSoloOn),
            width(TL_BitmapImplementation::kAdd),    width(TL_BitmapImplementation::kDelete),
            width(TL_BitmapImplementation::kAddPeg), width(TL_BitmapImplementation::kScene),
            width(TL_BitmapImplementation::kContext)};
}

// Repeats the offsets that DrawBand paints with; change both together or clicks will miss their
// pictures. With pictures 16 wide, the eye covers 10 to 25, solo 36 to 51, add 62 to 77, delete 81
// to 96 and the two peg buttons 107 to 122 and 126 to 141.
TL_LayersView::Button TL_LayersView::ButtonAt(int x) const
{
    const BandLayout b = Widths();
    const int w = GetWidth();
    const auto in = [x](int from, int to) { return x >= from && x < to; };
    if (in(10, 10 + b.eye))
        return Button::kShowHideAll;
    // Counted from the right edge and tested before the buttons that follow, so in a narrow band
    // the scene button wins where they overlap.
    if (in(w - b.context - b.scene - 4, w - b.context - 4))
        return Button::kScenes;
    if (in(b.eye + 20, b.eye + b.solo + 20))
        return Button::kSolo;
    const int addLeft = b.eye + b.solo + 30;
    if (in(addLeft, addLeft + b.add))
        return Button::kAddElement;
    const int deleteLeft = b.eye + b.solo + b.add + 33;
    if (in(deleteLeft, deleteLeft + b.remove))
        return Button::kDelete;
    const int pegLeft = b.eye + b.solo + b.add + b.remove + 43;
    if (in(pegLeft, pegLeft + b.peg))
        return Button::kAddPeg;
    // The second peg button is taken to be as wide as the first.
    if (in(pegLeft + b.peg + 3, pegLeft + 2 * b.peg + 3))
        return Button::kAddPegReparent;
    if (in(w - b.context - 1, w - 1))
        return Button::kContextMenu;
    return Button::kNone;
}

void TL_LayersView::DrawBand(TL_GraphicToolbox& toolbox)
{
    const int w = GetWidth();
    toolbox.DrawLine(0, 0, w - 1, 0, toolbox.GetHilightColor(), 0);
    toolbox.DrawSolidRectangle(0, 1, w, kBandHeight - 2, toolbox.GetFaceColor());
    toolbox.DrawLine(0, kBandHeight - 1, w - 1, kBandHeight - 1, toolbox.GetDarkShadowColor(), 0);
    const BandLayout b = Widths();
    const bool selected = m_layerList && m_layerList->GetSelection().GetNumberOfLayers() > 0;
    const bool solo = m_layerList && m_layerList->IsInSoloMode();
    const bool deletable = m_layerList && m_layerList->IsSelectionCanBeDeleted();
    const auto draw = [&](int x, TL_BitmapImplementation::Predefined picture) {
        const TL_Bitmap& image = TL_PredefinedImage(this, picture);
        // Centres each picture in the face area between the band's top and bottom lines.
        toolbox.DrawBitmap(x, 1 + (kBandHeight - 2 - image.GetHeight()) / 2, image);
    };
    using P = TL_BitmapImplementation;
    draw(10, m_pointerOutsideBand ? P::kEye : P::kEyeRight);
    // Solo has three looks: on, available because rows are selected, and disabled. PressBand
    // applies the same condition to the click.
    draw(b.eye + 20, solo ? P::kSoloOn : (selected ? P::kSoloOff : P::kSoloOffDisabled));
    draw(b.eye + b.solo + 30, P::kAdd);
    draw(b.eye + b.solo + b.add + 33, deletable ? P::kDelete : P::kDeleteDisabled);
    draw(b.eye + b.solo + b.add + b.remove + 43, P::kAddPeg);
    draw(b.eye + b.solo + b.add + b.remove + b.peg + 46, P::kAddPegReparent);
    draw(w - b.context - b.scene - 4, P::kScene);
    draw(w - b.context - 1, P::kContext);
}

void TL_LayersView::OnPaint(TL_GraphicToolbox* toolbox, const UT_Rect& rect)
{
    // Comes before any drawing, so that listeners can still bring their state up to date for this
    // paint.
    NotifyListeners(kAboutToPaint);
    TL_BasicWindow::OnPaint(toolbox, rect);
    if (rect.Bottom() > kBandHeight) {
        // The part of the area that lies under the band is cut off, and the rest is moved into the
        // scroll area's coordinates.
        const int top = std::max(rect.Top(), kBandHeight);
        m_scroll.Draw(toolbox, 0, 0, rect.Left(), top - kBandHeight, rect.Right() - rect.Left(), rect.Bottom() - top);
    }
    if (rect.Top() < kBandHeight)
        DrawBand(*toolbox);
}

void TL_LayersView::OpenSceneMenu(int x)
{
    m_sceneItems.clear();
    for (int i = 0; i < m_layerList->GetNumberOfScenes(); ++i) {
        // The scene's index serves as the item's id, so ExecuteMenuCommand can hand the id
        // straight to the list.
        auto item = std::make_unique<TL_SimpleMenuItem>(i);
        item->m_text = m_layerList->GetSceneName(i);
        item->m_checked = i == m_layerList->GetCurrentScene();
        m_sceneItems.push_back(std::move(item));
    }
    // m_sceneItems is filled before this call because FillMenu tells the scene menu from the
    // ordinary one by whether it is empty.
    ShowContextualMenu(x, 11);
}

void TL_LayersView::PressBand(int x)
{
    const BandLayout b = Widths();
    const int w = GetWidth();
    switch (ButtonAt(x)) {
    case Button::kShowHideAll:
        // If some row other than a peg is hidden, everything is shown; otherwise everything is
        // hidden.
        m_layerList->ShowAll(m_layerList->TestHidedLayer());
        break;
    case Button::kScenes:
        OpenSceneMenu(w - b.context - b.scene - 4 + b.scene / 2);
        break;
    case Button::kSolo:
        // Solo needs a selection to be switched on, but can be switched off without one.
        if (!m_layerList->IsInSoloMode() && m_layerList->GetSelection().GetNumberOfLayers() == 0)
            break;
        m_layerList->SetSoloMode(!m_layerList->IsInSoloMode());
        InvalidateBand();
        break;
    case Button::kAddElement:
        m_layerList->AddElement();
        break;
    case Button::kDelete:
        if (m_layerList->IsSelectionCanBeDeleted())
            m_layerList->DeleteSelection();
        break;
    case Button::kAddPeg:
        m_layerList->AddPegElement();
        break;
    case Button::kAddPegReparent:
        m_layerList->AddPegReparent();
        break;
    case Button::kContextMenu:
        ShowContextualMenu(w - b.context - 1 + b.context / 2, 11);
        break;
    case Button::kNone: {
        // A press on the bare band clears the selection. The rows are reset and repainted first,
        // while the selection can still name them.
        TL_Selection selection = m_layerList->GetSelection();
        for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
            if (TL_Layer* layer = m_layerList->GetLayer(row)) {
                layer->SetSelectedMode(false);
                layer->Refresh();
            }
        }
        m_layerList->SetSelection(TL_Selection());
        m_layerList->NotifySelectionListeners();
        break;
    }
    }
}

TL_VisualControl* TL_LayersView::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (y >= kBandHeight)
        return m_scroll.OnLeftButtonDown(x, y - kBandHeight, flags);
    if (m_layerList)
        PressBand(x);
    // The band's buttons act on the press, so there is no capture to hand back.
    return nullptr;
}

void TL_LayersView::OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (y >= kBandHeight)
        m_scroll.OnRightButtonDown(x, y - kBandHeight, flags);
}

void TL_LayersView::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    // Passed on wherever the release falls, because a drag begun in the rows may end over the
    // band. y is negative then, which RowAt answers with -1.
    m_scroll.OnLeftButtonUp(x, y - kBandHeight, flags, capture);
}

void TL_LayersView::ShowBandToolTip(int x)
{
    const char* key = nullptr;
    switch (ButtonAt(x)) {
    case Button::kScenes:
        key = "IDS_TL_SCENE_LIST";
        break;
    case Button::kSolo:
        key = "IDS_TL_SOLO_MODE";
        break;
    case Button::kAddElement:
        key = "IDS_TL_ADD_ELEMENT";
        break;
    case Button::kDelete:
        key = "IDS_TL_DELETE_ELEMENT";
        break;
    case Button::kAddPeg:
        key = "IDS_TL_ADD_PEG";
        break;
    case Button::kContextMenu:
        key = "IDS_TL_SHOW_CONTEXT_MENU";
        break;
    case Button::kShowHideAll:
        key = "IDS_TL_SHOW_HIDE_ALL";
        break;
    default:
        break;
    }
    // Places without a text, such as the bare band, leave the key null and show no tip.
    if (key) {
        const UT_String tip = TL_LayersView_Band::Tip(key);
        ShowToolTip(&tip);
    }
}

void TL_LayersView::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    const bool outside = y >= kBandHeight;
    // The eye picture depends on whether the pointer is over the band, so the band is repainted on
    // crossing its edge and not at every move.
    if (outside != m_pointerOutsideBand) {
        m_pointerOutsideBand = outside;
        InvalidateBand();
    }
    if (!outside && !capture && !GetDragObject())
        ShowBandToolTip(x);
    m_scroll.OnMouseMove(x, y - kBandHeight, flags, capture);
}

void TL_LayersView::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_scroll.OnMouseTimer(x, y - kBandHeight, flags, capture);
}

void TL_LayersView::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    // During a drag over the band y is negative here as well; MoveOverRows limits it to the first
    // row.
    m_scroll.OnContinueMouseOperation(x, y - kBandHeight, flags, capture);
}

void TL_LayersView::OnPauseMouseOperation(TL_VisualControl* capture)
{
    m_scroll.OnPauseMouseOperation(capture);
}

void TL_LayersView::OnExternalDrop(unsigned long dropKinds)
{
    m_scroll.OnExternalDrop(dropKinds);
}

void TL_LayersView::FillMenu(TL_Menu& menu, int x, int y)
{
    // An empty list of scene items means the menu was asked for in the ordinary way and belongs to
    // the rows.
    if (m_sceneItems.empty()) {
        m_scroll.FillMenu(menu, x, y - kBandHeight);
        return;
    }
    // The items stay owned by this view, so they have to live until the menu is closed.
    for (const auto& item : m_sceneItems)
        menu.AddItem(*item);
}

void TL_LayersView::ExecuteMenuCommand(int id)
{
    if (m_sceneItems.empty()) {
        m_scroll.ExecuteMenuCommand(id);
        return;
    }
    for (const auto& item : m_sceneItems) {
        // An id that matches no scene item is ignored.
        if (item->m_id == id) {
            m_layerList->SetCurrentScene(id);
            return;
        }
    }
}

void TL_LayersView::CloseMenu()
{
    TL_BasicWindow::CloseMenu();
    // From here on menus belong to the rows again. A scene command must therefore arrive before
    // this call; afterwards its id would go to the rows' menu.
    m_sceneItems.clear();
}
