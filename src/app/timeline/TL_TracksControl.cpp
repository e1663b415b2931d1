/*
 * Draws the rows of the layer list as a grid of cells and turns the mouse into selections, bar
 * stretches, handle moves and drags. A press either changes the selection at once or records an
 * anchor and a mode; OnMouseMove then runs the step of that mode, and OnLeftButtonUp finishes it.
 * Drags that pass over the control arrive through OnContinueMouseOperation, which sets m_dragOver
 * and so makes the next release a drop. The selection itself belongs to the list, while the layers
 * carry a selected flag for drawing, and the two have to be changed together.
 */
#include "app/timeline/TL_TracksControl.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerList.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_DragObject.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/units/UT_TimeUnits.h"

#include <algorithm>
#include <cstdlib>

namespace TL_TracksControl_Look {
// Colours are 0x00BBGGRR, as in the tracks: the odd rows are a pale blue and the current-frame
// line is red.
constexpr unsigned long kOddRow = 0xFEF3ED;
constexpr unsigned long kEvenRow = 0xFFFFFF;
constexpr unsigned long kCurrentFrameLine = 0x0000FF;
// Pixels on either side of an edge that still count as on it, so an edge can be caught over 5
// pixels.
constexpr int kNear = 2;

bool OldSelection()
{
    return PR_Preferences::GetInstance()->m_oldTimelineSelection;
}

int RowAt(int y)
{
    // Integer division rounds towards zero, so without the test a point just above the first row
    // would count as row 0.
    return y < 0 ? -1 : y / TL_Layer::GetLayerHeight();
}
} // namespace TL_TracksControl_Look

TL_TracksControl::TL_TracksControl(TL_VisualControl* parent, int cellWidth)
    : TL_GenericVisualControl(parent), m_cellWidth(std::max(cellWidth, 1))
{
}

void TL_TracksControl::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    if (list)
        list->AddSelectionListener(*this);
}

void TL_TracksControl::OnNotified(TL_Notifier*)
{
    Refresh();
}

int TL_TracksControl::FrameOfCell(int cell) const
{
    // Without a mapper, cells and frames are the same numbers.
    return m_mapper ? m_mapper->GetReverseMappedIndex(cell) : cell;
}

int TL_TracksControl::CellOfFrame(int frame) const
{
    return m_mapper ? m_mapper->GetMappedIndex(frame) : frame;
}

bool TL_TracksControl::LayerExists(int row) const
{
    // Also false for a missing list and for the row -1 that RowAt gives, so callers may use the
    // list and the layer once this holds.
    return m_layerList && row >= 0 && row < m_layerList->GetNumberOfLayers();
}

void TL_TracksControl::SetCellWidth(int cellWidth)
{
    m_cellWidth = std::max(cellWidth, 1);
    // The width runs to the end of the cell holding the last frame: 48 frames at 5 per cell end in
    // cell 9, so 10 cells are needed.
    if (m_layerList)
        SetSize((CellOfFrame(m_layerList->GetNumberOfFrames(true) - 1) + 1) * m_cellWidth, GetHeight());
}

void TL_TracksControl::SetCurrentFrame(int frame, bool refresh)
{
    // The old column is invalidated before the frame changes and the new one after it; otherwise
    // the line would stay painted at its old place. Without refresh the repaint is left to the
    // caller.
    if (refresh)
        InvalidateColumn(m_currentFrame);
    m_currentFrame = frame;
    if (refresh)
        InvalidateColumn(m_currentFrame);
}

void TL_TracksControl::InvalidateColumn(int frame)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window)
        return;
    const int cell = CellOfFrame(frame);
    // Reduced to the part in view. An empty result is dropped below rather than passed to the
    // window.
    const UT_Rect area = GetBaseVisibleRectangle(UT_Rect(cell * m_cellWidth, 0, (cell + 1) * m_cellWidth, GetHeight()));
    if (area.Right() > area.Left() && area.Bottom() > area.Top())
        window->Invalidate(area);
}

void TL_TracksControl::InvalidateTrack(int row, int firstFrame, int lastFrame)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window || !LayerExists(row))
        return;
    const int height = m_layerList->GetLayer(row)->GetHeight();
    const int left = CellOfFrame(firstFrame) * m_cellWidth;
    const int top = row * height;
    // The width allows one cell per frame, which is enough at any mapping: frames 4 to 5 at 5 per
    // cell touch cells 0 and 1, and two cells are invalidated. lastFrame is included.
    const UT_Rect area =
        GetBaseVisibleRectangle(UT_Rect(left, top, left + (lastFrame - firstFrame + 1) * m_cellWidth, top + height));
    if (area.Right() > area.Left() && area.Bottom() > area.Top())
        window->Invalidate(area);
}

