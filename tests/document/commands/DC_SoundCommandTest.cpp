/*
 * Places generated sound clips on a sound level, runs the commands that import, remove, shift and
 * lip-sync them, and compares the frames covered, the sound settings and the mouth codes before
 * and after undo and redo. The fixture sets the frame rate, adds the level and hands the commands
 * a cell iterator that selects a single cell of it. For lip-sync, a derived fixture replaces the
 * detection with a predictable one that counts its runs, which shows whether a redo analysed
 * again. Refusals are checked against a history filed beforehand.
 */
#include "document/commands/DC_SoundCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/SoundLevelTestSupport.h"
#include "foundation/files/PL_FileSpec.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Kind = AS_DopeSheetUpdateData;
using Spans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class DC_SoundCommands : public CommandTest
{
protected:
    // Fixes how seconds turn into frames: 0.1 s is 2.4 frames and takes 3, 0.2 s is 4.8 and takes
    // 5, and 1 s takes 24.
    static constexpr int s_rate = 24;

    void SetUp() override
    {
        CommandTest::SetUp();
        // Set before a clip is placed, since the expected spans rest on this rate. The camera size
        // is passed back unchanged.
        m_project->SettingsChanged(s_rate, m_project->GetCameraWidth(), m_project->GetCameraHeight());
        m_scene = m_project->GetCurrentDopeSheet();
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
        // Looked up by id after the level has joined the scene, so the tests work on the level the
        // commands will find.
        m_level = dynamic_cast<AS_SoundLevel*>(m_scene->GetLevelPtr(id));
        m_recorder.kinds.clear();
    }

    // Selects one frame in one column. A default argument cannot name a member, so kNoLevelId
    // stands for the fixture's sound level and is resolved inside.
    AS_CellIterator At(int frame, DopeSheetLevelId level = kNoLevelId) const
    {
        AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
        const DopeSheetLevelId id = level == kNoLevelId ? m_level->GetLevelId() : level;
        // The column is the level's position in the composition order, not its id, so it is looked
        // up again for each iterator.
        const AS_COVisIdx column(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(id));
        AS_CellIterator iterator(m_scene, order);
        iterator.SetSelection(frame, column, frame, column);
        iterator.SetCurrentPos(frame, column);
        return iterator;
    }
    // A clip of that many seconds at the frame; the frames it covers.
    long Place(const char* name, float seconds, long frame, std::int16_t value = 0)
    {
        // At 22050 samples a second, 0.2 s becomes 4410 samples. The clip goes straight into the
        // level without a command, so placing it files no undo step.
        const std::vector<unsigned char> bytes = WavBytes(static_cast<unsigned long>(seconds * 22050), value);
        return m_level->Import(
            m_project->GetSoundFileManager()->CreateWithPtr(UT_String(name), bytes.data(), bytes.size()), frame);
    }
    // The second number of a span is one past the last frame: five frames from 10 give {10, 15}.
    // Sorting makes the comparison independent of the order in which the level keeps its cells.
    Spans SpansOf() const
    {
        Spans spans;
        for (const AS_DopeSheetSoundCell& cell : m_level->GetCells())
            spans.emplace_back(cell.GetStartFrame(), cell.GetStopFrame());
        std::sort(spans.begin(), spans.end());
        return spans;
    }
    // The frame must lie inside a clip, since the pointer found is dereferenced at once. A middle
    // frame will do as well as the first.
    AS_DopeSheetSoundCell& Cell(int frame) { return *m_level->GetSoundCellAt(frame); }

    CDopeSheetObj* m_scene = nullptr;
    AS_SoundLevel* m_level = nullptr;
};

// An analyser that gives frame i of a clip the mouth 1 + (i + runs) % 7 and counts its runs.
class DC_LipSyncCommands : public DC_SoundCommands
{
protected:
    void SetUp() override
    {
        DC_SoundCommands::SetUp();
        Place("speech.wav", 0.2f, 10); // frames 10 to 14
    }
    // Returns a copy, so codes taken before a command stay as they were for the comparison
    // afterwards.
    std::vector<std::uint8_t> Mouths() { return Cell(10).GetMouthCodes(); }

