/*
 * Checks that each kind of peg edit changes the peg, sends one notification, and is undone and
 * redone to the same state. A table gives each kind a builder for its data record; Make turns kind
 * and record into a command, which takes over the functions in the record. The general tests walk
 * this table, and the others look at single kinds: object identity, snapping, proportional scales,
 * ranges, exposure and refusals. They share the fixture's peg, so most loops undo an edit before
 * the next one.
 */
#include "document/commands/DC_UpdatePegCommand.h"

#include "document/commands/ScenePlanningCommandSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using Cmd = DC_UpdatePegCommand;
using Data = Cmd::stPegData_t;
using Kind = AS_DopeSheetUpdateData;

// A copy of the function with one more key.
CFunctionBase* Changed(CFunctionBase* function, int frame, double value)
{
    // Works on a copy because the peg's own function must stay as it is until a command runs. The
    // raw pointer belongs to whoever receives it, normally a command through its record.
    auto copy = function->Duplicate(true);
    copy->MakeKeyPoint(frame, value, false, 0, false);
    return copy.release();
}

// A copy of the path moved east.
C3DFunction* Moved(C3DFunction* path, float east)
{
    auto copy = path->Duplicate(true);
    copy->OffsetFunction(C3DPoint(east, 0, 0));
    return copy.release();
}

double ValueOf(CFunctionBase* function, int frame)
{
    return function->ValueAt(frame);
}

class DC_UpdatePegCommands : public ScenePlanningCommandTest
{
protected:
    using Builder = std::function<Data(DC_UpdatePegCommands&)>;
    // A kind that only restores is tested as the inverse of the kind it undoes: build gives that kind's record.
    struct Case
    {
        Cmd::enPegDataType kind;
        Builder build;
        // Takes its default from kind, so an ordinary row needs two entries; kind must stay
        // declared before it.
        Cmd::enPegDataType forward = kind;
    };

    // Copies of all seven functions, the rotation with one more key, as the restoring kinds carry them.
    Data Copies()
    {
        AS_CommonPegLevel::Attributes& f = Functions();
        Data d;
        d.motionPath = f.motionPath.Get()->Duplicate(true).release();
        d.pivotPath = f.pivotPath.Get()->Duplicate(true).release();
        // The extra key keeps the record different from the peg, so that installing it is a
        // visible change.
        d.rotation = Changed(f.rotationAngle.Get(), 3, 77);
        d.skew = f.skewingAngle.Get()->Duplicate(true).release();
        d.scaleEW = f.scaleEW.Get()->Duplicate(true).release();
        d.scaleNS = f.scaleNS.Get()->Duplicate(true).release();
        d.velocity = f.velocity.Get()->Duplicate(true).release();
        return d;
    }

    // What a transform installs: copies of five functions, the rotation changed; the other two are not read.
    Data FiveFunctions(int proportional)
    {
        Data d = Copies();
        // exchange clears the pointer as the copy is deleted; otherwise the command would receive,
        // and later delete, a function that is already gone.
        delete std::exchange(d.pivotPath, nullptr);
        delete std::exchange(d.velocity, nullptr);
        d.flagA = proportional;
        return d;
    }

    Data NewRotation() { return With1D(Changed(Functions().rotationAngle.Get(), 2, 45)); }
    static Data With1D(CFunctionBase* function)
    {
        Data d;
        // The record only carries the pointer and frees nothing, so it must be handed to a
        // command.
        d.newFunction = function;
        return d;
    }
    static Data With3D(C3DFunction* function)
    {
        Data d;
        d.new3DFunction = function;
        return d;
    }

    // Every kind with a record that changes the fixture's peg.
    static std::vector<Case> Cases();

    // The functions in data belong to the command from here on, so one record must not be used for
    // two commands.
    std::unique_ptr<Cmd> Make(Cmd::enPegDataType kind, const Data& data)
    {
        return std::make_unique<Cmd>(m_project.get(), m_pegId, kind, data, SceneId());
    }
};

