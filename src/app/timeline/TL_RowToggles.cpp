/*
 * Draws the two small toggles of a row and tests points against them. The check box changes its
 * own state on a press and tells its listeners. The collapse and child toggles work the other way
 * round: a press on them changes nothing, the hit tests only report which part a point meets, and
 * the state comes in through the setters. Their drawing and hit tests share the same column
 * layout, so a change to one needs the same change in the other.
 */
#include "app/timeline/TL_RowToggles.h"

#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

namespace TL_RowToggles_Colours {
constexpr unsigned long kGreen = 0x00FF00;
// Red sits in the lowest byte and green in the next one.
constexpr unsigned long kRed = 0x0000FF;
} // namespace TL_RowToggles_Colours

TL_RadioButton::TL_RadioButton(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    const QSize size = UI_QuenDalaStyle::CheckBoxSizeHint();
    SetSize(size.width(), size.height());
}

void TL_RadioButton::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    toolbox->DrawCheckBox(originX + GetPositionX(), originY + GetPositionY(), GetWidth(), GetHeight(), true, m_state);
}

TL_VisualControl* TL_RadioButton::OnLeftButtonDown(int, int, PL_Keyboard::Flags)
{
    // The state flips before the notification, so a listener that calls GetState reads the new
    // value.
    m_state = !m_state;
    Refresh();
    NotifyListeners(kChanged);
    return nullptr;
}

TL_CollapseExpandControl::TL_CollapseExpandControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(kWidth, kHeight);
}

TL_VisualControl* TL_CollapseExpandControl::OnLeftButtonDown(int, int, PL_Keyboard::Flags)
{
    return nullptr;
}

// With the control at column 100, the triangle takes columns 110 to 122; column 109 still belongs
// to the square. Thirteen rows count, from the top row on.
bool TL_CollapseExpandControl::TestCollapseControlHit(int x, int y) const
{
    const int left = GetPositionX();
    const int top = GetPositionY();
    return m_state != kNoChildren && x >= left + kSquareWidth && x < left + kWidth && y >= top && y < top + kHeight;
}

bool TL_CollapseExpandControl::TestShowChildControlHit(int x, int y, bool) const
{
    // The square's columns count even on a row that draws no square: the row asks only where it shows one.
    const int left = GetPositionX();
    const int top = GetPositionY();
    return m_state != kNoChildren && x >= left && x < left + kSquareWidth && y >= top && y < top + kHeight;
}

void TL_CollapseExpandControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    // Without children nothing is drawn, whatever the child state says; the hit tests refuse such
    // a row too.
    if (m_state == kNoChildren)
        return;
    const int x = originX + GetPositionX();
    const int y = originY + GetPositionY();
    if (m_showChildState != kNoChildElements)
        DrawChildSquare(*toolbox, x, y);
    if (m_state == kCollapsed)
        DrawCollapsedTriangle(*toolbox, x, y);
    else
        DrawExpandedTriangle(*toolbox, x, y);
}

void TL_CollapseExpandControl::DrawChildSquare(TL_GraphicToolbox& toolbox, int x, int y) const
{
    const bool shown = m_showChildState == kChildElementsShown;
    // The fill covers columns 3 to 5 and rows 5 to 7; the four lines below frame it at columns 2
    // and 6 and rows 4 and 8.
    toolbox.DrawSolidRectangle(x + 3, y + 5, 3, 3, shown ? TL_RowToggles_Colours::kGreen : TL_RowToggles_Colours::kRed);
    // Sunken while the children show, raised while they are hidden.
    const unsigned long topLeft = shown ? toolbox.GetDarkShadowColor() : toolbox.GetHilightColor();
    const unsigned long bottomRight = shown ? toolbox.GetHilightColor() : toolbox.GetDarkShadowColor();
    toolbox.DrawLine(x + 2, y + 4, x + 7, y + 4, topLeft, 0);
    toolbox.DrawLine(x + 2, y + 4, x + 2, y + 9, topLeft, 0);
    toolbox.DrawLine(x + 3, y + 8, x + 7, y + 8, bottomRight, 0);
    toolbox.DrawLine(x + 6, y + 8, x + 6, y + 5, bottomRight, 0);
}

// Points right: the upright edge is at column 13 and the tip at column 20, within the columns that
// TestCollapseControlHit accepts.
void TL_CollapseExpandControl::DrawCollapsedTriangle(TL_GraphicToolbox& toolbox, int x, int y)
{
    int corners[3][2] = {{x + 13, y}, {x + 13, y + 13}, {x + 20, y + 6}};
    toolbox.DrawSolidPolygon(corners, 3, toolbox.GetSelectionColor());
    toolbox.DrawLine(x + 13, y, x + 13, y + 13, toolbox.GetDarkShadowColor(), 0);
    toolbox.DrawLine(x + 14, y, x + 21, y + 7, toolbox.GetDarkShadowColor(), 0);
    toolbox.DrawLine(x + 14, y + 12, x + 20, y + 6, toolbox.GetHilightColor(), 0);
}

// Points down: the flat edge is at row 3 and the tip at row 10.
void TL_CollapseExpandControl::DrawExpandedTriangle(TL_GraphicToolbox& toolbox, int x, int y)
{
    int corners[3][2] = {{x + 10, y + 3}, {x + 23, y + 3}, {x + 16, y + 10}};
    toolbox.DrawSolidPolygon(corners, 3, toolbox.GetSelectionColor());
    toolbox.DrawLine(x + 10, y + 3, x + 23, y + 3, toolbox.GetDarkShadowColor(), 0);
    toolbox.DrawLine(x + 10, y + 4, x + 17, y + 11, toolbox.GetDarkShadowColor(), 0);
    toolbox.DrawLine(x + 23, y + 3, x + 17, y + 9, toolbox.GetHilightColor(), 0);
}
