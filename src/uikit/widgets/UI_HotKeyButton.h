#pragma once

#include <QKeySequence>
#include <QPushButton>

// A toggle button that captures one shortcut: pressed down, it grabs the keyboard and takes the next key (with its
// modifiers) as its sequence, then pops up again. Modifier keys alone are not captured.
class UI_HotKeyButton : public QPushButton
{
    Q_OBJECT

public:
    UI_HotKeyButton(QWidget* parent, char const* name);

    QKeySequence KeySequence() const { return m_keySequence; }
    // Shows the sequence, or "None" for an empty one. Emits nothing.
    void SetKeySequence(QKeySequence const& sequence);

    // Whether the key is one that Shift itself produces (punctuation, digits' shifted signs, Backtab), so that the
    // Shift modifier is already part of the key and must not be added again.
    static bool IsShiftKey(int key);

signals:
    void valueChanged(QKeySequence const* keySequence);

protected slots:
    void Toggled(bool on);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Capture(QKeyEvent* event);
    bool SwallowCapturedKey(QEvent* event);

    QKeySequence m_keySequence;
    // The key just captured: its own press and release, which follow a captured shortcut override, must not reach
    // the button (a captured space would press it down again).
    int m_capturedKey = 0;
};
