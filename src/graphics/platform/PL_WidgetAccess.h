#pragma once

#include "foundation/shared/UT_Hook.h"

class QPaintDevice;
class QPoint;
class QSize;
class QWidget;

// What the platform layer needs of a widget: its size, a repaint, mapping screen positions into it, and painting on
// it. Widgets belong to the user interface layer, above this one, so the user interface installs the access at
// start-up. Until then, windows behave as if they had no widget.
class PL_WidgetAccess
{
public:
    virtual ~PL_WidgetAccess();

    virtual QSize GetSize(QWidget const* widget) const = 0;
    // Schedules a repaint of the whole widget.
    virtual void Update(QWidget* widget) = 0;
    // A position in screen coordinates mapped into the widget's coordinates.
    virtual QPoint MapFromGlobal(QWidget const* widget, QPoint const& global) const = 0;
    // The widget as something a painter can begin on.
    virtual QPaintDevice* GetPaintDevice(QWidget* widget) = 0;

    // The installed access, or null. Not owned; the installer keeps it alive while installed.
    static PL_WidgetAccess* GetInstance() { return Hook().Get(); }
    // Where the user interface installs its access; none until then.
    static UT_Hook<PL_WidgetAccess*>& Hook();
};
