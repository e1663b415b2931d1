/*
 * Binds a Qt action to a command slot and keeps its enabled, checked and text state current.
 * Triggering the action resolves its target and sends the slot to that object, or along the chain
 * of command when none is set. Validation sends the matching update slot the same way and copies
 * the answer to the Qt action. Passes are started by a menu about to show, or by two
 * application-wide event filters that share one mechanism and differ in the events they accept.
 * Connect has to come first, because an action without a slot ignores both triggering and
 * validation.
 */
#include "uikit/actions/GUT_Action.h"

#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/resources/RM_GetResource.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <exception>

namespace {

// The text SLOT(validateAction()) expands to: Qt's string-based connect and disconnect read the
// leading 1 as the mark of a slot.
constexpr char kValidateSlot[] = "1validateAction()";

bool HasKeys(QKeySequence const& accel)
{
    return !accel.isEmpty();
}

} // namespace

// --- GUT_Action ---

GUT_Action::GUT_Action(QObject* parent, char const* name) : QObject(parent), m_action(new QAction(this))
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    connect(m_action, &QAction::triggered, this, &GUT_Action::activateAction);
}

GUT_Action::GUT_Action(QString const& menuText, QKeySequence accel, QObject* parent, char const* name)
    : GUT_Action(parent, name)
{
    m_action->setText(menuText);
    m_action->setShortcut(accel);
    if (HasKeys(accel)) {
        GUT_KeyPressValidator::GetInstance()->ConnectItem(this, kValidateSlot);
    }
}

void GUT_Action::Connect(GUT_ActionTarget const& target, char const* slot)
{
    m_target = target;
    m_slot = slot ? slot : "";
    // Derived once here, since every validation needs it: "1onSave()" gives
    // "1onUpdateSave(GUT_CmdUI*)" and "1undo()" gives "1updateUndo(GUT_CmdUI*)".
    m_updateSlot = GUT_NullTarget::GenerateUpdateSlotName(m_slot);
}

void GUT_Action::SetIconName(UT_String const& icon, UT_String const& toggleIcon)
{
    m_iconName = icon;
    m_toggleIconName = toggleIcon;
    // An empty name is still remembered, but the Qt action keeps the icon it had.
    if (icon.empty()) {
        return;
    }
    unsigned int const colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgb();
    if (!isToggleAction()) {
        m_action->setIcon(RM_LoadFadeWhiteIconSet(icon, colour));
    } else if (toggleIcon.empty()) {
        m_action->setIcon(RM_LoadFadeToggleWhiteIconSet(icon, colour));
    } else {
        m_action->setIcon(RM_LoadFadeToggleWhiteIconSet(icon, toggleIcon, colour));
    }
}

void GUT_Action::addTo(QWidget* widget, bool)
{
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->addAction(m_action);
        connect(menu, &QMenu::aboutToShow, this, &GUT_Action::validateAction, Qt::UniqueConnection);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
        toolBar->addAction(m_action);
        GUT_IdleTimeValidator::GetInstance()->ConnectItem(this, kValidateSlot);
        connect(toolBar, &QObject::destroyed, this, &GUT_Action::toolbarDestroyed, Qt::UniqueConnection);
    }
    // A neutral state that holds until the next validation sets the real one.
    m_action->setEnabled(true);
    m_action->setChecked(false);
}

void GUT_Action::setText(QString const& text)
{
    m_action->setText(text);
}

QString GUT_Action::text() const
{
    return m_action->text();
}

void GUT_Action::setMenuText(QString const& text)
{
    // The Qt action has a single text, so this and setText overwrite each other.
    m_action->setText(text);
}

QString GUT_Action::menuText() const
{
    return m_action->text();
}

void GUT_Action::setStatusTip(QString const& tip)
{
    m_action->setStatusTip(tip);
}

QString GUT_Action::statusTip() const
{
    return m_action->statusTip();
}

void GUT_Action::setToolTip(QString const& tip)
{
    m_action->setToolTip(tip);
}

QString GUT_Action::toolTip() const
{
    return m_action->toolTip();
}

void GUT_Action::setWhatsThis(QString const& text)
{
    m_action->setWhatsThis(text);
}

QString GUT_Action::whatsThis() const
{
    return m_action->whatsThis();
}

QIcon GUT_Action::iconSet() const
{
    return m_action->icon();
}

QKeySequence GUT_Action::accel() const
{
    return m_action->shortcut();
}

void GUT_Action::setAccel(QKeySequence const& accel)
{
    m_action->setShortcut(accel);
    FollowKeyPresses(accel);
}

bool GUT_Action::isToggleAction() const
{
    return m_action->isCheckable();
}

bool GUT_Action::isOn() const
{
    return m_action->isChecked();
}

bool GUT_Action::isEnabled() const
{
    return m_action->isEnabled();
}

void GUT_Action::setToggleAction(bool toggle)
{
    m_action->setCheckable(toggle);
}

void GUT_Action::activateAction()
{
    // A target with neither object nor name resolves successfully and leaves a null object, which
    // starts the chain of command. A named target that is not registered ends the command here.
    if (m_slot.empty() || !GUT_ActionTargetList::ResolveTarget(m_target)) {
        return;
    }
    try {
        GUT_NullTarget::PerformAction(m_target.GetObject(), m_slot);
    } catch (std::exception const& error) {
        // Qt cannot carry an exception out of a slot: the user hears of it instead.
        GUT_ReportCommandFailure(error.what());
        return;
    }
    // Also emitted when no object in the chain took the slot, because PerformAction returns
    // without reporting that.
    emit activated();
}

