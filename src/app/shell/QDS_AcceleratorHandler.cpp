#include "app/shell/QDS_AcceleratorHandler.h"

#include "app/toolbase/DT_ToolHost.h"
#include "app/toolbase/DT_ToolManager.h"

#include "uikit/actions/GUT_Action.h"
#include "uikit/dialogs/GUT_FileDialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

QDS_AcceleratorHandler::QDS_AcceleratorHandler(QWidget* owner, QApplication* application)
    : QObject(application), m_owner(owner)
{
    setObjectName(QStringLiteral("Accelerator Handler"));
    if (application)
        application->installEventFilter(this);
}

QDS_AcceleratorHandler::~QDS_AcceleratorHandler() = default;

bool QDS_AcceleratorHandler::KeepsKeyFromShortcuts(QKeyEvent const& event)
{
    if (QWidget* focus = QApplication::focusWidget()) {
        if (focus->inherits("QLineEdit"))
            return true;
        if (!focus->inherits("QDSCanvasWidget") && event.key() == Qt::Key_Tab)
            return true;
    }
    if (QApplication::activeModalWidget() || GUT_FileDialog::g_inFileDialog || QApplication::activePopupWidget())
        return true;
    // A tool that types text takes its keys (Ctrl+A, C, V, X and Z among them) before any menu does.
    DT_ToolManager* manager = DT_ToolHost::Hook().Get() ? DT_ToolHost::Get().GetCurrentToolManager() : nullptr;
    return manager && manager->ClaimsShortcutKey(PL_Keyboard::Key(event.key()), PL_Keyboard::Flags(event.modifiers()));
}

bool QDS_AcceleratorHandler::Dispatch(QKeyEvent const& event)
{
    if (!m_owner)
        return false;
    GUT_KeyPressValidator::GetInstance()->OnValidate();
    QKeySequence const keys(event.keyCombination());
    // Only the commands: the owner's other widgets (sub-window menus, for one) carry shortcuts of their own.
    for (GUT_Action* command : m_owner->findChildren<GUT_Action*>()) {
        QAction* action = command->GetQAction();
        if (action && action->shortcut() == keys && action->isEnabled()) {
            // Run once the key's events are through: a command may close the window the key came to (Quit from a
            // panel closes the project's panels), and Qt still hands that window the key press.
            QMetaObject::invokeMethod(
                action,
                [action = QPointer<QAction>(action)] {
                    if (action && action->isEnabled())
                        action->trigger();
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

bool QDS_AcceleratorHandler::eventFilter(QObject* watched, QEvent* event)
{
    (void)watched;
    if (event->type() == QEvent::KeyPress && !m_consumedKeys.isEmpty()) {
        bool const consumed = QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == m_consumedKeys;
        m_consumedKeys = QKeySequence();
        return consumed;
    }
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Accepting the override is how Qt is told that the key is not a shortcut: it goes on as a key press.
    keyEvent->accept();
    if (KeepsKeyFromShortcuts(*keyEvent))
        return true;
    // Set before the action runs: a command that opens a dialog handles events before this filter returns.
    m_consumedKeys = QKeySequence(keyEvent->keyCombination());
    if (Dispatch(*keyEvent))
        return true;
    m_consumedKeys = QKeySequence();
    keyEvent->ignore();
    return false;
}
