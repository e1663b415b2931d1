#pragma once

#include "app/timeline/toolkit/TL_Notifier.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/units/UT_Rect.h"

class TL_BasicWindow;
class TL_GraphicToolbox;
class TL_Menu;

// Everything drawn inside a timeline window: a rectangle placed in its parent control (or in the window, without a
// parent) that draws itself and takes mouse events in its own coordinates. The last argument of the mouse handlers
// is the control that holds the mouse capture.
class TL_VisualControl : public TL_Notifier
{
public:
    explicit TL_VisualControl(TL_VisualControl* parent) : m_parent(parent) {}
    ~TL_VisualControl() override = default;

    virtual void SetBasicWindow(TL_BasicWindow* window) { m_window = window; }
    virtual void SetSize(int width, int height) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }
    virtual int GetPositionX() const { return 0; }
    virtual int GetPositionY() const { return 0; }
    // The part of the rectangle (in this control's coordinates) seen through the control; scrolling containers
    // narrow it.
    virtual UT_Rect GetVisibleRectangle(const UT_Rect& rect) const { return rect; }
    // (originX, originY) is where the parent's (0, 0) lies in the window; (x, y, width, height) is the area to
    // repaint, in the control's own coordinates.
    virtual void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) = 0;
    // Answers the control that takes the mouse capture; none by default.
    virtual TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags);
    virtual void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags);
    virtual void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture);
    virtual void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags);
    virtual void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture);
    virtual void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture);
    virtual void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture);
    virtual void OnPauseMouseOperation(TL_VisualControl* capture);
    virtual void FillMenu(TL_Menu& menu, int x, int y);
    virtual void ExecuteMenuCommand(int id);
    virtual void OnExternalDrop(unsigned long dropKinds);

    void SetParent(TL_VisualControl* parent) { m_parent = parent; }
    TL_VisualControl* GetParent() const { return m_parent; }
    TL_BasicWindow* GetBasicWindow() const { return m_window; }
    TL_VisualControl* GetTopParent();
    // True for the parent, the parent's parent and so on; a control is not its own ancestor.
    bool IsAncestorOf(const TL_VisualControl& other) const;
    // The rectangle, given in this control's coordinates, in window coordinates.
    UT_Rect GetBaseVisibleRectangle(const UT_Rect& rect) const;
    // Asks the window to repaint the control's area; nothing before the control has a window.
    void Refresh();

private:
    TL_VisualControl* m_parent;
    TL_BasicWindow* m_window = nullptr;
};