int TL_TracksControl::GetMinimalWidth() const
{
    const int frames = m_layerList ? CellOfFrame(m_layerList->GetNumberOfFrames(true) - 1) + 1 : 0;
    // The current frame may lie past the content and still has to fit: 48 frames with the current
    // one at 60, one per cell and 10 pixels wide, give 61 * 10 = 610.
    return m_cellWidth * std::max(frames, CellOfFrame(m_currentFrame) + 1);
}

int TL_TracksControl::GetMinimalHeight() const
{
    return m_layerList ? m_layerList->GetNumberOfLayers() * TL_Layer::GetLayerHeight() : 0;
}

// ---- Drawing ----

void TL_TracksControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height)
{
    // The area x, y, width, height is relative to this control; left and top place its corner in
    // the coordinates used for drawing and for the mask.
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    TL_BasicWindow* window = GetBasicWindow();
    UT_Rect kept;
    if (window) {
        // The window's mask is narrowed to the overlap of the area asked for and the mask already
        // set, and put back at the end. The grid and the current-frame line below are drawn over
        // the full height of the rows and rely on it to be cut off.
        kept = window->GetRectangleMask();
        const int clipLeft = std::max(left + x, kept.Left());
        const int clipTop = std::max(top + y, kept.Top());
        const int clipRight = std::min(left + x + width, kept.Right());
        const int clipBottom = std::min(top + y + height, kept.Bottom());
        const bool empty = clipRight <= clipLeft || clipBottom <= clipTop;
        window->SetRectangleMask(empty ? UT_Rect(0, 0, 0, 0) : UT_Rect(clipLeft, clipTop, clipRight, clipBottom));
    }
    // Cuts off the part left of the first cell: x = -10 with width 100 becomes x = 0 with width
    // 90.
    if (x < 0) {
        width += x;
        x = 0;
    }
    const int h = TL_Layer::GetLayerHeight();
    const int layers = m_layerList ? m_layerList->GetNumberOfLayers() : 0;
    const int firstRow = std::max(y, 0) / h;
    // Both last indices are included, hence the - 1 on the pixel: with rows 20 high, an area from
    // 0 and 40 high ends at 39 / 20 = row 1. With no layers the last row is at most -1 and the row
    // loops do not run.
    const int lastRow = std::min((y + height - 1) / h, layers - 1);
    const int firstCell = x / m_cellWidth;
    const int lastCell = (x + width - 1) / m_cellWidth;

    for (int row = firstRow; row <= lastRow; ++row) {
        const TL_Track& track = m_layerList->GetLayer(row)->GetTrack();
        const int rowTop = top + row * h;
        if (track.HasBackgroundColor()) {
            toolbox->DrawSolidRectangle(left + x, rowTop, width, h, track.GetBackgroundColor());
            // A row with a colour of its own gets a line along its bottom edge, which the
            // alternating rows do without.
            toolbox->DrawLine(left + x, rowTop + h - 1, left + x + width, rowTop + h - 1, toolbox->GetFaceColor(), 0);
        } else {
            toolbox->DrawSolidRectangle(left + x, rowTop, width, h,
                                        row % 2 ? TL_TracksControl_Look::kOddRow : TL_TracksControl_Look::kEvenRow);
        }
    }
    // The grid comes after the row backgrounds and before the bars, so shaded columns cover the
    // rows' colours but not the bars. Columns with a colour index of 1 or more are filled; the
    // others get a line at their right edge.
    const int gridHeight = layers * h;
    const UT_TimeUnits* units = UT_TimeUnits::GetInstance();
    for (int cell = firstCell; cell <= lastCell; ++cell) {
        const int cellLeft = left + cell * m_cellWidth;
        if (units->GetCellColorIndex(cell) >= 1)
            toolbox->DrawSolidRectangle(cellLeft, top, m_cellWidth, gridHeight, toolbox->GetFaceColor());
        else if (gridHeight > 0)
            toolbox->DrawLine(cellLeft + m_cellWidth - 1, top, cellLeft + m_cellWidth - 1, top + gridHeight - 1,
                              toolbox->GetFaceColor(), 0);
    }
    if (layers > 0 && m_mapper) {
        // True during a stretch or handle move of this control and also while the window carries a
        // drag object, from wherever it came.
        const bool dragging = m_edgeOperation != EdgeOperation::kNone || (window && window->GetDragObject());
        TL_Selection selection = m_layerList->GetSelection();
        for (int row = firstRow; row <= lastRow; ++row) {
            // GotoLayer moves a position inside this local copy, and GetCells then reads the row
            // it stands on. It must succeed before the cells are read; unselected rows get an
            // empty selection.
            const bool selected = selection.GotoLayer(row);
            const TL_CellsSelection cells = selected ? selection.GetCells() : TL_CellsSelection();
            m_layerList->GetLayer(row)->DrawTrack(toolbox, *this, left, top + row * h, m_cellWidth, selected, cells,
                                                  dragging, firstCell, lastCell - firstCell + 1, *m_mapper);
        }
    }
    const int lineX = left + CellOfFrame(m_currentFrame) * m_cellWidth + (m_cellWidth - 2) / 2;
    const int lineHeight = GetMinimalHeight();
    if (lineHeight > 0)
        toolbox->DrawLine(lineX, top, lineX, top + lineHeight - 1, TL_TracksControl_Look::kCurrentFrameLine, 0);
    // What is drawn next needs the mask that was set before this control narrowed it.
    if (window)
        window->SetRectangleMask(kept);
}

