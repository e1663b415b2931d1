#pragma once

#include "document/dragdrop/DD_DropMode.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/units/UT_Rect.h"
#include "uikit/dragdrop/DD_DropReceiver.h"

#include <QWidget>

#include <functional>
#include <vector>

class DD_DragSource;
class DD_NativeDragSource;
class TL_BasicWindow;
class TL_BasicWindowQT;
class TL_DragObject;
class TL_VisualControl;

// The Qt widget of a timeline drawing window. It turns Qt's paint, mouse, wheel, timer and drag events into calls
// of the window it serves, with the capture control that a left press made; it runs the drags that start in the
// window, and takes the drops that arrive over it. Nothing thrown by the window leaves an event handler: it is
// reported through the message handler. It declares no signals or slots of its own (menu entries reach
// menuCommand through their own connections), so it carries no meta-object.
class TL_QTWindowWidget : public QWidget, public DD_DropReceiver
{
public:
    // Makes the native side of a drag that starts in a window; the default runs it through Qt.
    using NativeDragSourceFactory = std::function<DD_NativeDragSource*(DD_DragSource& owner, QObject* source)>;
    static UT_Hook<NativeDragSourceFactory>& NativeDragSourceHook();

    static constexpr int kFirstTimerInterval = 400;
    static constexpr int kLastTimerInterval = 10;

    TL_QTWindowWidget(QWidget* parent, const char* name, unsigned int flags);
    ~TL_QTWindowWidget() override;

    void SetBackEnd(TL_BasicWindowQT* backEnd) { m_backEnd = backEnd; }
    TL_BasicWindowQT* GetBackEnd() const { return m_backEnd; }
    TL_BasicWindow* GetBasicWindow() const;

    // Adds the rectangle (its bottom-right corner just outside the area) to the pending invalid rectangle and asks
    // Qt to repaint it.
    void Invalidate(const UT_Rect& rect);
    const UT_Rect& GetPendingInvalidRectangle() const { return m_pending; }
    // The rectangle a paint event of that bounding rectangle paints; false when nothing is to be painted.
    bool ChoosePaintRectangle(const QRect& eventRect, UT_Rect& paint) const;

    TL_VisualControl* GetCaptureControl() const { return m_capture; }
    void SetCaptureControl(TL_VisualControl* control) { m_capture = control; }

    // The mouse auto-repeat: the first tick after 400 ms, then ever shorter down to 10 ms.
    void StartTimer();
    void StopTimer();
    int GetTimerInterval() const { return m_timerInterval; }
    int GetTimerId() const { return m_timerId; }
    static int NextTimerInterval(int interval);

    // Takes the object over; returns when the drag has ended.
    void StartDrag(TL_DragObject* object);
    TL_DragObject* GetDragObject() const { return m_dragObject; }
    const DD_DropMode* GetDropMode() const { return &m_dropMode; }
    void SetDragSupport(unsigned long kinds) { m_dragSupport = kinds; }
    void AddDragExcludeWindow(TL_BasicWindow* window) { m_excludeWindows.push_back(window); }
    // Called by the window while it handles a drop: the drop was taken.
    void AcceptDrop() { m_dropTaken = true; }

    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    void DragLeave() override;
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;

    // A command entry of the contextual menu was chosen.
    void menuCommand(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs a call of the window so that nothing it throws leaves the event handler.
    template <class Call> void Guarded(Call&& call);
    bool SiblingHoldsCapture() const;
    DD_DropMode SupportedModes() const;
    void SetCurrentDragObject(TL_DragObject* object);
    void RemoveToolTip();
    void StoreMouse(int x, int y, PL_Keyboard::Flags flags);

    TL_BasicWindowQT* m_backEnd = nullptr;
    UT_Rect m_pending;
    TL_VisualControl* m_capture = nullptr;
    int m_lastX = 0;
    int m_lastY = 0;
    TL_DragObject* m_dragObject = nullptr;
    unsigned long m_dragSupport = 0;
    PL_Keyboard::Flags m_lastFlags;
    DD_DropMode m_dropMode;
    std::vector<TL_BasicWindow*> m_excludeWindows;
    bool m_droppedHere = false;
    bool m_dropTaken = false;
    int m_timerId = 0;
    int m_timerInterval = 0;
};
