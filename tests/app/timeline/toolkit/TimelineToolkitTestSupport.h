#pragma once

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "app/timeline/toolkit/TL_DragObject.h"
#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "foundation/messages/UT_MessageHandler.h"

#include <functional>
#include <string>
#include <vector>

// A drawing window back end without a window system: it records the repaint requests and the captures asked for.
class RecordingWindowImplementation : public TL_BasicWindowImplementation
{
public:
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    void SetRectangleMask(const UT_Rect& rect) override { m_mask = rect; }
    UT_Rect GetRectangleMask() const override { return m_mask; }
    void StartTimer() override {}
    void StopTimer() override {}
    // This and the two control factories below return null, so nothing native comes from this back
    // end.
    TL_BitmapImplementation* CreateBitmapImplementation(TL_BitmapImplementation::Predefined) override
    {
        return nullptr;
    }
    TL_VisualControlImplementation* CreateScrollBarImplementation() override { return nullptr; }
    TL_VisualControlImplementation* CreateButtonImplementation() override { return nullptr; }
    void Invalidate(const UT_Rect& rect) override { m_invalidated.push_back(rect); }
    void Update() override {}
    void ChangeCursor(Cursor) override {}
    // Reports whatever a test put into m_capture. StartMouseCapture only counts and does not
    // change it, so a test that needs a captured control sets the field itself.
    TL_VisualControl* GetCaptureControl() const override { return m_capture; }
    void StartMouseCapture() override { ++m_captures; }
    // Takes ownership and ends the drag at once by deleting the object, so the caller must not use
    // it after this call.
    void StartDrag(TL_DragObject* object) override { delete object; }
    void SetDragObjectTypes(TL_DragObjectTypes&) override {}
    void SetDragSupport(unsigned long) override {}
    TL_DragObject* GetDragObject() const override { return nullptr; }
    const DD_DropMode* GetDropMode() const override { return nullptr; }
    void AddDragExcludeWindow(TL_BasicWindow*) override {}
    // Answers as if the user had cancelled, and leaves the output number untouched.
    bool ShowIntegerInputDialog(const UT_String&, const UT_String&, int, int, int&) override { return false; }
    void ShowToolTip(const UT_String*) override {}
    void ShowContextualMenu(int, int) override {}
    void AcceptDrop() override {}

    int m_width = 300;
    int m_height = 100;
    UT_Rect m_mask;
    std::vector<UT_Rect> m_invalidated;
    int m_captures = 0;
    TL_VisualControl* m_capture = nullptr;
};

// A drawing window that writes down every event it is told of, one line each, and answers a left press with the
// control it is given.
class RecordingBasicWindow : public TL_BasicWindow
{
public:
    RecordingBasicWindow() = default;
    explicit RecordingBasicWindow(TL_BasicWindowImplementation* implementation) : TL_BasicWindow(implementation) {}

    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags) override
    {
        Log("leftDown", x, y);
        // Null unless a test sets m_pressAnswer.
        return m_pressAnswer;
    }
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags) override { Log("rightDown", x, y); }
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags, TL_VisualControl* capture) override
    {
        Log("leftUp", x, y, capture);
        // The drop is accepted only when a test asked for it and a drag object is present, so a
        // plain release has no effect beyond its log line.
        if (m_takeDrops && GetDragObject())
            AcceptDrop();
    }
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags) override { Log("double", x, y); }
    void OnMouseMove(int x, int y, PL_Keyboard::Flags, TL_VisualControl* capture) override
    {
        Log("move", x, y, capture);
    }
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags, TL_VisualControl*) override
    {
        Log("timer", x, y);
        // Runs after the line is logged, so events the callback sets off appear later in m_events
        // than the timer itself.
        if (m_onTimer)
            m_onTimer();
    }
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags, TL_VisualControl*) override
    {
        Log("continue", x, y);
    }
    void OnPauseMouseOperation(TL_VisualControl*) override { m_events.push_back("pause"); }
    void OnExternalDrop(unsigned long kinds) override { m_externalDrops.push_back(kinds); }
    void FillMenu(TL_Menu& menu, int x, int y) override
    {
        Log("menu", x, y);
        // The items are held by pointer and not owned, so they must live until the menu has been
        // filled.
        for (const TL_MenuItem* item : m_menuItems)
            menu.AddItem(*item);
    }
    void ExecuteMenuCommand(int id) override { m_commands.push_back(id); }
    void CloseMenu() override { m_events.push_back("closeMenu"); }
    void OnPaint(TL_GraphicToolbox*, const UT_Rect& rect) override { m_paints.push_back(rect); }

    // Mouse, menu and pause events share this list and keep their order. Drops, commands and
    // paints go to lists of their own, so their order relative to these events is not recorded.
    std::vector<std::string> m_events;
    std::vector<unsigned long> m_externalDrops;
    std::vector<int> m_commands;
    std::vector<UT_Rect> m_paints;
    std::vector<const TL_MenuItem*> m_menuItems;
    TL_VisualControl* m_pressAnswer = nullptr;
    std::function<void()> m_onTimer;
    bool m_takeDrops = false;

private:
    // Builds lines such as "move 3,4", or "move 3,4 captured" when a control is passed. The timer
    // and continue handlers pass none, so their lines never carry that word.
    void Log(const char* what, int x, int y, TL_VisualControl* capture = nullptr)
    {
        std::string line = std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
        if (capture)
            line += " captured";
        m_events.push_back(line);
    }
};

// A generic control that draws nothing.
class PlainTimelineControl : public TL_GenericVisualControl
{
public:
    // Overriding Draw is all this class adds; everything else is the behaviour of
    // TL_GenericVisualControl.
    explicit PlainTimelineControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}
    void Draw(TL_GraphicToolbox*, int, int, int, int, int, int) override {}
};

// Keeps the messages the user would have been shown.
class RecordingTimelineMessages : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, const UT_String&, const UT_String& text, const UT_String&, const UT_String&,
                      const UT_String&) override
    {
        // Keeps only the third argument, converted to UTF-8. The message type and the other
        // strings are dropped, and the answer is 0 whatever was asked.
        m_texts.push_back(text.utf8());
        return 0;
    }
    std::vector<std::string> m_texts;
};
