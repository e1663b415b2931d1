#pragma once

#include "uikit/dragdrop/DD_Component.h"

class QWidget;

// A Qt widget as a place drops arrive; the widget is not owned.
class DD_QtComponent : public DD_Component
{
public:
    explicit DD_QtComponent(QWidget* widget) : m_widget(widget) {}

    QWidget* GetWidget() const { return m_widget; }

private:
    QWidget* m_widget;
};
