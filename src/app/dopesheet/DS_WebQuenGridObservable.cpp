/*
 * Turns each grid operation into a DS_WebQuenGridUpdateData and passes it through Send to the
 * observers. Two helpers start the event, one with the type alone and one with a from and to pair,
 * and the operations with more to say fill further fields. The event is a local object that ends
 * with the call, so an observer must copy what it wants to keep.
 */
#include "app/dopesheet/DS_WebQuenGridObservable.h"

#include "app/dopesheet/DS_WebQuenGridUpdateData.h"

namespace {

// Fields that an operation does not set keep their defaults, so a receiver should read only those
// that belong to the type.
DS_WebQuenGridUpdateData WebQuenGridEventOf(DS_WebQuenGridEvent type)
{
    DS_WebQuenGridUpdateData data;
    data.m_type = type;
    return data;
}

// Events about a single level pass it twice: hiding level 3 sends 3 as both from and to.
DS_WebQuenGridUpdateData WebQuenGridPairEvent(DS_WebQuenGridEvent type, int from, int to)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(type);
    data.m_from = from;
    data.m_to = to;
    return data;
}

} // namespace

void DS_WebQuenGridObservable::Send(DS_WebQuenGridObserverInterface* sender, const DS_WebQuenGridUpdateData& data)
{
    UpdateAllObserver(sender, data);
}

// Carries the same fields as WQListReOrder; only the type tells a receiver which of the two orders
// changed.
void DS_WebQuenGridObservable::WQGGridReOrder(DS_WebQuenGridObserverInterface* sender, int from, int to)
{
    Send(sender, WebQuenGridPairEvent(kWQGGridReOrder, from, to));
}

void DS_WebQuenGridObservable::WQGSelectionChange(DS_WebQuenGridObserverInterface* sender)
{
    Send(sender, WebQuenGridEventOf(kWQGSelectionChange));
}

// The text field is shared with WQGImportSound, so its meaning depends on the type.
void DS_WebQuenGridObservable::WQGRenameCell(DS_WebQuenGridObserverInterface* sender, const UT_String& name,
                                             bool renameExposure)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(kWQGRenameCell);
    data.m_text = name;
    data.m_renameExposure = renameExposure;
    Send(sender, data);
}

void DS_WebQuenGridObservable::WQGRefreshList(DS_WebQuenGridObserverInterface* sender)
{
    Send(sender, WebQuenGridEventOf(kWQGRefreshList));
}

void DS_WebQuenGridObservable::WQLevelVisible(DS_WebQuenGridObserverInterface* sender, int level)
{
    Send(sender, WebQuenGridPairEvent(kWQLevelVisible, level, level));
}

void DS_WebQuenGridObservable::WQListReOrder(DS_WebQuenGridObserverInterface* sender, int from, int to)
{
    Send(sender, WebQuenGridPairEvent(kWQListReOrder, from, to));
}

void DS_WebQuenGridObservable::WQLevelHide(DS_WebQuenGridObserverInterface* sender, int level)
{
    Send(sender, WebQuenGridPairEvent(kWQLevelHide, level, level));
}

void DS_WebQuenGridObservable::WQResetFocus(DS_WebQuenGridObserverInterface* sender)
{
    Send(sender, WebQuenGridEventOf(kWQResetFocus));
}

void DS_WebQuenGridObservable::WQStartDrag(DS_WebQuenGridObserverInterface* sender)
{
    Send(sender, WebQuenGridEventOf(kWQStartDrag));
}

// The one operation that brings back an answer. Delivery is synchronous, so once Send returns, the
// result can be read from the same local event the observers were given; if none of them reports a
// drop, the default comes back.
bool DS_WebQuenGridObservable::WQDropDrag(DS_WebQuenGridObserverInterface* sender, DD_DragObject* drag,
                                          const DD_DropMode& mode, bool newColumns, AS_COVisIdx column, long frame)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(kWQDropDrag);
    data.m_dragObject = drag;
    data.m_dropMode = mode;
    data.m_newColumns = newColumns;
    data.m_targetColumn = column;
    // Frame -1 is sent as 0, while frame 12 stays 12.
    data.m_targetFrame = frame < 0 ? 0 : static_cast<std::int32_t>(frame);
    Send(sender, data);
    return data.m_dropped;
}

// The source pair is where the drag comes from and the target pair where it goes. Unlike in
// WQDropDrag, negative frames are passed on as they are.
void DS_WebQuenGridObservable::WQGUpdateDragExposure(DS_WebQuenGridObserverInterface* sender, AS_COVisIdx fromColumn,
                                                     int fromFrame, AS_COVisIdx toColumn, int toFrame)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(kWQGUpdateDragExposure);
    data.m_sourceColumn = fromColumn;
    data.m_sourceFrame = fromFrame;
    data.m_targetColumn = toColumn;
    data.m_targetFrame = toFrame;
    Send(sender, data);
}

void DS_WebQuenGridObservable::WQGChangeColumnSize(DS_WebQuenGridObserverInterface* sender, AS_COVisIdx column,
                                                   int width)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(kWQGChangeColumnSize);
    data.m_targetColumn = column;
    // The width travels in the frame field: for this type a value of 80 means a column width of
    // 80, not frame 80.
    data.m_targetFrame = width;
    Send(sender, data);
}

// A receiver finds the level in either half of the pair.
void DS_WebQuenGridObservable::WQScrollToLevel(DS_WebQuenGridObserverInterface* sender, int level)
{
    Send(sender, WebQuenGridPairEvent(kWQScrollToLevel, level, level));
}

// Sends only the name; the import itself is left to whichever observer handles this type.
void DS_WebQuenGridObservable::WQGImportSound(DS_WebQuenGridObserverInterface* sender, const UT_String& name)
{
    DS_WebQuenGridUpdateData data = WebQuenGridEventOf(kWQGImportSound);
    data.m_text = name;
    Send(sender, data);
}
