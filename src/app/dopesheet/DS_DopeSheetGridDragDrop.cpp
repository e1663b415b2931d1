// The grid as a drop target and as the place a drag of selected cells starts.
#include "app/dopesheet/DS_DopeSheetGrid.h"

#include "app/dopesheet/DS_DopeSheetGridModel.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_FileDragAdapter.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/dragdrop/DD_QtComponent.h"

#include <QCursor>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace DS_DopeSheetGridDragDropParts {

constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kExposureGroup;

// What a drop that fills cells writes: without Shift the cells overwrite and the source is emptied; with Shift they
// are inserted, and an own drag dropped back onto its leftmost column closes the gap it leaves.
void SetFillWriteModes(DD_DropMode& mode, bool shift, bool closeGap)
{
    mode.m_writeMode = shift ? DD_DropMode::eInsert : DD_DropMode::eOverwrite;
    mode.m_removeMode = shift && closeGap ? DD_DropMode::eRemoveAndShift : DD_DropMode::eEmptyInPlace;
}

} // namespace DS_DopeSheetGridDragDropParts

void DS_DopeSheetGrid::RegisterDropTypes()
{
    AddSupportedObject(DD_DragVectorLevelDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragBitmapLevelDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragSoundLevelDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragLevelDescriptorList::s_pObjectType);
    AddSupportedObject(DD_DragMediaLinkLevelDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragTemplateFileDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragSoundFileDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragImageFileDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragMovieFileDescriptor::s_pObjectType);
    ConnectTo(DD_QtComponent(viewport()));
    m_headerDrop.ConnectTo(DD_QtComponent(horizontalHeader()->viewport()));
}

DD_DropMode DS_DopeSheetGrid::HeaderDropReceiver::DragEnter(const DD_DragMessage& message,
                                                            const DD_DragObjectDescriptor& descriptor)
{
    return m_grid.EnterDrag(message, descriptor, true);
}

DD_DropMode DS_DopeSheetGrid::HeaderDropReceiver::DragOver(const DD_DragMessage& message,
                                                           const DD_DragObjectDescriptor& descriptor)
{
    m_grid.m_dropOnHeader = true;
    return m_grid.CanDrop(message, descriptor);
}

void DS_DopeSheetGrid::HeaderDropReceiver::DragLeave()
{
    m_grid.DragLeave();
}

bool DS_DopeSheetGrid::HeaderDropReceiver::DropObject(const DD_DropMode& mode, DD_DragObject& payload)
{
    return m_grid.DropObject(mode, payload);
}

int DS_DopeSheetGrid::HeaderDropReceiver::CanRenderWith(const DD_DragObjectDescriptor& descriptor) const
{
    return m_grid.CanRenderWith(descriptor);
}

// --- the drag of selected cells ----------------------------------------------------------------------------------

void DS_DopeSheetGrid::startDrag(Qt::DropActions)
{
    // The table would drag the cell the press has just selected; the pointer goes on selecting cells instead.
    if (!m_pressedOnSelection)
        return;
    StartCellDrag(viewport()->mapFromGlobal(QCursor::pos()));
}

bool DS_DopeSheetGrid::StartCellDrag(const QPoint& viewportPoint)
{
    if (IsEditing() || !indexAt(viewportPoint).isValid())
        return false;
    // The controller drags what it holds as the selection: it must be the grid's.
    SendSelectionChange();
    m_internalDrag = true;
    // The controller runs the whole drag, drops on this grid included, before this returns.
    try {
        WQStartDrag(nullptr);
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        GUT_ReportCommandFailure("The exposure sheet could not drag the cells.");
    }
    HideDropIndicator();
    m_internalDrag = false;
    return true;
}

// --- the drag over the grid --------------------------------------------------------------------------------------

DD_DropMode DS_DopeSheetGrid::DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    return EnterDrag(message, descriptor, false);
}

DD_DropMode DS_DopeSheetGrid::EnterDrag(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor,
                                        bool onHeader)
{
    namespace parts = DS_DopeSheetGridDragDropParts;
    m_dropOnHeader = onHeader;
    m_autoScrollHorizontal = true;
    m_autoScrollVertical = !onHeader;
    StartAutoScroll();
    m_dropIndicatorShown = true;
    m_levelDrag = false;
    const DD_DragLevelDescriptorList* levels = nullptr;
    const DD_DragFileDescriptor* file = nullptr;
    const DD_DragObjectDescriptorList* list = nullptr;
    DD_DragUtil::GetDragDescriptorInfo(descriptor, levels, file, list);
    const AS_CellIterator cells(AS_GlobalCellIteratorObservable);
    m_fileDrag = file != nullptr;
    if (file) {
        m_fileCodes = file->GetDragCompareInfo();
        m_targetCodes = DD_CellItrDragAdapter::CreateCellItrCompareInfo(cells);
        m_dragOffset = 0;
    }
    if (levels) {
        m_levelDrag = true;
        m_draggedCodes = levels->GetDragCompareInfo();
        m_targetCodes = DD_CellItrDragAdapter::CreateCellItrCompareInfo(cells);
        // The global selection is the dragged one when the drag began here: the block keeps its place under the
        // column the pointer grabbed.
        const int left = cells.GetLeftIdx().GetIndex();
        const int right = cells.GetRightIdx().GetIndex();
        const int current = cells.GetCurrentLevelIdx(parts::kGroup).GetIndex();
        m_dragOffset = left >= 0 && current >= left ? current - left : 0;
        m_dragColumnCount = left >= 0 ? right - left + 1 : 1;
    }
    return CanDrop(message, descriptor);
}