// The rows stand in the order of the enum, which a test checks by comparing index and kind; a new
// kind needs its row at the same position. The builders are called only when a row is used, so
// they copy the peg's functions as they are at that moment.
std::vector<DC_UpdatePegCommands::Case> DC_UpdatePegCommands::Cases()
{
    using T = DC_UpdatePegCommands;
    auto offsets = [](T&) {
        Data d;
        d.offsetEW = 1;
        d.offsetNS = 2;
        d.offsetFB = 3;
        return d;
    };
    // The inner function captures the number by value, as it outlives this call.
    auto value = [](double v) {
        return [v](T&) {
            Data d;
            d.value = v;
            return d;
        };
    };
    auto flagA = [](int a) {
        return [a](T&) {
            Data d;
            d.flagA = a;
            return d;
        };
    };
    auto copies = [](int first, int second) {
        return [first, second](T& t) {
            Data d = t.Copies();
            d.firstNumber = first;
            d.secondNumber = second;
            return d;
        };
    };
    auto extend = [](T&) {
        Data d;
        d.firstNumber = 15;
        return d;
    };
    // firstNumber is the new duration and secondNumber the new start frame: 14 frames from frame
    // 2.
    auto changeRange = [](T&) {
        Data d;
        d.firstNumber = 14;
        d.secondNumber = 2;
        d.value = 2;
        return d;
    };
    auto duplicateFrame = [](T&) {
        Data d;
        d.firstNumber = 5;
        d.secondNumber = 8;
        d.flagA = 1;
        d.flagB = 1;
        return d;
    };
    // Frame 15 lies past the peg's last frame, 12, so this row also lengthens the peg, and its
    // undo has to shorten it again.
    auto setKey = [](T&) {
        Data d;
        d.frame = 15;
        d.flagA = d.flagB = d.flagC = 1;
        d.keyPosition = C3DPoint(5, 5, 0);
        d.value = 20;
        d.secondValue = 5;
        d.scaleEWValue = 2;
        d.scaleNSValue = 1.5;
        d.offsetEW = 0.5;
        return d;
    };
    // The peg starts at frame 3, so frame 7 is function frame 4, where the rotation has a key to
    // remove.
    auto clearKey = [](T&) {
        Data d;
        d.frame = 7;
        d.flagA = d.flagB = d.flagC = 1;
        return d;
    };
    auto reset = [](T&) { return Data(); };
    // A third entry marks a kind that is reached by undoing another one: eRestoreDuration, for
    // example, uses the record of eExtend. Each value has to differ from what the fixture's peg
    // holds, since a row without effect fails the test; this is why eAddCompositeForGroup passes 0
    // where the other flags pass 1.
    return {
        {Cmd::eMovePeg, offsets},
        {Cmd::eSplineOffsetNS, value(5)},
        {Cmd::eSplineOffsetEW, value(6)},
        {Cmd::eSplineOffsetFB, value(7)},
        {Cmd::eSplineOffsets, offsets},
        {Cmd::eLoopFlag, flagA(1)},
        {Cmd::eLoopType,
         [](T&) {
             Data d;
             d.loopType = AS_PegLevelObj::eFixedLength;
             return d;
         }},
        {Cmd::eLoopValue, value(25.7)},
        {Cmd::eExtend, extend},
        {Cmd::eRestoreDuration, extend, Cmd::eExtend},
        {Cmd::eRotation, [](T& t) { return t.NewRotation(); }},
        {Cmd::eSkew, [](T& t) { return With1D(Changed(t.Functions().skewingAngle.Get(), 5, 20)); }},
        {Cmd::eScaleNS, [](T& t) { return With1D(Changed(t.Functions().scaleNS.Get(), 2, 4)); }},
        {Cmd::eScaleEW, [](T& t) { return With1D(Changed(t.Functions().scaleEW.Get(), 2, 4)); }},
        {Cmd::eVelocity, [](T& t) { return With1D(Changed(t.Functions().velocity.Get(), 5, 20)); }},
        {Cmd::ePivotPath, [](T& t) { return With3D(Moved(t.Functions().pivotPath.Get(), 3)); }},
        {Cmd::eRotationNoSnap, [](T& t) { return t.NewRotation(); }},
        {Cmd::eSkewNoSnap, [](T& t) { return With1D(Changed(t.Functions().skewingAngle.Get(), 5, 20)); }},
        {Cmd::eScaleNSNoSnap, [](T& t) { return With1D(Changed(t.Functions().scaleNS.Get(), 2, 4)); }},
        {Cmd::eScaleEWNoSnap, [](T& t) { return With1D(Changed(t.Functions().scaleEW.Get(), 2, 4)); }},
        {Cmd::ePivotPathNoSnap, [](T& t) { return With3D(Moved(t.Functions().pivotPath.Get(), 3)); }},
        {Cmd::eVelocityScalingLink, flagA(1)},
        {Cmd::eCurveResolution,
         [](T&) {
             Data d;
             d.firstNumber = 7;
             return d;
         }},
        {Cmd::eMotionPath, [](T& t) { return With3D(Moved(t.Functions().motionPath.Get(), 2)); }},
        {Cmd::eMotionPathNoSnap, [](T& t) { return With3D(Moved(t.Functions().motionPath.Get(), 2)); }},
        {Cmd::eTransform, [](T& t) { return t.FiveFunctions(1); }},
        {Cmd::eTransformNoSnap, [](T& t) { return t.FiveFunctions(0); }},
        {Cmd::eStaticScaleEW, value(2.5)},
        {Cmd::eStaticScaleNS, value(3.5)},
        {Cmd::eStaticRotation, value(15)},
        {Cmd::eStaticSkew, value(5)},
        {Cmd::eKeepProportions, flagA(1)},
        {Cmd::eStaticScales,
         [](T&) {
             Data d;
             d.scaleEWValue = 2;
             d.scaleNSValue = 3;
             return d;
         }},
        {Cmd::eChangeRange, changeRange},
        {Cmd::eRestoreRange, changeRange, Cmd::eChangeRange},
        {Cmd::ePivotAppliesToScaling, flagA(1)},
        {Cmd::eDuplicateFrame, duplicateFrame},
        {Cmd::eRestoreDuplicatedFrame, duplicateFrame, Cmd::eDuplicateFrame},
        {Cmd::eReset, reset},
        {Cmd::eRestoreReset, reset, Cmd::eReset},
        {Cmd::eSetKeyFrame, setKey},
        {Cmd::eRestoreKeyFrame, setKey, Cmd::eSetKeyFrame},
        {Cmd::eClearKeyFrame, clearKey},
        {Cmd::eRestoreClearedKeyFrame, clearKey, Cmd::eClearKeyFrame},
        {Cmd::eGroupOnExport, flagA(1)},
        {Cmd::eAddCompositeForGroup, flagA(0)},
        {Cmd::eUseDrawingPivot,
         [](T&) {
             Data d;
             d.flagA = 1;
             d.flagB = 1;
             d.firstNumber = 3;
             return d;
         }},
        {Cmd::eAddRemoveExposure,
         [](T&) {
             // Frame 6 is inside the peg, which covers 3 to 12, so the two frames lengthen it and
             // leave its start alone.
             Data d;
             d.frame = 6;
             d.firstNumber = 2;
             return d;
         }},
        {Cmd::eRestoreExposure, copies(4, 11)},
        {Cmd::eConstantZ, flagA(1)},
    };
}

