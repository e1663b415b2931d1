/*
 * Checks edits that change how long drawings are shown: adding and removing exposure, setting
 * exposures, columnating and cycling. Each test compares the cells of a level, written as a list
 * of drawing names with "-" for an empty cell, before and after the edit and mostly through undo
 * and redo. The free functions change the scene at once and return an inverse, which File puts in
 * the history, while command objects go through Run. Pegs have no cells, so their test looks at
 * duration and keys.
 */
#include "document/commands/DC_TimingCommand.h"

#include "CellTestSupport.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/GUT_CommandContext.h"

#include <memory>

namespace {

class DC_TimingCommands : public CellCommandTest
{
protected:
    AS_CellIterator At(const AS_DopeSheetLevelObj& level, int frame)
    {
        AS_CellIterator cell = Select(level, frame, frame);
        // The exposure edits start from the current frame, so the position is set along with the
        // selection.
        cell.SetCurrentPos(frame, Column(level));
        return cell;
    }
    // Files the inverse a free function returns, as its callers do.
    void File(UT_Command* inverse)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(inverse, nullptr);
        History().AddUndo(inverse, UT_String("Timing"));
    }
    // Fills ten frames of the ink level from frame 0 with drawings from to to of the list. Nothing
    // is undone, so a later call overwrites what an earlier one left.
    std::vector<UT_String> Columnate(unsigned exposeEach, unsigned exposeLast, unsigned pingPong, unsigned from = 0,
                                     unsigned to = 2)
    {
        const std::vector<AS_MediaName> media{{UT_String("Ink"), Names({"1", "2", "3"})}};
        UT_Command* inverse =
            DC_AdvancedColumnate(m_project.get(), At(*m_ink, 0), media, 0, from, 0, to, exposeEach, exposeLast, 10,
                                 pingPong, true, GUT_CommandContext(m_scene->GetId()));
        delete inverse;
        std::vector<UT_String> names = Exposed(*m_ink);
        // Cuts the column to the ten filled frames; a shorter one would be padded with empty
        // names.
        names.resize(10);
        return names;
    }
};

TEST_F(DC_TimingCommands, AddingExposureLengthensTheExposureAndUndoShortensIt)
{
    DrawingLevelTestSupport::Expose(*m_paint, {"A", "B", "B", "B", "C"});
    // Frame 2 lies inside the exposure of B, which grows from three cells to five while C moves
    // down.
    File(DC_AddRemoveExposure(m_project.get(), true, 2, At(*m_paint, 2), m_scene->GetId()));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B", "B", "B", "B", "C"}));
    ExpectUndoRedo(*m_paint, {"A", "B", "B", "B", "C"}, {"A", "B", "B", "B", "B", "B", "C"});
}

TEST_F(DC_TimingCommands, AddingExposureAtAnEmptyCellInsertsOneEmptyCell)
{
    // On an empty cell the amount is not followed: 2 is asked for, one cell is inserted.
    File(DC_AddRemoveExposure(m_project.get(), true, 2, At(*m_ink, 3), m_scene->GetId()));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "-", "3"}));
}

TEST_F(DC_TimingCommands, RemovingExposureRemovesCellsFromTheCurrentFrame)
{
    // Cells 1 and 2 go, that is the second 1 and the only 2.
    File(DC_AddRemoveExposure(m_project.get(), true, -2, At(*m_ink, 1), m_scene->GetId()));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"1", "-", "3"});
}

TEST_F(DC_TimingCommands, ExposureOnAPegMovesItsKeysByTheWholeDelta)
{
    const DopeSheetLevelId pegId = m_scene->GetNextLevelId();
    AS_PegLevelObj* peg = AS_PegLevelObj::BuildPeg(UT_String("Peg"), pegId, 10);
    m_scene->AddLevel(peg);
    CFunctionBase* rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
    // Key 6 lies after the edited frame 3, so it has to move with the frames that are added or
    // removed.
    rotation->MakeKeyPoint(6, 30, false, 0, false);
    struct Case
    {
        int delta;
        int duration;
        int key;
    };
    // From duration 10 and key 6, +2 gives 12 and 8, and -2 gives 8 and 4.
    for (const Case c : {Case{2, 12, 8}, Case{-2, 8, 4}}) {
        SCOPED_TRACE(c.delta);
        File(DC_AddRemoveExposure(m_project.get(), true, c.delta, At(*peg, 3), m_scene->GetId()));
        EXPECT_EQ(peg->GetPegDuration(), c.duration);
        EXPECT_TRUE(rotation->IsKeyPoint(c.key));
        EXPECT_FALSE(rotation->IsKeyPoint(6));
        // The inverse and redo replace the peg's functions: look them up again.
        ASSERT_TRUE(History().Undo());
        rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
        EXPECT_EQ(peg->GetPegDuration(), 10);
        EXPECT_TRUE(rotation->IsKeyPoint(6));
        ASSERT_TRUE(History().Redo());
        rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
        EXPECT_EQ(peg->GetPegDuration(), c.duration);
        EXPECT_TRUE(rotation->IsKeyPoint(c.key));
        // Brings back duration 10 and key 6 for the next case, which also needs the fresh pointer.
        ASSERT_TRUE(History().Undo());
        rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
    }
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
}