void GUT_Action::validateAction()
{
    if (m_slot.empty()) {
        return;
    }
    // These defaults are what the action receives when the target cannot be resolved or no object
    // takes the command.
    GUT_CmdUI cmdUI;
    if (GUT_ActionTargetList::ResolveTarget(m_target)) {
        try {
            GUT_NullTarget::ValidateAction(m_target.GetObject(), m_slot, m_updateSlot, cmdUI);
        } catch (std::exception const& error) {
            GUT_ReportCommandFailure(error.what());
            cmdUI = GUT_CmdUI();
        }
    }
    if (m_action->isEnabled() != cmdUI.IsEnabled()) {
        m_action->setEnabled(cmdUI.IsEnabled());
    }
    // sender() is the menu only when aboutToShow led here; a validator's pass takes the other
    // state, IsOn().
    QObject const* origin = sender();
    bool const fromMenu = origin && origin->inherits("QMenu");
    bool const state = fromMenu ? cmdUI.IsChecked() : cmdUI.IsOn();
    if (m_action->isChecked() != state) {
        // Qt ignores setChecked(true) on an action that is not checkable. A plain action thus
        // becomes a toggle the first time its state is reported as on, and stays one.
        m_action->setCheckable(true);
        m_action->setChecked(state);
    }
    QString const text = cmdUI.GetText().ToQString();
    if (!text.isEmpty() && text != m_action->text()) {
        m_action->setText(text);
    }
}

void GUT_Action::toolbarDestroyed(QObject*)
{
    GUT_IdleTimeValidator::GetInstance()->DisconnectItem(this, kValidateSlot);
}

void GUT_Action::FollowKeyPresses(QKeySequence const& accel)
{
    GUT_KeyPressValidator* validator = GUT_KeyPressValidator::GetInstance();
    if (HasKeys(accel)) {
        validator->ConnectItem(this, kValidateSlot);
    } else {
        validator->DisconnectItem(this, kValidateSlot);
    }
}

// --- GUT_IdleTimeValidator ---

GUT_IdleTimeValidator::GUT_IdleTimeValidator()
{
    FollowApplication();
}

void GUT_IdleTimeValidator::FollowApplication()
{
    // Without an application there are no events to follow; connected actions are then validated only when asked.
    // A process that makes a new application object (a test does, one per case) is followed again.
    QCoreApplication* application = QCoreApplication::instance();
    // The QPointer clears itself when the application is destroyed, so a new application at the
    // same address still counts as different.
    if (application == m_application) {
        return;
    }
    m_application = application;
    // A pass the old application had scheduled went with it.
    m_pending = false;
    if (application) {
        application->installEventFilter(this);
    }
}

GUT_IdleTimeValidator* GUT_IdleTimeValidator::GetInstance()
{
    // Lives to the end of the process, like the event loop it watches.
    static GUT_IdleTimeValidator* s_instance = new GUT_IdleTimeValidator;
    s_instance->FollowApplication();
    return s_instance;
}

void GUT_IdleTimeValidator::ConnectItem(QObject* receiver, char const* slot)
{
    // Qt would otherwise add a second connection, and the receiver would be validated twice in
    // each pass.
    DisconnectItem(receiver, slot);
    connect(this, SIGNAL(validate()), receiver, slot);
}

void GUT_IdleTimeValidator::DisconnectItem(QObject* receiver, char const* slot)
{
    disconnect(this, SIGNAL(validate()), receiver, slot);
}

bool GUT_IdleTimeValidator::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pending || QApplication::activePopupWidget() || !Schedules(watched, event)) {
        return false;
    }
    m_pending = true;
    // A zero timer fires only after control returns to the event loop; until then m_pending turns
    // further events away.
    QTimer::singleShot(0, this, &GUT_IdleTimeValidator::OnValidate);
    return false;
}

bool GUT_IdleTimeValidator::Schedules(QObject*, QEvent* event) const
{
    QEvent::Type const type = event->type();
    return type != QEvent::Paint && type != QEvent::MouseMove && type < QEvent::User;
}

void GUT_IdleTimeValidator::OnValidate()
{
    emit validate();
    // Cleared only after the signal, so that events sent while the connected slots change their
    // actions do not schedule another pass, which could repeat endlessly.
    m_pending = false;
}

// --- GUT_KeyPressValidator ---

GUT_KeyPressValidator* GUT_KeyPressValidator::GetInstance()
{
    // A separate object with its own pending flag and connections, so key-press passes and idle
    // passes do not hold each other back.
    static GUT_KeyPressValidator* s_instance = new GUT_KeyPressValidator;
    s_instance->FollowApplication();
    return s_instance;
}

bool GUT_KeyPressValidator::Schedules(QObject* watched, QEvent* event) const
{
    // Replaces the base test entirely, while the pending and pop-up checks in eventFilter still
    // apply. inherits() matches classes derived from QLineEdit too.
    return event->type() == QEvent::KeyPress && !watched->inherits("QLineEdit") && !QWidget::keyboardGrabber();
}