TEST_F(DC_UpdatePegCommands, EveryKindIsUndoneAndRedoneExactly)
{
    const std::vector<Case> cases = Cases();
    // A kind added to the enum without a row fails here and cannot go untested.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(Cmd::eKindCount));
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // The distance from the first row is the row's index, which must equal its kind.
        ASSERT_EQ(c.kind, static_cast<int>(&c - cases.data()));
        std::unique_ptr<UT_Command> command(Make(c.forward, c.build(*this)));
        // For eRestoreDuration, eExtend is executed first and the inverse it returns becomes the
        // command under test. The forward command is deleted only after Execute has returned.
        if (c.forward != c.kind) {
            // The edit the restoring kind undoes, made outside the history.
            command.reset(command->Execute());
            ASSERT_EQ(dynamic_cast<Cmd&>(*command).GetKind(), c.kind);
        }
        // Taken after any forward edit, so undo is measured against the state the tested command
        // really started from.
        const PegState before = StateOfPeg();
        // Drops the notification of the forward edit, so that the count below covers Run alone.
        m_recorder.kinds.clear();
        ASSERT_TRUE(Run(*command));
        // The command goes before the undo, so the filed inverse cannot lean on anything the
        // command still owned.
        command.reset();
        const PegState after = StateOfPeg();
        // Without a real change the undo checks below would pass for a command that does nothing.
        EXPECT_NE(after, before);
        ASSERT_EQ(m_recorder.kinds.size(), 1u);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(StateOfPeg(), after);
        // The first undo used the inverse made by Run; this one uses the inverse made by redo.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
        if (c.forward != c.kind) {
            // Back to the state before the forward edit.
            ASSERT_TRUE(History().Redo());
        }
    }
}

