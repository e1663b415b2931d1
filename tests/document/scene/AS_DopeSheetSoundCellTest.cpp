/*
 * Checks sound cells, which cover a span of frames with a sound and keep a mouth code and a mouth
 * name for each frame. Tests place a sound on the project's level, take the cell at frame 0 and
 * change or store it; WithLipSync fills in entries that can be told apart. Two helpers turn a cell
 * into bytes and back, and reading has to use the same stream kind, memory or file, as writing
 * did.
 */
#include "SoundLevelTestSupport.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

namespace {

using SoundCell = SoundProject;

// A cell of the level over frames 0 to 23 with a code and name for each of its frames.
AS_DopeSheetSoundCell& WithLipSync(AS_SoundLevel& level)
{
    // This is a reference to the level's own cell, so the entries set here are in the level as
    // well.
    AS_DopeSheetSoundCell& cell = *level.GetSoundCellAt(0);
    cell.ClearLipSync(true);
    for (long frame = 0; frame < static_cast<long>(cell.GetStopFrame()); ++frame) {
        // The codes run from 1 to 7 and repeat, so a 0 found later must be an empty entry. The
        // names hold the frame number: frame 12 gets code 6 and "m12", which shows where an entry
        // came from after a shift.
        cell.SetLipSyncInfo(frame, 1 + static_cast<int>(frame % 7), false);
        cell.SetLipSyncInfo(frame, UT_String("m") + UT_String(std::to_string(frame).c_str()));
    }
    return cell;
}

std::vector<unsigned char> DopeSheetSoundCellWrite(const AS_DopeSheetSoundCell& cell, bool memory)
{
    DB_MemFile file;
    {
        // The store lives in an inner block, so it is finished with before the bytes are taken
        // from the file.
        CPersistentStore out(file, memory);
        out << cell;
    }
    return BytesOf(file);
}

// The returned cell may hold a sound buffer that the caller has to free, which the tests do with a
// unique_ptr or a delete.
AS_DopeSheetSoundCell DopeSheetSoundCellRead(const std::vector<unsigned char>& bytes, bool memory)
{
    const std::unique_ptr<DB_MemFile> file = StreamOf(bytes);
    CPersistentStore in(*file, memory);
    AS_DopeSheetSoundCell cell;
    in >> cell;
    return cell;
}

} // namespace

TEST_F(SoundCell, MovingTheSoundStartRealignsTheLipSyncEntries)
{
    // At 24 frames a second, two seconds of sound fill 48 frames.
    ASSERT_EQ(Place("a.wav", 2, 0), 48);
    AS_DopeSheetSoundCell& cell = WithLipSync(*m_level);
    ASSERT_TRUE(cell.LipSyncIsValid());
    MMX_SoundBufferDesc desc;
    ASSERT_TRUE(cell.GetProperties(&desc));

    // A shift moves frames only: the lip-sync data stays as it is.
    desc.m_startFrame += 5;
    desc.m_stopFrame += 5;
    ASSERT_TRUE(cell.SetProperties(&desc));
    EXPECT_TRUE(cell.LipSyncIsValid());
    EXPECT_EQ(cell.GetMouthCodes().size(), 48u);

    // Half a second is 12 frames. The first 12 entries fall away, 48 - 12 = 36 remain, and the
    // entry of old frame 12 becomes the first.
    desc.m_startTime += 0.5f;
    ASSERT_TRUE(cell.SetProperties(&desc));
    EXPECT_FALSE(cell.LipSyncIsValid());
    ASSERT_EQ(cell.GetMouthCodes().size(), 36u);
    EXPECT_EQ(cell.GetMouthNames().front(), UT_String("m12"));

    // Moving the start back restores the length but not the lost entries. Indexes 0 to 11 come
    // back empty, with code 0 and no name, and "m12" is at index 12 again.
    desc.m_startTime -= 0.5f;
    ASSERT_TRUE(cell.SetProperties(&desc));
    ASSERT_EQ(cell.GetMouthCodes().size(), 48u);
    EXPECT_EQ(cell.GetMouthCodes().front(), 0);
    EXPECT_EQ(cell.GetMouthNames()[11], UT_String());
    EXPECT_EQ(cell.GetMouthNames()[12], UT_String("m12"));
}

