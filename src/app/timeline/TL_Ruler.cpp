/*
 * Paints the ruler cell by cell, with the columns taken from the repaint area and not from the
 * control's width, which starts at 0.
 */
#include "app/timeline/TL_Ruler.h"

#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_IndexMapper.h"
#include "foundation/units/UT_TimeUnits.h"

TL_Ruler::TL_Ruler(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(0, kHeight);
}

void TL_Ruler::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int, int width, int)
{
    const UT_TimeUnits& units = *UT_TimeUnits::GetInstance();
    const unsigned long colour = toolbox->GetShadowColor();
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const int cw = m_cellWidth;
    const int bottom = GetHeight();
    // Rounds down at the left and up at the right, and the loop includes last. With 8-pixel cells,
    // x = 20 and width = 30 give cells 2 to 7.
    const int first = x / cw;
    const int last = (x + width + cw - 1) / cw;
    for (int cell = first; cell <= last; ++cell) {
        // The cell index decides whether a label is due; the mapped frame decides what it says.
        if (units.ShouldLabelCell(cell)) {
            const int frame = m_mapper ? m_mapper->GetMappedFrame(cell) : cell;
            const UT_String label = UT_String::FromUTF8(units.GetFrameLabel(frame));
            int labelWidth = 0;
            int labelHeight = 0;
            toolbox->ComputeTextDimensions(kLabelPointSize, label, labelWidth, labelHeight, 0);
            toolbox->DrawText(left + cell * cw + cw / 2 - labelWidth / 2, top + 1, kLabelPointSize, label, colour, 0);
        }
        // The cell's last column: cell 5 at 8 pixels has its tick at 47.
        const int tick = left + cell * cw + cw - 1;
        toolbox->DrawLine(tick, top + bottom - 3, tick, top + bottom - 6, colour, 0);
    }
}
