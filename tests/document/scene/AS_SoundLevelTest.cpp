/*
 * Checks how a sound level places, cuts, joins, stores and copies its cells, and how frames map to
 * times in the sound. A test fills m_level through Place or Import, edits it, and compares SpansOf
 * with pairs of start and stop frame, where the stop frame is the first one after the cell. The
 * level runs at 24 frames a second, so a second of sound takes 24 frames, and 6 frames into a cell
 * is 0.25 s. Desc is used to check times, and SoundLevelRoundTrip sends a level through a store
 * and back.
 */
#include "SoundLevelTestSupport.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

using SoundLevel = SoundProject;
using SoundLevelSpans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The result is a copy. A change to it reaches the cell only when it is handed back, through
// SetProperties on the buffer or SetSoundDesc on the level.
MMX_SoundBufferDesc Desc(const AS_DopeSheetSoundCell& cell)
{
    MMX_SoundBufferDesc desc;
    cell.GetProperties(&desc);
    return desc;
}

// Writes the level as a project store would and reads it back into a new level, at the given file version.
std::unique_ptr<AS_SoundLevel> SoundLevelRoundTrip(const AS_SoundLevel& level)
{
    DB_MemFile file;
    {
        // The writer has a block of its own so that it is gone before the file is reset and read
        // from the start.
        CPersistentStore out(file, false);
        out.StoreObject(&level);
    }
    file.Reset();
    CPersistentStore in(file, false);
    // Gives null when the stream holds an object that is not a sound level, so a caller has to
    // check the pointer before using it.
    return std::unique_ptr<AS_SoundLevel>(dynamic_cast<AS_SoundLevel*>(in.LoadDynamic()));
}

} // namespace

TEST_F(SoundLevel, ImportedWavFileCoversItsLengthAtTheProjectRate)
{
    QTemporaryDir dir;
    const std::vector<unsigned char> bytes = WavBytes(22050); // one second
    QFile file(dir.filePath("voice.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing flushes what QFile has buffered. The import opens the file by its path and could
    // otherwise find it incomplete.
    file.close();

    // 1 s x 24 = 24 frames from frame 10.
    EXPECT_EQ(m_level->Import(PL_FileSpec(dir.filePath("voice.wav").toUtf8().constData()), 10), 24);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{10, 34}}));
    UT_String name;
    // The cell stops at 10 + 24 = 34, so frame 33 is its last and 34 is already outside. LastFrame
    // and Range have to agree with this: 33 - 10 + 1 = 24.
    ASSERT_TRUE(m_level->GetCellName(33, name));
    EXPECT_EQ(name, UT_String("voice.wav"));
    EXPECT_FALSE(m_level->GetCellName(34, name));
    EXPECT_EQ(m_level->FirstFrame(), 10);
    EXPECT_EQ(m_level->LastFrame(), 33);
    EXPECT_EQ(m_level->Range(), 24);
    // 1 is the answer for a frame in a cell outside lip-sync mode and 2 for a frame without a
    // cell. The lip-sync test further down gets 0 for a cell in that mode.
    EXPECT_EQ(m_level->GetSoundCellType(12), 1);
    EXPECT_EQ(m_level->GetSoundCellType(40), 2);
}

TEST_F(SoundLevel, ImportStopsAtTheNextCellAndNeverOverACell)
{
    ASSERT_EQ(Place("a.wav", 1, 20), 24);
    EXPECT_EQ(Place("b.wav", 1, 30, 7), 0) << "frame 30 has a cell";
    // The sound needs 24 frames but frame 20 is taken, so it gets 20 - 15 = 5. Only the frames are
    // cut short: the buffer keeps its stop time of a full second.
    EXPECT_EQ(Place("b.wav", 1, 15, 7), 5) << "ends where the next cell begins";
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{15, 20}, {20, 44}}));
    EXPECT_EQ(m_level->GetCells()[0].GetSoundBuffer()->GetProperties().m_stopTime, 1.0f);
    // A null sound places nothing and returns 0, although frame 60 is free.
    EXPECT_EQ(m_level->Import(UT_SharedPtr<MMX_SoundData>(), 60), 0);
}