TEST_F(SoundCell, LipSyncEntriesReadWriteAndResize)
{
    ASSERT_EQ(Place("a.wav", 10.0f / 24, 0), 10);
    AS_DopeSheetSoundCell& cell = *m_level->GetSoundCellAt(0);
    cell.SetLipSyncInfo(0, 2, true);
    cell.SetLipSyncInfo(3, 5, true);
    cell.SetLipSyncInfo(10, 5, true); // beyond the cell: ignored
    int mouth = 0;
    UT_String name("x");
    // Frame 1 lies between the entries set at 0 and 3, so it exists but is empty. Frame 4 lies
    // past the last entry, so the call answers false.
    ASSERT_TRUE(cell.GetLipSyncInfo(1, mouth, name));
    EXPECT_EQ(mouth, 8) << "no entry reads as the rest mouth";
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(cell.GetLipSyncInfo(4, mouth, name));
    cell.CompleteLipSyncInfo(true);
    // Completing gives 11 entries for a cell of 10 frames, one more than it has, and resizing cuts
    // the list to the 10 frames.
    EXPECT_EQ(cell.GetMouthCodes().size(), 11u);
    cell.ResizeLipSyncInfo();
    EXPECT_EQ(cell.GetMouthCodes().size(), 10u);
    cell.ValidateLipSync();
    EXPECT_TRUE(cell.LipSyncIsValid());
    cell.TrimFrameAtEnd(2);
    EXPECT_FALSE(cell.LipSyncIsValid()) << "a trim always invalidates";
    EXPECT_EQ(cell.GetSize(), 10 + 4 + 64);
}

TEST_F(SoundCell, ExposureTextNamesTheSoundAtEveryPassAndCountsFrames)
{
    ASSERT_EQ(Place("loop.wav", 0.5f, 0), 12);
    AS_DopeSheetSoundCell& cell = *m_level->GetSoundCellAt(0);
    MMX_SoundBufferDesc desc;
    cell.GetProperties(&desc);
    desc.m_loopCount = 3;
    // One pass is 12 frames long, so three passes need 36. The loop count and the stop frame are
    // set together to keep the two in step.
    desc.m_stopFrame = 36;
    cell.SetProperties(&desc);
    // The first frame shows the name and the loop count. Frame 5 shows its number counted from 1,
    // padded to " 6". Frames 12 and 24 start a new pass and show the name again, with 13 and 25.
    EXPECT_EQ(cell.GetExposureSymbole(0, 24), UT_String("loop.wav x3"));
    EXPECT_EQ(cell.GetExposureSymbole(5, 24), UT_String(" 6"));
    EXPECT_EQ(cell.GetExposureSymbole(12, 24), UT_String("loop.wav 13"));
    EXPECT_EQ(cell.GetExposureSymbole(24, 24), UT_String("loop.wav 25"));
    // A cell without a sound gives empty text.
    EXPECT_EQ(AS_DopeSheetSoundCell().GetExposureSymbole(0, 24), UT_String());
}

TEST_F(SoundCell, MemoryStreamCarriesTheSoundAndReusesAnIdenticalOne)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    AS_DopeSheetSoundCell& cell = WithLipSync(*m_level);
    cell.SetLipSyncMode(true);
    const std::vector<unsigned char> memory = DopeSheetSoundCellWrite(cell, true);
    const std::vector<unsigned char> file = DopeSheetSoundCellWrite(cell, false);
    // The memory form must be more than 44100 bytes longer than the file form of the same cell.
    EXPECT_GT(memory.size(), file.size() + 22050 * 2) << "only memory streams carry the bytes";

    AS_DopeSheetSoundCell copy = DopeSheetSoundCellRead(memory, true);
    const std::unique_ptr<MMX_SoundBuffer> owned(copy.GetSoundBuffer());
    ASSERT_NE(copy.GetSoundBuffer(), nullptr);
    EXPECT_EQ(copy.GetSoundData(), cell.GetSoundData());
    EXPECT_EQ(copy.GetMouthCodes(), cell.GetMouthCodes());
    EXPECT_EQ(copy.GetMouthNames(), cell.GetMouthNames());
    EXPECT_TRUE(copy.InLipSyncMode());
    EXPECT_TRUE(copy.LipSyncIsValid());
    EXPECT_EQ(copy.GetSoundBuffer()->GetProperties(), cell.GetSoundBuffer()->GetProperties());
    // Still one entry after the read: the sound in the stream was recognised as the one the
    // project already holds, and no second file was added.
    EXPECT_EQ(m_project->GetSoundFileManager()->GetEntries().size(), 1u);
}

