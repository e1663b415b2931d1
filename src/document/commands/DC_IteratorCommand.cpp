/*
 * Keeps its own copy of a cell iterator for scene commands, points it at the command's scene once
 * the base class has restored its context, and sends timing updates only when notification is on.
 */
#include "document/commands/DC_IteratorCommand.h"

#include "document/scene/AS_DopeSheetNotifProxy.h"

DC_IteratorCommand::DC_IteratorCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                       const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator)
{
}

void DC_IteratorCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

void DC_IteratorCommand::NotifyTimingChanged() const
{
    if (IsNotify())
        GetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, m_iterator);
}
