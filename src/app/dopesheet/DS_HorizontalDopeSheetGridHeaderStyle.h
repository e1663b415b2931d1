#pragma once

#include "app/dopesheet/DS_VerticalDopeSheetGridHeaderStyle.h"

#include <QPixmap>

// The style of the grid's column header: each label shows the level's kind icon on the left, its decorated name in
// the middle and, when the level has an annotation, the note mark on the right.
class DS_HorizontalDopeSheetGridHeaderStyle : public DS_VerticalDopeSheetGridHeaderStyle
{
    Q_OBJECT

public:
    explicit DS_HorizontalDopeSheetGridHeaderStyle(QHeaderView* header);

protected:
    bool DrawHeaderLabel(const QStyleOption* option, QPainter* painter) const override;

private:
    QPixmap m_annotationPixmap;
    QPixmap m_imagePixmap;
    QPixmap m_mediaPixmap;
    QPixmap m_soundPixmap;
    QPixmap m_vectorPixmap;
};