TEST_F(DC_UpdatePegCommands, CommandsDroppedUnexecutedDeleteWhatTheyTookOver)
{
    // The leak checker sees a function that nobody deletes, and a double deletion fails at once.
    for (const Case& c : Cases()) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // The restoring kinds receive the record of their forward kind here, which is enough
        // because the command is never executed.
        auto command = Make(c.kind, c.build(*this));
        EXPECT_GT(command->GetSize(), 0u);
    }
}

TEST_F(DC_UpdatePegCommands, NotificationKindFollowsWhatChanged)
{
    // A pivot edit is reported as a pivot change, a static rotation as changed key frames, and the
    // curve resolution and the motion path as a plain peg update.
    const std::vector<std::pair<Cmd::enPegDataType, int>> expected{
        {Cmd::eCurveResolution, Kind::kPegUpdated},      {Cmd::eMotionPath, Kind::kPegUpdated},
        {Cmd::ePivotPath, Kind::kPivotChanged},          {Cmd::ePivotAppliesToScaling, Kind::kPivotChanged},
        {Cmd::eStaticRotation, Kind::kKeyFramesChanged},
    };
    for (const Case& c : Cases()) {
        for (auto [kind, notified] : expected) {
            // Skipped before build is called, so no function is copied for a kind that is not
            // listed.
            if (c.kind != kind)
                continue;
            m_recorder.kinds.clear();
            auto command = Make(c.kind, c.build(*this));
            ASSERT_TRUE(Run(*command));
            EXPECT_EQ(m_recorder.kinds, std::vector<int>{notified}) << kind;
        }
    }
}

TEST_F(DC_UpdatePegCommands, UndoOfARotationPutsBackTheVeryObjectItReplaced)
{
    // Addresses are compared, not contents: an undo that installed an equal copy would fail. The
    // replaced function therefore has to stay alive in the inverse while it is off the peg.
    CFunctionBase* const old = Functions().rotationAngle.Get();
    Data data = NewRotation();
    // Kept only for comparison; the command owns the function once it is made.
    CFunctionBase* const brought = data.newFunction;
    auto command = Make(Cmd::eRotation, data);
    ASSERT_TRUE(Run(*command));
    EXPECT_EQ(Functions().rotationAngle.Get(), brought);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Functions().rotationAngle.Get(), old);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Functions().rotationAngle.Get(), brought);
}

TEST_F(DC_UpdatePegCommands, ReplacingARotationThatHeldItsEndSnapsUnlessTold)
{
    // The rotation's last two keys hold 0; the new one ends at 50.
    CFunctionBase* rotation = Functions().rotationAngle.Get();
    rotation->MakeKeyPoint(8, 0, false, 0, false);
    // Snapping needs both this preference and noSnap at 0, so with it on, the two passes differ in
    // noSnap alone.
    SetSnapPreference(true);
    for (int noSnap : {0, 1}) {
        SCOPED_TRACE(noSnap);
        // The key at 9, the last frame of a ten-frame function, goes to 50 while key 8 stays at 0.
        // With snapping the last key is pulled back to the 0 before it; without, it keeps 50.
        Data data = With1D(Changed(Functions().rotationAngle.Get(), 9, 50));
        data.noSnap = noSnap;
        auto command = Make(Cmd::eRotation, data);
        ASSERT_TRUE(Run(*command));
        CFunctionBase* now = Functions().rotationAngle.Get();
        const auto& keys = now->GetConstPointList();
        const double last = keys.back()->GetNS();
        const double beforeLast = keys[keys.size() - 2]->GetNS();
        if (noSnap)
            EXPECT_DOUBLE_EQ(last, 50.0);
        else
            EXPECT_DOUBLE_EQ(last, beforeLast);
        // The second pass again needs a rotation whose last two keys are equal.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(DC_UpdatePegCommands, ProportionalEastWestScaleGivesTheNorthSouthScaleACopy)
{
    Data data = With1D(Changed(Functions().scaleEW.Get(), 2, 4));
    // For the east-west scale this flag turns on proportional scaling, which makes the edit reach
    // the north-south function too.
    data.flagA = 1;
    auto command = Make(Cmd::eScaleEW, data);
    ASSERT_TRUE(Run(*command));
    CFunctionBase* ew = Functions().scaleEW.Get();
    CFunctionBase* ns = Functions().scaleNS.Get();
    // Two objects with equal contents: a shared one would be changed and deleted through both
    // attributes.
    EXPECT_NE(ns, ew);
    EXPECT_EQ(StoredBytes(*ns), StoredBytes(*ew));
}

TEST_F(DC_UpdatePegCommands, KeepProportionsCopiesAndUndoRestoresTheNorthSouthObject)
{
    // The two scales are copied in opposite directions: the static east-west value takes the
    // north-south 3, while the north-south function takes the contents of the east-west one.
    Functions().staticScale.SetPoint(2.0, 3.0);
    CFunctionBase* const oldNS = Functions().scaleNS.Get();
    Data data;
    data.flagA = 1;
    auto command = Make(Cmd::eKeepProportions, data);
    ASSERT_TRUE(Run(*command));
    EXPECT_DOUBLE_EQ(Functions().staticScale.GetEW(), 3.0);
    EXPECT_EQ(StoredBytes(*Functions().scaleNS.Get()), StoredBytes(*Functions().scaleEW.Get()));
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(Functions().staticScale.GetEW(), 2.0);
    // The very function from before must return, not a copy with the same keys.
    EXPECT_EQ(Functions().scaleNS.Get(), oldNS);
    EXPECT_FALSE(Functions().proportionalScaling);
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Functions().proportionalScaling);
}

TEST_F(DC_UpdatePegCommands, KeepProportionsOffWithAFunctionCanBeUndone)
{
    // Proportions already off: the north-south function the edit replaces must come back on undo, not be deleted
    // while the inverse still names it.
    CFunctionBase* const oldNS = Functions().scaleNS.Get();
    // flagA is left at its default, so proportions stay off and only the function changes.
    Data data;
    data.value = 2;
    data.scaleNS = Changed(oldNS, 2, 5);
    auto command = Make(Cmd::eKeepProportions, data);
    ASSERT_TRUE(Run(*command));
    EXPECT_NE(Functions().scaleNS.Get(), oldNS);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Functions().scaleNS.Get(), oldNS);
    // A second round swaps the two functions again, so a wrong owner left by the first undo would
    // show here.
    ASSERT_TRUE(History().Redo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Functions().scaleNS.Get(), oldNS);
}