TEST_F(SoundLevel, SplitThenMergeGivesBackTheCell)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    const MMX_SoundBufferDesc before = Desc(m_level->GetCells()[0]);
    // A split needs something on both sides. Frame 0 would leave nothing before it, 24 is the stop
    // frame and 40 lies beyond the cell, so the single cell must stay whole.
    for (long outside : {0L, 24L, 40L}) {
        m_level->SplitSoundCell(m_level->GetSoundCellAt(0), outside);
        EXPECT_EQ(m_level->GetCells().size(), 1u) << outside;
    }
    // The cut falls at 6 / 24 = 0.25 s, where the first part stops and the second starts. The
    // parts need separate buffers because the times are kept in the buffer.
    m_level->SplitSoundCell(m_level->GetSoundCellAt(5), 6);
    ASSERT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 6}, {6, 24}}));
    const MMX_SoundBufferDesc first = Desc(m_level->GetCells()[0]);
    const MMX_SoundBufferDesc second = Desc(m_level->GetCells()[1]);
    EXPECT_FLOAT_EQ(first.m_stopTime, 0.25f);
    EXPECT_FLOAT_EQ(second.m_startTime, 0.25f);
    EXPECT_NE(m_level->GetCells()[0].GetSoundBuffer(), m_level->GetCells()[1].GetSoundBuffer());

    m_level->MergeSoundCells();
    ASSERT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 24}}));
    const MMX_SoundBufferDesc after = Desc(m_level->GetCells()[0]);
    // Compared exactly and not within a tolerance, so a split followed by a merge may not leave a
    // rounding error in the times.
    EXPECT_EQ(after.m_startTime, before.m_startTime);
    EXPECT_EQ(after.m_stopTime, before.m_stopTime);
}

// Every piece of a cell cut many times plays on from the one before: one call joins them all.
TEST_F(SoundLevel, MergeJoinsAWholeChainOfPiecesAtOnce)
{
    ASSERT_EQ(Place("a.wav", 2, 0), 48);
    ASSERT_EQ(Place("b.wav", 1, 60, 5), 24);
    // Cutting at 1, 3 and so on up to 47 makes 24 cuts and so 25 pieces. With the cell of b.wav
    // the level has 26.
    for (long frame = 1; frame < 48; frame += 2)
        m_level->SplitSoundCell(m_level->GetSoundCellAt(static_cast<int>(frame)), frame);
    ASSERT_EQ(m_level->GetCells().size(), 26u);
    m_level->MergeSoundCells();
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 48}, {60, 84}}));
    EXPECT_FLOAT_EQ(Desc(m_level->GetCells()[0]).m_stopTime, 2.0f);
}

TEST_F(SoundLevel, TrimmingMovesTheSoundTimesWithTheFrames)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    AS_DopeSheetSoundCell* cell = m_level->GetSoundCellAt(0);
    // Trimming the start moves the start frame and the start time together, 6 / 24 = 0.25 s. The
    // argument for the end is a number of frames to take off, 24 - 7 = 17, and 0 changes nothing.
    cell->TrimFrameAtStart(6);
    cell->TrimFrameAtEnd(7);
    cell->TrimFrameAtEnd(0);
    const MMX_SoundBufferDesc desc = Desc(*cell);
    EXPECT_EQ(desc.m_startFrame, 6u);
    EXPECT_EQ(desc.m_stopFrame, 17u);
    EXPECT_FLOAT_EQ(desc.m_startTime, 0.25f);
    EXPECT_FLOAT_EQ(desc.m_stopTime, 17.0f / 24);
}

