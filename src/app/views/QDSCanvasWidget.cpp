/*
 * Passes Qt's paint events and delegate queries on to the base class's attached view.
 */
#include "app/views/QDSCanvasWidget.h"

QDSCanvasWidget::QDSCanvasWidget(QWidget* parent) : QWidget(parent) {}

void QDSCanvasWidget::GetDelegate(QObject** delegate)
{
    WriteDelegate(delegate);
}

void QDSCanvasWidget::paintEvent(QPaintEvent* /*event*/)
{
    PaintDelegate();
}
