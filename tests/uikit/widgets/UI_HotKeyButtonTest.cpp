/*
 * Tests a button that records a key combination while it is down. A key event that reaches the
 * checked button is turned into a QKeySequence, shown as the button's text, announced by
 * valueChanged, and the button pops up again. Shift is left out of the result when the key code
 * already implies it, which IsShiftKey decides.
 */
#include "uikit/widgets/UI_HotKeyButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UI_HotKeyButtonTest : public ::testing::Test
{
protected:
    // Key capture needs a checked button, and the focus is set as it would be in use. Each test
    // therefore starts with the button down and no key recorded.
    UI_HotKeyButtonTest() : m_button(nullptr, "key")
    {
        m_button.show();
        QApplication::setActiveWindow(&m_button);
        m_button.setFocus();
        m_button.setChecked(true);
    }

    UI_HotKeyButton m_button;
};

} // namespace

TEST_F(UI_HotKeyButtonTest, CapturesTheKeyWithTheModifiersShiftDoesNotMake)
{
    // Shift+2 arrives as the at sign, which already contains the Shift, so only the key is kept. A
    // letter has the same key code with and without Shift, so there the modifier must stay; the
    // same goes for the space bar.
    struct
    {
        char const* name;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        QKeyCombination expected;
    } const cases[] = {
        {"Shift+2 giving the at sign", Qt::Key_At, Qt::ShiftModifier, QKeyCombination(Qt::Key_At)},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, QKeyCombination(Qt::ShiftModifier, Qt::Key_A)},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QKeyCombination(Qt::Key_Backtab)},
        {"Ctrl+Alt+F5", Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier,
         QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F5)},
        {"Shift+space", Qt::Key_Space, Qt::ShiftModifier, QKeyCombination(Qt::ShiftModifier, Qt::Key_Space)},
    };
    for (auto const& c : cases) {
        // The capture in the previous case popped the button up, so it is pressed down again for
        // each case.
        m_button.setChecked(true);
        QSignalSpy changed(&m_button, &UI_HotKeyButton::valueChanged);
        QTest::keyClick(&m_button, c.key, c.held);
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(m_button.KeySequence(), QKeySequence(c.expected)) << c.name;
        EXPECT_EQ(m_button.text(), QKeySequence(c.expected).toString()) << c.name;
        EXPECT_FALSE(m_button.isChecked()) << c.name << ": the button pops up after a capture";
    }
}

TEST_F(UI_HotKeyButtonTest, ShortcutOverrideIsCapturedBeforeAnyShortcut)
{
    QSignalSpy changed(&m_button, &UI_HotKeyButton::valueChanged);
    // Qt sends ShortcutOverride before it looks for a matching shortcut, and accepting it keeps
    // the key from triggering one. No KeyPress follows here, so the capture must come from this
    // event.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(&m_button, &override);
    EXPECT_TRUE(override.isAccepted());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(m_button.KeySequence(), QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_S)));
}

TEST_F(UI_HotKeyButtonTest, ModifierAloneIsNotCaptured)
{
    QSignalSpy changed(&m_button, &UI_HotKeyButton::valueChanged);
    for (Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta}) {
        QTest::keyPress(&m_button, key);
        QTest::keyRelease(&m_button, key);
    }
    // The button stays down, still waiting for a key that can complete the combination.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m_button.isChecked());
    EXPECT_TRUE(m_button.KeySequence().isEmpty());
}

TEST_F(UI_HotKeyButtonTest, UpButtonLetsKeysThroughAndEmptySequenceShowsNone)
{
    // The fixture leaves the button down, so it is raised here to stop the capture.
    m_button.setChecked(false);
    QSignalSpy changed(&m_button, &UI_HotKeyButton::valueChanged);
    QTest::keyClick(&m_button, Qt::Key_B);
    EXPECT_EQ(changed.count(), 0);
    m_button.SetKeySequence(QKeySequence());
    EXPECT_EQ(m_button.text(), QStringLiteral("None"));
    EXPECT_EQ(changed.count(), 0) << "setting the sequence emits nothing";
}

TEST(UI_HotKeyButton, ShiftKeysAreThePunctuationShiftMakes)
{
    // The values sit at the edges of the ranges: 0x21 and 0x40 before the capital letters, 0x5B
    // and 0x60 after them, 0x7B and 0x7E at the end. Digits count as well, as 0x32 shows.
    for (int key : {0x21, 0x32, 0x40, 0x5B, 0x60, 0x7B, 0x7E, int(Qt::Key_Backtab)}) {
        EXPECT_TRUE(UI_HotKeyButton::IsShiftKey(key)) << std::hex << key;
    }
    // These lie just outside the ranges: 0x20 is the space, 0x41 and 0x5A are A and Z, and 0x7F
    // follows the last one accepted.
    for (int key : {0x20, 0x41, 0x5A, 0x61, 0x7F, int(Qt::Key_Tab), int(Qt::Key_F1)}) {
        EXPECT_FALSE(UI_HotKeyButton::IsShiftKey(key)) << std::hex << key;
    }
}