    // Shifts the codes by one for each finished run, so a second analysis cannot be mistaken for
    // the first: the first gives 1 to 5, the second 2 to 6.
    int m_runs = 0;
    // As a member, the replacement lasts as long as the fixture. A test can put its own override
    // over it for a cancelled detection.
    UT_Hook<AS_SoundLevel::LipSyncComputer>::ScopedOverride m_analyser{
        AS_SoundLevel::LipSyncHook(), [this](AS_DopeSheetSoundCell& cell, double) {
            cell.ClearLipSync(true);
            for (std::uint32_t frame = cell.GetStartFrame(); frame < cell.GetStopFrame(); ++frame)
                cell.SetLipSyncInfo(frame, 1 + int(frame - cell.GetStartFrame() + std::uint32_t(m_runs)) % 7, false);
            // Counted after the loop, so the first run still computes with 0.
            ++m_runs;
            // True reports a completed detection; the tests for cancelling return false instead.
            return true;
        }};
};

TEST_F(DC_SoundCommands, ASoundFilePlacedAndUndoneLeavesTheLevelEmpty)
{
    // The import reads from disk, so a real file is needed. The directory and its content go when
    // the test ends.
    QTemporaryDir dir;
    const std::vector<unsigned char> bytes = WavBytes(22050);
    QFile file(dir.filePath("voice.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Closed before the import, so that buffered bytes are in the file when it is read.
    file.close();

    // The function does the import itself and returns the inverse, which the test then files by
    // hand where Run would have done so.
    std::unique_ptr<UT_Command> undo(DC_ImportSoundFile(
        m_project.get(), true, At(6), PL_FileSpec(file.fileName().toUtf8().constData()), m_scene->GetId()));
    ASSERT_NE(undo, nullptr);
    // One second of sound is 24 frames, so a clip placed at 6 stops at 30.
    EXPECT_EQ(SpansOf(), (Spans{{6, 30}}));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kTimingChanged});
    History().AddUndo(std::move(undo), UT_String("Import"));
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(SpansOf().empty());

    // A file that cannot be found gives a null result, so there is nothing to file as an undo
    // step.
    EXPECT_EQ(DC_ImportSoundFile(m_project.get(), true, At(6), PL_FileSpec("/no/such/voice.wav"), m_scene->GetId()),
              nullptr);
}

TEST_F(DC_SoundCommands, RemovingByAMiddleFrameTakesTheClipAndUndoRestoresItFromItsBytes)
{
    Place("voice.wav", 0.5f, 10, 300); // frames 10 to 22
    MMX_SoundBufferDesc desc;
    ASSERT_TRUE(m_level->GetSoundDesc(10, &desc));
    desc.m_startTime = 0.1f;
    desc.m_loopCount = 2;
    desc.m_volume = 0.5f;
    desc.m_envelope.AddPoint(MMX_EnvelopeDesc::TimeAndLevels{0.2f, 0.5f, 0.25f});
    ASSERT_TRUE(m_level->SetSoundDesc(10, &desc));
    // Read back so that the later comparison is with what the level stored, not with what was
    // asked of it.
    ASSERT_TRUE(m_level->GetSoundDesc(10, &desc));
    // Taken after the settings are in place, so any effect they have on the span is part of what
    // undo must restore.
    const Spans before = SpansOf();

    // Frame 15 is inside the clip but not its start; the command has to find the clip from it.
    DC_RemoveSoundCommand remove(m_project.get(), true, At(15), 15, m_scene->GetId());
    ASSERT_TRUE(Run(remove));
    EXPECT_TRUE(SpansOf().empty());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SpansOf(), before);
    MMX_SoundBufferDesc back;
    ASSERT_TRUE(m_level->GetSoundDesc(10, &back));
    // Start time, loop count, volume and envelope must survive along with the sound, so restoring
    // the samples alone would not be enough.
    EXPECT_EQ(back, desc);
    EXPECT_FLOAT_EQ(back.m_volume, 0.5f);
    EXPECT_EQ(back.m_envelope.m_points, desc.m_envelope.m_points);
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(SpansOf().empty());
}

