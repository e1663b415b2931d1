/*
 * Runs the cell commands on the sheet that CellCommandTest sets up and compares a column, before
 * and after undo and redo, as a list with one name for each frame and "-" for an empty cell.
 * Frames count from 0, and a selection includes both its top and its bottom. The second number
 * given to Mode decides what a removal does: 0 moves the later cells up, 1 leaves empty cells in
 * place, and 2 changes nothing.
 */
#include "document/commands/DC_CellCommand.h"

#include "CellTestSupport.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"

namespace {

using Kind = AS_DopeSheetUpdateData;

DD_DropMode Mode(int write, int remove)
{
    DD_DropMode mode(static_cast<DD_DropMode::WriteMode>(write));
    mode.m_removeMode = remove;
    return mode;
}

class DC_CellCommands : public CellCommandTest
{
};

TEST_F(DC_CellCommands, RemovingCellsShiftsLaterCellsAndUndoPutsThemBack)
{
    DC_RemoveCellsCommand remove(m_project.get(), true, Select(*m_ink, 1, 2), Mode(1, 0), m_scene->GetId(), -1);
    ASSERT_TRUE(Run(remove));
    // Frames 1 and 2, holding 1 and 2, are gone and the rest has moved up, so five frames become
    // three.
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "-", "3"}));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCellsRemoved});
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"1", "-", "3"});
}

TEST_F(DC_CellCommands, ClearingTwoColumnsEmptiesInPlaceAndUndoRestoresBoth)
{
    DC_RemoveCellsCommand clear(m_project.get(), true, Select(*m_ink, *m_paint, 0, 1), Mode(1, 1), m_scene->GetId(),
                                -1);
    ASSERT_TRUE(Run(clear));
    // Both columns keep their length, because remove mode 1 empties frames 0 and 1 without moving
    // the cells after them.
    EXPECT_EQ(Exposed(*m_ink), Names({"-", "-", "2", "-", "3"}));
    EXPECT_EQ(Exposed(*m_paint), Names({"-", "-", "B"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B"}));
}

TEST_F(DC_CellCommands, DeleteModeTwoChangesNothing)
{
    DC_RemoveCellsCommand leave(m_project.get(), true, Select(*m_ink, 0, 1), Mode(1, 2), m_scene->GetId(), -1);
    // Executed outside the history so that the test holds the inverse itself. There must be one
    // even when nothing changed, and running it must leave the cells alone too.
    std::unique_ptr<UT_Command> inverse(leave.Execute());
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    std::unique_ptr<UT_Command> again(inverse->Execute());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
}

TEST_F(DC_CellCommands, CreatedCellsWithDrawingsGoAgainWithTheirDrawingsOnUndo)
{
    AS_CellIterator at = Select(*m_ink, 1, 1);
    DC_CreateCellsCommand create(m_project.get(), true, 2, true, at, Mode(1, 0), m_scene->GetId());
    ASSERT_TRUE(Run(create));
    ASSERT_EQ(m_ink->GetCellCount(), 7u);
    // The three drawings 1, 2 and 3 are joined by one for each of the two new cells, which makes
    // five. The next check shows that the new cells do not share a drawing.
    EXPECT_EQ(m_ink->GetCommonDrawing()->GetDrawingCount(), 5u);
    EXPECT_NE(m_ink->GetCellDrawingId(1), m_ink->GetCellDrawingId(2));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    // Taking out the cells alone would leave two unused drawings behind, so the count has to
    // return to three as well.
    EXPECT_EQ(m_ink->GetCommonDrawing()->GetDrawingCount(), 3u);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(m_ink->GetCellCount(), 7u);
}

TEST_F(DC_CellCommands, AddAndRemoveFramesAreUndone)
{
    DC_AddFramesCommand add(m_project.get(), true, 2, 1, Select(*m_ink, 1, 1), false, Mode(1, 0), m_scene->GetId());
    ASSERT_TRUE(Run(add));
    // The two empty frames go in at frame 1, which pushes the second 1 and everything after it two
    // frames down.
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "-", "-", "1", "2", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"1", "-", "-", "1", "2", "-", "3"});

    // ExpectUndoRedo left the added frames in place, so this starts from the column of seven,
    // where frames 3 and 4 hold 1 and 2.
    DC_RemoveFramesCommand removeFrames(m_project.get(), true, Select(*m_ink, 3, 4), Mode(1, 0), m_scene->GetId());
    ASSERT_TRUE(Run(removeFrames));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "-", "-", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"1", "-", "-", "1", "2", "-", "3"}, {"1", "-", "-", "-", "3"});
}

