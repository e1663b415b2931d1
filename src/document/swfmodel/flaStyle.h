#pragma once

class flaColor;

// The style of one stroke of a shape part: whether its points are straight segments or quadratic triples, and the
// fill on each side and the line that draws it, each possibly absent. The colours belong to the part.
class flaStyle
{
public:
    flaStyle() = default;
    flaStyle(bool straight, flaColor* fill0, flaColor* fill1, flaColor* line)
        : m_straight(straight), m_fill0(fill0), m_fill1(fill1), m_line(line)
    {
    }

    // Which of the three colours differ from the other style's, as pointers; the kind of edge is not compared.
    void WhatHasChanged(flaStyle const& other, bool& fill0, bool& fill1, bool& line) const
    {
        fill0 = m_fill0 != other.m_fill0;
        fill1 = m_fill1 != other.m_fill1;
        line = m_line != other.m_line;
    }

    bool IsStraight() const { return m_straight; }
    flaColor* GetFill0() const { return m_fill0; }
    flaColor* GetFill1() const { return m_fill1; }
    flaColor* GetLine() const { return m_line; }

private:
    bool m_straight = true;
    flaColor* m_fill0 = nullptr;
    flaColor* m_fill1 = nullptr;
    flaColor* m_line = nullptr;
};
