/*
 * Tests the tool buttons and the six-field values panel of the function editor with simulated
 * clicks, keys and focus changes. SetField supplies what the panel shows, and a QSignalSpy counts
 * what the user's actions send back. Tests that depend on focus put the panel into a window that
 * is already active; the others make do with a parent that is never shown.
 */
#include "FunctionEditorTestSupport.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/functioneditor/CValuesDlg.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A parent window that is on the screen and active once constructed; the constructor waits for
// that. Declare it before the panel placed in it: locals are destroyed in reverse order, so the
// panel goes first and the window never tries to delete a child living on the stack.
struct PanelsTest_Window
{
    PanelsTest_Window()
    {
        window.resize(600, 200);
        FunctionEditorTest::ShowActive(window);
    }
    QWidget window;
};

TEST(CToolsDlgTest, EachButtonEmitsItsToolNumberAndTheToolsAreExclusive)
{
    QWidget editor;
    CToolsDlg tools(&editor);
    QSignalSpy clicked(&tools, &CToolsDlg::ToolBtnClicked);
    for (int t = 0; t <= SUI_FECommon::FED_LOCKINTIME; ++t) {
        QToolButton* button = tools.GetToolId(static_cast<SUI_FECommon::enFEDTools_t>(t));
        ASSERT_NE(button, nullptr) << t;
        EXPECT_EQ(button->size(), QSize(25, 25));
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one signal a click, also from a button that cannot be checked, such as
        // FED_FITWINDOW.
        ASSERT_EQ(clicked.count(), t + 1);
        EXPECT_EQ(clicked.last().at(0).value<SUI_FECommon::enFEDTools_t>(), t);
    }
    EXPECT_EQ(tools.GetToolId(static_cast<SUI_FECommon::enFEDTools_t>(8)), nullptr);

    // The loop has clicked every tool, so going back to FED_SELECT shows that zoom and grabber
    // give up their check.
    QTest::mouseClick(tools.GetToolId(SUI_FECommon::FED_SELECT), Qt::LeftButton);
    EXPECT_TRUE(tools.GetToolId(SUI_FECommon::FED_SELECT)->isChecked());
    EXPECT_FALSE(tools.GetToolId(SUI_FECommon::FED_ZOOM)->isChecked());
    EXPECT_FALSE(tools.GetToolId(SUI_FECommon::FED_GRABBER)->isChecked());
    EXPECT_FALSE(tools.GetToolId(SUI_FECommon::FED_FITWINDOW)->isCheckable());
    EXPECT_TRUE(tools.GetToolId(SUI_FECommon::FED_LOCKINTIME)->isCheckable());
    EXPECT_FALSE(tools.GetToolId(SUI_FECommon::FED_SELECT)->icon().isNull());
}

TEST(CValuesDlgTest, FieldsShowWholeNumbersTwoDecimalsOrDashes)
{
    QWidget editor;
    CValuesDlg values(&editor);
    struct Case
    {
        double value;
        bool undefined;
        char const* text;
    };
    for (Case c : {Case{12.0, false, "12"}, Case{12.5, false, "12.50"}, Case{3.14159, false, "3.14"},
                   Case{-2.0, false, "-2"}, Case{7.0, true, "---"}}) {
        values.SetField(CValuesDlg::FIELD_VALUE, c.value, c.undefined);
        EXPECT_EQ(values.GetLineEdit(CValuesDlg::FIELD_VALUE)->text(), c.text);
    }
    // The last case set 7.0 as undefined. The field shows dashes and reads as 0.0; the 7 is not to
    // be had from it.
    EXPECT_EQ(values.GetField(CValuesDlg::FIELD_VALUE), 0.0);
    EXPECT_EQ(values.GetLineEdit(static_cast<CValuesDlg::enFields_t>(6)), nullptr);
}

