/*
 * Checks the selection of levels and frames, first in memory and then through a persistent store.
 * Selected builds a selection in a given list order, and the tests walk it with the cursor,
 * compare it and remove from it. RoundTrip writes a value and reads it back, while
 * LevelsSelectionRead feeds raw bytes to a reader so that damaged input shows up as an exception.
 * Equality leaves out some stored state, so the round trip test compares that state separately.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_LevelsSelection.h"
#include "document/scene/CSelection.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>

namespace {

using LevelsSelectionGroup = AS_COVisIdx;

// The order of the pairs becomes the list order, so levels 7, 2, 9 are walked as given and not as
// 2, 7, 9.
AS_LevelsSelection Selected(std::vector<std::pair<int, AS_FramesSelection>> const& levels)
{
    AS_LevelsSelection selection;
    for (auto const& [level, frames] : levels)
        selection.AddLevel(level, frames);
    return selection;
}

// Writes a value into a memory stream and reads it back into a fresh one.
template <class T> T RoundTrip(const T& value)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << value;
    CPersistentStore reader(stream, true);
    T loaded;
    reader >> loaded;
    // Bytes left over would mean that writer and reader disagree on the layout, even if the loaded
    // value compares equal.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    return loaded;
}

// The loaded value is dropped, since callers only ask whether reading throws.
template <class T> void LevelsSelectionRead(const std::vector<unsigned char>& bytes)
{
    std::unique_ptr<DB_MemFile> stream = StreamOf(bytes);
    CPersistentStore reader(*stream, true);
    T loaded;
    reader >> loaded;
}

TEST(LevelsSelection, ALevelIsSelectedOnceWithItsFirstRange)
{
    AS_LevelsSelection selection;
    selection.AddLevel(5, AS_FramesSelection(2, 3));
    selection.AddLevel(5, AS_FramesSelection(7, 1));
    ASSERT_EQ(selection.GetNumberOfLevels(), 1);
    EXPECT_TRUE(selection.GotoFirstLevel() == 5);
    EXPECT_EQ(selection.GetFrames(), AS_FramesSelection(2, 3));
}

TEST(LevelsSelection, ListOrderAndIndexOrderAreWalkedApart)
{
    AS_LevelsSelection selection = Selected({{7, {}}, {2, {}}, {9, {}}});
    EXPECT_EQ(selection.GotoFirstLevel(), 7);
    EXPECT_EQ(selection.GotoNextLevel(), 2);
    EXPECT_EQ(selection.GotoNextLevel(), 9);
    EXPECT_EQ(selection.GotoNextLevel(), -1);
    // Stepping past the last level parks the cursor at the level count, and further steps leave it
    // there.
    EXPECT_EQ(selection.GetCursor(), 3);
    EXPECT_EQ(selection.GotoNextLevel(), -1);
    EXPECT_EQ(selection.GetCursor(), 3);
    EXPECT_EQ(selection.GotoLastLevel(), 9);
    EXPECT_EQ(selection.GotoPreviousLevel(), 2);
    EXPECT_EQ(selection.GetMinLevel(), 2);
    EXPECT_EQ(selection.GetMaxLevel(), 9);
    // These neighbours follow level index, not list order: 7 comes after 2 here although it is
    // listed first.
    EXPECT_EQ(selection.GetNextLevel(2), 7);
    EXPECT_EQ(selection.GetNextLevel(9), -1);
    EXPECT_EQ(selection.GetPreviousLevel(7), 2);
    EXPECT_EQ(selection.GetPreviousLevel(2), -1);
    // A failed search does not keep the old place. The cursor stood at 1, on level 2, and moves to
    // 3, the end position.
    EXPECT_FALSE(selection.GotoLevel(4));
    EXPECT_EQ(selection.GetCursor(), 3);
    EXPECT_TRUE(selection.GotoLevel(9));
    EXPECT_EQ(selection.GetCursor(), 2);
}

TEST(LevelsSelection, RemovingTheLevelAtTheCursorLeavesItOnTheNextOne)
{
    AS_LevelsSelection selection = Selected({{7, {}}, {2, {}}, {9, {}}});
    selection.GotoLevel(2);
    selection.RemoveLevel(2);
    // The cursor keeps position 1 while the list shrinks to 7, 9, so it now stands on 9. Removing
    // 9 as well leaves position 1 outside a list of one.
    EXPECT_EQ(selection.GetCurrentLevel(), 9);
    selection.RemoveLevel(9);
    EXPECT_FALSE(selection.IsCursorInside());
    selection.RemoveLevel(42);
    EXPECT_EQ(selection.GetNumberOfLevels(), 1);
}

TEST(LevelsSelection, RangesSummarise)
{
    AS_LevelsSelection empty;
    EXPECT_EQ(empty.GetMinFrame(), -1);
    EXPECT_EQ(empty.GetMaxFrame(), -1);
    EXPECT_EQ(empty.GetRange(), 0);
    EXPECT_EQ(empty.GetMinLevel(), -1);
    EXPECT_EQ(empty.GotoFirstLevel(), -1);
    EXPECT_EQ(empty.GetCursor(), -1);

    AS_LevelsSelection const selection = Selected({{1, {4, 3}}, {2, {0, 0}}});
    // The empty range of level 2 still lowers the minimum to its start, 0. The maximum is 4 + 3 -
    // 1 = 6, and GetRange gives 3, not the 7 frames from 0 to 6.
    EXPECT_EQ(selection.GetMinFrame(), 0);
    EXPECT_EQ(selection.GetMaxFrame(), 6);
    EXPECT_EQ(selection.GetRange(), 3);
}

TEST(LevelsSelection, EqualityComparesListOrderButNotTheCursor)
{
    AS_LevelsSelection a = Selected({{1, {0, 2}}, {2, {0, 2}}});
    AS_LevelsSelection const b = Selected({{1, {0, 2}}, {2, {0, 2}}});
    a.GotoLastLevel();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Selected({{2, {0, 2}}, {1, {0, 2}}}));
    EXPECT_FALSE(a == Selected({{1, {0, 2}}, {2, {0, 3}}}));
}

TEST(FramesSelection, OneRangeAnswersAsSeveral)
{
    AS_FramesSelection const frames(4, 3);
    EXPECT_EQ(frames.GetFirstRange(), 4);
    EXPECT_EQ(frames.GetNextRange(), -1);
    EXPECT_EQ(frames.GetMaxFrame(), 6);
    EXPECT_TRUE(frames.IsFrameIncluded(6));
    EXPECT_FALSE(frames.IsFrameIncluded(7));
    // The answer is the start of the range holding the frame, not the frame itself, and -1 when
    // the frame lies outside.
    EXPECT_EQ(frames.GotoRangeIncludingFrame(5), 4);
    EXPECT_EQ(frames.GotoRangeIncludingFrame(3), -1);
    EXPECT_EQ(AS_FramesSelection(4, 0).GetFirstRange(), -1);
}

TEST(CellPosition, EqualityIgnoresTheGroup)
{
    EXPECT_TRUE(CSelection(3, AS_COVisIdx(LevelsSelectionGroup::kAllLevelsGroup, 5)) ==
                CSelection(3, AS_COVisIdx(LevelsSelectionGroup::kExposureGroup, 5)));
    EXPECT_FALSE(CSelection(3, AS_COVisIdx(LevelsSelectionGroup::kAllLevelsGroup, 5)) ==
                 CSelection(4, AS_COVisIdx(LevelsSelectionGroup::kAllLevelsGroup, 5)));
}

TEST(CellPosition, StoredLayoutIsFrameIndexGroup)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << CSelection(3, AS_COVisIdx(LevelsSelectionGroup::kExposureGroup, 5));
    // Three 32-bit values, low byte first. The index precedes the group, the reverse of the
    // constructor's argument order.
    EXPECT_EQ(BytesOf(stream), (std::vector<unsigned char>{3, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(SelectionSnapshots, RoundTrip)
{
    CSelection const position(12, AS_COVisIdx(LevelsSelectionGroup::kSceneGroup, 4));
    CSelection const loadedPosition = RoundTrip(position);
    EXPECT_EQ(loadedPosition, position);
    // Equality ignores the group, so a lost group would slip past the comparison above.
    EXPECT_EQ(loadedPosition.GetLevel().GetGroup(), LevelsSelectionGroup::kSceneGroup);

    EXPECT_EQ(RoundTrip(AS_FramesSelection(-3, 8)), AS_FramesSelection(-3, 8));

    AS_LevelsSelection selection = Selected({{7, {1, 2}}, {2, {0, 0}}, {9, {5, 5}}});
    selection.GotoLevel(2);
    AS_LevelsSelection const loaded = RoundTrip(selection);
    EXPECT_TRUE(loaded == selection);
    // The cursor is checked by itself for the same reason: equality does not see it.
    EXPECT_EQ(loaded.GetCursor(), 1);
    EXPECT_EQ(RoundTrip(AS_LevelsSelection()).GetCursor(), -1);
}

TEST(SelectionSnapshots, DamagedSnapshotsAreReadErrors)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << Selected({{7, {1, 2}}, {2, {0, 0}}});
    std::vector<unsigned char> const good = BytesOf(stream);
    // Cuts the snapshot at every length short of the whole, including the empty one.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(LevelsSelectionRead<AS_LevelsSelection>({good.begin(), good.begin() + long(length)}), DB_Exception)
            << length;
    // The undamaged bytes must load, or the failures below would prove nothing about the one byte
    // each changes.
    EXPECT_NO_THROW(LevelsSelectionRead<AS_LevelsSelection>(good));

    // Level count 2 but range count 1.
    std::vector<unsigned char> mismatched = good;
    // The level count takes bytes 0 to 3 and the two levels bytes 4 to 11, so the range count
    // starts at 12.
    mismatched[12] = 1;
    EXPECT_THROW(LevelsSelectionRead<AS_LevelsSelection>(mismatched), DB_Exception);
    // The same level twice.
    std::vector<unsigned char> twice = good;
    // Low byte of the second level, turning 2 into 7.
    twice[8] = 7;
    EXPECT_THROW(LevelsSelectionRead<AS_LevelsSelection>(twice), DB_Exception);
    // A cursor beyond the end of the list.
    std::vector<unsigned char> cursor = good;
    // The cursor is the last four bytes; 5 lies beyond the end position, 2.
    cursor[good.size() - 4] = 5;
    EXPECT_THROW(LevelsSelectionRead<AS_LevelsSelection>(cursor), DB_Exception);
    // A huge level count in a short snapshot.
    std::vector<unsigned char> huge = good;
    // Setting the top byte makes the count 0x7f000002, over two thousand million levels, which
    // must end in the same read error.
    huge[3] = 0x7f;
    EXPECT_THROW(LevelsSelectionRead<AS_LevelsSelection>(huge), DB_Exception);
    // A position in no visibility group.
    EXPECT_THROW(LevelsSelectionRead<CSelection>({0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}), DB_Exception);
    // Six bytes hold the whole frame but only half of the index.
    EXPECT_THROW(LevelsSelectionRead<CSelection>({0, 0, 0, 0, 1, 0}), DB_Exception);
}

} // namespace