TEST_F(DC_TimingCommands, SettingTwoExposuresToOneFrameIsUndone)
{
    DrawingLevelTestSupport::Expose(*m_paint, {"A", "A", "A", "B", "B", "B"});
    std::vector<int> none;
    // The scene's levels count the exposures to change by the frames they start in.
    DC_RestoreTimingCommand set(m_project.get(), true, false, 1, none, 6, Select(*m_paint, 0, 5), m_scene->GetId());
    ASSERT_TRUE(Run(set));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B"}));
    ExpectUndoRedo(*m_paint, {"A", "A", "A", "B", "B", "B"}, {"A", "B"});
}

TEST_F(DC_TimingCommands, AdvancedColumnateLoopsOrGoesBackAndForth)
{
    // One pass is 1 1 2 2 3, five frames, so two passes fill the ten.
    EXPECT_EQ(Columnate(2, 1, 0), Names({"1", "1", "2", "2", "3", "1", "1", "2", "2", "3"}));
}

TEST_F(DC_TimingCommands, AdvancedColumnatePingPong)
{
    // The way back starts at 2 and the turn at 1 is not repeated: 1 1 2 2 3, 2 2 1 1, then 2 is
    // cut off by the tenth frame.
    EXPECT_EQ(Columnate(2, 1, 1), Names({"1", "1", "2", "2", "3", "2", "2", "1", "1", "2"}));
}

TEST_F(DC_TimingCommands, AdvancedColumnateEndsForEveryExposure)
{
    struct Case
    {
        unsigned each, last, pingPong, from, to;
    };
    // Exposures of zero, a range of one drawing and a reversed range could keep a fill loop from
    // advancing. Returning at all is the check, so the names are ignored.
    for (const Case c : {Case{0, 0, 0, 0, 2}, Case{0, 0, 1, 0, 2}, Case{3, 0, 0, 1, 1}, Case{0, 0, 1, 1, 1},
                         Case{0, 2, 0, 0, 2}, Case{2, 0, 1, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.each << " " << c.last << " " << c.pingPong << " " << c.from << " "
                                        << c.to);
        Columnate(c.each, c.last, c.pingPong, c.from, c.to);
    }
    // Only the last drawing has frames: it fills them all.
    EXPECT_EQ(Columnate(0, 2, 0), Names({"3", "3", "3", "3", "3", "3", "3", "3", "3", "3"}));
}

TEST_F(DC_TimingCommands, AdvancedColumnateIsUndone)
{
    const std::vector<AS_MediaName> media{{UT_String("Ink"), Names({"A", "B"})}};
    // Two drawings of one frame each repeat over four frames, also covering the empty fourth cell,
    // which undo must empty again.
    File(DC_AdvancedColumnate(m_project.get(), At(*m_paint, 0), media, 0, 0, 0, 1, 1, 1, 4, 0, false,
                              GUT_CommandContext(m_scene->GetId())));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "A", "B"}));
    ExpectUndoRedo(*m_paint, {"A", "B", "B", "-"}, {"A", "B", "A", "B"});
}

TEST_F(DC_TimingCommands, CyclesRepeatTheSelectionBelowItself)
{
    // The count includes the selection itself: 3 adds two copies of three cells, so five cells
    // become eleven.
    DC_CycleCommand cycle(m_project.get(), Select(*m_ink, 0, 2), m_scene->GetId(), 3);
    ASSERT_TRUE(Run(cycle));
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "1", "1", "2", "1", "1", "2", "-", "3"}));
    ExpectUndoRedo(*m_ink, {"1", "1", "2", "-", "3"}, {"1", "1", "2", "1", "1", "2", "1", "1", "2", "-", "3"});
}

TEST_F(DC_TimingCommands, ACycleOfOneInsertsNothing)
{
    DC_CycleCommand cycle(m_project.get(), Select(*m_ink, 0, 2), m_scene->GetId(), 1);
    std::unique_ptr<UT_Command> inverse(cycle.Execute());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    // Even without a change there is an inverse, and running it must leave the cells alone as
    // well.
    ASSERT_NE(inverse, nullptr);
    std::unique_ptr<UT_Command> again(inverse->Execute());
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
}

} // namespace
