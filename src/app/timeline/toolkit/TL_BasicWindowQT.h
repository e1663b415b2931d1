#pragma once

#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"
#include "foundation/shared/UT_Hook.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class TL_DDDragObjectTypes;
class TL_Menu;
class TL_MenuItem;

// The Qt back end of a drawing window: it makes the window's widget and answers the window's requests with it.
// Native controls, drag-exclude windows, drag types and drag kinds given before the widget exists are kept and
// applied when it is made; other requests that need the widget do nothing until then.
class TL_BasicWindowQT : public TL_BasicWindowImplementation
{
public:
    // Runs a contextual menu at a global position; the default is the menu's own modal loop.
    using PopupRunner = std::function<void(QMenu& popup, const QPoint& global)>;
    static UT_Hook<PopupRunner>& PopupRunnerHook();

    TL_BasicWindowQT();
    ~TL_BasicWindowQT() override;

    void* GetNativeWindow() override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetRectangleMask(const UT_Rect& rect) override { m_mask = rect; }
    UT_Rect GetRectangleMask() const override { return m_mask; }
    void StartTimer() override;
    void StopTimer() override;
    TL_BitmapImplementation* CreateBitmapImplementation(TL_BitmapImplementation::Predefined picture) override;
    TL_VisualControlImplementation* CreateScrollBarImplementation() override;
    TL_VisualControlImplementation* CreateButtonImplementation() override;
    void Invalidate(const UT_Rect& rect) override;
    void Update() override;
    void ChangeCursor(Cursor cursor) override;
    TL_VisualControl* GetCaptureControl() const override;
    void StartMouseCapture() override {}
    void StartDrag(TL_DragObject* object) override;
    // The types must be timeline drag-and-drop types.
    void SetDragObjectTypes(TL_DragObjectTypes& types) override;
    void SetDragSupport(unsigned long kinds) override;
    TL_DragObject* GetDragObject() const override;
    const DD_DropMode* GetDropMode() const override;
    void AddDragExcludeWindow(TL_BasicWindow* window) override;
    bool ShowIntegerInputDialog(const UT_String& caption, const UT_String& label, int min, int max,
                                int& value) override;
    void ShowToolTip(const UT_String* text) override;
    void ShowContextualMenu(int x, int y) override;
    // Tells the widget that the drop it is handling was taken (the view calls it from its drop handling).
    void AcceptDrop() override;

    // Makes the widget, once, as a child of the parent; index is the pane's.
    void CreateQTWindow(QWidget* parent, int index);
    TL_QTWindowWidget* GetWidget() const { return m_widget; }
    void OnMenuCommand(int id);
    // Fills the popup from the menu. An item naming an action the application does not know is left out and
    // reported.
    void CreateQTMenu(const TL_Menu& menu, QMenu* popup);
    // The native controls made through this window, in creation order.
    const std::vector<TL_VisualControlImplementation*>& GetControlImplementations() const { return m_controls; }

private:
    void AddMenuItem(const TL_MenuItem& item, QMenu* popup);

    QPointer<TL_QTWindowWidget> m_widget;
    std::vector<TL_VisualControlImplementation*> m_controls;
    std::vector<TL_BasicWindow*> m_pendingExcludes;
    std::unique_ptr<TL_DDDragObjectTypes> m_pendingTypes;
    UT_Rect m_mask;
    unsigned long m_dragSupport = 0;
    std::vector<QPointer<QMenu>> m_popups;
};
