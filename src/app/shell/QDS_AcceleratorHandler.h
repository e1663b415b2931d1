#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QApplication;
class QKeyEvent;

// The shortcuts of every action belong to the main window's actions, but floating panels and editor windows are
// windows of their own, where Qt would not fire them. This application-wide filter takes every shortcut request
// and runs the owner's matching action itself, wherever the focus is, and keeps shortcuts out of text fields,
// modal dialogs, file dialogs and pop-ups.
class QDS_AcceleratorHandler : public QObject
{
    Q_OBJECT

public:
    QDS_AcceleratorHandler(QWidget* owner, QApplication* application);
    ~QDS_AcceleratorHandler() override;

    void SetAcceleratorOwner(QWidget* owner) { m_owner = owner; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key must reach the focus widget as a plain key press.
    static bool KeepsKeyFromShortcuts(QKeyEvent const& event);
    bool Dispatch(QKeyEvent const& event);

    QPointer<QWidget> m_owner;
    // The key press that follows a shortcut this filter ran: it is swallowed, the shortcut having used the key.
    QKeySequence m_consumedKeys;
};
