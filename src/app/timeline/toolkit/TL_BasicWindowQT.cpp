/*
 * Serves a drawing window's requests by forwarding them to one Qt widget, held through a QPointer
 * because its Qt parent may destroy it first. Setup calls may arrive before CreateQTWindow: they
 * fill the pending members and the control list, which CreateQTWindow then replays onto the new
 * widget. Contextual menus take a separate path: the window fills a TL_Menu, CreateQTMenu and
 * AddMenuItem turn it recursively into QMenus, and the popup runner shows the result. Chosen
 * commands come back to the window through OnMenuCommand.
 */
#include "app/timeline/toolkit/TL_BasicWindowQT.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_BitmapQT.h"
#include "app/timeline/toolkit/TL_ButtonQT.h"
#include "app/timeline/toolkit/TL_DDDragObjectTypes.h"
#include "app/timeline/toolkit/TL_DragObject.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "app/timeline/toolkit/TL_MenuSeparator.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"
#include "app/timeline/toolkit/TL_ScrollBarQT.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "app/toolbase/DT_ToolHost.h"
#include "graphics/platform/PL_Window.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/dialogs/GUT_ModalDialogs.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QAction>
#include <QIntValidator>
#include <QMenu>
#include <QToolTip>

#include <stdexcept>

namespace {
const char* const kBasicWindowQTMissingText = "***Missing text***";

// Null when the host has no accelerators; AddMenuItem turns a null result into an exception.
GUT_Action* BasicWindowQTFindAction(const UT_String& id)
{
    UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators();
    return accelerators ? accelerators->GetAction(id.ToQString()) : nullptr;
}
} // namespace

UT_Hook<TL_BasicWindowQT::PopupRunner>& TL_BasicWindowQT::PopupRunnerHook()
{
    // The default runner blocks in exec until the popup closes. ShowContextualMenu deletes the
    // popup as soon as the runner returns, so a replacement must not keep a reference to it.
    static UT_Hook<PopupRunner> hook([](QMenu& popup, const QPoint& global) { popup.exec(global); });
    return hook;
}

TL_BasicWindowQT::TL_BasicWindowQT() = default;

TL_BasicWindowQT::~TL_BasicWindowQT()
{
    // The widget lives on until its Qt parent goes; it must not reach a back end that is gone.
    if (m_widget)
        m_widget->SetBackEnd(nullptr);
}

void* TL_BasicWindowQT::GetNativeWindow()
{
    // The cast to QWidget comes before the conversion to void, so the receiver must cast the
    // pointer back to QWidget and to no other class.
    return static_cast<QWidget*>(m_widget.data());
}

int TL_BasicWindowQT::GetWidth() const
{
    return m_widget ? m_widget->width() : 0;
}

int TL_BasicWindowQT::GetHeight() const
{
    return m_widget ? m_widget->height() : 0;
}

void TL_BasicWindowQT::StartTimer()
{
    if (m_widget)
        m_widget->StartTimer();
}

void TL_BasicWindowQT::StopTimer()
{
    if (m_widget)
        m_widget->StopTimer();
}

TL_BitmapImplementation* TL_BasicWindowQT::CreateBitmapImplementation(TL_BitmapImplementation::Predefined picture)
{
    return new TL_BitmapQT(picture);
}

TL_VisualControlImplementation* TL_BasicWindowQT::CreateScrollBarImplementation()
{
    auto* bar = new TL_ScrollBarQT();
    // The position in this list becomes the index handed to the control in CreateQTWindow, so the
    // order of creation matters. The list does not delete its controls.
    m_controls.push_back(bar);
    return bar;
}

TL_VisualControlImplementation* TL_BasicWindowQT::CreateButtonImplementation()
{
    auto* button = new TL_ButtonQT();
    m_controls.push_back(button);
    return button;
}

void TL_BasicWindowQT::Invalidate(const UT_Rect& rect)
{
    if (m_widget)
        m_widget->Invalidate(rect);
}

void TL_BasicWindowQT::Update()
{
    if (m_widget)
        m_widget->update();
}

void TL_BasicWindowQT::ChangeCursor(Cursor cursor)
{
    // Any other cursor value leaves the current cursor as it is.
    if (m_widget && cursor == kLeftRightCursor)
        RM_CursorManager::Instance().ChangeCursor(RM_CursorManager::TimelineLeftRight, PL_Window(m_widget));
}