// Only neighbours that play one sound on, alike in every way, are joined.
TEST_F(SoundLevel, MergeJoinsOnlyCellsOfTheSameSoundLoopAndVolume)
{
    // A case changes one thing about the second half of a split cell, and cells is the count
    // expected after the merge. The unchanged first case shows that the halves do join otherwise.
    // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
    struct Case
    {
        const char* what;
        void (*change)(MMX_SoundBufferDesc&);
        bool otherSound;
        std::size_t cells;
    };
    // The time gap of 0.01 s is less than a frame, about 0.042 s. The halves still touch in
    // frames, so the times alone have to keep them apart.
    const Case cases[] = {
        {"continuing", [](MMX_SoundBufferDesc&) {}, false, 1},
        {"another sound", [](MMX_SoundBufferDesc&) {}, true, 2},
        {"loop count", [](MMX_SoundBufferDesc& d) { d.m_loopCount = 2; }, false, 2},
        {"volume", [](MMX_SoundBufferDesc& d) { d.m_volume = 0.5f; }, false, 2},
        {"envelope", [](MMX_SoundBufferDesc& d) { d.m_envelope.FadeIn(0.1f); }, false, 2},
        {"time gap", [](MMX_SoundBufferDesc& d) { d.m_startTime += 0.01f; }, false, 2},
    };
    for (const Case& c : cases) {
        // Without emptying the level, Place would find frame 0 taken by the cells of the case
        // before and return 0.
        m_level->PurgeForDelete();
        ASSERT_EQ(Place("a.wav", 1, 0), 24);
        m_level->SplitSoundCell(m_level->GetSoundCellAt(0), 10);
        // This refers to a cell in the level's own list, so it must not be used after
        // SetSoundCellList has replaced that list.
        AS_DopeSheetSoundCell& second = const_cast<AS_DopeSheetSoundCell&>(m_level->GetCells()[1]);
        MMX_SoundBufferDesc desc = Desc(second);
        c.change(desc);
        if (c.otherSound) {
            // Another sound of the same length whose times line up exactly.
            std::vector<AS_DopeSheetSoundCell> cells;
            m_level->GetSoundCellList(cells);
            // The old buffer is deleted by hand before its cell is overwritten. release() then
            // gives up the smart pointer's hold, so that the new buffer lives on in the list
            // handed to the level.
            delete cells[1].GetSoundBuffer();
            cells[1] = AS_DopeSheetSoundCell(MMX_SoundBuffer::Create(Sound("b.wav", 1, 9), desc).release());
            m_level->SetSoundCellList(cells);
        } else {
            second.GetSoundBuffer()->SetProperties(desc);
        }
        m_level->MergeSoundCells();
        EXPECT_EQ(m_level->GetCells().size(), c.cells) << c.what;
    }
}

TEST_F(SoundLevel, CellsWithoutSoundAreNeverMerged)
{
    // Default cells are alike in every property, so a merge that compared properties alone could
    // join them. The missing sound has to rule that out.
    m_level->SetSoundCellList({AS_DopeSheetSoundCell(), AS_DopeSheetSoundCell(), AS_DopeSheetSoundCell()});
    m_level->MergeSoundCells();
    EXPECT_EQ(m_level->GetCells().size(), 3u);
}

TEST_F(SoundLevel, DeletingFramesInsideACellLeavesTwoPartsThatDoNotJoin)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 1, 30, 3), 24);
    // Takes out frames 10 to 14 and leaves what follows in place, so the second part starts at
    // frame 15 and at 15 / 24 s.
    m_level->DeleteCells(10, 5, false);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 10}, {15, 24}, {30, 54}})) << "the gap stays";
    // The range is now empty, and true closes it: later cells move back by 5, from 15 to 10 and
    // from 30 to 25. The two parts then touch at frame 10, but the sound jumps there from 10 / 24
    // s to 15 / 24 s, so they remain two cells.
    m_level->DeleteCells(10, 5, true);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 10}, {10, 19}, {25, 49}}));
    EXPECT_FLOAT_EQ(Desc(m_level->GetCells()[1]).m_startTime, 15.0f / 24);
}

