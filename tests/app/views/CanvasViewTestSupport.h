#pragma once

// A canvas view on a real canvas widget, with a tool manager that records what reaches it, an environment and an
// editor window standing in for the application's. Shared by the view tests, the OpenGL tests and the pen
// benchmark.

#include "app/toolbase/DT_ToolManager.h"
#include "app/views/CCanvasView.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/QDSCanvasImplementation.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/platform/PL_Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace canvas_test {

struct ToolMessage
{
    int message;
    uint32_t flags;
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    int count;
    bool nullRun;
};

// A tool manager of the given kind that ignores every input: fakes override only what they watch.
template <class Manager> class QuietCanvasToolManager : public Manager
{
public:
    explicit QuietCanvasToolManager(char const* name) : Manager(name) {}

    bool OnKeyUp(PL_Keyboard::Key) override { return false; }
    bool OnKeyDown(PL_Keyboard::Key, bool, UT_String const&) override { return false; }
    bool HandleToolMessage(DT_ToolManager::DrawingViewToolMessage, PL_Keyboard::Flags, UT_Point const*, float*, int,
                           PL_Window const&) override
    {
        return false;
    }
    void ResetCurrentTool() override {}
    void SetCurrentCursor(UT_Point const&) override {}
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}
};

// Records every call of the view; answers HandleToolMessage with `answer`, and throws from it while `failure` is
// set.
class RecordingToolManager : public DT_ToolManager
{
public:
    RecordingToolManager() : DT_ToolManager("RecordingToolManager") {}

    bool OnKeyUp(PL_Keyboard::Key key) override
    {
        keysUp.push_back(key.GetCode());
        return false;
    }
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text) override
    {
        keysDown.push_back({key.GetCode(), autoRepeat, text.ToQString()});
        return false;
    }
    bool HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags, UT_Point const* points,
                           float* pressures, int count, PL_Window const&) override
    {
        if (failure)
            throw std::runtime_error(failure);
        ToolMessage recorded{message, flags.GetBits(), {}, {}, count, points == nullptr && pressures == nullptr};
        for (int i = 0; points && i < count; ++i) {
            recorded.points.push_back(points[i]);
            recorded.pressures.push_back(pressures[i]);
        }
        messages.push_back(std::move(recorded));
        if (onMessage)
            onMessage();
        return answer;
    }
    void HandlerProximity(ProximityMessage message, PointerTypeMessage pointer) override
    {
        proximity.push_back({message, pointer});
    }
    void OnCursorMove(UT_Point const& point, PL_Window&) override { cursorMoves.push_back(point); }
    void ResetCurrentTool() override { ++resets; }
    void SetCurrentCursor(UT_Point const& point) override { cursors.push_back(point); }
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}
    void cut() override { ++cuts; }

    struct Key
    {
        int code;
        bool autoRepeat;
        QString text;
    };

    std::vector<ToolMessage> messages;
    std::vector<std::pair<int, int>> proximity;
    std::vector<Key> keysDown;
    std::vector<int> keysUp;
    std::vector<UT_Point> cursorMoves;
    std::vector<UT_Point> cursors;
    int resets = 0;
    int cuts = 0;
    bool answer = false;
    char const* failure = nullptr;
    std::function<void()> onMessage;
};

// The editor window: it shows the canvas widget it is given and counts redraw requests.
class FakeWindow : public CCanvasViewWindow
{
public:
    explicit FakeWindow(QDSCanvasImplementation* canvas) : m_canvas(canvas) {}

    QDSCanvasImplementation* GetCanvasImplementation() const override { return m_canvas; }
    VS_Canvas* GetVisualCanvas() const override { return visual; }
    VS_Canvas* GetPickingCanvas() const override { return picking; }
    void Update() override { ++updates; }
    void Repaint() override { ++repaints; }

    VS_Canvas* visual = nullptr;
    VS_Canvas* picking = nullptr;
    int updates = 0;
    int repaints = 0;

private:
    QDSCanvasImplementation* m_canvas;
};

class FakeEnvironment : public CCanvasViewEnvironment
{
public:
    VL_View* GetViewParameters() const override { return view; }
    DT_DrawingToolManagerInterface* GetDrawingToolManager() const override { return nullptr; }
    DT_ToolManager* GetScenePlanningToolManager() const override { return nullptr; }
    CCanvasViewWindow* GetCanvasViewWindow() const override { return window; }