TEST_F(SoundCell, FlagCountsOtherThanTwoAreRead)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    AS_DopeSheetSoundCell& cell = WithLipSync(*m_level);
    cell.SetLipSyncMode(true);
    const std::vector<unsigned char> bytes = DopeSheetSoundCellWrite(cell, false);
    // The flag count follows the name (4 + 2 x 5 bytes) and the description (6 x 4 + 4 bytes).
    const std::size_t at = 4 + 2 * 5 + 6 * 4 + 4;
    // Confirms the computed offset of 42 before bytes are replaced there; a change in the layout
    // stops the test here.
    ASSERT_EQ(bytes[at], 2);
    struct Case
    {
        std::int32_t count;
        std::vector<unsigned char> flags;
        bool valid;
        bool mode;
    };
    for (const Case& c : {Case{0, {}, false, false}, Case{5, {1, 1, 1, 0, 1}, true, true}}) {
        std::vector<unsigned char> changed(bytes.begin(), bytes.begin() + at);
        // The count is written as four bytes, lowest first, so 5 becomes 5, 0, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            changed.push_back(static_cast<unsigned char>(c.count >> shift));
        changed.insert(changed.end(), c.flags.begin(), c.flags.end());
        // Skips the old count of four bytes and its two flags, 6 in all, so the rest of the cell
        // follows the new flags directly.
        changed.insert(changed.end(), bytes.begin() + at + 6, bytes.end());
        AS_DopeSheetSoundCell read = DopeSheetSoundCellRead(changed, false);
        const std::unique_ptr<MMX_SoundBuffer> owned(read.GetSoundBuffer());
        EXPECT_EQ(read.LipSyncIsValid(), c.valid) << c.count;
        EXPECT_EQ(read.InLipSyncMode(), c.mode) << c.count;
        // Equal mouth codes show that the reader used up exactly the stored number of flags, as
        // the codes would otherwise be read from the wrong place. With no flags both states read
        // as false, and with five the extra ones are passed over.
        EXPECT_EQ(read.GetMouthCodes(), cell.GetMouthCodes()) << c.count;
    }
}

// A cell whose sound cannot be had warns, stays without a buffer and still writes the sound it named.
TEST_F(SoundCell, CellWhoseSoundFailedToLoadKeepsItsReference)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    std::vector<unsigned char> bytes = DopeSheetSoundCellWrite(*m_level->GetSoundCellAt(0), false);
    // "a.wav" becomes "a/wav": a name no sound file of the project can have.
    ASSERT_EQ(bytes[4 + 2], '.');
    bytes[4 + 2] = '/';
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    const AS_DopeSheetSoundCell missing = DopeSheetSoundCellRead(bytes, false);
    EXPECT_EQ(missing.GetSoundBuffer(), nullptr);
    EXPECT_EQ(missing.GetStartFrame(), 0u);
    EXPECT_EQ(missing.GetStopFrame(), 0u);
    EXPECT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(missing.GetSoundName(), UT_String("a/wav"));
    // The cell reports 0 for both frames, yet it writes the very bytes it was read from, so saving
    // a project loses nothing while a sound cannot be found.
    EXPECT_EQ(DopeSheetSoundCellWrite(missing, false), bytes);
}

TEST_F(SoundCell, TruncatedCellThrows)
{
    // 0.1 seconds is 2.4 frames, which is rounded up to 3.
    ASSERT_EQ(Place("a.wav", 0.1f, 0), 3);
    AS_DopeSheetSoundCell& cell = WithLipSync(*m_level);
    const std::vector<unsigned char> bytes = DopeSheetSoundCellWrite(cell, true);
    // The step gives at most 97 cuts whatever the size, and the + 1 keeps it above zero for short
    // streams. The first cut is an empty stream, and the whole stream is not among them.
    for (std::size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 97 + 1) {
        const std::unique_ptr<DB_MemFile> part =
            StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
        CPersistentStore in(*part, true);
        std::vector<AS_DopeSheetSoundCell> cells(1);
        EXPECT_ANY_THROW(in >> cells.back()) << cut;
        // The read may have made a buffer before it threw. The cell was built outside the read and
        // survives the exception, so the buffer can still be reached and freed; deleting null does
        // nothing.
        delete cells.back().GetSoundBuffer();
    }
}