// ---- Selection helpers ----

void TL_TracksControl::Deselect()
{
    // Clears the layers' flags but leaves the list's selection as it is. It has to run before a
    // new selection is set, since the old one tells which rows to unmark.
    TL_Selection selection = m_layerList->GetSelection();
    for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
        if (TL_Layer* layer = m_layerList->GetLayer(row)) {
            layer->SetSelectedMode(false);
            layer->Refresh();
        }
    }
}

void TL_TracksControl::Reselect()
{
    // The other half of Deselect: run after the new selection is in the list, it marks the layers
    // that selection names.
    TL_Selection selection = m_layerList->GetSelection();
    for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
        if (TL_Layer* layer = m_layerList->GetLayer(row)) {
            layer->SetSelectedMode(true);
            layer->Refresh();
        }
    }
}

void TL_TracksControl::SelectLayer(int row)
{
    Deselect();
    if (TL_Layer* layer = m_layerList->GetLayer(row)) {
        layer->SetSelectedMode(true);
        layer->Refresh();
    }
    // The list gets a selection of the whole row, replacing what was there, and its listeners hear
    // of it once the layers' flags already agree.
    m_layerList->SetSelection(TL_Selection(row));
    m_layerList->NotifySelectionListeners();
}

void TL_TracksControl::SetApplicationFrame(int frame)
{
    // Moves the application's current frame, not this control's m_currentFrame. The notification
    // after it also serves callers that have just changed the selection with SetFramesSelection
    // and do not notify by themselves.
    AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
    m_layerList->NotifySelectionListeners();
}

void TL_TracksControl::MoveCurrentFrameTo(int frame)
{
    // Nothing is sent when the frame is already current.
    if (AS_GlobalCellIteratorObservable.GetCurrentFrame() != frame)
        SetApplicationFrame(frame);
}

void TL_TracksControl::PrepareBarDrag(int row, int cell, int frame)
{
    // How far into the selection it was grabbed, so that a drop keeps the pointer at the same spot
    // of the bar: pressed on frame 14 of a selection starting at 10, one frame per cell, the
    // offset is 4. The start is rounded to its cell first because the pressed frame is a cell's
    // first frame too.
    m_frameOffset = frame - FrameOfCell(CellOfFrame(m_layerList->GetSelectionStartFrame()));
    m_anchorRow = m_pressedRow = row;
    m_anchorCell = m_lastCell = cell;
    // The same for rows: pressing row 3 of the selected rows 2 to 4 gives 1.
    m_rowOffset = row - m_layerList->GetSelection().GetMinLayer();
}

TL_TracksControl::EdgeOperation TL_TracksControl::EdgeNear(const TL_Layer& layer, int x) const
{
    const TL_Track& track = layer.GetTrack();
    const int startX = CellOfFrame(track.GetStartFrame()) * m_cellWidth;
    const int endX = (CellOfFrame(track.GetStartFrame() + track.GetNumberOfFrames() - 1) + 1) * m_cellWidth;
    const auto near = [x](int edge) { return std::abs(x - edge) <= TL_TracksControl_Look::kNear; };
    // On a very short bar both ends may be within reach, and the end is tried before the start.
    // Where both edges fall on the same pixel, as for a bar of no frames at one frame per cell,
    // neither can be stretched.
    if (startX != endX) {
        if (near(endX) && layer.CanStretchBarFromEnd())
            return EdgeOperation::kStretchFromEnd;
        if (near(startX) && layer.CanStretchBarFromStart())
            return EdgeOperation::kStretchFromStart;
    }
    const int handle = layer.GetHandleFrame();
    // The handle frame counts from the start of the bar and -1 means there is none. The handle
    // sits at the right edge of the frame before it: a bar starting at 10 with handle 5 has it at
    // the end of frame 14.
    if (handle != -1 && near((CellOfFrame(track.GetStartFrame() + handle - 1) + 1) * m_cellWidth))
        return EdgeOperation::kHandle;
    return EdgeOperation::kNone;
}

