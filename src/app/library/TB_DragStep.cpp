/*
 * Settles the undo mark of a drop from the flags in DD_DropMode.
 */
#include "app/library/TB_DragStep.h"

#include "document/dragdrop/DD_DropMode.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/strings/UT_LoadString.h"

void TB_CloseDragStep(UT_UndoMarkGuard& mark, const DD_DropMode& taken)
{
    // If several flags are set, copy is tested before move and move before link.
    const char* const key = taken.m_copy   ? "IDS_TB_COPY_LABEL"
                            : taken.m_move ? "IDS_TB_MOVE_LABEL"
                            : taken.m_link ? "IDS_TB_LINK_LABEL"
                                           : nullptr;
    if (key)
        mark.Close(UT_LoadString(UT_String(key), "TB_Strings"));
    else
        mark.Cancel();
}
