#pragma once

class DD_DropMode;
class UT_UndoMarkGuard;

// Ends the undo step of a drag out of the browser: named by what the drop did (copy, move or link), or cancelled
// when nothing landed.
void TB_CloseDragStep(UT_UndoMarkGuard& mark, const DD_DropMode& taken);
