/*
 * Tests how an angle is matched to a resize cursor, and how the shared cursor manager builds,
 * hands out and keeps its cursors. Cursors are set on plain QWidgets wrapped in PL_Window and read
 * back from the widget. The manager is a single instance whose loaded cursors outlast a test, so
 * the tests that depend on fresh art call BuildCursorMap first.
 */
#include "uikit/resources/RM_CursorManager.h"

#include "graphics/platform/PL_Window.h"
#include "uikit/resources/ResourceFolder.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

TEST(RM_CursorManagerTest, TheClosestDirectionalCursorOfAnAngle)
{
    struct Case
    {
        double angle;
        RM_CursorManager::Cursor expected;
    };
    // The limits lie halfway between directions and belong to the sector above: 11.25 is already
    // Resize15, while -11.25 is still Resize0 and -11.26 falls below it. Opposite directions share
    // a cursor, as 90 and -90 do. Huge values and NaN must end at Resize0 too.
    Case const cases[] = {
        {0, RM_CursorManager::Resize0},
        {11.25, RM_CursorManager::Resize15},
        {-11.25, RM_CursorManager::Resize0},
        {-11.26, RM_CursorManager::ResizeMinus15},
        {90, RM_CursorManager::Resize90},
        {-90, RM_CursorManager::Resize90},
        {101.25, RM_CursorManager::ResizeMinus75},
        {175, RM_CursorManager::ResizeMinus15},
        {176.25, RM_CursorManager::Resize0},
        {180, RM_CursorManager::Resize0},
        {45, RM_CursorManager::Resize45},
        {-45, RM_CursorManager::ResizeMinus45},
        {135, RM_CursorManager::ResizeMinus45},
        {360, RM_CursorManager::Resize0},
        {1.0e300, RM_CursorManager::Resize0},
        {-1.0e300, RM_CursorManager::Resize0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(RM_CursorManager::GetClosestDirectionnalCursor(c.angle), c.expected) << c.angle;
    }
    EXPECT_EQ(RM_CursorManager::GetClosestDirectionnalCursor(std::numeric_limits<double>::quiet_NaN()),
              RM_CursorManager::Resize0);
}

TEST(RM_CursorManagerTest, IdsWithoutACursorLeaveTheWidgetAlone)
{
    QWidget widget;
    // A shape that none of the ids tried would explain, so any change to the widget shows.
    widget.setCursor(Qt::WaitCursor);
    for (int id : {0, 10, 68}) {
        RM_CursorManager::Instance().ChangeCursor(RM_CursorManager::Cursor(id), PL_Window(&widget));
        EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor) << id;
    }
    // A window without a widget must be accepted quietly. The Cross that follows proves that a
    // valid id does reach the widget.
    RM_CursorManager::Instance().ChangeCursor(RM_CursorManager::Arrow, PL_Window());
    RM_CursorManager::Instance().ChangeCursor(RM_CursorManager::Cross, PL_Window(&widget));
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
}

TEST(RM_CursorManagerTest, EveryImageCursorHasItsArtAndHotSpot)
{
    RM_CursorManager& manager = RM_CursorManager::Instance();
    manager.BuildCursorMap();
    // Of the 66 ids with a cursor, 60 are images; the other six report a shape other than
    // BitmapCursor.
    int images = 0;
    for (int id = 1; id <= 67; ++id) {
        QCursor const* cursor = manager.GetCursor(RM_CursorManager::Cursor(id));
        EXPECT_EQ(cursor == nullptr, id == 10) << id;
        if (cursor && cursor->shape() == Qt::BitmapCursor) {
            ++images;
            EXPECT_EQ(cursor->pixmap().size(), QSize(16, 16)) << id;
        }
    }
    EXPECT_EQ(images, 60);

    QWidget widget;
    manager.ChangeCursor(RM_CursorManager::ResizeMinus15, PL_Window(&widget));
    EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(8, 5));
    manager.ChangeCursor(RM_CursorManager::Cutter, PL_Window(&widget));
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(1, 11));
}

TEST(RM_CursorManagerTest, AnImageCursorIsLoadedOnce)
{
    RM_CursorManager& manager = RM_CursorManager::Instance();
    {
        ResourceFolder folder;
        // Rebuilding while the folder exists drops cursors loaded by earlier tests; otherwise
        // TextEdit could still show the compiled-in art.
        manager.BuildCursorMap();
        QString const art = folder.Put("cursors/macos/text_edit.png", Square(16, 0xffff0000));
        QWidget first;
        manager.ChangeCursor(RM_CursorManager::TextEdit, PL_Window(&first));
        // With the file gone, a red pixel on the second widget can only come from the cursor that
        // is already loaded.
        ASSERT_TRUE(QFile::remove(art));

        // Were the image read again, the compiled-in art would show now.
        QWidget second;
        manager.ChangeCursor(RM_CursorManager::TextEdit, PL_Window(&second));
        EXPECT_EQ(second.cursor().pixmap().toImage().pixel(8, 8), 0xffff0000u);
        EXPECT_EQ(second.cursor().hotSpot(), QPoint(8, 8));
    }
    manager.BuildCursorMap(); // the next users get the real art
}