TEST_F(DC_CellCommands, RelabellingWithANewLabelMakesOneDrawingThatUndoRemoves)
{
    DC_ReLabelCellCommand relabel(m_project.get(), true, Select(*m_ink, 0, 2), UT_String("9"), m_scene->GetId(), false);
    ASSERT_TRUE(Run(relabel));
    EXPECT_EQ(Exposed(*m_ink), Names({"9", "9", "9", "-", "3"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    // FindDrawing gives -1 for a name the level does not have, so undo removed the new drawing and
    // not just its cells.
    EXPECT_EQ(m_ink->FindDrawing(UT_String("9")), -1);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Exposed(*m_ink), Names({"9", "9", "9", "-", "3"}));
}

TEST_F(DC_CellCommands, RelabellingWithAnEmptyLabelClearsAndUndoRestores)
{
    // An empty label empties the cells in place instead of making a drawing without a name, so the
    // column keeps its five frames.
    DC_ReLabelCellCommand clear(m_project.get(), true, Select(*m_ink, 1, 2), UT_String(), m_scene->GetId(), false);
    ASSERT_TRUE(Run(clear));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "-", "-", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"1", "-", "-", "-", "3"});
}

// Whatever frame of the selection is current, undo gives back exactly the sheet the command started from.
TEST_F(DC_CellCommands, CellsCreatedAtTheCurrentFrameAreTakenOutThereOnUndo)
{
    struct Case
    {
        int current;
        std::initializer_list<const char*> after;
    };
    // The cells go in at the current frame, not at the top of the selection, which is frame 1 in
    // each case. With frame 2 current, the two empty cells land just before the drawing 2.
    for (const Case& c : {Case{1, {"1", "-", "-", "1", "2", "-", "3"}}, Case{2, {"1", "1", "-", "-", "2", "-", "3"}},
                          Case{3, {"1", "1", "2", "-", "-", "-", "3"}}}) {
        SCOPED_TRACE(c.current);
        AS_CellIterator at = Select(*m_ink, 1, 3);
        at.SetCurrentPos(c.current, Column(*m_ink));
        DC_CreateCellsCommand create(m_project.get(), true, 2, false, at, Mode(1, 0), m_scene->GetId());
        ASSERT_TRUE(Run(create));
        EXPECT_EQ(Exposed(*m_ink), Names(c.after));
        ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, c.after);
        // The check above ends with the command redone, so this undo gives the next case the
        // starting sheet.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(DC_CellCommands, WholeExposureRelabelsTheExposureHoldingTheCurrentFrame)
{
    struct Case
    {
        int current;
        std::initializer_list<const char*> after;
    };
    // A fills frames 0 to 3 and B frames 4 and 5. With frame 2 current the whole run of A changes,
    // including the frames before it, and with frame 5 current only B does.
    for (const Case& c : {Case{0, {"C", "C", "C", "C", "B", "B"}}, Case{2, {"C", "C", "C", "C", "B", "B"}},
                          Case{3, {"C", "C", "C", "C", "B", "B"}}, Case{5, {"A", "A", "A", "A", "C", "C"}}}) {
        SCOPED_TRACE(c.current);
        // Exposed anew in each round, because the round before ends with the new label in place.
        DrawingLevelTestSupport::Expose(*m_paint, {"A", "A", "A", "A", "B", "B"});
        AS_CellIterator at = Select(*m_paint, c.current, c.current);
        at.SetCurrentPos(c.current, Column(*m_paint));
        DC_ReLabelCellCommand relabel(m_project.get(), true, at, UT_String("C"), m_scene->GetId(), true);
        ASSERT_TRUE(Run(relabel));
        EXPECT_EQ(Exposed(*m_paint), Names(c.after));
        ExpectUndoRedo(*m_paint, {"A", "A", "A", "A", "B", "B"}, c.after);
    }
}

TEST_F(DC_CellCommands, RelabelOutsideADrawingLevelIsRefused)
{
    FileEarlierSteps();
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
    // A sound level is not a drawing level, so there are no cells here that could take the label.
    DC_ReLabelCellCommand relabel(m_project.get(), true, Select(*m_scene->GetLevelPtr(id), 0, 0), UT_String("9"),
                                  m_scene->GetId(), false);
    EXPECT_FALSE(Run(relabel));
    ExpectEarlierStepsKept();
}

TEST_F(DC_CellCommands, ReplaceCommandsUndoOneAnother)
{
    // An overwrite replaced by the cells stored before, both ways.
    DC_ReplaceCellsCommand overwrite(m_project.get(), true, Select(*m_ink, 0, 1), Mode(2, 1), m_scene->GetId());
    // The command was built first and so already holds the 1 1 of frames 0 and 1. This changes
    // those frames to 3 behind its back, and running the command writes 1 1 over them.
    m_ink->SetCellDrawingId(m_ink->FindDrawing(UT_String("3")), 0, 2);
    ASSERT_TRUE(Run(overwrite));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"3", "3", "2", "-", "3"}, {"1", "1", "2", "-", "3"});
}

} // namespace

