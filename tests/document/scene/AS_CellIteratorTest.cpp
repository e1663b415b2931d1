/*
 * Checks the cell iterator, which couples a selection of levels and frames with a current position
 * and moves that position through the scene. Bounded steps stay inside the selection, while
 * unbounded ones stop at the edges of the scene; both return whether the position moved. Level
 * indices carry a group: entries of the full order, or columns of the exposure sheet, which exist
 * just for levels with cells. The shared tree is A over B and D, B over C, then E at the top; A
 * and B are pegs, so columns 0, 1 and 2 are C, D and E, entries 2, 3 and 4. The global iterator
 * converts what it receives to entries and follows scene updates.
 */
#include "SceneTreeSupport.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/strings/UT_LoadString.h"

#include <functional>
#include <string>

namespace {

using Group = AS_COVisIdx;

AS_COVisIdx All(int index)
{
    return AS_COVisIdx(Group::kAllLevelsGroup, index);
}

AS_COVisIdx Column(int index)
{
    return AS_COVisIdx(Group::kExposureGroup, index);
}

class CellIterator : public SceneTree
{
protected:
    // The global iterator outlives the test but keeps pointers to its scene and order, so it is
    // detached before the fixture destroys them.
    void TearDown() override { AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr); }

    AS_CellIterator Iterator() { return AS_CellIterator(&m_scene, &Order()); }
    // Binds the one global iterator to this test's scene; call it before using the global, as
    // TearDown leaves it without a scene.
    AS_CellIteratorObservable& Global()
    {
        AS_GlobalCellIteratorObservable.Initialize(&m_scene, &Order());
        return AS_GlobalCellIteratorObservable;
    }
    std::vector<int> Selected(const AS_CellIterator& it) { return it.GetAbsoluteSelection().GetLevels(); }
};

TEST(CellIteratorAlone, NewIteratorOnAnEmptySceneSelectsTheFirstCell)
{
    CDopeSheetObj scene;
    scene.Initialize(AS_DopeSheetId(1), UT_String("Empty"), nullptr);
    AS_CellIterator it(&scene, scene.GetSPCompositionOrder());
    // Index 0 is selected although no level exists, so callers must expect a null level pointer
    // and kNoLevelId even when the selection is not empty.
    EXPECT_EQ(it.GetAbsoluteSelection().GetLevels(), std::vector<int>{0});
    // A frame range is a first frame and a count, so (0, 1) is frame 0 alone.
    EXPECT_EQ(it.GetAbsoluteSelection().GetFrameRanges().front(), AS_FramesSelection(0, 1));
    EXPECT_EQ(it.GetSelectionGroup(), Group::kAllLevelsGroup);
    EXPECT_EQ(it.GetCurrentLevelPtr(), nullptr);
    EXPECT_EQ(it.GetCurrentLevelId(), kNoLevelId);
    EXPECT_EQ(it.GetCurrentLevelName(), UT_LoadString("IDS_AS_NOLEVEL\0AS_Strings"));
    EXPECT_TRUE(it.IsOneCellSelection());
}

// One row of the table: the step is run from frame "from", must return "moved" and must leave the
// iterator on frame "to". The std::function lets a pointer to a member be called like a plain
// function.
struct FrameStep
{
    std::string name;
    int from;
    std::function<bool(AS_CellIterator&)> step;
    bool moved;
    int to;
};

TEST_F(CellIterator, BoundedFrameStepsStayInTheRangeOfTheCurrentLevel)
{
    std::vector<FrameStep> const cases{
        {"next at the end", 6, &AS_CellIterator::NextFrame, false, 6},
        {"next inside", 5, &AS_CellIterator::NextFrame, true, 6},
        {"previous at the start", 4, &AS_CellIterator::PreviousFrame, false, 4},
        {"previous inside", 5, &AS_CellIterator::PreviousFrame, true, 4},
        {"first from inside", 5, &AS_CellIterator::FirstFrame, true, 4},
        {"first at the start", 4, &AS_CellIterator::FirstFrame, false, 4},
        {"last from the start", 4, &AS_CellIterator::LastFrame, true, 6},
        {"last at the end", 6, &AS_CellIterator::LastFrame, false, 6},
    };
    for (const FrameStep& c : cases) {
        AS_CellIterator it = Iterator();
        // The arguments run frame, level, frame, level: frames 4 to 6 on entries 2 and 3. The
        // iterator is rebuilt for each case so that no position carries over.
        it.SetSelection(Group::kAllLevelsGroup, 4, 2, 6, 3);
        it.SetCurrentPos(c.from, All(3));
        EXPECT_EQ(c.step(it), c.moved) << c.name;
        EXPECT_EQ(it.GetCurrentFrame(), c.to) << c.name;
        EXPECT_EQ(it.GetCurrentLevelIdx(Group::kAllLevelsGroup), All(3)) << c.name;
    }
}