TEST_F(DC_SoundCommands, RemovingWhereNoClipIsRefusedAndKeepsTheHistory)
{
    Place("voice.wav", 0.2f, 10);
    FileEarlierSteps();
    DC_RemoveSoundCommand remove(m_project.get(), true, At(3), 3, m_scene->GetId());
    EXPECT_FALSE(Run(remove));
    ExpectEarlierStepsKept();
    EXPECT_EQ(SpansOf(), (Spans{{10, 15}}));
}

TEST_F(DC_SoundCommands, TheSoundBytesAnUndoHoldsWeighInItsSize)
{
    Place("long.wav", 2.0f, 0);
    DC_RemoveSoundCommand remove(m_project.get(), true, At(0), 0, m_scene->GetId());
    // Executed directly instead of through Run, to get hold of the inverse and ask its size. The
    // caller owns the returned command.
    std::unique_ptr<UT_Command> undo(remove.Execute());
    ASSERT_NE(undo, nullptr);
    // Two seconds of 22050 samples at two bytes each are 88200 bytes. An inverse that holds the
    // sound has to report more than that.
    EXPECT_GT(undo->GetSize(), 2u * 22050 * 2);
}

TEST_F(DC_SoundCommands, UndoingAShiftMovesBackExactlyTheClipsItMoved)
{
    Place("a.wav", 0.1f, 10); // frames 10 to 12
    Place("b.wav", 0.1f, 20);
    Place("c.wav", 0.1f, 30); // inside the span the shifted clips move to
    Place("d.wav", 0.1f, 40);
    int stops = 0;
    // The override refers to the counter above it, which is declared first and so outlives it.
    UT_Hook<MMX_SoundPlayer::StopAll>::ScopedOverride players{MMX_SoundPlayer::StopAllHook(), [&] { ++stops; }};

    // Moves the clips that start from 10 to 20 by 15 frames: 10 goes to 25 and 20 to 35, while 30
    // and 40 stay.
    DC_ShiftSoundCommand shift(m_project.get(), true, At(10), 15, 10, 20, m_scene->GetId());
    ASSERT_TRUE(Run(shift));
    EXPECT_EQ(SpansOf(), (Spans{{25, 28}, {30, 33}, {35, 38}, {40, 43}}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kTimingChanged);

    ASSERT_TRUE(History().Undo());
    // Undo has to know which clips it moved. Moving back whatever starts between 25 and 35 would
    // also take the clip at 30 and put it at 15.
    EXPECT_EQ(SpansOf(), (Spans{{10, 13}, {20, 23}, {30, 33}, {40, 43}}));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(SpansOf(), (Spans{{25, 28}, {30, 33}, {35, 38}, {40, 43}}));
    // A second round shows that the inverse made by redo is as exact as the first one.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SpansOf(), (Spans{{10, 13}, {20, 23}, {30, 33}, {40, 43}}));
}

TEST_F(DC_SoundCommands, AShiftTakesTheClipsStartingAtBothEndsOfItsSpanOnly)
{
    Place("a.wav", 0.1f, 10);
    Place("b.wav", 0.1f, 20);
    Place("c.wav", 0.1f, 23);
    DC_ShiftSoundCommand shift(m_project.get(), true, At(10), -5, 10, 20, m_scene->GetId());
    ASSERT_TRUE(Run(shift));
    // Starts at 10 and 20 both count as inside the span, and the clip starting at 23 does not, so
    // it stays although the one before it moves away.
    EXPECT_EQ(SpansOf(), (Spans{{5, 8}, {15, 18}, {23, 26}}));
}

TEST_F(DC_LipSyncCommands, SwitchingLipSyncOnComputesItAndUndoSwitchesItOff)
{
    DC_ShowHideLipSyncCommand show(m_project.get(), true, At(12), true, m_scene->GetId());
    ASSERT_TRUE(Run(show));
    EXPECT_TRUE(Cell(10).InLipSyncMode());
    EXPECT_EQ(Mouths(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kLipSyncChanged);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Cell(10).InLipSyncMode());
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Cell(10).InLipSyncMode());
    // Still one run after the redo: the mode comes back with the codes already computed.
    EXPECT_EQ(m_runs, 1);
}

