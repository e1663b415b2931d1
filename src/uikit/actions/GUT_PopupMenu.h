#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <QKeySequence>
#include <QMenu>

#include <map>
#include <string>

class QAction;

// The item of a menu or menu bar with the id, or null.
QAction* GUT_FindItem(QWidget const& menu, int id);
// An id no item of the menu or menu bar has yet; chosen ids count down from -2, out of the way of the ids that
// definition files give.
int GUT_FreeItemId(QWidget const& menu);

// A pop-up menu whose items carry a target and a slot like actions do, without being actions. Opening the menu
// validates every such item; choosing one performs its slot. Item ids live in each item's QAction::data.
class GUT_PopupMenu : public QMenu
{
    Q_OBJECT

public:
    struct ActionInvoker
    {
        GUT_ActionTarget target;
        std::string slot;
        std::string updateSlot;
        QAction* item;
    };

    GUT_PopupMenu(QWidget* parent, char const* name);

    // Adds a command item at the index (-1: at the end) under the id (-1: one the menu chooses); the shortcut is
    // only shown. Answers the item's id.
    int InsertItem(UT_String const& text, GUT_ActionTarget const& target, char const* slot, QKeySequence const& accel,
                   int index, int id);

    // Places an item at the index (-1: the end).
    void PlaceItem(QAction* item, int index);

public slots:
    void validateMenu();
    void activateAction(int id);

private slots:
    void OnTriggered(QAction* item);

private:
    std::map<int, ActionInvoker> m_items;
};
