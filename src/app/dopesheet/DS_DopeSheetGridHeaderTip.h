#pragma once

#include "app/dopesheet/DS_DopeSheetGridTip.h"

// The tip of the grid's column header: a level's annotation over its section.
class DS_DopeSheetGridHeaderTip : public DS_DopeSheetGridTip
{
    Q_OBJECT

public:
    explicit DS_DopeSheetGridHeaderTip(DS_DopeSheetGrid* grid);

    UT_String TipText(const QPoint& pos) const override;

protected:
    QRect TipRect(const QPoint& pos) const override;
};
