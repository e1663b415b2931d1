#pragma once

#include "foundation/strings/UT_String.h"

#include <QObject>
#include <QRect>

class DS_DopeSheetGrid;

// A tip over one of the grid's areas: watches the area's help events and shows the annotation under the pointer,
// while the grid shows notes.
class DS_DopeSheetGridTip : public QObject
{
    Q_OBJECT

public:
    DS_DopeSheetGridTip(DS_DopeSheetGrid* grid, QWidget* area);

    // The text to show at a point of the area; empty for none.
    virtual UT_String TipText(const QPoint& pos) const = 0;
    // Shows the tip at the point; false when there is none.
    bool maybeTip(const QPoint& pos, const QPoint& globalPos);

protected:
    // The part of the area the tip belongs to: moving out of it hides the tip.
    virtual QRect TipRect(const QPoint& pos) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DS_DopeSheetGrid* m_grid;

private:
    QWidget* m_area;
};
