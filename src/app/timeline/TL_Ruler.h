#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

class TL_IndexMapper;

// The frame ruler: a tick at the end of every cell and the frame label over every cell the numbering system
// labels. Only the cells that meet the repaint area are drawn.
class TL_Ruler : public TL_GenericVisualControl
{
public:
    static constexpr int kHeight = 23;
    static constexpr int kLabelPointSize = 10;

    explicit TL_Ruler(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;

    // At least 1 pixel.
    void SetCellWidth(int cellWidth) { m_cellWidth = cellWidth < 1 ? 1 : cellWidth; }
    int GetCellWidth() const { return m_cellWidth; }
    // Not owned; without one a cell is a frame.
    void SetCellMapper(TL_IndexMapper* mapper) { m_mapper = mapper; }
    TL_IndexMapper* GetCellMapper() const { return m_mapper; }

private:
    int m_cellWidth = 8;
    TL_IndexMapper* m_mapper = nullptr;
};
