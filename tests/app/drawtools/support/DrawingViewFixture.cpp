/*
 * Adds a painted canvas view to the base fixture and turns points and pen samples into Qt events
 * on its widget. The view and the manager point at each other, so both links are set after each
 * manager is built and the manager's link is cleared before either side goes away. The drag and
 * pen helpers are sequences of the single events.
 */
#include "app/drawtools/support/DrawingViewFixture.h"

using canvas_test::Mouse;
using canvas_test::Tablet;

void DrawingViewFixture::SetUp()
{
    DrawToolsFixture::SetUp();
    BuildManager();
    m_queueIdle = std::make_unique<Probe>(CCanvasView::PendingEventsHook(), [] { return false; });
    m_attached = std::make_unique<canvas_test::AttachedView<QDSCanvasWidget>>();
    m_attached->view.SetToolManager(&Manager());
    Manager().SetDrawingView(&m_attached->view);
    m_attached->Paint();
}

void DrawingViewFixture::RebuildManager()
{
    // BuildManager destroys the old manager, so it lets go of the view first.
    Manager().SetDrawingView(nullptr);
    BuildManager();
    m_attached->view.SetToolManager(&Manager());
    Manager().SetDrawingView(&m_attached->view);
}

void DrawingViewFixture::UseEveryRealVectorTool()
{
    Host().drawingViewInFocus = true;
    for (ToolEnum tool : DT_DrawingToolManager::GetVectorToolOrder())
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, tool);
    // The real tools are registered before this call, as the manager that was built in SetUp still
    // holds the stubs.
    RebuildManager();
}

void DrawingViewFixture::TearDown()
{
    // The view is destroyed next and the manager only in the base TearDown, so the manager must
    // drop its pointer here.
    Manager().SetDrawingView(nullptr);
    m_attached.reset();
    m_queueIdle.reset();
    DrawToolsFixture::TearDown();
}

void DrawingViewFixture::MousePress(QPoint at, Qt::KeyboardModifiers modifiers)
{
    Mouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
}

void DrawingViewFixture::MouseMoveTo(QPoint at, Qt::KeyboardModifiers modifiers)
{
    Mouse(Widget(), QEvent::MouseMove, at, Qt::LeftButton, modifiers);
}

void DrawingViewFixture::MouseRelease(QPoint at, Qt::KeyboardModifiers modifiers)
{
    Mouse(Widget(), QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

void DrawingViewFixture::DoubleClick(QPoint at)
{
    Mouse(Widget(), QEvent::MouseButtonDblClick, at);
}

void DrawingViewFixture::Hover(QPoint at)
{
    Mouse(Widget(), QEvent::MouseMove, at, Qt::NoButton);
}

void DrawingViewFixture::MouseDrag(std::vector<QPoint> const& points, Qt::KeyboardModifiers modifiers)
{
    // front() and back() need at least one point. A single point gives a press and a release with
    // no move between.
    if (points.empty())
        return;
    MousePress(points.front(), modifiers);
    for (std::size_t i = 1; i < points.size(); ++i)
        MouseMoveTo(points[i], modifiers);
    MouseRelease(points.back(), modifiers);
}

void DrawingViewFixture::PenStroke(std::vector<PenSample> const& samples)
{
    // Three samples give a press pair, two move pairs and a release pair. The release repeats the
    // third position with pressure 0, and the mouse events carry the positions rounded to whole
    // pixels.
    if (samples.empty())
        return;
    QPoint const first = samples.front().at.toPoint();
    Tablet(Widget(), QEvent::TabletPress, samples.front().at, samples.front().pressure);
    Mouse(Widget(), QEvent::MouseButtonPress, first);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        Tablet(Widget(), QEvent::TabletMove, samples[i].at, samples[i].pressure);
        Mouse(Widget(), QEvent::MouseMove, samples[i].at.toPoint());
    }
    QPoint const last = samples.back().at.toPoint();
    Tablet(Widget(), QEvent::TabletRelease, samples.back().at, 0.0);
    Mouse(Widget(), QEvent::MouseButtonRelease, last);
}
