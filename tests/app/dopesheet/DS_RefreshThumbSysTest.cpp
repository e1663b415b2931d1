#include "app/dopesheet/DS_RefreshThumbSys.h"
#include "document/scene/AS_CompositionOrder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace DS_RefreshThumbSysTestSupport {

std::vector<std::pair<DopeSheetLevelId, int32_t>> QueueOf(const DS_RefreshThumbSys& queue)
{
    std::vector<std::pair<DopeSheetLevelId, int32_t>> cells;
    for (const ColRow& cell : queue.GetQueue())
        cells.emplace_back(cell.m_levelId, cell.m_frame);
    return cells;
}

using Cells = std::vector<std::pair<DopeSheetLevelId, int32_t>>;

} // namespace DS_RefreshThumbSysTestSupport

// An untracked cell is queued only without skipIfDone and stays untracked; a tracked cell that is done is skipped
// with skipIfDone and queued again (front or back) without it.
TEST(DS_RefreshThumbSysTest, QueuesCellsByTheirState)
{
    using DS_RefreshThumbSysTestSupport::Cells;
    DS_RefreshThumbSys queue;
    queue.UpdateCurrent(5, 1, true, false);
    EXPECT_TRUE(queue.GetQueue().empty());
    queue.UpdateCurrent(5, 1, false, true);
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{5, 1}}));
    EXPECT_TRUE(queue.GetCellStates().empty());

    queue.UpdateGlobal(5, 2, true);
    queue.UpdateCurrent(5, 2, true, true);
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{5, 1}}));
    queue.UpdateGlobal(5, 2, false);
    queue.UpdateCurrent(5, 2, true, true);
    queue.UpdateGlobal(6, 0, true);
    queue.UpdateCurrent(6, 0, false, false);
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{5, 2}, {5, 1}, {6, 0}}));
    EXPECT_TRUE(queue.GetCellStates().at(ColRow{2, 5}));

    ColRow front;
    ASSERT_TRUE(queue.GetCurrent(&front));
    EXPECT_EQ(front, (ColRow{2, 5}));
    EXPECT_EQ(queue.GetQueue().size(), 3u);
    EXPECT_FALSE(queue.GetCurrent(nullptr));
}

// Draining: a refreshed cell leaves the queue wherever it stands; a skipped one loses only its first occurrence and
// waits; a deleted column's cells are done; a reset makes every queued cell wait; the complete refresh queues every
// waiting cell in cell order.
TEST(DS_RefreshThumbSysTest, DrainsSkipsAndRequeues)
{
    using DS_RefreshThumbSysTestSupport::Cells;
    DS_RefreshThumbSys queue;
    for (const auto& [level, frame] : Cells{{2, 0}, {1, 4}, {2, 0}, {1, 3}, {3, 9}}) {
        queue.UpdateGlobal(level, frame, false);
        queue.UpdateCurrent(level, frame, false, false);
    }
    queue.SkipCurrent(ColRow{0, 2});
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{1, 4}, {2, 0}, {1, 3}, {3, 9}}));
    EXPECT_FALSE(queue.GetCellStates().at(ColRow{0, 2}));
    queue.SkipCurrent(ColRow{7, 7});
    EXPECT_EQ(queue.GetCellStates().count(ColRow{7, 7}), 0u);

    queue.RemoveCurrent(2, 0);
    EXPECT_TRUE(queue.GetCellStates().at(ColRow{0, 2}));
    queue.DeleteColumn(1);
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{3, 9}}));
    EXPECT_TRUE(queue.GetCellStates().at(ColRow{3, 1}));

    queue.ResetCurrent();
    EXPECT_TRUE(queue.GetQueue().empty());
    queue.UpdateGlobal(1, 4, false);
    queue.UpdateGlobal(0, 8, false);
    queue.MakeAllunSynchCurrent();
    EXPECT_EQ(DS_RefreshThumbSysTestSupport::QueueOf(queue), (Cells{{0, 8}, {1, 4}, {3, 9}}));
    for (const auto& [cell, done] : queue.GetCellStates())
        EXPECT_TRUE(done) << cell.m_levelId << "/" << cell.m_frame;

    queue.ClearAll();
    EXPECT_TRUE(queue.GetQueue().empty());
    EXPECT_TRUE(queue.GetCellStates().empty());
}

TEST(DS_RefreshThumbSysTest, FindsTheLevelIndexAndVisibleRange)
{
    EXPECT_EQ(DS_RefreshThumbSys::GetIdxFromRow(ColRow{0, 4}, nullptr), -1);
    struct Case
    {
        int col;
        long frame;
        bool inside;
    };
    // The visible range: rows 10 to 20, columns 2 to 5.
    for (const Case& c : {Case{2, 10, true}, Case{5, 20, true}, Case{3, 15, true}, Case{1, 15, false},
                          Case{6, 15, false}, Case{3, 9, false}, Case{3, 21, false}})
        EXPECT_EQ(IsInRange(c.col, c.frame, 10, 2, 20, 5), c.inside) << c.col << "/" << c.frame;
}
