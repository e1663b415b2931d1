/*
 * Polls on a timer for an open popup menu, looks for the action in it and its sub-menus, then
 * closes the menu and triggers the action directly.
 */
#include "ContextMenuSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace context_menu_support {

// The menu (or a sub-menu of it) holding the action, enabled; null when there is none.
QMenu* MenuHolding(QMenu* menu, QAction const* wanted)
{
    for (QAction* action : menu->actions()) {
        if (action == wanted && action->isEnabled())
            return menu;
        if (QMenu* inner = action->menu() ? MenuHolding(action->menu(), wanted) : nullptr)
            return inner;
    }
    return nullptr;
}

// Returns before any menu is found, so picked, held by reference, must outlive the polling.
void PickFromContextMenu(QAction* wanted, bool& picked)
{
    picked = false;
    auto* attempts = new int(0);
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, attempts, wanted, &picked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Only ticks without a menu count: the 250th, about 5 seconds in, gives up and leaves
        // picked false.
        if (menu == nullptr && ++*attempts < 250)
            return;
        poll->stop();
        // The timer is still emitting the signal that runs this lambda, so its deletion waits.
        poll->deleteLater();
        delete attempts;
        if (menu == nullptr)
            return;
        bool const offered = wanted != nullptr && MenuHolding(menu, wanted) != nullptr;
        menu->close();
        if (offered) {
            // Set first, since trigger runs directly connected slots before it returns.
            picked = true;
            wanted->trigger();
        }
    });
    poll->start(20);
}

} // namespace context_menu_support
