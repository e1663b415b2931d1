#pragma once

// Choosing from the context menus that a right-click opens, as the timeline and the scene views show them.

class QAction;
class QMenu;

namespace context_menu_support {

// The menu (or a sub-menu of it) holding the action, enabled; null when there is none.
QMenu* MenuHolding(QMenu* menu, QAction const* wanted);

// Picks an action from the context menu that the next right-click opens, as a user does: the menu is found once it
// is up, closed, and the entry chosen. picked tells whether the menu offered the action, enabled.
void PickFromContextMenu(QAction* wanted, bool& picked);

} // namespace context_menu_support