bool TL_TracksControl::IsCellMode(const TL_Selection& selection, int row, int frame, PL_Keyboard::Flags flags) const
{
    // With the old selection preference, Alt selects cells and a plain press selects layers.
    // Otherwise a plain press selects cells, except without Shift on a row that is selected whole
    // or whose selected cells include the frame: there Alt is again what asks for cells.
    const bool alt = flags.IsAlternatePressed();
    if (TL_TracksControl_Look::OldSelection())
        return alt;
    // GotoLayer moves the position inside a selection, so the caller's one is left alone.
    TL_Selection copy = selection;
    if (copy.GotoLayer(row) && !flags.IsShiftPressed()) {
        const TL_CellsSelection cells = copy.GetCells();
        if (!cells.IsCell() || cells.IsCellIncluded(frame))
            return alt;
    }
    return !alt;
}

void TL_TracksControl::StartEdgeOperation(EdgeOperation operation, int row, int cell)
{
    m_anchorRow = row;
    m_anchorCell = cell;
    m_edgeOperation = operation;
    if (TL_BasicWindow* window = GetBasicWindow()) {
        window->ChangeCursor(TL_BasicWindowImplementation::kLeftRightCursor);
        // With the mouse captured, the stretch can follow the pointer beyond the window.
        window->StartMouseCapture();
    }
}

// One step of a sweep over cells: the range from the anchor to (row, cell), the current frame at the anchor.
void TL_TracksControl::SelectCellsFromAnchor(int row, int cell)
{
    // Mouse moves within one cell repeat the same step; skipping them saves setting the selection
    // and the current frame again.
    if (row == m_lastRow && cell == m_lastCell)
        return;
    Deselect();
    m_layerList->SetFramesSelection(m_anchorRow, FrameOfCell(m_anchorCell), row, FrameOfCell(cell));
    Reselect();
    SetApplicationFrame(FrameOfCell(m_anchorCell));
    m_lastCell = cell;
    m_lastRow = row;
}

void TL_TracksControl::ExtendLayersTo(int row)
{
    const TL_Selection current = m_layerList->GetSelection();
    // The range grows from the first entry of the present selection, or from the anchor when
    // nothing is selected. Read it before Deselect and the new selection take over.
    const int from = current.GetNumberOfLayers() > 0 ? current.GetLayerIndex(0) : m_anchorRow;
    Deselect();
    TL_Selection selection;
    const int step = row >= from ? 1 : -1;
    // Walks in either direction and includes both ends: from 5 to 2 adds rows 5, 4, 3 and 2. The
    // test at the bottom ends the loop after the target row was added.
    for (int r = from;; r += step) {
        if (TL_Layer* layer = m_layerList->GetLayer(r)) {
            selection.AddLayer(r);
            layer->SetSelectedMode(true);
            layer->Refresh();
        }
        if (r == row)
            break;
    }
    m_layerList->SetSelection(selection);
    m_layerList->NotifySelectionListeners();
    // Tells ReleaseWithoutDrag that the press already did the work, so the release leaves the
    // selection alone.
    m_layerToggledOnPress = true;
}

void TL_TracksControl::ToggleLayerOn(int row)
{
    TL_Selection selection = m_layerList->GetSelection();
    // A press only adds a row. For a row already in the selection the flag stays unset, which lets
    // ReleaseWithoutDrag take the row out if no drag came between.
    if (selection.IsLayerIncluded(row))
        return;
    selection.AddLayer(row);
    TL_Layer* layer = m_layerList->GetLayer(row);
    layer->SetSelectedMode(true);
    m_layerList->SetSelection(selection);
    layer->Refresh();
    m_layerList->NotifySelectionListeners();
    m_layerToggledOnPress = true;
}

// ---- Mouse ----

