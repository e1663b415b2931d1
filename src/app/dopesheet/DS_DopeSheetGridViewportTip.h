#pragma once

#include "app/dopesheet/DS_DopeSheetGridTip.h"

// The tip of the grid's cells: the annotation of a drawing or media cell.
class DS_DopeSheetGridViewportTip : public DS_DopeSheetGridTip
{
    Q_OBJECT

public:
    explicit DS_DopeSheetGridViewportTip(DS_DopeSheetGrid* grid);

    UT_String TipText(const QPoint& pos) const override;

protected:
    QRect TipRect(const QPoint& pos) const override;
};