// Mouths shown before they were detected would all read as rest: a first detection cancelled leaves the clip out
// of lip-sync mode and records nothing.
TEST_F(DC_LipSyncCommands, ACancelledFirstDetectionLeavesTheModeOffAndRecordsNothing)
{
    // Takes the place of the fixture's analyser until the test ends. It gives up without touching
    // the cell.
    UT_Hook<AS_SoundLevel::LipSyncComputer>::ScopedOverride const cancelled(
        AS_SoundLevel::LipSyncHook(), [](AS_DopeSheetSoundCell&, double) { return false; });
    FileEarlierSteps();
    m_recorder.kinds.clear();
    DC_ShowHideLipSyncCommand show(m_project.get(), true, At(12), true, m_scene->GetId());
    EXPECT_FALSE(Run(show));
    EXPECT_FALSE(Cell(10).InLipSyncMode());
    EXPECT_FALSE(Cell(10).LipSyncInfoExist());
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_LipSyncCommands, ANameAndAPhonemeSetAndUndone)
{
    // A complete detection first: frame 11 gets code 2 and the lip-sync is valid, which is the
    // state the undo has to return to.
    m_level->ComputeLipSync(10);
    ASSERT_TRUE(m_level->IsLipSyncValid(10));
    DC_SetLipSyncNameCommand name(m_project.get(), true, At(11), UT_String(), UT_String("Oh"), m_scene->GetId());
    ASSERT_TRUE(Run(name));
    UT_String text;
    ASSERT_TRUE(m_level->GetLipSyncName(11, text));
    EXPECT_EQ(text, UT_String("Oh"));

    DC_SetLipSyncUserInfoCommand phoneme(m_project.get(), true, At(11), 6, false, m_scene->GetId());
    ASSERT_TRUE(Run(phoneme));
    EXPECT_EQ(m_level->GetLipSyncInfo(11), 6);
    // The last flag of the command was false, so changing a code by hand leaves the lip-sync
    // unvalidated.
    EXPECT_FALSE(m_level->IsLipSyncValid(11));

    // Undo goes backwards, so this one takes back the phoneme and its validity and leaves the name
    // for the next.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_level->GetLipSyncInfo(11), 2);
    EXPECT_TRUE(m_level->IsLipSyncValid(11));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(m_level->GetLipSyncName(11, text));
    EXPECT_EQ(text, UT_String());
    ASSERT_TRUE(History().Redo());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(m_level->GetLipSyncInfo(11), 6);
    EXPECT_FALSE(m_level->IsLipSyncValid(11));
}

TEST_F(DC_LipSyncCommands, APhonemeUndoMarksTheLipSyncValidOnlyWhenItWasValid)
{
    // Data that does not cover the clip is never valid.
    Cell(10).SetLipSyncInfo(10, 3, true);
    DC_SetLipSyncUserInfoCommand validate(m_project.get(), true, At(10), 5, true, m_scene->GetId());
    ASSERT_TRUE(Run(validate));
    // The command asks for validity, but only frame 10 has data in a clip of five frames, so the
    // request has no effect.
    EXPECT_FALSE(m_level->IsLipSyncValid(10));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_level->GetLipSyncInfo(10), 3);
    EXPECT_FALSE(m_level->IsLipSyncValid(10));
}