TEST_F(DC_UpdatePegCommands, ChangeRangeLoopsOnlyWhenTheRoundedLoopValueSaysSo)
{
    struct Row
    {
        AS_PegLevelObj::enPegLoopTypes_t type;
        double value;
        bool loops;
    };
    // The range is 12 frames from frame 2, so it ends at 13. A fixed length of 12 or a loop until
    // 13 adds nothing, while 20 and 30 go beyond it. A count of 1.4 rounds to one pass and 1.6 to
    // two.
    const Row rows[] = {
        {AS_PegLevelObj::eFixedLength, 12, false},    {AS_PegLevelObj::eFixedLength, 20, true},
        {AS_PegLevelObj::eLoopCount, 1.4, false},     {AS_PegLevelObj::eLoopCount, 1.6, true},
        {AS_PegLevelObj::eLoopUntilFrame, 13, false}, {AS_PegLevelObj::eLoopUntilFrame, 30, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Data data;
        data.firstNumber = 12;
        data.secondNumber = 2;
        data.loopType = row.type;
        data.value = row.value;
        auto command = Make(Cmd::eChangeRange, data);
        ASSERT_TRUE(Run(*command));
        EXPECT_EQ(Peg().GetLoopFlag(), row.loops);
        EXPECT_EQ(Peg().GetPegDuration(), 12);
        EXPECT_EQ(Peg().GetStartFrame(), 2);
        // Each row starts from the fixture's own range, not from the one set before.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(DC_UpdatePegCommands, AddRemoveExposureBeforeThePegMovesItsStart)
{
    struct Row
    {
        int frame;
        int count;
        int start;
        int duration;
    };
    // The peg starts at frame 10 and lasts 10 frames.
    const Row rows[] = {{5, -8, 5, 7}, {5, -3, 7, 10}, {5, 4, 14, 10}, {12, 3, 10, 13}, {12, -2, 10, 8}};
    // Set directly on the peg, outside the history, so the undo of a row returns to start 10.
    Peg().SetStartFrame(10);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.frame) + " " + std::to_string(row.count));
        const PegState before = StateOfPeg();
        Data data;
        data.frame = row.frame;
        data.firstNumber = row.count;
        auto command = Make(Cmd::eAddRemoveExposure, data);
        ASSERT_TRUE(Run(*command));
        EXPECT_EQ(Peg().GetStartFrame(), row.start);
        EXPECT_EQ(Peg().GetPegDuration(), row.duration);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
    }
}

