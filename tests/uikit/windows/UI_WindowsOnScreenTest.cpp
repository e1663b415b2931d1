// Windows open whole on their screen: a dialog or window too large or placed past the screen's edge is brought inside
// its available area as it is shown, one that fits stays where it was put.
#include "uikit/windows/UI_WindowsOnScreen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(UI_WindowsOnScreen, AFrameIsBoundedByTheAreaAndMovedTheLeast)
{
    QRect const area(0, 30, 1920, 1050);
    struct Case
    {
        QRect frame;
        QRect fitted;
    };
    Case const cases[] = {
        {QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},    // fits: stays
        {QRect(1600, 900, 600, 400), QRect(1320, 680, 600, 400)},  // past the right and bottom edges
        {QRect(-50, 0, 600, 400), QRect(0, 30, 600, 400)},         // before the left and top edges
        {QRect(200, 100, 2400, 1300), QRect(0, 30, 1920, 1050)},   // larger than the area
        {QRect(1000, 500, 600, 1200), QRect(1000, 30, 600, 1050)}, // taller only
    };
    for (Case const& each : cases)
        EXPECT_EQ(UI_WindowsOnScreen::FitInside(each.frame, area), each.fitted)
            << each.frame.x() << "," << each.frame.y();
}

TEST(UI_WindowsOnScreen, ADialogShownPastTheScreenOpensWholeOnIt)
{
    UI_WindowsOnScreen::Install();
    QScreen const* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QRect const area = screen->availableGeometry();

    QDialog large;
    large.resize(area.width() + 300, area.height() + 200);
    large.move(area.left() + 40, area.top() + 40);
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    EXPECT_TRUE(area.contains(large.frameGeometry()))
        << large.frameGeometry().width() << "x" << large.frameGeometry().height();

    QWidget window(nullptr, Qt::Window);
    window.resize(area.width() / 2, area.height() / 2);
    window.move(area.right() - 20, area.bottom() - 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(area.width() / 2, area.height() / 2)) << "a window that fits keeps its size";

    // One whose content cannot shrink that far keeps its least size, starting on the screen.
    QDialog stiff;
    stiff.setMinimumSize(area.width() + 100, 100);
    stiff.move(area.left() + 200, area.top() + 10);
    stiff.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stiff));
    EXPECT_EQ(stiff.frameGeometry().left(), area.left());
}
