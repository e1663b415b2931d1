/*
 * Checks that a cursor manager pairs its draws with erases at the same place, using cursors that
 * append text to a shared trace instead of painting. Each test sets a cursor, drives the manager
 * and compares the trace, so the order and the coordinates count as much as the calls. The cursors
 * hold the trace by reference, which is why the fixture declares it ahead of the manager that
 * shares them.
 */
#include "app/toolbase/DT_CursorManager.h"

#include "app/toolbase/DT_OverlayWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A cursor that writes down where it was drawn and erased.
class TracingCursor : public DT_Cursor
{
public:
    TracingCursor(std::string name, std::vector<std::string>& trace)
        : DT_Cursor(RM_CursorManager::Cross), m_name(std::move(name)), m_trace(trace)
    {
    }
    void DrawCursor(DT_OverlayWindow&, UT_Point const& point) override { Note("draw", point); }
    void EraseCursor(DT_OverlayWindow&, UT_Point const& point) override { Note("erase", point); }

private:
    // Builds one entry such as "brush draw 1,2", the exact text that the tests compare.
    void Note(char const* what, UT_Point const& point)
    {
        m_trace.push_back(m_name + " " + what + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    std::string m_name;
    std::vector<std::string>& m_trace;
};

} // namespace

class DT_CursorManagerTest : public ::testing::Test
{
protected:
    UT_SharedPtr<DT_Cursor> Make(char const* name) { return UT_SharedPtr<DT_Cursor>(new TracingCursor(name, trace)); }

    std::vector<std::string> trace;
    // The tracing cursors ignore the overlay they are handed, so one without a canvas is enough.
    DT_OverlayWindow overlay{nullptr};
    DT_CursorManager manager;
};

TEST_F(DT_CursorManagerTest, EachUpdateErasesTheCursorWhereItWasDrawnBeforeDrawingItAnew)
{
    UT_SharedPtr<DT_Cursor> brush = Make("brush");
    manager.SetCursor(brush);
    manager.UpdateCursor(overlay, UT_Point(1, 2));
    manager.UpdateCursor(overlay, UT_Point(3, 4));
    // A new cursor: the old one is erased where it was, the new one drawn.
    manager.SetCursor(Make("eraser"));
    manager.UpdateCursor(overlay, UT_Point(5, 6));
    manager.EraseCursor(overlay);
    manager.EraseCursor(overlay); // nothing drawn any more
    EXPECT_EQ(trace, (std::vector<std::string>{"brush draw 1,2", "brush erase 1,2", "brush draw 3,4", "brush erase 3,4",
                                               "eraser draw 5,6", "eraser erase 5,6"}));
}

TEST_F(DT_CursorManagerTest, AfterARedrawNothingIsErased)
{
    manager.SetCursor(Make("brush"));
    manager.DrawCursor(overlay, UT_Point(1, 1));
    // Makes the manager forget the drawn cursor without erasing it, so the erase that follows adds
    // no entry.
    manager.FlushNextErase();
    manager.EraseCursor(overlay);
    EXPECT_EQ(trace, (std::vector<std::string>{"brush draw 1,1"}));
}

TEST_F(DT_CursorManagerTest, WithoutACurrentCursorAnUpdateLeavesTheDrawnOneAlone)
{
    manager.SetCursor(Make("brush"));
    manager.DrawCursor(overlay, UT_Point(1, 1));
    manager.SetCursor(UT_SharedPtr<DT_Cursor>());
    EXPECT_EQ(manager.GetWindowsCursor(), RM_CursorManager::NoCursor);
    manager.UpdateCursor(overlay, UT_Point(9, 9));
    EXPECT_EQ(trace, (std::vector<std::string>{"brush draw 1,1"}));
    // The drawn cursor is kept alive until it is erased.
    manager.EraseCursor(overlay);
    EXPECT_EQ(trace.back(), "brush erase 1,1");
}

TEST_F(DT_CursorManagerTest, SettingTheSameCursorAgainKeepsItAlive)
{
    UT_SharedPtr<DT_Cursor> cursor = Make("brush");
    DT_Cursor* raw = cursor.Get();
    manager.SetCursor(cursor);
    cursor = UT_SharedPtr<DT_Cursor>();
    // Wraps the bare pointer of an object that the manager already shares. This relies on the
    // count being kept with the object: a pointer with a count of its own would delete the cursor
    // along with the temporary, and the next call would read freed memory.
    manager.SetCursor(UT_SharedPtr<DT_Cursor>(raw));
    EXPECT_EQ(manager.GetWindowsCursor(), RM_CursorManager::Cross);
}