TL_VisualControl* TL_TracksControl::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (!m_layerList)
        return nullptr;
    const int cell = x / m_cellWidth;
    const int row = TL_TracksControl_Look::RowAt(y);
    const int frame = FrameOfCell(cell);
    // A press beside the rows clears the selection.
    if (!LayerExists(row) || x < 0 || x >= GetWidth()) {
        Deselect();
        m_layerList->SetSelection(TL_Selection());
        m_layerList->NotifySelectionListeners();
        return nullptr;
    }
    TL_Layer& layer = *m_layerList->GetLayer(row);
    TL_Selection selection = m_layerList->GetSelection();
    const EdgeOperation edge = EdgeNear(layer, x);
    const bool nearStretch = edge == EdgeOperation::kStretchFromEnd || edge == EdgeOperation::kStretchFromStart;
    // A press on something already selected changes nothing yet, because it may begin a drag of
    // the whole selection. Without a drag, ReleaseWithoutDrag decides what the click meant. Close
    // to a stretchable end the press goes on to the stretch instead.
    if (selection.IsCellIncluded(row, frame) && !flags.IsAlternatePressed() && !flags.IsShiftPressed() &&
        !nearStretch) {
        if (m_layerList->CanDragSelectionBars(PL_Keyboard::Flags()))
            PrepareBarDrag(row, cell, frame);
        return this;
    }
    const bool cellMode = IsCellMode(selection, row, frame, flags);
    if (edge != EdgeOperation::kNone) {
        StartEdgeOperation(edge, row, cell);
    } else if (cellMode && flags.IsShiftPressed() && m_anchorRow != -1 && m_anchorCell != -1) {
        // Shift extends from the anchor of an earlier press. No sweep follows: m_selectingCells is
        // not set and no control is returned.
        SelectCellsFromAnchor(std::clamp(row, 0, m_layerList->GetNumberOfLayers() - 1), cell);
        return nullptr;
    } else if (cellMode) {
        if (!layer.DoCellsSelection())
            return nullptr;
        m_anchorRow = row;
        m_anchorCell = cell;
        Deselect();
        // The cell selection is made before SetApplicationFrame below, whose notification tells
        // the listeners about both.
        m_layerList->SetFramesSelection(row, frame, row, frame);
        Reselect();
        for (int r = 0; r < m_layerList->GetNumberOfLayers(); ++r) {
            TL_Layer* other = m_layerList->GetLayer(r);
            if (other && other->IsChildSelected()) {
                other->SetChildSelectedMode(false);
                other->Refresh();
                break;
            }
        }
        SetApplicationFrame(frame);
        m_selectingCells = true;
        // Seeds the comparison in SelectCellsFromAnchor, so moves inside the pressed cell do
        // nothing.
        m_lastCell = cell;
        m_lastRow = row;
        if (TL_BasicWindow* window = GetBasicWindow())
            window->StartMouseCapture();
        return this;
    } else if (flags.IsDiscontinuousSelection()) {
        ToggleLayerOn(row);
        return nullptr;
    } else if (flags.IsShiftPressed()) {
        ExtendLayersTo(row);
        return nullptr;
    }
    // Layer mode without modifiers, or an edge operation.
    TL_Selection held = m_layerList->GetSelection();
    const TL_Track& track = layer.GetTrack();
    const bool offBar = frame < track.GetStartFrame() || frame >= track.GetStartFrame() + track.GetNumberOfFrames();
    // A press beside the bar, on a row that has cells selected, moves the current frame and keeps
    // those cells. An edge operation never keeps them: its row is selected whole before the
    // stretch begins.
    const bool keep = edge == EdgeOperation::kNone && held.GotoLayer(row) && held.GetCells().IsCell() && offBar;
    if (!keep)
        SelectLayer(row);
    MoveCurrentFrameTo(frame);
    if (edge != EdgeOperation::kNone) {
        // The modifiers held at the press apply to the whole operation, whatever is pressed during
        // later moves or at the release.
        m_edgeFlags = flags;
        return this;
    }
    const int barFirst = CellOfFrame(track.GetStartFrame());
    // One past the last cell: a bar of 5 frames starting at 10, one per cell, covers cells 10 to
    // 14 and gives 15. Presses off the bar end here and cannot start a drag.
    const int barEnd = CellOfFrame(track.GetStartFrame() + track.GetNumberOfFrames() - 1) + 1;
    if (cell < barFirst || cell >= barEnd)
        return nullptr;
    if (m_layerList->CanDragSelectionBars(PL_Keyboard::Flags()))
        PrepareBarDrag(row, cell, frame);
    return this;
}

void TL_TracksControl::OnRightButtonDown(int, int y, PL_Keyboard::Flags)
{
    if (!m_layerList)
        return;
    const int row = TL_TracksControl_Look::RowAt(y);
    if (!LayerExists(row)) {
        Deselect();
        m_layerList->SetSelection(TL_Selection());
        // Deselect and SetSelection do not tell the listeners by themselves.
        m_layerList->NotifySelectionListeners();
    } else if (!m_layerList->GetSelection().IsLayerIncluded(row)) {
        // Reached when the row is not selected yet. A row inside the selection leaves it as it is,
        // so that the menu can act on all the selected rows.
        SelectLayer(row);
    }
}

