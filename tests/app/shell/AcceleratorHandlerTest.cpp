/*
 * Sends Ctrl+W to a floating window, first with a text field focused and then with a button
 * focused, and tells by whether the project is still open if the shortcut ran its command.
 */
#include "ShellTestSupport.h"

#include "app/shell/QDSDocument.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A tool window of its own, as the floating panels are.
class FloatingWindow : public QWidget
{
public:
    FloatingWindow() : QWidget(nullptr, Qt::Tool)
    {
        auto* layout = new QVBoxLayout(this);
        m_button = new QPushButton(QStringLiteral("button"), this);
        m_edit = new QLineEdit(this);
        layout->addWidget(m_button);
        layout->addWidget(m_edit);
        show();
        activateWindow();
    }
    QPushButton* m_button;
    QLineEdit* m_edit;
};

} // namespace

TEST_F(ShellTest, AShortcutRunsItsCommandFromAFloatingWindowButNotFromATextField)
{
    StartWithNewProject();
    FloatingWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    window.m_edit->setFocus();
    QTest::keyClick(window.m_edit, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(window.m_edit, Qt::Key_A);
    // Gives a command started by mistake time to close the project before the check.
    QTest::qWait(50);
    EXPECT_NE(m_application->GetWorkingDoc(), nullptr);
    // Exactly "a": Ctrl+W left no text and plain typing still arrives.
    EXPECT_EQ(window.m_edit->text(), QStringLiteral("a"));

    window.m_button->setFocus();
    QTest::keyClick(window.m_button, Qt::Key_W, Qt::ControlModifier);
    // The close may come after the key event, so the test waits for it.
    EXPECT_TRUE(Settle([this] { return m_application->GetWorkingDoc() == nullptr; }));
}