TL_VisualControl* TL_BasicWindowQT::GetCaptureControl() const
{
    return m_widget ? m_widget->GetCaptureControl() : nullptr;
}

void TL_BasicWindowQT::StartDrag(TL_DragObject* object)
{
    // The caller gives the object up in both cases: without a widget to take the drag it is
    // deleted here, so it must not be used after this call.
    if (m_widget)
        m_widget->StartDrag(object);
    else
        delete object;
}

void TL_BasicWindowQT::SetDragObjectTypes(TL_DragObjectTypes& types)
{
    auto* timelineTypes = dynamic_cast<TL_DDDragObjectTypes*>(&types);
    if (!timelineTypes)
        return;
    if (m_widget) {
        // With a widget the types are added to those it was given earlier; before that, a later
        // call replaces the pending set.
        for (int i = 0; i < timelineTypes->GetNumberOfObjectTypes(); ++i)
            m_widget->AddSupportedObject(*timelineTypes->GetDragObjectType(i));
    } else {
        // A copy is kept because the caller's list may be gone by the time the widget is made. It
        // copies only the pointers, so the types themselves must live on.
        m_pendingTypes = std::make_unique<TL_DDDragObjectTypes>(*timelineTypes);
    }
}

void TL_BasicWindowQT::SetDragSupport(unsigned long kinds)
{
    // Stored even when there is no widget, since CreateQTWindow hands this value to the new one.
    m_dragSupport = kinds;
    if (m_widget)
        m_widget->SetDragSupport(kinds);
}

TL_DragObject* TL_BasicWindowQT::GetDragObject() const
{
    return m_widget ? m_widget->GetDragObject() : nullptr;
}

const DD_DropMode* TL_BasicWindowQT::GetDropMode() const
{
    return m_widget ? m_widget->GetDropMode() : nullptr;
}

void TL_BasicWindowQT::AddDragExcludeWindow(TL_BasicWindow* window)
{
    if (m_widget)
        m_widget->AddDragExcludeWindow(window);
    else
        m_pendingExcludes.push_back(window);
}

bool TL_BasicWindowQT::ShowIntegerInputDialog(const UT_String& caption, const UT_String& label, int min, int max,
                                              int& value)
{
    if (!m_widget)
        return false;
    // The widget is the validator's parent, so without the delete below one validator would pile
    // up on it for each dialog shown.
    auto* validator = new QIntValidator(min, max, m_widget);
    const bool accepted = GUT_ModalDialogs::AskForOneNumber(m_widget, caption, label, value, validator);
    delete validator;
    return accepted;
}

void TL_BasicWindowQT::ShowToolTip(const UT_String* text)
{
    if (!m_widget)
        return;
    // Null removes the text and also hides a tip already on screen; clearing the widget's text
    // alone would stop only later tips.
    if (!text) {
        m_widget->setToolTip(QString());
        QToolTip::hideText();
    } else {
        m_widget->setToolTip(text->ToQString());
    }
}

void TL_BasicWindowQT::ShowContextualMenu(int x, int y)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!m_widget || !window)
        return;
    // The order matters: the window fills the menu first, the popup is built from it and run, and
    // CloseMenu is called only once the runner has returned.
    TL_Menu menu;
    window->FillMenu(menu, x, y);
    // The position arrives in widget coordinates, while the runner expects a global one.
    const QPoint global = m_widget->mapToGlobal(QPoint(x, y));
    auto* popup = new QMenu(m_widget);
    // Recorded before the submenus are added, so that the clean-up below reaches the popup and
    // every nested menu.
    m_popups.emplace_back(popup);
    CreateQTMenu(menu, popup);
    PopupRunnerHook().Get()(*popup, global);
    window->CloseMenu();
    // Submenus have no Qt parent, so they must be deleted here. A menu that Qt has already
    // destroyed, for example along with the widget, reads as null through its QPointer, and
    // deleting null does nothing.
    for (const QPointer<QMenu>& open : m_popups)
        delete open.data();
    m_popups.clear();
}

void TL_BasicWindowQT::AcceptDrop()
{
    if (m_widget)
        m_widget->AcceptDrop();
}