void TL_TracksControl::OnLeftDoubleClick(int, int y, PL_Keyboard::Flags flags)
{
    const int row = TL_TracksControl_Look::RowAt(y);
    // LayerExists also covers a missing list, which SelectLayer could not take.
    if (!TL_TracksControl_Look::OldSelection() && !flags.IsAlternatePressed() && LayerExists(row))
        SelectLayer(row);
}

void TL_TracksControl::StartDragOfSelection()
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window || !m_layerList->IsSelectionComplete())
        return;
    // A move is offered for whole layers whose bars may be dragged. With single cells selected the
    // drag still starts, but with no kind of drop supported yet; OnContinueMouseOperation sets the
    // kind again over a target.
    const bool movable =
        !m_layerList->GetSelection().HasCellSelected() && m_layerList->CanDragSelectionBars(PL_Keyboard::Flags());
    window->SetDragSupport(movable ? static_cast<unsigned long>(TL_BasicWindowImplementation::kDragMove) : 0UL);
    window->StartDrag(m_layerList->CreateSelectionDragObject(false, false));
    m_frameOffset = 0;
}

void TL_TracksControl::RunEdgeStep(int x, bool drop)
{
    // While dragging, a pointer outside the control counts as its first or last pixel: 0 to 1199
    // for a width of 1200.
    const int cell = (drop ? x : std::clamp(x, 0, std::max(GetWidth() - 1, 0))) / m_cellWidth;
    const int frame = FrameOfCell(cell);
    if (!drop) {
        if (TL_BasicWindow* window = GetBasicWindow())
            window->ChangeCursor(TL_BasicWindowImplementation::kLeftRightCursor);
    }
    switch (m_edgeOperation) {
    case EdgeOperation::kHandle:
        drop ? m_layerList->DropHandle(frame, m_edgeFlags) : m_layerList->DragHandle(frame, m_edgeFlags);
        break;
    case EdgeOperation::kStretchFromStart:
        drop ? m_layerList->DropStretchSelectionFromStart(frame, m_edgeFlags)
             : m_layerList->DragStretchSelectionFromStart(frame, m_edgeFlags);
        break;
    case EdgeOperation::kStretchFromEnd:
        drop ? m_layerList->DropStretchSelectionFromEnd(frame, m_edgeFlags)
             : m_layerList->DragStretchSelectionFromEnd(frame, m_edgeFlags);
        break;
    case EdgeOperation::kNone:
        break;
    }
    // Reset after the switch has used it and before the listeners are told, so that a repaint they
    // cause no longer draws the rows as being dragged.
    if (drop)
        m_edgeOperation = EdgeOperation::kNone;
    NotifyListeners(kChanged);
}

void TL_TracksControl::ShowStretchCursorIfNear(int x, int y)
{
    TL_BasicWindow* window = GetBasicWindow();
    // Needs an existing row under y, which OnMouseMove has checked.
    if (window && EdgeNear(*m_layerList->GetLayer(TL_TracksControl_Look::RowAt(y)), x) != EdgeOperation::kNone)
        window->ChangeCursor(TL_BasicWindowImplementation::kLeftRightCursor);
}

void TL_TracksControl::ShowToolTipAt(int x, int y)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window || x < 0 || x >= GetWidth())
        return;
    // Cells past the longest content ask for its last frame. The inner max keeps the upper bound
    // from falling below the lower one when there are no frames.
    const int frame = std::clamp(FrameOfCell(x / m_cellWidth), 0, std::max(m_layerList->GetMaxNumberOfFrames() - 1, 0));
    UT_String text;
    if (m_layerList->GetLayer(TL_TracksControl_Look::RowAt(y))->GetToolTip(frame, text))
        window->ShowToolTip(&text);
}

void TL_TracksControl::OnMouseMove(int x, int y, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    // Ordinary moves are ignored while a drag is over the control, until the drop or
    // OnPauseMouseOperation ends it.
    if (m_dragOver || !m_layerList)
        return;
    TL_BasicWindow* window = GetBasicWindow();
    if (capture == this) {
        if (m_edgeOperation != EdgeOperation::kNone) {
            RunEdgeStep(x, false);
        } else if (m_selectingCells) {
            // A sweep that leaves the rows goes on with the first or last one.
            const int row =
                std::clamp(TL_TracksControl_Look::RowAt(y), 0, std::max(m_layerList->GetNumberOfLayers() - 1, 0));
            SelectCellsFromAnchor(row, std::clamp(x, 0, std::max(GetWidth() - 1, 0)) / m_cellWidth);
        } else if (window && !window->GetDragObject()) {
            // Neither a stretch nor a sweep is running, so the press was on a bar or on selected
            // content, and the first move starts the drag. Once the window has a drag object it is
            // not started again.
            StartDragOfSelection();
        }
        return;
    }
    // From here on the pointer is merely hovering: no other control holds the mouse, nothing is
    // dragged and there is a row to ask.
    if (capture || (window && window->GetDragObject()) || !LayerExists(TL_TracksControl_Look::RowAt(y)))
        return;
    ShowStretchCursorIfNear(x, y);
    ShowToolTipAt(x, y);
}

