/*
 * Maps a drop mode onto the plain deletion each level kind implements: removal either shifts later
 * cells up or empties them, over exactly the requested count.
 */
#include "document/scene/AS_CellLevelInterface.h"

#include "document/dragdrop/DD_DropMode.h"

AS_CellLevelInterface::~AS_CellLevelInterface() = default;

void AS_CellLevelInterface::DeleteCells(int frame, int count, const DD_DropMode& mode, int)
{
    if (mode.m_removeMode == DD_DropMode::eRemoveNothing)
        return;
    DeleteCells(frame, count, mode.m_removeMode == DD_DropMode::eRemoveAndShift);
}

int AS_CellLevelInterface::ComputeDeleteCellsRange(int, int count, const DD_DropMode&, int)
{
    return count;
}