TEST_F(SoundLevel, CreatingCellsInsideACellSplitsItAndMovesTheRest)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 1, 30, 3), 24);
    // Four frames go in at 10. The part before stays at 0 to 10, the part after moves from 10 to
    // 14, and b.wav moves from 30 to 34. The parts still add up to 10 + 14 = 24 frames.
    m_level->CreateCells(10, true, 4);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{0, 10}, {14, 28}, {34, 58}}));
}

TEST_F(SoundLevel, CellsMovedPastOthersKeepTheLevelInFrameOrder)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 1, 30, 2), 24);
    // Only the first cell moves, past the second: the cells must still be found by their frames.
    EXPECT_EQ(m_level->MoveAllSoundCellAfterFrame(0, 0, 60), 60);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{30, 54}, {60, 84}}));
    EXPECT_EQ(m_level->FindSoundStartFrame(70), 60);
    EXPECT_EQ(m_level->FindSoundStartFrame(40), 30);
    EXPECT_EQ(m_level->FirstFrame(), 30);
    EXPECT_EQ(m_level->LastFrame(), 83);
}

TEST_F(SoundLevel, ASoundWithoutAnExtensionInItsNameIsImported)
{
    std::vector<unsigned char> const bytes = WavBytes(22050);
    // The bytes come from memory, so there is no file path to tell the kind of sound. Getting 24
    // frames back shows that they were decoded.
    EXPECT_EQ(m_level->Import(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                              UT_String("voice"), 10),
              24);
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelSpans{{10, 34}}));
    // The name takes the extension of what the bytes hold, which is what decodes it.
    UT_String name;
    ASSERT_TRUE(m_level->GetCellName(20, name));
    EXPECT_EQ(name, UT_String("voice.wav"));
}

TEST_F(SoundLevel, EmptyAndSingleFrameLevelsAnswerTheirEdges)
{
    EXPECT_EQ(m_level->FirstFrame(), 0);
    EXPECT_EQ(m_level->LastFrame(), 0);
    EXPECT_EQ(m_level->Range(), 0);
    // -1 means free space without an end. An empty level gives it, and so does frame 70 below,
    // which lies after the last cell.
    EXPECT_EQ(m_level->GetFreeSpaceLength(0), -1);
    EXPECT_EQ(m_level->FindSoundStartFrame(0), -1);
    EXPECT_EQ(m_level->GetLipSyncInfo(0), 0);
    ASSERT_EQ(Place("a.wav", 1, 40), 24);
    ASSERT_EQ(Place("b.wav", 1, 10, 2), 24);
    // The cells cover 10 to 34 and 40 to 64, so 40 - 34 = 6 frames are free from 34 on, and none
    // from inside a cell. The full range is 64 - 10 = 54.
    EXPECT_EQ(m_level->GetFreeSpaceLength(34), 6);
    EXPECT_EQ(m_level->GetFreeSpaceLength(12), 0);
    EXPECT_EQ(m_level->GetFreeSpaceLength(70), -1);
    EXPECT_EQ(m_level->ComputeMaxRange(), 54);
    // Both ends given to IsEmpty count. 33 is the last frame of one cell and 40 the first of the
    // other, so 34 to 39 is empty while a range reaching either of them is not.
    EXPECT_FALSE(m_level->IsEmpty(33, 39));
    EXPECT_TRUE(m_level->IsEmpty(34, 39));
    EXPECT_FALSE(m_level->IsEmpty(35, 40));
}

TEST_F(SoundLevel, LoopingCellIsEditableOnlyWhole)
{
    ASSERT_EQ(Place("a.wav", 1, 10), 24);
    MMX_SoundBufferDesc desc = Desc(m_level->GetCells()[0]);
    desc.m_loopCount = 2;
    // Two rounds of 24 frames from 10 stop at 10 + 48 = 58, which makes 57 the last frame. A range
    // that cuts through the cell at either end is refused; one that holds it whole or misses it is
    // accepted.
    desc.m_stopFrame = 58;
    ASSERT_TRUE(m_level->SetSoundDesc(10, &desc));
    EXPECT_FALSE(m_level->IsEditable(20, 70));
    EXPECT_FALSE(m_level->IsEditable(0, 30));
    EXPECT_TRUE(m_level->IsEditable(10, 57));
    EXPECT_TRUE(m_level->IsEditable(0, 5));
}

