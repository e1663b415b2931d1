/*
 * Ties the life of the overlay widget to that of its canvas: it is a child that fills the canvas
 * without taking mouse or focus, follows the canvas size when recreated, and goes away with
 * whichever of the two is destroyed first. The last test turns to cursors and checks that shared
 * pointers to one cursor see the same state.
 */
#include "app/toolbase/DT_OverlayWindow.h"

#include "app/toolbase/DT_Cursor.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

TEST(DT_OverlayWindow, CoversTheCanvasAndLetsTheMouseThrough)
{
    QWidget canvas;
    canvas.resize(120, 80);
    DT_OverlayWindow overlay(&canvas);
    QWidget* window = overlay.GetOverlay();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &canvas);
    EXPECT_EQ(window->geometry(), canvas.rect());
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
}

TEST(DT_OverlayWindow, DeletingItClosesTheWindow)
{
    QWidget canvas;
    auto overlay = std::make_unique<DT_OverlayWindow>(&canvas);
    overlay.reset();
    EXPECT_TRUE(canvas.findChildren<QWidget*>().isEmpty());
}

TEST(DT_OverlayWindow, FollowsTheCanvasSizeWhenRecreated)
{
    QWidget canvas;
    canvas.resize(100, 100);
    DT_OverlayWindow overlay(&canvas);
    QWidget* before = overlay.GetOverlay();
    overlay.RecreateOverlayWindow();
    EXPECT_EQ(overlay.GetOverlay(), before); // same size: kept

    canvas.resize(150, 60);
    overlay.RecreateOverlayWindow();
    ASSERT_NE(overlay.GetOverlay(), nullptr);
    EXPECT_EQ(overlay.GetOverlay()->size(), QSize(150, 60));
    // If the widget is replaced, the former one has to be gone by now: a deferred deletion would
    // still leave two children.
    EXPECT_EQ(canvas.findChildren<QWidget*>().size(), 1);
}

TEST(DT_OverlayWindow, SurvivesTheCanvasGoingFirst)
{
    auto canvas = std::make_unique<QWidget>();
    DT_OverlayWindow overlay(canvas.get());
    // Qt deletes the children of a destroyed widget, so the overlay widget goes here while its
    // owner lives on and must not keep a dangling pointer.
    canvas.reset();
    EXPECT_EQ(overlay.GetOverlay(), nullptr);
    overlay.RecreateOverlayWindow(); // nothing to cover any more
    EXPECT_EQ(overlay.GetOverlay(), nullptr);
}

TEST(DT_Cursor, KeepsItsSystemCursorAndStaysAliveWhileShared)
{
    UT_SharedPtr<DT_Cursor> cursor(new DT_Cursor(RM_CursorManager::Cursor(15)));
    UT_SharedPtr<DT_Cursor> same = cursor;
    cursor = same.Get(); // assigning a pointer its own object keeps it
    EXPECT_EQ(cursor->GetWindowsCursor(), RM_CursorManager::Cursor(15));
    // Both pointers lead to one object, so a change made through the first shows through the
    // second.
    cursor->SetWindowsCursor(RM_CursorManager::Cursor(1));
    EXPECT_EQ(same->GetWindowsCursor(), RM_CursorManager::Cursor(1));
}
