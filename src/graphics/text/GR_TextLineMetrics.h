#pragma once

// The metrics of one laid-out line of text, in layer units.
struct GR_TextLineMetrics
{
    // Characters of the line, its line end and trailing space included.
    int m_charCnt = 0;
    // Advance width without a trailing space.
    float m_width = 0.0f;
    // Highest ascent and deepest descent of the fonts on the line, both >= 0.
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    bool m_noTrailingSpace = false;
    // The line ends with a line end (13).
    bool m_eolEnded = false;
};