TEST_F(DC_UpdatePegCommands, RemovingFramesAtAKeyHeldToTheNextFrameKeepsThatKey)
{
    // The rotation has a key at function frame 4 and none at 5: removing two frames from there shifts from 5.
    Peg().SetStartFrame(0);
    // With the start at 0, scene frames and function frames are the same numbers.
    const double atKey = ValueOf(Functions().rotationAngle.Get(), 4);
    Data data;
    data.frame = 4;
    data.firstNumber = -2;
    auto command = Make(Cmd::eAddRemoveExposure, data);
    ASSERT_TRUE(Run(*command));
    // Shifting from 4 would have removed the key along with the frames; the duration still falls
    // by the full two, from 10 to 8.
    EXPECT_TRUE(Functions().rotationAngle.Get()->IsKeyPoint(4));
    EXPECT_DOUBLE_EQ(ValueOf(Functions().rotationAngle.Get(), 4), atKey);
    EXPECT_EQ(Peg().GetPegDuration(), 8);
}

TEST_F(DC_UpdatePegCommands, SettingAKeyAfterTheEndLengthensThePeg)
{
    Data data;
    data.frame = 16; // the peg covers 3 … 12
    // flagB alone sets only the rotation, with value as the angle.
    data.flagB = 1;
    data.value = 33;
    auto command = Make(Cmd::eSetKeyFrame, data);
    ASSERT_TRUE(Run(*command));
    // From start 3 the peg must reach frame 16, so it grows from 10 frames to 14.
    EXPECT_EQ(Peg().LastFrame(), 16);
    EXPECT_DOUBLE_EQ(Peg().GetPegRotationAngleValueAt(16), 33.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Peg().LastFrame(), 12);
}

TEST_F(DC_UpdatePegCommands, TheKindsTheCallersLabelHaveNoLabel)
{
    for (int kind = 0; kind < Cmd::eKindCount; ++kind) {
        // The numbers are positions in the enum: 33 and 34 are eChangeRange and eRestoreRange, 37
        // to 43 run from eRestoreDuplicatedFrame to eRestoreClearedKeyFrame. Inserting a kind
        // before them shifts these numbers.
        const bool unlabelled = kind == 33 || kind == 34 || (kind >= 37 && kind <= 43);
        EXPECT_EQ(Cmd::GetLabel(static_cast<Cmd::enPegDataType>(kind)).empty(), unlabelled) << kind;
    }
    EXPECT_EQ(Cmd::GetLabel(Cmd::eMovePeg), UT_String("Move Peg"));
}

TEST_F(DC_UpdatePegCommands, AResetOfAPegAtItsDefaultsIsRefused)
{
    Data none;
    {
        auto reset = Make(Cmd::eReset, none);
        // The first reset succeeds and brings the peg to its defaults, so the second one finds
        // nothing to change.
        ASSERT_TRUE(Run(*reset));
    }
    // Removes the step of the first reset, so the history holds only the known steps when the
    // refusal is tested.
    History().ClearAll();
    FileEarlierSteps();
    m_recorder.kinds.clear();
    const PegState before = StateOfPeg();
    auto again = Make(Cmd::eReset, none);
    EXPECT_FALSE(Run(*again));
    EXPECT_EQ(StateOfPeg(), before);
    // A refused command must neither file a step nor drop the ones already there.
    ExpectEarlierStepsKept();
}

TEST_F(DC_UpdatePegCommands, APegEditOnALevelOfAnotherKindIsRefused)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    // A drawing level, a camera and an id that no level has are refused alike.
    for (DopeSheetLevelId level : {m_drawingId, m_cameraId, DopeSheetLevelId(987654)}) {
        SCOPED_TRACE(level);
        // Built without Make, which always names the peg. Each pass brings a new function, and the
        // refused command has to delete it.
        Cmd command(m_project.get(), level, Cmd::eRotation, NewRotation(), SceneId());
        EXPECT_FALSE(Run(command));
    }
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_UpdatePegCommands, ValidNameComparesWithoutCase)
{
    auto command = Make(Cmd::eMovePeg, Data());
    // The two names differ only in case, which does not make a new name; a different ending does.
    EXPECT_FALSE(command->ValidName(UT_String("peg")));
    EXPECT_TRUE(command->ValidName(UT_String("Peg 2")));
}

} // namespace