TEST_F(DC_LipSyncCommands, UndoingARecomputationPutsBackEveryFrameAndRedoDoesNotAnalyseAgain)
{
    m_level->ComputeLipSync(10);
    Cell(10).SetLipSyncInfo(12, UT_String("Ah"));
    Cell(10).SetLipSyncInfo(13, 7, true); // the user's change leaves the lip-sync unvalidated
    // Includes both manual changes, the name on frame 12 and the code 7 on frame 13, which a
    // recomputation overwrites.
    const std::vector<std::uint8_t> before = Mouths();
    const std::vector<UT_String> names = Cell(10).GetMouthNames();

    DC_RecomputeLipSyncCommand recompute(m_project.get(), true, At(11), m_scene->GetId());
    ASSERT_TRUE(Run(recompute));
    const std::vector<std::uint8_t> recomputed = Mouths();
    // The second run, so frame 10 gets 1 + (0 + 1) % 7 = 2.
    EXPECT_EQ(recomputed, (std::vector<std::uint8_t>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(m_level->IsLipSyncValid(10));
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kLipSyncChanged);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Mouths(), before);
    EXPECT_EQ(Cell(10).GetMouthNames(), names);
    // Undo restores the unvalidated state as well as the codes and names.
    EXPECT_FALSE(m_level->IsLipSyncValid(10));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Mouths(), recomputed);
    EXPECT_TRUE(m_level->IsLipSyncValid(10));
    // One run from the direct computation and one from the command. Redo puts back stored results,
    // which also spares the user a second wait.
    EXPECT_EQ(m_runs, 2);
}

TEST_F(DC_LipSyncCommands, ACancelledRecomputationChangesNothingAndRecordsNothing)
{
    m_level->ComputeLipSync(10);
    Cell(10).SetLipSyncInfo(12, UT_String("Ah"));
    const AS_DopeSheetSoundCell::LipSyncState before = Cell(10).GetLipSyncState();
    // A detection cancelled by the user puts the cell back as it found it.
    UT_Hook<AS_SoundLevel::LipSyncComputer>::ScopedOverride const cancelled(
        AS_SoundLevel::LipSyncHook(), [](AS_DopeSheetSoundCell& cell, double) {
            const AS_DopeSheetSoundCell::LipSyncState found = cell.GetLipSyncState();
            cell.ClearLipSync(true);
            cell.SetLipSyncState(found);
            return false;
        });
    FileEarlierSteps();
    m_recorder.kinds.clear();
    DC_RecomputeLipSyncCommand recompute(m_project.get(), true, At(11), m_scene->GetId());
    EXPECT_FALSE(Run(recompute));
    // Compares the complete lip-sync state, so a lost name or a changed validity would show as
    // well as a changed code.
    EXPECT_TRUE(Cell(10).GetLipSyncState() == before);
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_SoundCommands, EveryCommandRefusesOnAColumnThatIsNotASoundLevel)
{
    Place("voice.wav", 0.2f, 0);
    const DopeSheetLevelId drawings = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), drawings));
    // Points at the drawing level's column in the same scene, so the scene is found and the
    // refusal has to come from the kind of level.
    const AS_CellIterator other = At(0, drawings);
    FileEarlierSteps();
    m_recorder.kinds.clear();
    const AS_DopeSheetId scene = m_scene->GetId();
    CAnimationSetObj* project = m_project.get();
    std::vector<std::unique_ptr<UT_Command>> commands;
    commands.emplace_back(new DC_ImportSoundCommand(project, true, other, 0, nullptr, nullptr, scene));
    commands.emplace_back(new DC_RemoveSoundCommand(project, true, other, 0, scene));
    commands.emplace_back(new DC_ShiftSoundCommand(project, true, other, 3, 0, 10, scene));
    commands.emplace_back(new DC_ShowHideLipSyncCommand(project, true, other, true, scene));
    commands.emplace_back(new DC_SetLipSyncNameCommand(project, true, other, UT_String(), UT_String("A"), scene));
    commands.emplace_back(new DC_SetLipSyncUserInfoCommand(project, true, other, 2, true, scene));
    commands.emplace_back(new DC_RecomputeLipSyncCommand(project, true, other, scene));
    for (const auto& command : commands)
        EXPECT_FALSE(Run(*command));
    // The function has no command to run, so its refusal shows as a null result.
    EXPECT_EQ(DC_ImportSoundFile(project, true, other, PL_FileSpec("/tmp/x.wav"), scene), nullptr);
    ExpectEarlierStepsKept();
    // The sound level next to the drawing level must not be picked up in its place.
    EXPECT_EQ(SpansOf(), (Spans{{0, 5}}));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

} // namespace
