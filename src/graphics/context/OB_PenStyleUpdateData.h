#pragma once

#include <cstdint>

// What a change of the current pen style tells its observers; filled by whoever reports the change and handed on
// unchanged.
struct OB_PenStyleUpdateData
{
    // How an edit is being made: at once, or as the steps of a slider drag.
    enum Status : int32_t
    {
        Complete = 0,
        FirstDragStep = 1,
        DragStep = 2,
        LastDragStep = 3,
    };

    // 0 edited or replaced, 1 sizes taken from a selection's line width, 2 colour changed, 3 as 0, 4 selection
    // changed, 5 name changed.
    int32_t m_updateType = 0;
    // 1 asks a drawing tool that has a selection to give it the current pen.
    int32_t m_applyToSelection = 0;
    Status m_status = Complete;
    // 0 while the current pen shows a selection's line width, else 1.
    int32_t m_penListMode = 1;
};