void TL_TracksControl::ReleaseWithoutDrag(int x, int y, PL_Keyboard::Flags flags)
{
    const int row = TL_TracksControl_Look::RowAt(y);
    if (!LayerExists(row) || m_layerToggledOnPress)
        return;
    const int cell = x / m_cellWidth;
    if (flags.IsDiscontinuousSelection()) {
        TL_Selection selection = m_layerList->GetSelection();
        // The last selected layer cannot be taken out this way, so the click never empties the
        // selection.
        if (selection.GetNumberOfLayers() > 1 && selection.IsLayerIncluded(row)) {
            selection.RemoveLayer(row);
            TL_Layer* layer = m_layerList->GetLayer(row);
            layer->SetSelectedMode(false);
            layer->Refresh();
            m_layerList->SetSelection(selection);
            m_layerList->NotifySelectionListeners();
        }
    } else if (flags.IsShiftPressed()) {
        return;
    } else if (!TL_TracksControl_Look::OldSelection()) {
        // With Alt the selection made or kept by the press stands; a plain click narrows it to the
        // one cell under the pointer.
        if (flags.IsAlternatePressed())
            return;
        Deselect();
        m_layerList->SetFramesSelection(row, FrameOfCell(cell), row, FrameOfCell(cell));
        Reselect();
        // As a press that selects a cell: the current frame goes to it (a whole layer chosen before holds every
        // frame of its row, so the press inside it only prepared a bar drag).
        SetApplicationFrame(FrameOfCell(cell));
        m_lastCell = cell;
        m_lastRow = row;
    } else {
        SelectLayer(row);
    }
}

void TL_TracksControl::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (!m_layerList) {
        m_layerToggledOnPress = false;
        return;
    }
    TL_BasicWindow* window = GetBasicWindow();
    if (m_dragOver) {
        m_dragOver = false;
        const DD_DropMode* windowMode = window ? window->GetDropMode() : nullptr;
        // Copied before the drop, with a default mode when the window has none.
        DD_DropMode mode = windowMode ? *windowMode : DD_DropMode();
        TL_DragObject* object = window ? window->GetDragObject() : nullptr;
        const int frames = object ? m_layerList->GetDragObjectNumberOfFrames(*object) : 0;
        const bool startedHere = capture == this;
        int row = 0;
        int cell = 0;
        DropTarget(x, y, startedHere, row, cell);
        // The drop needs a cell inside the control, an existing row and content no longer than the
        // longest the list allows. A width of 1200 with cells of 12 accepts cells 0 to 99.
        if (object && cell >= 0 && cell < GetWidth() / m_cellWidth && LayerExists(row) &&
            frames <= m_layerList->GetMaxNumberOfFrames()) {
            int targetRow = 0;
            int targetFrame = 0;
            ClampedTarget(row, cell, targetRow, targetFrame);
            // The list gets the target frame and also its distance from the selection's start: a
            // selection starting at 10 and dropped at 26 passes 16.
            m_layerList->ExternalMoveOnTrack(*object, mode, targetRow, flags, targetFrame,
                                             targetFrame - m_layerList->GetSelectionStartFrame(), startedHere);
            m_layerList->MarkForUpdate(true);
            InvalidateTrack(targetRow, targetFrame, targetFrame + frames);
            // Tells the drag's source that its content arrived, so that a move may take it away there.
            window->AcceptDrop();
        }
        // The mark of the drop position goes whether or not the content was taken.
        m_layerList->ClearExternalMoveOnLayer();
    } else if (capture == this) {
        if (m_edgeOperation != EdgeOperation::kNone) {
            RunEdgeStep(x, true);
        } else if (m_selectingCells) {
            const int row =
                std::clamp(TL_TracksControl_Look::RowAt(y), 0, std::max(m_layerList->GetNumberOfLayers() - 1, 0));
            // The release runs a last step of the sweep, for a pointer that moved since the last
            // mouse move. The flag is cleared afterwards.
            SelectCellsFromAnchor(row, std::clamp(x / m_cellWidth, 0, std::max(GetWidth() - 1, 0) / m_cellWidth));
            m_selectingCells = false;
        } else if (!window || !window->GetDragObject()) {
            ReleaseWithoutDrag(x, y, flags);
        }
    }
    // The flag lasts for one press, so each path through the release clears it.
    m_layerToggledOnPress = false;
}

