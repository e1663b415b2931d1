/*
 * Drives a progress window directly, with no parent and no operation behind it. The range,
 * position and step calls move the bar, the show call starts the display, and the last test closes
 * the window by user input and compares its cancelled state with its visibility.
 */
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(GUT_ProgressWnd, PositionsCountFromTheRangeStart)
{
    GUT_ProgressWnd progress(nullptr, "progress", false, 0);
    EXPECT_EQ(progress.value(), -1) << "nothing shows before the operation starts it";
    progress.SetRange(10, 20, 2);
    progress.SetPos(14);
    // The bar holds the distance from the range start: position 14 in 10 to 20 gives 14 - 10 = 4,
    // and the maximum is 20 - 10 = 10. The step of 2 then leads from 4 to 6.
    EXPECT_EQ(progress.value(), 4);
    EXPECT_EQ(progress.maximum(), 10);
    progress.NextStep();
    EXPECT_EQ(progress.value(), 6);
    progress.Show();
    EXPECT_EQ(progress.value(), 6) << "Show on a started window changes nothing";
    progress.SetMsg(u"Exporting");
    EXPECT_EQ(progress.labelText(), QStringLiteral("Exporting"));
}

TEST(GUT_ProgressWnd, ShowStartsTheDisplay)
{
    GUT_ProgressWnd progress(QStringLiteral("Copying"), QStringLiteral("Cancel"), 5, nullptr, "progress", false, 0);
    progress.Show();
    EXPECT_EQ(progress.value(), 0);
    progress.PeekAndPump();
    EXPECT_TRUE(progress.isVisible());
}

TEST(GUT_ProgressWnd, CancelRules)
{
    struct
    {
        char const* name;
        bool allowed;
        void (*act)(GUT_ProgressWnd&);
    } const cases[] = {
        {"close box", true, [](GUT_ProgressWnd& p) { p.close(); }},
        {"Escape", true, [](GUT_ProgressWnd& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        {"Cancel button", true, [](GUT_ProgressWnd& p) { p.findChild<QPushButton*>()->click(); }},
        {"close box, not allowed", false, [](GUT_ProgressWnd& p) { p.close(); }},
        {"Escape, not allowed", false, [](GUT_ProgressWnd& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
    };
    for (auto const& c : cases) {
        GUT_ProgressWnd progress(QStringLiteral("Copying"), QStringLiteral("Cancel"), 5, nullptr, "progress", false, 0);
        if (!c.allowed) {
            progress.DisallowCancel();
            // Disallowing cancel leaves no button to find, so the table has no disallowed row for
            // it: that lambda would click through a null pointer.
            EXPECT_EQ(progress.findChild<QPushButton*>(), nullptr) << c.name;
        }
        progress.Show();
        progress.PeekAndPump();
        ASSERT_TRUE(progress.isVisible()) << c.name;
        c.act(progress);
        progress.PeekAndPump();
        EXPECT_EQ(progress.Cancelled(), c.allowed) << c.name;
        EXPECT_EQ(progress.isVisible(), !c.allowed) << c.name;
    }
}