DD_DropMode DS_DopeSheetGrid::DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    m_dropOnHeader = false;
    return CanDrop(message, descriptor);
}

void DS_DopeSheetGrid::DragLeave()
{
    HideDropIndicator();
}

DD_DropMode DS_DopeSheetGrid::CanDrop(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    namespace parts = DS_DopeSheetGridDragDropParts;
    const QPoint point(message.GetX(), message.GetY());
    const int top = verticalOffset();
    const int bottom = top + viewport()->height();
    // Over the header the new columns start at the first frame.
    m_dropFrame = m_dropOnHeader ? 0 : rowAt(point.y());
    const int row = std::max(0, m_dropFrame);
    const int hovered = columnAt(point.x());
    const int columns = GetColumnCount();
    if (hovered == -1) {
        // Right of the last column: new columns after it.
        const int right = columns > 0 ? ContentsCellRect(row, columns - 1).right() : 0;
        m_dropAsNewColumns = true;
        SetDropIndicator(QRect(QPoint(right, top), QPoint(right + 2, bottom)));
        const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
        m_dropColumn = AS_COVisIdx(parts::kGroup, order ? order->GetVisibleSize(parts::kGroup) : 0);
    } else {
        const QRect hoveredRect = ContentsCellRect(row, hovered);
        const QPoint contents = point + ContentsOffset();
        if (m_dropOnHeader || contents.x() < hoveredRect.left() + kNewColumnsZone) {
            m_dropAsNewColumns = true;
            m_dropColumn = AS_COVisIdx(parts::kGroup, hovered);
            SetDropIndicator(QRect(QPoint(hoveredRect.left(), top), QPoint(hoveredRect.left() + 2, bottom)));
        } else {
            m_dropAsNewColumns = false;
            m_dropColumn = AS_COVisIdx(parts::kGroup, hovered - m_dragOffset);
            // The line spans the columns the drop fills (a file fills one), never beyond the last column.
            const int first = std::clamp(m_dropColumn.GetIndex(), 0, columns - 1);
            const int count = m_fileDrag ? 1 : std::max(1, m_dragColumnCount);
            const int last = std::clamp(m_dropColumn.GetIndex() + count - 1, first, columns - 1);
            const QRect fill = ContentsCellRect(row, first).united(ContentsCellRect(row, last));
            SetDropIndicator(QRect(QPoint(fill.left(), fill.top() - 2), QPoint(fill.right(), fill.top() + 2)));
        }
    }
    return DropModeAt(message, descriptor);
}

DD_DropMode DS_DopeSheetGrid::DropModeAt(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) const
{
    namespace parts = DS_DopeSheetGridDragDropParts;
    const DD_DropMode none;
    const AS_CellIterator dragged(AS_GlobalCellIteratorObservable);
    const int column = m_dropColumn.GetIndex();
    const bool ontoItself = m_internalDrag && !m_dropAsNewColumns && !dragged.IsEmptySelection() &&
                            m_dropFrame >= dragged.GetTopFrame() && m_dropFrame <= dragged.GetBottomFrame() &&
                            column >= dragged.GetLeftIdx().GetIndex() && column <= dragged.GetRightIdx().GetIndex();
    if (ontoItself || (!m_levelDrag && !m_fileDrag))
        return none;
    DD_DropMode mode;
    if (message.IsLinkKey())
        mode.m_link = m_fileDrag;
    else if (m_internalDrag && !message.IsCopyKey())
        mode.m_move = true;
    else
        mode.m_copy = true;
    DD_DropMode result = none;
    if (m_dropAsNewColumns) {
        // Any accepted kind may go in as new columns.
        mode.m_writeMode = DD_DropMode::eOverwrite;
        result = mode;
    } else if (m_dropFrame >= 0 && column >= 0) {
        // Below the last row there is no cell to fill, and left of the first column no column.
        parts::SetFillWriteModes(mode, message.IsShift(), m_internalDrag && column == dragged.GetLeftIdx().GetIndex());
        if (m_levelDrag && CanRenderWith(descriptor) != 2)
            result = DD_CellItrDragAdapter::CanDrop(mode, m_draggedCodes, m_targetCodes, m_dropColumn);
        if (m_fileDrag && !result.m_link && !result.m_copy)
            result = DD_FileDragAdapter::CanDrop(mode, m_fileCodes, m_targetCodes, m_dropColumn);
    }
    if (result.m_link && !m_mediaLinkEnabled)
        return none;
    return result;
}

bool DS_DopeSheetGrid::DropObject(const DD_DropMode& mode, DD_DragObject& payload)
{
    bool dropped = false;
    try {
        if ((m_levelDrag || m_fileDrag) && mode.IsDrop())
            dropped = WQDropDrag(nullptr, &payload, mode, m_dropAsNewColumns, m_dropColumn, std::max(0, m_dropFrame));
    } catch (...) {
        // The drag-and-drop layer tells the user; the indicator must not stay.
        HideDropIndicator();
        throw;
    }
    HideDropIndicator();
    return dropped;
}

// --- the indicator -----------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::SetDropIndicator(const QRect& contentsRect)
{
    m_dropRect = contentsRect;
    viewport()->update();
}

void DS_DopeSheetGrid::HideDropIndicator()
{
    StopAutoScroll();
    m_dropRect = QRect();
    m_dropIndicatorShown = false;
    viewport()->update();
}

QRect DS_DopeSheetGrid::DropIndicatorRect() const
{
    return m_dropIndicatorShown ? m_dropRect : QRect();
}
