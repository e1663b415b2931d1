#pragma once

#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "app/timeline/toolkit/TL_Window.h"
#include "foundation/input/PL_Keyboard.h"

class TL_GraphicToolbox;
class TL_Menu;

// A plain drawing window of the timeline. It knows nothing of the window system: it draws through a graphic
// toolbox, receives mouse, timer, drag and menu events as calls of its virtual operations, and asks its
// implementation for everything else. The derived views decide which control gets each event.
class TL_BasicWindow : public TL_Window
{
public:
    TL_BasicWindow() = default;
    // Takes the implementation over.
    explicit TL_BasicWindow(TL_BasicWindowImplementation* implementation);

    void SetImplementation(TL_WindowImplementation* implementation) noexcept override;
    virtual void OnSizeChanged() {}
    virtual void OnPaint(TL_GraphicToolbox*, const UT_Rect&) {}
    // The control answered becomes the capture control.
    virtual TL_VisualControl* OnLeftButtonDown(int, int, PL_Keyboard::Flags) { return nullptr; }
    virtual void OnRightButtonDown(int, int, PL_Keyboard::Flags) {}
    virtual void OnLeftButtonUp(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}
    virtual void OnLeftDoubleClick(int, int, PL_Keyboard::Flags) {}
    virtual void OnMouseMove(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}
    virtual void OnMouseTimer(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}
    // A drag has entered the window.
    virtual void OnContinueMouseOperation(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}
    // A drag has left the window.
    virtual void OnPauseMouseOperation(TL_VisualControl*) {}
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    // How a drag that started here ended when its drop did not land in this window (drag kind bits; 0: nothing
    // was dropped).
    virtual void OnExternalDrop(unsigned long dropKinds) = 0;
    virtual void FillMenu(TL_Menu&, int, int) {}
    virtual void ExecuteMenuCommand(int) {}
    virtual void CloseMenu() {}

    // Requests, forwarded to the implementation.
    TL_BasicWindowImplementation* GetBasicImplementation() const;
    void SetRectangleMask(const UT_Rect& rect);
    UT_Rect GetRectangleMask() const;
    void StartTimer();
    void StopTimer();
    void Invalidate(const UT_Rect& rect);
    // The whole window.
    void Invalidate();
    void Update();
    void ChangeCursor(TL_BasicWindowImplementation::Cursor cursor);
    void StartDrag(TL_DragObject* object);
    TL_VisualControl* GetCaptureControl() const;
    void SetDragSupport(unsigned long kinds);
    void SetDragObjectTypes(TL_DragObjectTypes& types);
    TL_DragObject* GetDragObject() const;
    const DD_DropMode* GetDropMode() const;
    void AddDragExcludeWindow(TL_BasicWindow* window);
    bool ShowIntegerInputDialog(const UT_String& caption, const UT_String& label, int min, int max, int& value);
    void StartMouseCapture();
    void ShowToolTip(const UT_String* text);
    void ShowContextualMenu(int x, int y);
    // From OnLeftButtonUp while a drop is handled (GetDragObject and GetDropMode tell what and how): the drop was
    // taken. Without it the drop counts as refused.
    void AcceptDrop();
};