// ---- Drag and drop ----

void TL_TracksControl::DropTarget(int x, int y, bool startedHere, int& row, int& cell) const
{
    // A drag that began here stays on the row it was pressed on, however far the pointer strays up
    // or down; it moves along the frames alone. For other drags the row under the pointer counts.
    row = startedHere ? m_pressedRow : TL_TracksControl_Look::RowAt(y);
    // Left of the first cell the result must be -1, since -5 / 12 would round to cell 0 and let
    // the drop through.
    cell = x < 0 ? -1 : x / m_cellWidth;
}

void TL_TracksControl::ClampedTarget(int row, int cell, int& targetRow, int& targetFrame) const
{
    // Takes off the offsets of PrepareBarDrag, which turns the pointer's place into the
    // selection's first frame and top row: frame 30 with offset 4 gives 26, and frame 2 is held at
    // 0. Pressed row 3 with row offset 1 gives row 2.
    targetFrame =
        std::clamp(FrameOfCell(cell) - m_frameOffset, 0, std::max(m_layerList->GetMaxNumberOfFrames() - 1, 0));
    targetRow = std::clamp(row - m_rowOffset, 0, std::max(m_layerList->GetNumberOfLayers() - 1, 0));
}

void TL_TracksControl::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (!m_layerList)
        return;
    // From now on OnMouseMove stands back and a release counts as a drop.
    m_dragOver = true;
    const bool startedHere = capture == this;
    // Offsets left by an earlier press here mean nothing to a drag from elsewhere, whose content
    // starts at the pointer's cell.
    if (!startedHere) {
        m_lastCell = 0;
        m_frameOffset = 0;
        m_rowOffset = 0;
    }
    TL_BasicWindow* window = GetBasicWindow();
    TL_DragObject* object = window ? window->GetDragObject() : nullptr;
    int row = 0;
    int cell = 0;
    DropTarget(x, y, startedHere, row, cell);
    // The same cells as the drop takes, the last one included.
    if (object && LayerExists(row) && cell >= 0 && cell < GetWidth() / m_cellWidth &&
        m_layerList->GetMaxNumberOfFrames() >= 0) {
        int targetRow = 0;
        int targetFrame = 0;
        ClampedTarget(row, cell, targetRow, targetFrame);
        DD_DropMode mode;
        // The list tests the target and fills in the mode. Move is looked at first, then link, and
        // copy is what remains.
        if (m_layerList->TestExternalMoveOnTrack(*object, mode, targetRow, flags, targetFrame, startedHere)) {
            NotifyListeners(kChanged);
            window->SetDragSupport(mode.m_move   ? TL_BasicWindowImplementation::kDragMove
                                   : mode.m_link ? TL_BasicWindowImplementation::kDragLink
                                                 : TL_BasicWindowImplementation::kDragCopy);
            return;
        }
    }
    // No valid target under the pointer: the drop mark is removed and the window is told that no
    // kind of drop is possible.
    m_layerList->ClearExternalMoveOnLayer();
    NotifyListeners(kChanged);
    if (window)
        window->SetDragSupport(0);
}

void TL_TracksControl::OnPauseMouseOperation(TL_VisualControl*)
{
    if (m_layerList)
        m_layerList->ClearExternalMoveOnLayer();
    NotifyListeners(kChanged);
    // The drag has left or paused, so ordinary moves work again and the next release is not taken
    // for a drop.
    m_dragOver = false;
}

// A move takes the content away only when its target reported the move taken.
void TL_TracksControl::OnExternalDrop(unsigned long dropKinds)
{
    TL_BasicWindow* window = GetBasicWindow();
    // The content must also have come from here, which the capture shows. A copy or a link leaves
    // the source as it is.
    if (m_layerList && dropKinds == TL_BasicWindowImplementation::kDragMove && window &&
        window->GetCaptureControl() == this)
        m_layerList->DeleteSelectionContent(false);
}

// ---- Menus ----

void TL_TracksControl::FillMenu(TL_Menu& menu, int, int)
{
    if (m_layerList)
        m_layerList->FillMenuForTrackSelection(menu);
}

void TL_TracksControl::ExecuteMenuCommand(int id)
{
    TL_BasicWindow* window = GetBasicWindow();
    // Listeners hear of a command only when the list reports that it carried it out.
    if (m_layerList && window && m_layerList->ExecuteMenuCommand(id, *window))
        NotifyListeners(kChanged);
}
