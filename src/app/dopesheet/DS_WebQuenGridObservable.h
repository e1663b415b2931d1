#pragma once

#include "app/dopesheet/DS_WebQuenGridObserverInterface.h"
#include "document/scene/AS_COVisIdx.h"
#include "foundation/shared/OB_Observable.h"

class DD_DragObject;
class DD_DropMode;
class DS_WebQuenGridUpdateData;
class UT_String;

// The sending side of the grid protocol: one operation per event kind. Each builds the event with its defaults, sets
// the fields of its kind and tells every observer but the sender, synchronously and in the order they attached.
class DS_WebQuenGridObservable : public OB_Observable<DS_WebQuenGridObserverInterface, const DS_WebQuenGridUpdateData,
                                                      &DS_WebQuenGridObserverInterface::OnUpdateWebQuenGrid>
{
public:
    void WQGGridReOrder(DS_WebQuenGridObserverInterface* sender, int from, int to);
    void WQGSelectionChange(DS_WebQuenGridObserverInterface* sender);
    void WQGRenameCell(DS_WebQuenGridObserverInterface* sender, const UT_String& name, bool renameExposure);
    void WQGRefreshList(DS_WebQuenGridObserverInterface* sender);
    void WQLevelVisible(DS_WebQuenGridObserverInterface* sender, int level);
    void WQListReOrder(DS_WebQuenGridObserverInterface* sender, int from, int to);
    void WQLevelHide(DS_WebQuenGridObserverInterface* sender, int level);
    void WQResetFocus(DS_WebQuenGridObserverInterface* sender);
    void WQStartDrag(DS_WebQuenGridObserverInterface* sender);
    // A negative frame is sent as 0. True when a receiver wrote the drop into the scene.
    bool WQDropDrag(DS_WebQuenGridObserverInterface* sender, DD_DragObject* drag, const DD_DropMode& mode,
                    bool newColumns, AS_COVisIdx column, long frame);
    void WQGUpdateDragExposure(DS_WebQuenGridObserverInterface* sender, AS_COVisIdx fromColumn, int fromFrame,
                               AS_COVisIdx toColumn, int toFrame);
    void WQGChangeColumnSize(DS_WebQuenGridObserverInterface* sender, AS_COVisIdx column, int width);
    void WQScrollToLevel(DS_WebQuenGridObserverInterface* sender, int level);
    void WQGImportSound(DS_WebQuenGridObserverInterface* sender, const UT_String& name);

private:
    void Send(DS_WebQuenGridObserverInterface* sender, const DS_WebQuenGridUpdateData& data);
};
