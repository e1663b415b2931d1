#pragma once

class DT_ToolContext;

// Break Text Apart: each selected text layer of several characters becomes one text layer per visible character,
// in the character's place and format; a text layer of one character becomes the strokes of its glyph. The whole
// break is one undo entry, and the selection then holds the pieces.
class DT_TextBreaker
{
public:
    DT_TextBreaker() = delete;

    // The context must be the vector tool context; any other does nothing.
    static void BreakTextApart(DT_ToolContext& context);
};
