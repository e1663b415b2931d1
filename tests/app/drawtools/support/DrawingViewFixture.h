#pragma once

#include "app/drawtools/support/DrawToolsFixture.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"

#include <QPoint>

#include <memory>
#include <vector>

// The drawing tools' fixture with the drawing view: a canvas view on the painter canvas widget, shown and painted
// once (which enables its input), attached to the real drawing tool manager as the application attaches it.
// Input goes in as the window system sends it: mouse events, or tablet events each followed by the mouse event Qt
// makes from it. The canvas widget is 200 by 100 pixels.
class DrawingViewFixture : public DrawToolsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    QWidget& Widget() { return m_attached->canvas; }
    canvas_test::TestCanvasView& View() { return m_attached->view; }
    // The editor window standing in for the application's; it counts redraw requests.
    canvas_test::FakeWindow& Window() { return m_attached->window; }
    // Builds a new manager (after the test registered more stubs) and attaches it to the view.
    void RebuildManager();
    // The drawing view in focus with every tool the application registers in the vector context, under a new manager.
    void UseEveryRealVectorTool();

    // A mouse drag: press at the first point, a move to each further point, release at the last.
    void MouseDrag(std::vector<QPoint> const& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void MousePress(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void MouseMoveTo(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void MouseRelease(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DoubleClick(QPoint at);
    // The pointer moved there with no button down.
    void Hover(QPoint at);

    // A pen stroke: one sample per point with its pressure, the last point also where the pen lifts.
    struct PenSample
    {
        QPointF at;
        qreal pressure;
    };
    void PenStroke(std::vector<PenSample> const& samples);

private:
    using Probe = UT_Hook<std::function<bool()>>::ScopedOverride;
    // Pen runs are handed over at once, as when no other event waits.
    std::unique_ptr<Probe> m_queueIdle;
    std::unique_ptr<canvas_test::AttachedView<QDSCanvasWidget>> m_attached;
};
