#pragma once

#include <cstdint>

// The alignment of a text block's lines.
enum GR_TextBlockFormat : int32_t
{
    bfsLeft = 0,
    bfsCenter = 1,
    bfsRight = 2,
    bfsJustify = 3,
};

// What every layout call takes of a text layer's paragraph settings. The width is the layer's width truncated to
// an integer when it is fixed, -1 when it is free; indent and line spacing are in points; the margins are carried
// along but do not change the layout.
struct GR_TextFrameSettings
{
    int m_width = -1;
    GR_TextBlockFormat m_alignment = bfsLeft;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_indent = 0;
    int m_lineSpacing = 0;
};
