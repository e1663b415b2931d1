#pragma once

#include "app/views/QDSCanvasImplementation.h"

#include <QWidget>

// The canvas widget of the painter renderer.
class QDSCanvasWidget : public QWidget, public QDSCanvasImplementation
{
    Q_OBJECT

public:
    explicit QDSCanvasWidget(QWidget* parent);

    QWidget* GetWidget() override { return this; }
    void Update() override { update(); }
    // The painter needs no context of its own.
    void MakeCurrent() override {}
    void Repaint() override { repaint(); }

public slots:
    // The chain of command asks the canvas view right after the canvas widget.
    void GetDelegate(QObject** delegate);

protected:
    void paintEvent(QPaintEvent* event) override;
};