TEST_F(SoundLevel, StoredLevelComesBackWithCellsLipSyncAndStreamedFlag)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 0.5f, 30, 4), 12);
    // A cell as an earlier import made it, a frame longer than its sound, keeps the length it was stored with.
    MMX_SoundBufferDesc older = Desc(m_level->GetCells()[0]);
    // Loading must not work the length out again from the sound: that would give 24 in place of
    // 25, and the comparison of spans would fail.
    older.m_stopFrame = 25;
    ASSERT_TRUE(m_level->SetSoundDesc(0, &older));
    m_level->SetStreamed(true);
    m_level->SetActiveLipSync(30, false);
    m_level->SetLipSyncInfo(31, 3);
    m_level->SetLipSyncName(31, UT_String("mouth C"));

    const std::unique_ptr<AS_SoundLevel> loaded = SoundLevelRoundTrip(*m_level);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLevelName(), UT_String("Voice"));
    EXPECT_EQ(SpansOf(*loaded), SpansOf(*m_level));
    EXPECT_TRUE(loaded->IsStreamed());
    EXPECT_EQ(loaded->GetLipSyncInfo(31), 3);
    UT_String name;
    EXPECT_TRUE(loaded->GetLipSyncName(31, name));
    EXPECT_EQ(name, UT_String("mouth C"));
    // The project already holds the sounds: the loaded cells share them.
    EXPECT_EQ(loaded->GetSoundData(30), m_level->GetSoundData(30));
}

TEST_F(SoundLevel, TruncatedStoredLevelThrowsAndLeaksNothing)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    m_level->SetLipSyncInfo(3, 2);
    DB_MemFile file;
    {
        CPersistentStore out(file, false);
        out.StoreObject(m_level.get());
    }
    const std::vector<unsigned char> bytes = BytesOf(file);
    // cut stays below the full size, so the stream is incomplete on each pass, beginning with one
    // that has no bytes at all.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
        const std::unique_ptr<DB_MemFile> part =
            StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
        CPersistentStore in(*part, false);
        // The unique_ptr takes over an object that comes back in spite of the cut, so a failing
        // pass does not leave it behind.
        EXPECT_ANY_THROW(std::unique_ptr<CPersistentObjBase>(in.LoadDynamic())) << cut;
    }
}

TEST_F(SoundLevel, WaveFormOfSilenceIsZeroPairsAtFifteenHundredASecond)
{
    MMX_SoundData::WaveForm pairs;
    // Starts as true so that the false expected below can only come from the call.
    bool stereo = true;
    m_level->GetWaveFormAmplitude(0, 9, pairs, stereo);
    // Frames 0 to 9 are 10 frames, both ends included, and 10 x 1500 / 24 = 625 pairs, although
    // the level has no cell yet. The product comes first because 1500 / 24 is 62.5, which whole
    // numbers would cut to 62.
    EXPECT_EQ(pairs.size(), 10u * 1500 / 24);
    EXPECT_FALSE(stereo);

    ASSERT_EQ(Place("a.wav", 1, 4), 24);
    ASSERT_TRUE(m_level->GetCells()[0].GetSoundBuffer()->ComputeWaveForm(nullptr));
    m_level->GetWaveFormAmplitude(0, 47, pairs, stereo);
    EXPECT_EQ(pairs.size(), 48u * 1500 / 24);
    double start = 0;
    double next = 0;
    double end = 0;
    // The cell starts at 4, so frame 27 is 23 frames in and begins at 23 / 24 s. Frame 28 is the
    // stop frame and 2 comes before the cell, so neither has times to give.
    ASSERT_TRUE(m_level->GetInfoForWaveCell(27, start, next, end));
    EXPECT_NEAR(start, 23.0 / 24, 1e-6);
    EXPECT_NEAR(end, 1.0, 1e-6) << "the last cell ends with the sound";
    EXPECT_FALSE(m_level->GetInfoForWaveCell(28, start, next, end));
    EXPECT_FALSE(m_level->GetInfoForWaveCell(2, start, next, end));
}

