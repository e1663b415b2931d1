#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <string>

class QAction;
class QWidget;

// One user command: a Qt action with the slot that carries the command out, the update slot that reports its
// state, and the target that receives both (none: the chain of command).
class GUT_Action : public QObject
{
    Q_OBJECT

public:
    GUT_Action(QObject* parent, char const* name);
    // With a shortcut, the action follows key presses so that the shortcut's enabled state is current.
    GUT_Action(QString const& menuText, QKeySequence accel, QObject* parent, char const* name);

    void Connect(GUT_ActionTarget const& target, char const* slot);
    // Set the toggle flag first: a two-state action gets the icon set with the on look.
    void SetIconName(UT_String const& icon, UT_String const& toggleIcon);

    // Puts the action in a menu (validated when the menu opens) or a tool bar (validated at idle time).
    void addTo(QWidget* widget, bool);

    void setText(QString const& text);
    QString text() const;
    void setMenuText(QString const& text);
    QString menuText() const;
    void setStatusTip(QString const& tip);
    QString statusTip() const;
    void setToolTip(QString const& tip);
    QString toolTip() const;
    void setWhatsThis(QString const& text);
    QString whatsThis() const;
    QIcon iconSet() const;
    QKeySequence accel() const;
    void setAccel(QKeySequence const& accel);
    bool isToggleAction() const;
    bool isOn() const;
    bool isEnabled() const;
    virtual void setToggleAction(bool toggle);

    QAction* GetQAction() const { return m_action; }
    GUT_ActionTarget const& GetTarget() const { return m_target; }
    std::string const& GetSlot() const { return m_slot; }
    std::string const& GetUpdateSlot() const { return m_updateSlot; }
    UT_String const& GetIconName() const { return m_iconName; }
    UT_String const& GetToggleIconName() const { return m_toggleIconName; }

signals:
    void activated();

public slots:
    void activateAction();
    void validateAction();
    void toolbarDestroyed(QObject* toolbar);

private:
    void FollowKeyPresses(QKeySequence const& accel);

    QAction* m_action;
    GUT_ActionTarget m_target;
    std::string m_slot;
    std::string m_updateSlot;
    UT_String m_iconName;
    UT_String m_toggleIconName;
};

// Validates the actions connected to it once the events of a burst have been handled: every event but paints,
// mouse moves and user events schedules one pass. Nothing is scheduled while a pop-up is open.
class GUT_IdleTimeValidator : public QObject
{
    Q_OBJECT

public:
    static GUT_IdleTimeValidator* GetInstance();

    // Connects the receiver's slot (SLOT() form) to the validation pass, at most once.
    void ConnectItem(QObject* receiver, char const* slot);
    void DisconnectItem(QObject* receiver, char const* slot);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool IsPending() const { return m_pending; }

signals:
    void validate();

public slots:
    void OnValidate();

protected:
    GUT_IdleTimeValidator();

    // Whether the event should start a pass.
    virtual bool Schedules(QObject* watched, QEvent* event) const;
    // Watches the events of the application object that exists now.
    void FollowApplication();

private:
    bool m_pending = false;
    QPointer<QCoreApplication> m_application;
};

// Validates the actions that have shortcuts after a key press, except while typing in a line edit or while a
// widget grabs the keyboard.
class GUT_KeyPressValidator : public GUT_IdleTimeValidator
{
public:
    static GUT_KeyPressValidator* GetInstance();

protected:
    bool Schedules(QObject* watched, QEvent* event) const override;
};