TEST_F(CellIterator, BoundedFrameStepsRefuseALevelOutsideTheSelection)
{
    for (auto step : {&AS_CellIterator::NextFrame, &AS_CellIterator::PreviousFrame, &AS_CellIterator::FirstFrame,
                      &AS_CellIterator::LastFrame}) {
        AS_CellIterator it = Iterator();
        it.SetSelection(Group::kAllLevelsGroup, 4, 2, 6, 3);
        // Frame 5 lies within 4 to 6 but entry 4 is outside entries 2 to 3. A step must then fail
        // and leave both frame and level as they were.
        it.SetCurrentPos(5, All(4));
        EXPECT_FALSE((it.*step)());
        EXPECT_EQ(it.GetCurrentFrame(), 5);
        EXPECT_EQ(it.GetCurrentLevelIdx(Group::kAllLevelsGroup), All(4));
    }
}

TEST_F(CellIterator, FirstFrameOfAWholeLevelSelectionIsBeforeTheFirstFrame)
{
    AS_CellIterator it = Iterator();
    // Selecting a level without frames selects it whole. Such a selection has no first cell to go
    // to, so FirstFrame reports a move and lands on -1; code that uses the current frame as a cell
    // index has to allow for that.
    it.SetSelection(All(2));
    it.SetCurrentFrame(3);
    EXPECT_TRUE(it.FirstFrame());
    EXPECT_EQ(it.GetCurrentFrame(), -1);
}

TEST_F(CellIterator, LevelStepsFollowTheOrderLevelsWereSelectedIn)
{
    AS_CellIterator it = Iterator();
    // The list becomes 3, 1, 2, and steps walk it in that order: D, then B, then C. FirstLevel
    // therefore goes to D, not to the level highest in the tree.
    it.SetSelection(All(3));
    it.AddToSelection(All(1));
    it.AddToSelection(All(2));
    it.SetCurrentPos(5, All(3));
    EXPECT_TRUE(it.NextLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), B);
    EXPECT_TRUE(it.NextLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), C);
    EXPECT_FALSE(it.NextLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), C);
    EXPECT_TRUE(it.PreviousLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), B);
    EXPECT_TRUE(it.FirstLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), D);
    EXPECT_FALSE(it.PreviousLevel());
    EXPECT_TRUE(it.LastLevel());
    EXPECT_EQ(it.GetCurrentLevelId(), C);
    EXPECT_EQ(it.GetCurrentFrame(), 5);
    // Left and right compare indices and ignore the order of selection: the lowest is 1 and the
    // highest 3.
    EXPECT_EQ(it.GetLeftIdx(), All(1));
    EXPECT_EQ(it.GetRightIdx(), All(3));
}