    VL_View* view = nullptr;
    CCanvasViewWindow* window = nullptr;
};

// The least concrete view: its input goes to the recording manager, Draw runs what the test asks.
class TestCanvasView : public CCanvasView
{
public:
    explicit TestCanvasView(DT_ToolManager* manager) : CCanvasView(nullptr, false, "TestView"), m_manager(manager) {}

    void GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const override { minimum = maximum = 0; }
    void GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const override { minimum = maximum = 0; }
    void GetCanvasDimension(int& width, int& height) const override { width = height = 0; }
    void GetCanvasPosition(int& horizontal, int& vertical) const override { horizontal = vertical = 0; }
    void SetCanvasPosition(int, int) override {}
    void SetVerticalCanvasPosition(int) override {}
    void SetHorizontalCanvasPosition(int) override {}
    int GetHorizontalUnitIncrement() const override { return 1; }
    int GetVerticalUnitIncrement() const override { return 1; }
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const&) override {}
    void OnUpdateCellIterator(AS_CellIteratorObserverData const&) override {}
    DT_ToolManager* GetToolManager() override { return m_manager; }
    void Draw(CGraphicOps& ops) override
    {
        ++draws;
        if (onDraw)
            onDraw(ops);
    }
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }

    void SetToolManager(DT_ToolManager* manager) { m_manager = manager; }
    using CCanvasView::GetRunPoints;
    using CCanvasView::IsButtonDown;
    using CCanvasView::IsTabletRunPending;

    int draws = 0;
    int contextMenus = 0;
    std::function<void(CGraphicOps&)> onDraw;

private:
    DT_ToolManager* m_manager;
};

// A view attached to a canvas widget as an editor window attaches it: the view filters the widget's events and the
// widget hands its paints to the view.
template <class Canvas> struct AttachedView
{
    RecordingToolManager manager;
    VL_DrawingView viewParameters;
    Canvas canvas{nullptr};
    FakeWindow window{&canvas};
    FakeEnvironment environment;
    TestCanvasView view{&manager};

    AttachedView()
    {
        environment.view = &viewParameters;
        environment.window = &window;
        view.SetEnvironment(&environment);
        canvas.resize(200, 100);
        // As the editor window sets it: moves without a button reach the view too.
        canvas.setMouseTracking(true);
        canvas.installEventFilter(&view);
        canvas.SetCanvasView(&view);
    }
    ~AttachedView()
    {
        canvas.SetCanvasView(nullptr);
        canvas.removeEventFilter(&view);
        view.SetEnvironment(nullptr);
    }

    // Shows the widget and paints it once, which enables input.
    void Paint()
    {
        canvas.show();
        if (QTest::qWaitForWindowExposed(&canvas))
            canvas.repaint();
    }
};

// Sends an event to the widget as the window system would (spontaneous) or as code does (posted or sent).
inline void Deliver(QWidget& widget, QEvent& event, bool spontaneous = true)
{
    // Sending clears the mark; notifying directly keeps it, as Qt's own test helpers do.
    if (!spontaneous) {
        QApplication::sendEvent(&widget, &event);
        return;
    }
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&widget, &event);
}

inline void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool spontaneous = true)
{
    // Held buttons as Qt reports them: a press includes its button, a release no longer does.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove)
        held = button;
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    Deliver(widget, event, spontaneous);
}

inline QPointingDevice const& Stylus(QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Pen)
{
    static QPointingDevice const s_pen("test pen", 4242, QInputDevice::DeviceType::Stylus,
                                       QPointingDevice::PointerType::Pen,
                                       QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static QPointingDevice const s_eraser(
        "test eraser", 4243, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    return pointer == QPointingDevice::PointerType::Eraser ? s_eraser : s_pen;
}

inline void Tablet(QWidget& widget, QEvent::Type type, QPointF at, qreal pressure,
                   QPointingDevice const& device = Stylus(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Qt::MouseButton const button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons const held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QTabletEvent event(type, &device, at, widget.mapToGlobal(at), pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f, modifiers,
                       button, held);
    Deliver(widget, event);
}

} // namespace canvas_test
