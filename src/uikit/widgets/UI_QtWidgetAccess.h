#pragma once

#include "graphics/platform/PL_WidgetAccess.h"

// The platform layer's access to Qt widgets: their size, repaints, screen mapping and painting. The user interface
// installs one at start-up.
class UI_QtWidgetAccess : public PL_WidgetAccess
{
public:
    QSize GetSize(QWidget const* widget) const override;
    void Update(QWidget* widget) override;
    QPoint MapFromGlobal(QWidget const* widget, QPoint const& global) const override;
    QPaintDevice* GetPaintDevice(QWidget* widget) override;
};