TEST_F(CellIterator, RectangleCornersAndUnboundedSteps)
{
    AS_CellIterator it = Iterator();
    it.SetSelection(2, All(1), 8, All(3));
    EXPECT_EQ(it.GetTopLeft(), CSelection(2, All(1)));
    EXPECT_EQ(it.GetBottomRight(), CSelection(8, All(3)));
    EXPECT_TRUE(it.BottomRight());
    EXPECT_TRUE(it.IsAtBottomRight());
    EXPECT_TRUE(it.TopLeft());
    EXPECT_TRUE(it.IsAtTopLeft());
    EXPECT_FALSE(it.IsOneCellSelection());
    EXPECT_TRUE(it.IsCurrentPosSelected());

    // From entry 1 the first step leaves the selection for entry 0 and succeeds, and the second
    // fails at the top of the order, so the pair is false with entry 0 current.
    EXPECT_FALSE(it.PreviousLevelUnbounded() && it.PreviousLevelUnbounded());
    EXPECT_EQ(it.GetCurrentLevelIdx(Group::kAllLevelsGroup), All(0));
    // The last entry on frame 0 touches two edges at once: there is no next level and no earlier
    // frame, but the next frame is still open.
    it.SetCurrentPos(0, All(4));
    EXPECT_FALSE(it.NextLevelUnbounded());
    EXPECT_FALSE(it.PreviousFrameUnbounded());
    EXPECT_TRUE(it.NextFrameUnbounded());
    EXPECT_EQ(it.GetCurrentFrame(), 1);
    EXPECT_TRUE(it.FirstLevelUnBounded());
    EXPECT_EQ(it.GetCurrentLevelId(), A);

    // With nothing selected, bounded moves have no target and return false.
    it.SetEmptySelection();
    EXPECT_FALSE(it.TopLeft());
    EXPECT_FALSE(it.FirstLevel());
    EXPECT_TRUE(it.IsEmptySelection());
}

TEST_F(CellIterator, ARectangleDrawnToTheLeftSelectsTheSameColumns)
{
    // A drag in the exposure sheet may go either way along the columns.
    for (auto [from, to] : {std::pair{1, 3}, std::pair{3, 1}}) {
        AS_CellIterator it = Iterator();
        it.SetSelection(2, All(from), 8, All(to));
        // The corners are put in order first, so both directions list the columns ascending,
        // unlike AddToSelection, which appends in the order of the calls.
        EXPECT_EQ(Selected(it), (std::vector<int>{1, 2, 3})) << from << " to " << to;
        EXPECT_EQ(it.GetTopLeft(), CSelection(2, All(1))) << from << " to " << to;
        EXPECT_EQ(it.GetBottomRight(), CSelection(8, All(3))) << from << " to " << to;
    }
}

TEST_F(CellIterator, RemovingTheCurrentLevelMakesTheLowestSelectedOneCurrent)
{
    AS_CellIterator it = Iterator();
    it.SetSelection(AS_COVisIdxCol{All(4), All(2), All(3)});
    it.SetCurrentPos(0, All(2));
    // The current entry 2 goes, leaving 4 and 3 in selection order. The new current level is the
    // one with the lowest index, 3, not the first in the list.
    it.RemoveFromSelection(All(2));
    EXPECT_EQ(Selected(it), (std::vector<int>{4, 3}));
    EXPECT_EQ(it.GetCurrentLevelIdx(Group::kAllLevelsGroup), All(3));

    it.RemoveFromSelection(All(4));
    // Entry 1 is not selected, so removing it changes nothing.
    it.RemoveFromSelection(All(1));
    EXPECT_EQ(Selected(it), std::vector<int>{3});
    it.RemoveFromSelection(All(3));
    EXPECT_TRUE(it.IsEmptySelection());
}

TEST_F(CellIterator, SelectionTypeTellsTheKindsSelected)
{
    AS_CellIterator it = Iterator();
    it.SetSelection(AS_COVisIdxCol{All(0), All(2)});
    // The kinds are bit flags, so a mixed selection is tested as their union.
    EXPECT_EQ(it.GetSelectionType(), AS_CellIterator::kPegSelection | AS_CellIterator::kDrawingSelection);

    // Picking a spline point replaces the level selection with the peg that owns it and reports
    // its own type instead of the peg flag. The frame point stays at -1.
    it.SelectSplinePoint(m_scene.GetLevelPtr(B), 3);
    EXPECT_EQ(it.GetSelectionType(), AS_CellIterator::kSplinePointSelection);
    EXPECT_EQ(it.GetSelectedSplinePointIndex(), 3);
    EXPECT_EQ(it.GetSelectedFramePoint(), -1);
    EXPECT_EQ(Selected(it), std::vector<int>{1});

    it.SelectFramePoint(m_scene.GetLevelPtr(A), AS_CellIterator::CURRENT_FRAME);
    EXPECT_EQ(it.GetSelectedFramePoint(), AS_CellIterator::CURRENT_FRAME);

    // C is a drawing level and has no spline. The call does not fall back to the former selection
    // but empties it, and the point index returns to -1.
    it.SelectSplinePoint(m_scene.GetLevelPtr(C), 0);
    EXPECT_TRUE(it.IsEmptySelection());
    EXPECT_EQ(it.GetSelectionType(), AS_CellIterator::kNoSelection);
    EXPECT_EQ(it.GetSelectedSplinePointIndex(), -1);
}

