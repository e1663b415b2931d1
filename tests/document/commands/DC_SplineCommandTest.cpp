/*
 * Runs the spline commands on a peg and checks that undo and redo reproduce its state exactly. Key
 * edits address the peg by scene frame, while edits of the motion path address points by number.
 * Most tests go through a helper that compares snapshots of the peg around a run, two undos and a
 * redo; the others look at single values, flags or notifications. Undo may replace the path
 * object, so the fixture looks it up afresh on each access. The last tests cover the reset, which
 * has no undo, and levels that are not pegs.
 */
#include "document/commands/DC_SplineCommand.h"

#include "document/commands/ScenePlanningCommandSupport.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/CFunctionBase.h"

#include <memory>
#include <string>

namespace {

using Update = DC_UpdateSplineCommand;
using PointEdit = DC_UpdateSplinePointCommand;
using Kind = AS_DopeSheetUpdateData;

class DC_SplineCommands : public ScenePlanningCommandTest
{
protected:
    // Resolved on every call. A reference kept across an undo may point to a path that the peg no
    // longer uses, so call this again after each step.
    C3DFunction& Path() { return *Functions().motionPath.Get(); }
    // The cast to a reference throws if the point is of another type, which fails the test instead
    // of going on with a wrong object.
    CCatmullPoint& PointOfPath(short number) { return dynamic_cast<CCatmullPoint&>(*Path().GetFunctionPoint(number)); }

    // Runs the edit and checks that undo restores the peg and redo repeats the edit exactly.
    void ExpectExactUndoRedo(UT_Command& command)
    {
        const PegState before = StateOfPeg();
        ASSERT_TRUE(Run(command));
        const PegState after = StateOfPeg();
        // An edit that changed nothing would pass the undo checks without proving anything, so the
        // caller must pick values that differ from the peg's own.
        EXPECT_NE(after, before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(StateOfPeg(), after);
        // Ends on an undo, which leaves the peg as it was found. Loops rely on this to start each
        // round from the same state.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
    }
};

TEST_F(DC_SplineCommands, KeyEditsOfEveryKindUndoAndRedoAtFramesWithAndWithoutKeys)
{
    // The peg starts at 3: frame 7 is function frame 4, where rotation and motion have keys; frame 5 has none.
    for (int kind = Update::eRotation; kind <= Update::eScaleNS; ++kind) {
        for (int frame : {5, 7, 8, 9}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " frame " + std::to_string(frame));
            // Fills in the values for all the kinds at once, so one body serves the whole loop and
            // each kind picks what it needs.
            Update::unSplineData_t data;
            data.frame = frame;
            data.value = 55;
            data.pivot = C3DPoint(2, 3, 0);
            data.nsValue = 0.5;
            data.ewValue = 2.5;
            Update command(m_project.get(), m_pegId, static_cast<Update::enSplineDataType>(kind), data, SceneId());
            ExpectExactUndoRedo(command);
        }
    }
}

TEST_F(DC_SplineCommands, ARotationKeyMadeByTheEditIsRemovedByUndoAndMadeAgainByRedo)
{
    CFunctionBase* rotation = Functions().rotationAngle.Get();
    Update::unSplineData_t data;
    data.frame = 5; // function frame 2
    data.value = 12;
    Update command(m_project.get(), m_pegId, Update::eRotation, data, SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_TRUE(rotation->IsKeyPoint(2));
    // The run writes the number of the key into the command's own data; -1 would mean that no key
    // was recorded.
    EXPECT_NE(command.GetData().keyNumber, -1);
    // The peg is asked by scene frame 5, its function by frame 2, because the peg starts at 3.
    EXPECT_DOUBLE_EQ(Peg().GetPegRotationAngleValueAt(5), 12.0);
    // Checked before the undo, while the list still holds the notifications of the first run
    // alone.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kKeyFramesChanged});
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(rotation->IsKeyPoint(2));
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(rotation->IsKeyPoint(2));
    EXPECT_DOUBLE_EQ(Peg().GetPegRotationAngleValueAt(5), 12.0);
}

TEST_F(DC_SplineCommands, TheEastWestScaleAloneLeavesTheNorthSouthScale)
{
    // Stored bytes show a change to any key of the function, not just to the value at frame 8.
    const auto ns = StoredBytes(*Functions().scaleNS.Get());
    Update::unSplineData_t data;
    data.frame = 8;
    data.ewValue = 4;
    // Given on purpose: an edit of the east-west scale has to ignore the north-south value that
    // comes with it.
    data.nsValue = 9;
    Update command(m_project.get(), m_pegId, Update::eScaleEW, data, SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_DOUBLE_EQ(Peg().GetPegScaleEWValueAt(8), 4.0);
    EXPECT_EQ(StoredBytes(*Functions().scaleNS.Get()), ns);
}

TEST_F(DC_SplineCommands, AddingAndDeletingPathPointsUndoToAnEqualPathOfItsOwn)
{
    // Kept for comparing addresses only. It must not be followed once undo has put another path in
    // place.
    C3DFunction* const original = &Path();
    const auto stored = StoredBytes(Path());
    const std::size_t count = Path().GetPointList().size();
    DC_AddSplinePointCommand add(m_project.get(), m_pegId, C3DPoint(9, 9, 0), 8, false, SceneId(), false, false, false);
    ASSERT_TRUE(Run(add));
    EXPECT_EQ(Path().GetPointList().size(), count + 1);
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kPegUpdated});
    ASSERT_TRUE(History().Undo());
    // Undo installs a different path object with equal content, so equality is checked on the
    // stored bytes and not on identity.
    EXPECT_NE(&Path(), original);
    EXPECT_EQ(StoredBytes(Path()), stored);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Path().GetPointList().size(), count + 1);

