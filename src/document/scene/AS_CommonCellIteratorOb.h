#pragma once

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"

// A cell iterator that hears of scene changes, to keep itself valid when levels change. For now it only counts the
// notifications it was given; the revalidation comes with the cell iterator proper.
class AS_CommonCellIteratorOb : public AS_CellIterator, public AS_DopeSheetObserverInterface
{
public:
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData&) override { ++m_notificationCount; }

    // How many scene changes reached this iterator.
    int GetNotificationCount() const { return m_notificationCount; }

private:
    int m_notificationCount = 0;
};