TEST_F(CellIterator, ParentsAndChildrenOfTheSelection)
{
    AS_CellIterator it = Iterator();
    it.SetSelection(All(1));
    // C hangs under the selected B. D hangs under A, which is not selected.
    EXPECT_TRUE(it.HasSelectedParent(All(2)));
    EXPECT_FALSE(it.HasSelectedParent(All(3)));

    bool childSelected = true;
    it.SetSelection(AS_COVisIdxCol{All(0), All(3)});
    EXPECT_TRUE(it.HasChildren(All(0), childSelected, false));
    EXPECT_TRUE(childSelected);
    // The last argument takes the selected children out of the selection: D is dropped and A
    // stays, while the result still says that A has children.
    EXPECT_TRUE(it.HasChildren(All(0), childSelected, true));
    EXPECT_EQ(Selected(it), std::vector<int>{0});
    // E has no children, and the out-parameter is written even then, so the earlier true does not
    // survive.
    EXPECT_FALSE(it.HasChildren(All(4), childSelected, false));
    EXPECT_FALSE(childSelected);

    it.SetSelection(All(1));
    it.SetSelectionToFirstChild();
    EXPECT_EQ(it.GetCurrentLevelId(), C);
    it.SetSelectionToParent();
    it.SetSelectionToParent();
    EXPECT_EQ(it.GetCurrentLevelId(), A);
    EXPECT_EQ(Selected(it), std::vector<int>{0});
    // A is already at the top, so asking for its parent leaves the selection where it was.
    it.SetSelectionToParent();
    EXPECT_EQ(it.GetCurrentLevelId(), A);
}

TEST_F(CellIterator, DrawingStepsJumpFromExposureToExposure)
{
    // C shows drawing 1 on frames 0-2, nothing on 3, drawing 2 on 4-5.
    Expose(C, 1, 0, 3);
    Expose(C, 2, 4, 2);
    AS_CellIterator it = Iterator();
    it.SetSelection(0, All(2), 5, All(2));
    it.SetCurrentPos(5, All(2));
    // From frame 5, inside drawing 2, the step goes to the start of the exposure before it, frame
    // 0, and not to the start of drawing 2 at frame 4.
    EXPECT_TRUE(it.PreviousDrawing());
    EXPECT_EQ(it.GetCurrentFrame(), 0);
    EXPECT_FALSE(it.PreviousDrawing());
    EXPECT_TRUE(it.NextDrawing());
    EXPECT_EQ(it.GetCurrentFrame(), 4);
    EXPECT_FALSE(it.NextDrawing());

    // Frame 3 is blank, and the start found for it is that of the exposure before it, frame 0.
    it.SetCurrentPos(3, All(2));
    EXPECT_TRUE(it.StartOfCurrentExposure());
    EXPECT_EQ(it.GetCurrentFrame(), 0);
    it.SetCurrentPos(1, All(2));
    EXPECT_TRUE(it.NextDrawingUnbounded());
    EXPECT_EQ(it.GetCurrentFrame(), 4);
    EXPECT_TRUE(it.PreviousDrawingUnbounded());
    EXPECT_EQ(it.GetCurrentFrame(), 0);

    // Only drawing levels have drawings to step through.
    it.SetCurrentPos(5, All(1));
    EXPECT_FALSE(it.PreviousDrawing());
    EXPECT_FALSE(it.StartOfCurrentExposure());
    EXPECT_EQ(it.CreateDrawing(nullptr), nullptr);
}

TEST_F(CellIterator, CreatingADrawingExposesItInTheCurrentCell)
{
    AS_CellIterator it = Iterator();
    it.SetCurrentPos(2, All(4));
    it.CreateDrawing(nullptr);
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(E));
    // The new drawing fills the current cell alone: frame 2 of E gets an id while frame 1 keeps
    // -1, the value of an empty cell.
    EXPECT_NE(level->GetCellDrawingId(2), -1);
    EXPECT_EQ(level->GetCellDrawingId(1), -1);
}

