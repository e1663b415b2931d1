#pragma once

class DT_ToolContext;

// Turns the painted zones of the current vector drawing into lines: the strokes that carry paint (those of the
// selection, or all of them when nothing is selected) are taken away and the centre lines of the areas they painted
// are drawn instead, in the pen style's colour at its maximum size, in new layers on top, which become the
// selection. One undo entry.
class DT_CenterLineExtractor
{
public:
    DT_CenterLineExtractor() = delete;

    // The context must be a vector tool context; any other changes nothing. When no centre line can be made the
    // drawing stays as it was, no entry is added and the user is told.
    static void ExtractCenterLine(DT_ToolContext& context);
};
