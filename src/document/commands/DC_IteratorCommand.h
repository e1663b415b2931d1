#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_CellIterator.h"

// A scene command that acts at the current cell of a kept cell iterator. Undo and redo point the iterator at the
// command's scene again, keeping its position.
class DC_IteratorCommand : public DC_Command
{
public:
    void RestoreContext() override;

protected:
    DC_IteratorCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                       const AS_DopeSheetId& scene);

    // A timing update over the iterator, when the command notifies.
    void NotifyTimingChanged() const;

    AS_CellIterator m_iterator;
};