TEST_F(CellIterator, FullIterationsSpanTheScene)
{
    // Drawing 4 covers frames 0 to 7, so the visible range ends at 7. It is a last frame index and
    // not a count of 8.
    Expose(D, 4, 0, 8);
    AS_CellIterator it = Iterator();
    EXPECT_EQ(it.GetMaxVisibleRange(), 7);
    // With false the iteration starts at the far corner, the last visible frame on the last entry.
    EXPECT_TRUE(it.BeginVisibleFullIteration(false));
    EXPECT_EQ(it.GetCurrentPos(), CSelection(7, All(4)));
    EXPECT_EQ(it.GetAbsoluteSelection().GetNumberOfLevels(), 5);
    EXPECT_TRUE(it.BeginFullIteration(true));
    // The full iteration reaches frame 9, beyond the last drawn frame 7, which is why
    // LastDrawableFrame still has somewhere to move.
    EXPECT_EQ(it.GetBottomRight(), CSelection(9, All(4)));
    EXPECT_TRUE(it.LastDrawableFrame());
    EXPECT_TRUE(it.IsLastDrawableFrame());
    EXPECT_EQ(it.GetCurrentFrame(), 7);
    // This range is a sum of ranges, not the longest one: the 8 frames of D are one term of the
    // 28.
    EXPECT_EQ(it.UnboundedRange(), 10 + 10 + 8);
}

TEST_F(CellIterator, GlobalIteratorKeepsEverythingInTheAllLevelsGroup)
{
    AS_CellIteratorObservable& global = Global();
    // Column 1 of the exposure sheet is D, entry 3.
    global.SetSelection(Column(1));
    EXPECT_EQ(global.GetSelectionGroup(), Group::kAllLevelsGroup);
    EXPECT_EQ(Selected(global), std::vector<int>{3});
    EXPECT_EQ(global.GetCurrentPos().GetLevel(), All(3));

    // Column 2 is E, which is entry 4 of the order, and the position is stored in that form.
    global.SetCurrentPos(4, Column(2));
    EXPECT_EQ(global.GetCurrentPos(), CSelection(4, All(4)));
    EXPECT_EQ(global.GetCurrentPos().GetLevel().GetGroup(), Group::kAllLevelsGroup);

    // Other iterators keep the group they are given.
    AS_CellIterator it = Iterator();
    it.SetSelection(Column(1));
    EXPECT_EQ(it.GetSelectionGroup(), Group::kExposureGroup);
    EXPECT_EQ(Selected(it), std::vector<int>{1});
}

TEST_F(CellIterator, ExposureSheetIteratorDropsLevelsWithoutAColumn)
{
    AS_CellIterator it = Iterator();
    it.SetSelection(AS_COVisIdxCol{All(1), All(3)}, 2, 4);
    it.SetCurrentPos(3, All(1));
    // The conversion maps entry 3 to column 1 and drops B, a peg with no column. Frames 2 to 4 are
    // kept as first frame 2 with a count of 3.
    AS_DopeSheetCellIterator const sheet(it);
    EXPECT_EQ(sheet.GetSelectionGroup(), Group::kExposureGroup);
    EXPECT_EQ(Selected(sheet), std::vector<int>{1});
    EXPECT_EQ(sheet.GetAbsoluteSelection().GetFrameRanges().front(), AS_FramesSelection(2, 3));
    // The current level was B, so the column becomes -1 while the frame stays 3. Code using the
    // sheet's position must check for that index.
    EXPECT_EQ(sheet.GetCurrentPos().GetLevel(), Column(-1));
    EXPECT_EQ(sheet.GetCurrentFrame(), 3);
    EXPECT_EQ(sheet.GetSelectionType(), AS_CellIterator::kDrawingSelection);

    // And the global iterator brings it back into entries.
    AS_CellIteratorObservable& global = Global();
    global = sheet;
    EXPECT_EQ(global.GetSelectionGroup(), Group::kAllLevelsGroup);
    EXPECT_EQ(Selected(global), std::vector<int>{3});
    EXPECT_EQ(global.GetAbsoluteSelection().GetFrameRanges().front(), AS_FramesSelection(2, 3));
    EXPECT_FALSE(global.IsWholeLevels());
}

