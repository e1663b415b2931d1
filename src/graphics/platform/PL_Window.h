#pragma once

#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"

class QWidget;

// A handle of a widget that the application's own drawing code draws into. It does not own the widget. The widget
// is reached through the installed PL_WidgetAccess; a handle without a widget (or without an access) answers as
// described for each operation.
class PL_Window
{
public:
    PL_Window() = default;
    explicit PL_Window(QWidget* widget) : m_widget(widget) {}

    QWidget* GetQWidget() const { return m_widget; }

    // (0, 0) - (width - 1, height - 1) of the widget; the rectangle is left unchanged without a widget.
    void GetClientRect(UT_Rect& rect) const;
    // Asks the widget to repaint; nothing without a widget.
    void Invalidate() const;
    // The mouse position in the widget's coordinates; (0, 0) without a widget.
    UT_Point GetMouseLocation() const;

private:
    QWidget* m_widget = nullptr;
};