namespace {

TEST_F(DC_CellCommands, LipSyncSetsSkipsAndClearsCellsAndUndoRemovesMadeDrawings)
{
    const std::vector<std::pair<bool, UT_String>> sequence{
        {true, UT_String("A")}, {false, UT_String("B")}, {true, UT_String()}, {true, UT_String("2")}};
    DC_ApplyLipsync apply(m_project.get(), true, Select(*m_ink, 0, 0), sequence, m_scene->GetId());
    ASSERT_TRUE(Run(apply));
    // Each entry stands for one frame, counted from the selected frame 0. "A" gets a new drawing,
    // the entry marked false leaves the 1 in frame 1, the empty name clears frame 2, and "2"
    // reuses the existing drawing. Frame 4 lies past the sequence and keeps its 3.
    EXPECT_EQ(Exposed(*m_ink), Names({"A", "1", "-", "2", "3"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    EXPECT_EQ(m_ink->FindDrawing(UT_String("A")), -1);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Exposed(*m_ink), Names({"A", "1", "-", "2", "3"}));
}

} // namespace

namespace {

TEST_F(DC_CellCommands, ClonedPegsInTwoColumnsLoseTheirFramesOnce)
{
    const DopeSheetLevelId pegId = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_PegLevelObj::BuildLevel(UT_String("Peg"), pegId));
    auto* peg = dynamic_cast<AS_PegLevelObj*>(m_scene->GetLevelPtr(pegId));
    ASSERT_TRUE(peg->SetPegDuration(20));
    const DopeSheetLevelId cloneId = m_scene->CloneLevel(pegId, kNoLevelId, true);
    ASSERT_NE(cloneId, kNoLevelId);
    DC_RemoveCellsCommand remove(m_project.get(), true, Select(*m_scene->GetLevelPtr(cloneId), *peg, 2, 4), Mode(1, 0),
                                 m_scene->GetId(), -1);
    ASSERT_TRUE(Run(remove));
    // The clone and the peg share one set of frames, so removing frames 2 to 4 must count once: 20
    // less 3 is 17. Removing them for each column would leave 14.
    EXPECT_EQ(peg->GetPegDuration(), 17);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(peg->GetPegDuration(), 20);
}

} // namespace