void TL_BasicWindowQT::CreateQTWindow(QWidget* parent, int)
{
    // A second call keeps the existing widget and ignores the new parent.
    if (m_widget)
        return;
    m_widget = new TL_QTWindowWidget(parent, "Window", 0);
    // From here on the widget can reach this object; the destructor breaks the link again.
    m_widget->SetBackEnd(this);
    m_widget->SetDragSupport(m_dragSupport);
    for (TL_BasicWindow* window : m_pendingExcludes)
        m_widget->AddDragExcludeWindow(window);
    m_pendingExcludes.clear();
    // Drag types exist here only if SetDragObjectTypes was called before the widget was made; they
    // are dropped once the widget has them.
    if (m_pendingTypes) {
        for (int i = 0; i < m_pendingTypes->GetNumberOfObjectTypes(); ++i)
            m_widget->AddSupportedObject(*m_pendingTypes->GetDragObjectType(i));
        m_pendingTypes.reset();
    }
    m_widget->ConnectTo(DD_QtComponent(m_widget));
    // Controls created earlier have only stored their settings so far, and now get their native
    // widgets. With a scroll bar created first and a button second, the bar gets index 0 and the
    // button index 1.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (auto* bar = dynamic_cast<TL_ScrollBarQT*>(m_controls[i]))
            bar->CreateQTVisualControl(m_widget, static_cast<int>(i));
        else if (auto* button = dynamic_cast<TL_ButtonQT*>(m_controls[i]))
            button->CreateQTVisualControl(m_widget, static_cast<int>(i));
    }
}

void TL_BasicWindowQT::OnMenuCommand(int id)
{
    if (TL_BasicWindow* window = GetBasicWindow())
        window->ExecuteMenuCommand(id);
}

void TL_BasicWindowQT::CreateQTMenu(const TL_Menu& menu, QMenu* popup)
{
    for (int i = 0; i < menu.GetNumberOfItems(); ++i) {
        // The try block sits inside the loop so that one bad entry costs only itself. Submenus
        // come through this method too, so an undefined action in a submenu is caught there and
        // the submenu still appears with its other entries.
        try {
            AddMenuItem(*menu.GetItem(i), popup);
        } catch (const std::runtime_error& error) {
            // A menu naming an action the application lacks is a fault of the menu, not a reason to lose the rest
            // of it: the entry is left out and the user told.
            GUT_ReportCommandFailure(error.what());
        }
    }
}

void TL_BasicWindowQT::AddMenuItem(const TL_MenuItem& item, QMenu* popup)
{
    if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(&item)) {
        QAction* entry = nullptr;
        // An action name takes precedence: the item's text and id are used only when the name is
        // empty.
        if (!simple->m_action.empty()) {
            GUT_Action* action = BasicWindowQTFindAction(simple->m_action);
            if (!action)
                throw std::runtime_error("Menu element with undefined action \"" + simple->m_action.utf8() + "\"");
            action->addTo(popup, false);
            // Relies on addTo having appended its entry at the end of the popup; the checked and
            // enabled states below are applied to that entry.
            entry = popup->actions().last();
        } else {
            const QString text =
                simple->m_text.empty() ? QString::fromLatin1(kBasicWindowQTMissingText) : simple->m_text.ToQString();
            entry = popup->addAction(text);
            // The id is copied so that the handler does not depend on the menu item still existing
            // when it runs.
            const int id = simple->m_id;
            QPointer<TL_QTWindowWidget> widget = m_widget;
            // The popup is the context object, so the connection ends with it. The QPointer keeps
            // the handler from calling a widget that was destroyed while the menu was open.
            QObject::connect(entry, &QAction::triggered, popup, [widget, id] {
                if (widget)
                    widget->menuCommand(id);
            });
        }
        // Only a checked item is made checkable here; an unchecked one looks like a plain command.
        if (simple->m_checked) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        entry->setEnabled(!simple->IsDisabled());
    } else if (dynamic_cast<const TL_MenuSeparator*>(&item)) {
        popup->addSeparator();
    } else if (const auto* submenu = dynamic_cast<const TL_Menu*>(&item)) {
        auto* child = new QMenu(submenu->GetItemName().ToQString());
        // QMenu::addMenu does not take ownership of the child, so it is recorded here for
        // ShowContextualMenu to delete.
        m_popups.emplace_back(child);
        CreateQTMenu(*submenu, child);
        QAction* entry = popup->addMenu(child);
        entry->setEnabled(!submenu->IsDisabled());
    }
}
