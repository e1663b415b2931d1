/*
 * Records a shortcut from the keyboard while the button is checked. Checking it grabs the
 * keyboard, event offers each key to Capture, and a successful capture stores the sequence, emits
 * valueChanged and unchecks the button, which releases the grab. The rest of the captured key's
 * events are then swallowed.
 */
#include "uikit/widgets/UI_HotKeyButton.h"

#include <QKeyEvent>

namespace {

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

QString SequenceText(QKeySequence const& sequence)
{
    QString const text = sequence.toString();
    return text.isEmpty() ? QStringLiteral("None") : text;
}

} // namespace

UI_HotKeyButton::UI_HotKeyButton(QWidget* parent, char const* name) : QPushButton(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setCheckable(true);
    setAutoDefault(false);
    setDefault(false);
    setChecked(false);
    connect(this, &QPushButton::toggled, this, &UI_HotKeyButton::Toggled);
}

void UI_HotKeyButton::SetKeySequence(QKeySequence const& sequence)
{
    m_keySequence = sequence;
    setText(SequenceText(m_keySequence));
}

bool UI_HotKeyButton::IsShiftKey(int key)
{
    // Letters lie outside these ranges: Shift+A (0x41) keeps its Shift, while "!" (0x21) drops it.
    return key == Qt::Key_Backtab || (key >= 0x21 && key <= 0x40) || (key >= 0x5B && key <= 0x60) ||
           (key >= 0x7B && key <= 0x7E);
}

void UI_HotKeyButton::Toggled(bool on)
{
    if (on) {
        // Forgets a key whose release never arrived, so that it is not swallowed later.
        m_capturedKey = 0;
        grabKeyboard();
    } else {
        releaseKeyboard();
    }
}

bool UI_HotKeyButton::event(QEvent* event)
{
    // Qt delivers a shortcut's key first as a shortcut override, then (when no shortcut took it) as a key press;
    // whichever comes first while the button is down is the one captured.
    bool const keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (keyEvent && isChecked() && Capture(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (SwallowCapturedKey(event)) {
        return true;
    }
    return QPushButton::event(event);
}

bool UI_HotKeyButton::SwallowCapturedKey(QEvent* event)
{
    bool const pressOrRelease = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!pressOrRelease || m_capturedKey == 0 || static_cast<QKeyEvent*>(event)->key() != m_capturedKey) {
        return false;
    }
    // Presses leave the key remembered, so repeats are swallowed as well; the release ends it.
    if (event->type() == QEvent::KeyRelease) {
        m_capturedKey = 0;
    }
    event->accept();
    return true;
}

void UI_HotKeyButton::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus cancels a pending capture: unchecking runs Toggled, which releases the
    // keyboard.
    setChecked(false);
    QPushButton::focusOutEvent(event);
}

bool UI_HotKeyButton::Capture(QKeyEvent* event)
{
    int const key = event->key();
    if (IsModifierKey(key) || key == 0 || key == Qt::Key_unknown) {
        return false;
    }
    Qt::KeyboardModifiers const held = event->modifiers();
    Qt::KeyboardModifiers modifiers;
    if (held.testFlag(Qt::ShiftModifier) && !IsShiftKey(key)) {
        modifiers |= Qt::ShiftModifier;
    }
    // The mask lets only these modifiers through, so others, such as the keypad flag, do not enter
    // the sequence.
    modifiers |= held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    m_keySequence = QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
    m_capturedKey = key;
    setText(SequenceText(m_keySequence));
    // The pointer refers to the member itself, so its content changes with the next capture; a
    // receiver that needs the value later has to copy it.
    emit valueChanged(&m_keySequence);
    setChecked(false);
    event->accept();
    return true;
}