TEST(CValuesDlgTest, ReturnAlwaysEmitsAndFocusLossOnlyOnARealChange)
{
    PanelsTest_Window top;
    CValuesDlg values(&top.window);
    // A child added to a window already visible stays hidden until it is shown itself, and a
    // hidden field cannot take the focus.
    values.show();
    QSignalSpy changed(&values, &CValuesDlg::ValuesChanged);
    QLineEdit* frame = values.GetLineEdit(CValuesDlg::FIELD_FRAME);
    QLineEdit* value = values.GetLineEdit(CValuesDlg::FIELD_VALUE);
    values.SetField(CValuesDlg::FIELD_FRAME, 4, false);
    values.SetField(CValuesDlg::FIELD_VALUE, 5, false);

    frame->setFocus();
    frame->selectAll();
    QTest::keyClicks(frame, "7");
    QTest::keyClick(frame, Qt::Key_Return);
    // Nothing was edited since the first Return, yet the second one sends 7 again.
    QTest::keyClick(frame, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<CValuesDlg::enFields_t>(), CValuesDlg::FIELD_FRAME);
    EXPECT_EQ(changed.at(1).at(1).toDouble(), 7.0);
    // Return leaves the text selected, so the next typing replaces it.
    EXPECT_EQ(frame->selectedText(), "7");

    value->setFocus(); // the frame field loses the focus with its accepted value: nothing more
    EXPECT_EQ(changed.count(), 2);

    value->selectAll();
    QTest::keyClicks(value, "2.5");
    // Moving the focus away is what sends the 2.5, because it differs from the 5 set before. The
    // field left also puts its cursor back to the start.
    frame->setFocus();
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(1).toDouble(), 2.5);
    EXPECT_EQ(value->cursorPosition(), 0);
}

TEST(CValuesDlgTest, AFieldLeftWithoutANumberWritesNothing)
{
    PanelsTest_Window top;
    CValuesDlg values(&top.window);
    values.show();
    QSignalSpy changed(&values, &CValuesDlg::ValuesChanged);
    QLineEdit* dist = values.GetLineEdit(CValuesDlg::FIELD_DIST1);
    QLineEdit* angle = values.GetLineEdit(CValuesDlg::FIELD_ANGLE1);
    values.SetField(CValuesDlg::FIELD_DIST1, 6, true); // shows "---" over a key whose distance is 6
    values.SetField(CValuesDlg::FIELD_ANGLE1, 30, false);

    // The distance field is entered and left with its dashes untouched, then the angle field is
    // left empty. Neither text is a number, so a stored 6 or 30 is not overwritten.
    dist->setFocus();
    angle->setFocus();
    angle->clear(); // emptied by the user
    dist->setFocus();
    EXPECT_EQ(changed.count(), 0);
}

TEST(CValuesDlgTest, EscapeRestoresAllSixFields)
{
    PanelsTest_Window top;
    CValuesDlg values(&top.window);
    values.show();
    char const* const shown[] = {"3", "12.50", "---", "45", "2", "---"};
    double const stored[] = {3, 12.5, 0, 45, 2, 0};
    for (int f = 0; f < CValuesDlg::kFieldCount; ++f) {
        // The undefined flag is taken from the expected text, so a field expected to show dashes
        // is also set as undefined.
        values.SetField(static_cast<CValuesDlg::enFields_t>(f), stored[f], QString(shown[f]) == "---");
    }
    QSignalSpy changed(&values, &CValuesDlg::ValuesChanged);
    for (CValuesDlg::enFields_t f : {CValuesDlg::FIELD_FRAME, CValuesDlg::FIELD_DIST1, CValuesDlg::FIELD_ANGLE2}) {
        values.GetLineEdit(f)->setText("99");
    }
    QLineEdit* value = values.GetLineEdit(CValuesDlg::FIELD_VALUE);
    value->setFocus();
    value->setText("8");
    // Pressed in one field, Escape must also restore the three changed by setText above, dashes
    // included, and send no signal for any of them.
    QTest::keyClick(value, Qt::Key_Escape);
    for (int f = 0; f < CValuesDlg::kFieldCount; ++f) {
        EXPECT_EQ(values.GetLineEdit(static_cast<CValuesDlg::enFields_t>(f))->text(), shown[f]) << f;
    }
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
