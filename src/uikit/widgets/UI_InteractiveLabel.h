#pragma once

#include <QLabel>

// A label that reports a double click and does nothing else with it.
class UI_InteractiveLabel : public QLabel
{
    Q_OBJECT

public:
    UI_InteractiveLabel(QWidget* parent, char const* name, Qt::WindowFlags flags = {});

signals:
    void doubleclicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
