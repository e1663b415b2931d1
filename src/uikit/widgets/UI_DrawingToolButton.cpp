/*
 * Makes one button stand in for a group of tool actions. The first action added supplies the
 * initial icon and texts; after that validateToolAction, connected through GUT_IdleTimeValidator,
 * switches the button to whichever action is on. The actions are not owned, so actionDeleted
 * removes each one that is destroyed.
 */
#include "uikit/widgets/UI_DrawingToolButton.h"

#include "uikit/actions/GUT_Action.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

UI_DrawingToolButton::UI_DrawingToolButton(QWidget* parent, bool toggle) : QToolButton(parent), m_toggle(toggle)
{
    setCheckable(m_toggle);
    setChecked(false);
    GUT_IdleTimeValidator::GetInstance()->ConnectItem(this, SLOT(validateToolAction()));
}

UI_DrawingToolButton::~UI_DrawingToolButton()
{
    GUT_IdleTimeValidator::GetInstance()->DisconnectItem(this, SLOT(validateToolAction()));
    m_actions.clear();
}

void UI_DrawingToolButton::addTool(GUT_Action* action)
{
    // The menu and the click connection are made once, with the first tool. DelayedPopup leaves a
    // plain click to buttonActivated and opens the menu when the button is held down.
    if (m_menu == nullptr) {
        m_menu = new QMenu(this);
        setMenu(m_menu);
        setPopupMode(QToolButton::DelayedPopup);
        MakeCurrent(action);
        connect(this, &QToolButton::clicked, this, &UI_DrawingToolButton::buttonActivated);
    }
    action->addTo(m_menu, false);
    m_actions.push_back(action);
    connect(action, &QObject::destroyed, this, &UI_DrawingToolButton::actionDeleted);
}

void UI_DrawingToolButton::MakeCurrent(GUT_Action* action)
{
    m_currentAction = action;
    setIcon(action->iconSet());
    setToolTip(action->toolTip());
    setStatusTip(action->statusTip());
    setWhatsThis(action->whatsThis());
}

void UI_DrawingToolButton::buttonActivated()
{
    if (m_currentAction != nullptr) {
        m_currentAction->activateAction();
    }
}

void UI_DrawingToolButton::actionDeleted(QObject* i_action)
{
    // Only the address is compared: the action is already being destroyed.
    auto const gone = std::remove_if(m_actions.begin(), m_actions.end(), [i_action](GUT_Action* action) {
        return static_cast<QObject*>(action) == i_action;
    });
    m_actions.erase(gone, m_actions.end());
    // The icon stays as it was, but a click does nothing until validation finds an action that is
    // on.
    if (static_cast<QObject*>(m_currentAction) == i_action) {
        m_currentAction = nullptr;
    }
}

void UI_DrawingToolButton::validateToolAction()
{
    for (GUT_Action* action : m_actions) {
        action->validateAction();
    }
    // If several actions are on, the one added first wins. If none is, the current action stays,
    // so a click still activates it.
    auto const on = std::find_if(m_actions.begin(), m_actions.end(), [](GUT_Action* action) { return action->isOn(); });
    if (on != m_actions.end() && *on != m_currentAction) {
        MakeCurrent(*on);
    }
    if (m_toggle) {
        // A click flips a checkable button by itself; this brings the checked state back in line
        // with the actions.
        setChecked(on != m_actions.end());
    }
}

void UI_DrawingToolButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    int const w = width();
    int const h = height();
    QPainter painter(this);
    QColor const dark = palette().color(QPalette::Dark);
    painter.setPen(dark);
    painter.setBrush(dark);
    // For a 30 by 30 button the corners are (29, 29), (23, 29) and (29, 23).
    QPoint const corner[] = {QPoint(w - 1, h - 1), QPoint(w - 7, h - 1), QPoint(w - 1, h - 7)};
    painter.drawPolygon(corner, 3);
}