    // Starts from the path with the added point, since the redo above was not undone.
    DC_DeleteSplinePointCommand remove(m_project.get(), m_pegId, 1, SceneId(), false);
    ExpectExactUndoRedo(remove);
}

TEST_F(DC_SplineCommands, MovingTheLastPointNeverSnapsAnotherPointResnapsIt)
{
    // The path's last two points hold (0, 0, 0) … make them equal so the path holds its end.
    SetSnapPreference(true);
    const short last = static_cast<short>(Path().GetPointList().size() - 1);
    double frame = 0;
    Path().MovePoint(static_cast<short>(last - 1), C3DPoint(6, 6, 0), frame);
    // With the last two points equal and the preference on, the last point follows the one before
    // it.
    Path().MovePoint(last, C3DPoint(6, 6, 0), frame);

    PointEdit::splinePointData_t data;
    data.keyNumber = last;
    data.position = C3DPoint(1, 2, 0);
    PointEdit moveLast(m_project.get(), m_pegId, PointEdit::eMove, false, data, SceneId());
    ASSERT_TRUE(Run(moveLast));
    // Moving the last point itself is left as asked: x stays 1 and is not pulled back to its
    // neighbour's 6.
    EXPECT_FLOAT_EQ(Path().GetFunctionPoint(last)->GetX(), 1.0f);
    // Makes the two points equal again; the second half needs the held end.
    ASSERT_TRUE(History().Undo());

    data.keyNumber = static_cast<short>(last - 1);
    data.position = C3DPoint(7, 7, 0);
    PointEdit moveInner(m_project.get(), m_pegId, PointEdit::eMove, false, data, SceneId());
    ASSERT_TRUE(Run(moveInner));
    // The edit moved the point before the last to 7, and the last one was taken along.
    EXPECT_FLOAT_EQ(Path().GetFunctionPoint(last)->GetX(), 7.0f);
}

TEST_F(DC_SplineCommands, ShapeOfAllPointsIsUndonePointByPoint)
{
    const auto count = static_cast<short>(Path().GetPointList().size());
    // Gives each point its own shape, so an undo that wrote one common value to all points would
    // be noticed. Point 2 gets bias 0.2, tension 0.4 and continuity -0.2.
    for (short i = 0; i < count; ++i) {
        PointOfPath(i).SetBias(0.1f * i);
        PointOfPath(i).SetTension(0.2f * i);
        PointOfPath(i).SetContinuity(-0.1f * i);
    }
    for (int kind = PointEdit::eBias; kind <= PointEdit::eContinuity; ++kind) {
        SCOPED_TRACE(kind);
        const auto shape = static_cast<PointEdit::enSplinePointDataType>(kind);
        auto read = [&](short i) {
            CCatmullPoint& point = PointOfPath(i);
            return shape == PointEdit::eBias
                       ? point.GetBias()
                       : (shape == PointEdit::eTension ? point.GetTension() : point.GetContinuity());
        };
        PointEdit::splinePointData_t data;
        PointEdit::CopyAllPointParams(Path().GetPointList(), data.points, shape);
        // The path itself must still have its own shape when the command runs. The helper takes
        // that moment as the state to return to, and point 2 has to read 0.2, not 0.9, after the
        // undo.
        PointEdit::RestoreAndSetAllPointParams(Path().GetPointList(), data.points, shape, 0.9f);
        PointEdit command(m_project.get(), m_pegId, shape, true, data, SceneId());
        ExpectExactUndoRedo(command);
        // The helper finishes with the edit undone, so it is redone here to look at the new
        // values.
        ASSERT_TRUE(History().Redo());
        for (short i = 0; i < count; ++i)
            EXPECT_FLOAT_EQ(read(i), 0.9f);
        ASSERT_TRUE(History().Undo());
        EXPECT_FLOAT_EQ(read(2), shape == PointEdit::eBias ? 0.2f : (shape == PointEdit::eTension ? 0.4f : -0.2f));
    }
}

TEST_F(DC_SplineCommands, SinglePointEditsUndoAndRedo)
{
    // Walks through the kinds by number, so it depends on the enumerators from eMove to
    // eConstantInterval being consecutive.
    for (int kind = PointEdit::eMove; kind <= PointEdit::eConstantInterval; ++kind) {
        SCOPED_TRACE(kind);
        PointEdit::splinePointData_t data;
        data.keyNumber = 1;
        data.position = C3DPoint(3, 3, 1);
        data.value = 0.5f;
        data.frame = 3 + 4; // the point's own frame: locking in time also moves a point to the frame
        // The helper demands a visible change, so point 1 must start without the lock and without
        // the constant interval.
        data.lock = 1;
        data.constant = 1;
        PointEdit command(m_project.get(), m_pegId, static_cast<PointEdit::enSplinePointDataType>(kind), false, data,
                          SceneId());
        ExpectExactUndoRedo(command);
    }
}

