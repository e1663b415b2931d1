/*
 * Forwards each request to the Qt widget passed in and keeps nothing between calls; the widget is
 * dereferenced for size, repaint and mapping.
 */
#include "uikit/widgets/UI_QtWidgetAccess.h"

#include <QWidget>

QSize UI_QtWidgetAccess::GetSize(QWidget const* widget) const
{
    return widget->size();
}

void UI_QtWidgetAccess::Update(QWidget* widget)
{
    widget->update();
}

QPoint UI_QtWidgetAccess::MapFromGlobal(QWidget const* widget, QPoint const& global) const
{
    return widget->mapFromGlobal(global);
}

QPaintDevice* UI_QtWidgetAccess::GetPaintDevice(QWidget* widget)
{
    return widget;
}
