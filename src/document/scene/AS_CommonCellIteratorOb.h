#pragma once

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"

// A cell iterator that hears of scene changes and keeps its position and selection inside the scene's levels.
class AS_CommonCellIteratorOb : public AS_CellIterator, public AS_DopeSheetObserverInterface
{
public:
    AS_CommonCellIteratorOb() = default;
    AS_CommonCellIteratorOb(const AS_CommonCellIteratorOb&) = default;
    AS_CommonCellIteratorOb& operator=(const AS_CommonCellIteratorOb&) = default;
    ~AS_CommonCellIteratorOb() override = default;

    // Level changes (added, removed, changed) may leave the selection or the position beyond the last level.
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    // When the position or a selected level lies beyond the levels of the selection group, the one cell at frame 0
    // of the lowest selected level (or of the last level) becomes selection and position.
    void UpdateSel();

    // How many scene changes reached this iterator.
    int GetNotificationCount() const { return m_notificationCount; }

private:
    int m_notificationCount = 0;
};