// Setting a flag a point already has is undone as nothing: the inverse puts the point's own flag back.
TEST_F(DC_SplineCommands, UndoingALockOrConstantIntervalRestoresThePointsOwnFlag)
{
    struct Row
    {
        PointEdit::enSplinePointDataType kind;
        // Plain function pointers suffice, as the lambdas in the table capture nothing.
        bool (*read)(const C3DFunctionPoint&);
        void (*write)(C3DFunctionPoint&, bool);
    };
    const Row rows[] = {
        {PointEdit::eLockInTime, [](const C3DFunctionPoint& p) { return p.GetLockedInTime(); },
         [](C3DFunctionPoint& p, bool v) { p.SetLockInTime(v); }},
        {PointEdit::eLockInSpace, [](const C3DFunctionPoint& p) { return p.GetLockedInSpace(); },
         [](C3DFunctionPoint& p, bool v) { p.SetLockInSpace(v); }},
        {PointEdit::eConstantInterval, [](const C3DFunctionPoint& p) { return p.GetConstantKeyFrame(); },
         [](C3DFunctionPoint& p, bool v) { p.SetConstantKeyFrame(v); }},
    };
    for (const Row& row : rows) {
        for (bool had : {false, true}) {
            SCOPED_TRACE(std::to_string(row.kind) + (had ? " set" : " clear"));
            // Written straight to the point, so the history holds no step for it and the undo
            // below concerns the command alone.
            row.write(*Path().GetFunctionPoint(1), had);
            PointEdit::splinePointData_t data;
            data.keyNumber = 1;
            // Frame 7 is function frame 4, the point's own place, so locking in time does not also
            // move it.
            data.frame = 7;
            data.lock = had;
            data.constant = had;
            PointEdit command(m_project.get(), m_pegId, row.kind, false, data, SceneId());
            ASSERT_TRUE(Run(command));
            ASSERT_TRUE(History().Undo());
            // An inverse that simply flipped the flag would fail here: with the flag set before
            // and set again by the edit, undo would clear it.
            EXPECT_EQ(row.read(*Path().GetFunctionPoint(1)), had);
            ASSERT_TRUE(History().Redo());
            EXPECT_EQ(row.read(*Path().GetFunctionPoint(1)), had);
        }
    }
}

TEST_F(DC_SplineCommands, AResetThatChangesNothingIsRefusedOneThatDoesHasNoUndo)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    DC_ResetSplineCommand reset(m_project.get(), m_pegId, SceneId());
    // Everything already has its reset value, so the earlier steps stay available.
    EXPECT_FALSE(Run(reset));
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());

    Peg().SetSplineOffsetNS(4);
    Functions().staticScale.SetEW(2);
    // The same false as above, but now the peg did change. The result says only that no undo step
    // was filed, not that nothing happened.
    EXPECT_FALSE(Run(reset));
    EXPECT_DOUBLE_EQ(Peg().GetAttributes().splineOffsetNS, 0.0);
    EXPECT_DOUBLE_EQ(Functions().staticScale.GetEW(), 1.0);
    // A reset that takes effect empties the history in both directions, including the steps filed
    // at the start.
    EXPECT_EQ(History().GetUndoCount(), 0u);
    EXPECT_EQ(History().GetRedoCount(), 0u);
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kKeyFramesChanged});
}

TEST_F(DC_SplineCommands, CommandsOnALevelThatIsNotAPegAreRefused)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    std::vector<std::unique_ptr<UT_Command>> commands;
    // A drawing level, a camera level and an id that is meant to match no level: five commands on
    // each, fifteen in all.
    for (DopeSheetLevelId level : {m_drawingId, m_cameraId, DopeSheetLevelId(987654)}) {
        commands.push_back(
            std::make_unique<Update>(m_project.get(), level, Update::eRotation, Update::unSplineData_t{}, SceneId()));
        commands.push_back(std::make_unique<DC_ResetSplineCommand>(m_project.get(), level, SceneId()));
        commands.push_back(std::make_unique<DC_AddSplinePointCommand>(m_project.get(), level, C3DPoint(), 5, false,
                                                                      SceneId(), false, false, false));
        commands.push_back(std::make_unique<DC_DeleteSplinePointCommand>(m_project.get(), level, 1, SceneId(), true));
        commands.push_back(std::make_unique<PointEdit>(m_project.get(), level, PointEdit::eBias, false,
                                                       PointEdit::splinePointData_t{}, SceneId()));
    }
    for (auto& command : commands)
        EXPECT_FALSE(Run(*command));
    // One check after all of them is enough, because a single command that touched the history
    // would already break it.
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

} // namespace