TEST_F(CellIterator, ExposureSheetIteratorAnswersAboutCells)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(D));
    ASSERT_NE(level, nullptr);
    DopeSheetDrawingId const six = level->CreateDrawing(UT_String("6"));
    // Drawing 6 covers frames 1 and 2 of the selected 0 to 3, so a partly filled selection already
    // counts as one with cells.
    Expose(D, six, 1, 2);
    AS_CellIterator it = Iterator();
    it.SetSelection(0, Column(1), 3, Column(1));
    it.SetCurrentPos(1, Column(1));
    AS_DopeSheetCellIterator sheet(it);
    EXPECT_TRUE(sheet.SelectionWithCells());
    AS_DrawingKey key;
    ASSERT_TRUE(sheet.GetDrawingKey(key));
    EXPECT_EQ(key, AS_DrawingKey(m_scene.GetId(), m_scene.GetLevelPtr(D)->GetCommonLevelId(), six));
    // The cell name joins the level name and the drawing name with a dash.
    EXPECT_EQ(sheet.GetCellName(), UT_String("D-6"));

    // Frame 0 is empty: the call returns false and leaves the key with its former contents, so
    // callers must look at the result before using the key.
    sheet.SetCurrentPos(0, Column(1));
    EXPECT_FALSE(sheet.GetDrawingKey(key));
    EXPECT_EQ(key.GetDrawingId(), six);

    it.SetSelection(0, Column(2), 3, Column(2));
    EXPECT_FALSE(AS_DopeSheetCellIterator(it).SelectionWithCells());
}

TEST_F(CellIterator, LevelRemovalBringsTheGlobalIteratorBackInsideTheScene)
{
    AS_CellIteratorObservable& global = Global();
    global.SetSelection(AS_COVisIdxCol{All(3), All(4)}, 2, 5);
    global.SetCurrentPos(5, All(4));
    // Once D is gone, E moves from entry 4 to entry 3. The lowest selected index, 3, still exists,
    // so the selection shrinks to frame 0 of that entry.
    Order().DeleteLevel(3, true);
    AS_DopeSheetUpdateData const removed(AS_DopeSheetUpdateData::kLevelsRemoved,
                                         AS_DopeSheetUpdateData::kLevelCategory);
    global.OnUpdateDopeSheetObj(removed);
    EXPECT_EQ(Selected(global), std::vector<int>{3});
    EXPECT_EQ(global.GetCurrentPos(), CSelection(0, All(3)));
    EXPECT_TRUE(global.IsOneCellSelection());

    // When even the lowest selected level is gone, the last level is taken.
    global.SetSelection(AS_COVisIdxCol{All(3)}, 0, 0);
    // Deleting A with its descendants takes B and C too, leaving E alone at index 0. Index 3 is
    // now past the end and is brought down to 0.
    Order().DeleteLevel(0, true);
    global.OnUpdateDopeSheetObj(removed);
    EXPECT_EQ(Selected(global), std::vector<int>{0});
    EXPECT_EQ(global.GetCurrentLevelId(), E);

    // Other categories leave it alone.
    global.SetCurrentPos(0, All(7));
    global.OnUpdateDopeSheetObj(
        AS_DopeSheetUpdateData(AS_DopeSheetUpdateData::kTimingChanged, AS_DopeSheetUpdateData::kTimingCategory));
    EXPECT_EQ(global.GetCurrentPos().GetLevel(), All(7));
}

TEST_F(CellIterator, CopiesKeepSceneAndSelection)
{
    AS_CellIterator it = Iterator();
    it.SelectSplinePoint(m_scene.GetLevelPtr(A), 2);
    AS_CellIterator const copy(it);
    EXPECT_EQ(copy.GetDopeSheet(), &m_scene);
    EXPECT_EQ(copy.GetSelectedSplinePointIndex(), 2);

    // CopySelection transfers levels and frames but neither the scene nor the selected spline
    // point, whereas the copy constructor keeps both.
    AS_CellIterator other;
    other.CopySelection(it);
    EXPECT_EQ(other.GetDopeSheet(), nullptr);
    EXPECT_EQ(other.GetSelectedSplinePointIndex(), -1);
    EXPECT_TRUE(other.GetAbsoluteSelection() == it.GetAbsoluteSelection());
}

} // namespace
