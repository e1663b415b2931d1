#pragma once

class CPenStyle;
class PL_DeviceContext;
class UT_Rect;

// The picture of a pen style: its largest size as an outer disc and its smallest as an inner one, as percentages of
// the rectangle (a maximum of 100 fills it). Keeps a reference to the style, which must outlive it.
class GUT_PenStyleRender
{
public:
    explicit GUT_PenStyleRender(CPenStyle const& style) : m_style(style) {}

    // Colours are 0x00BBGGRR.
    void DrawInEditor(PL_DeviceContext const& context, UT_Rect& rect, unsigned long maxColour,
                      unsigned long minColour) const;

private:
    CPenStyle const& m_style;
};
