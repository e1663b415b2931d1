#pragma once

#include "app/timeline/toolkit/TL_BitmapImplementation.h"
#include "app/timeline/toolkit/TL_WindowImplementation.h"
#include "foundation/strings/UT_String.h"
#include "foundation/units/UT_Rect.h"

class DD_DropMode;
class TL_BasicWindow;
class TL_DragObject;
class TL_DragObjectTypes;
class TL_VisualControl;
class TL_VisualControlImplementation;

// What a drawing window needs of the window system: repaint, the mouse timer, cursors, drags, menus, tool tips, a
// number dialog, native controls and bitmaps.
class TL_BasicWindowImplementation : public TL_WindowImplementation
{
public:
    enum Cursor : int
    {
        kLeftRightCursor = 0,
    };
    // Drag kinds, as bits.
    enum DragKind : unsigned long
    {
        kDragMove = 1,
        kDragCopy = 2,
        kDragLink = 4,
    };

    void SetBasicWindow(TL_BasicWindow* window) { m_window = window; }
    TL_BasicWindow* GetBasicWindow() const { return m_window; }

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetRectangleMask(const UT_Rect& rect) = 0;
    virtual UT_Rect GetRectangleMask() const = 0;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // The caller's.
    virtual TL_BitmapImplementation* CreateBitmapImplementation(TL_BitmapImplementation::Predefined picture) = 0;
    // The control's to own once given to it.
    virtual TL_VisualControlImplementation* CreateScrollBarImplementation() = 0;
    virtual TL_VisualControlImplementation* CreateButtonImplementation() = 0;
    virtual void Invalidate(const UT_Rect& rect) = 0;
    virtual void Update() = 0;
    virtual void ChangeCursor(Cursor cursor) = 0;
    virtual TL_VisualControl* GetCaptureControl() const = 0;
    virtual void StartMouseCapture() = 0;
    // Takes the object over.
    virtual void StartDrag(TL_DragObject* object) = 0;
    virtual void SetDragObjectTypes(TL_DragObjectTypes& types) = 0;
    virtual void SetDragSupport(unsigned long kinds) = 0;
    virtual TL_DragObject* GetDragObject() const = 0;
    virtual const DD_DropMode* GetDropMode() const = 0;
    virtual void AddDragExcludeWindow(TL_BasicWindow* window) = 0;
    virtual bool ShowIntegerInputDialog(const UT_String& caption, const UT_String& label, int min, int max,
                                        int& value) = 0;
    // Null removes the tip.
    virtual void ShowToolTip(const UT_String* text) = 0;
    virtual void ShowContextualMenu(int x, int y) = 0;
    // Called while the window handles a drop that it takes; a drop the window does not take is refused, so that
    // a move's source keeps what it dragged.
    virtual void AcceptDrop() = 0;

private:
    TL_BasicWindow* m_window = nullptr;
};