TEST_F(SoundLevel, LipSyncRunsThroughTheInstalledRecogniser)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    std::vector<double> rates;
    // Stands in for the real recogniser: it notes the rate of each call and gives a frame the
    // value 1 + frame % 7, so frame 3 gets 4. rates is declared before the override because the
    // lambda refers to it.
    UT_Hook<AS_SoundLevel::LipSyncComputer>::ScopedOverride fake(
        AS_SoundLevel::LipSyncHook(), [&rates](AS_DopeSheetSoundCell& cell, double rate) {
            rates.push_back(rate);
            cell.ClearLipSync(true);
            for (long frame = cell.GetStartFrame(); frame < static_cast<long>(cell.GetStopFrame()); ++frame)
                cell.SetLipSyncInfo(frame, 1 + frame % 7, false);
            return true;
        });
    // Already true here, as no cell has been put into lip-sync mode yet.
    EXPECT_TRUE(m_level->CheckLipSync());
    ASSERT_TRUE(m_level->SetActiveLipSync(3, true));
    EXPECT_EQ(rates, (std::vector<double>{24}));
    EXPECT_EQ(m_level->GetSoundCellType(3), 0);
    EXPECT_TRUE(m_level->IsLipSyncValid(3));
    EXPECT_EQ(m_level->GetLipSyncInfo(3), 4);

    // An edit invalidates; the update recomputes only invalid cells in lip-sync mode.
    m_level->SetLipSyncInfo(3, 2);
    EXPECT_FALSE(m_level->CheckLipSync());
    m_level->UpdateLipSync();
    EXPECT_EQ(rates.size(), 2u);
    EXPECT_TRUE(m_level->CheckLipSync());
    // Leaving the mode keeps the data in the cell, so ContainLipSync still answers true. Frame 40
    // has no cell, so the mode cannot be switched on there.
    m_level->DeactivateLipSyncMode();
    EXPECT_FALSE(m_level->InLipSyncMode(3));
    EXPECT_TRUE(m_level->ContainLipSync());
    EXPECT_FALSE(m_level->SetActiveLipSync(40, true));
}

TEST_F(SoundLevel, ClonesShareTheSharedDataAndCopyCellsIntoBuffersOfTheirOwn)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    m_level->SetStreamed(true);
    // The last argument decides whether the cells are copied: the clone gets them, the duplicate
    // stays empty. Both are new objects that the caller has to delete.
    const std::unique_ptr<AS_ClonableLevel> clone(m_level->Clone(3002, true));
    const std::unique_ptr<AS_ClonableLevel> duplicate(m_level->Duplicate(UT_String("Copy"), 3003, false));
    auto* cloned = dynamic_cast<AS_SoundLevel*>(clone.get());
    auto* duplicated = dynamic_cast<AS_SoundLevel*>(duplicate.get());
    ASSERT_TRUE(cloned && duplicated);
    EXPECT_TRUE(cloned->IsCloneBrotherLevel(m_level.get()));
    EXPECT_FALSE(duplicated->IsCloneBrotherLevel(m_level.get()));
    EXPECT_EQ(SpansOf(*cloned), SpansOf(*m_level));
    // With a buffer of its own, a copied cell can be trimmed or split without changing the times
    // in the source level. The sound data behind the buffers is shared, and the streamed flag is
    // not carried over.
    EXPECT_NE(cloned->GetBufferAt(0), m_level->GetBufferAt(0));
    EXPECT_EQ(cloned->GetSoundData(0), m_level->GetSoundData(0));
    EXPECT_FALSE(cloned->IsStreamed());
    EXPECT_TRUE(duplicated->GetCells().empty());
}
