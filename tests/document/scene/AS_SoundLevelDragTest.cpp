/*
 * Tests copying sound cells into a drag sequence and dropping them on a level. Copy turns a span
 * of frames into a byte store with one record per cell, Records reads that store back field by
 * field, and Drop writes it into a level under a given write mode. A sound's bytes travel once,
 * and later records of the same sound find it through banks filled during the drop. Sounds go to
 * the current project in CAnimationSetObj::s_pAS, so a test that drops elsewhere switches that
 * pointer and puts it back.
 */
#include "SoundLevelTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"

namespace {

using SoundLevelDragSpans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// One cell as it lies in the sequence. A byte count of 0 means that the sound's bytes are not in
// this record.
struct Record
{
    UT_String name;
    MMX_SoundBufferDesc desc;
    bool lipSync = false;
    std::vector<std::int32_t> mouths;
    std::uint32_t byteCount = 0;
};

class SoundDrag : public SoundProject
{
protected:
    std::unique_ptr<DD_DragDataStore> Copy(AS_SoundLevel& level, long first, long count)
    {
        DB_RegisterObjList objects;
        return std::unique_ptr<DD_DragDataStore>(
            dynamic_cast<DD_DragDataStore*>(level.CreateSequence(first, count, objects, DD_DragMode())));
    }

    bool Drop(AS_SoundLevel& level, DD_DragDataStore& sequence, long frame, long count, int writeMode)
    {
        DD_DropMode mode;
        mode.m_writeMode = writeMode;
        // The banks start empty for each drop, so a record without bytes can't lean on a sound
        // from an earlier drop.
        DD_SharedCellsBankList banks;
        DB_RegisterObjList objects;
        return level.DropSequence(frame, count, sequence, mode, banks, objects, false);
    }

    static std::vector<Record> Records(DD_DragDataStore& sequence)
    {
        // Rewound first, since the store may stand at its end after writing or an earlier read.
        sequence.RestartStore();
        CPersistentStore& store = sequence.GetStore();
        std::uint32_t count = 0;
        store >> count;
        std::vector<Record> records(count);
        for (Record& r : records) {
            store >> r.name >> r.desc >> r.lipSync;
            if (r.lipSync) {
                bool flag = false;
                // Two flags stand before the mouths; they are read just to get past them.
                store >> flag >> flag;
                // The store holds no count of mouths: there is one for each frame from start up to
                // but not including stop, so the descriptor must be read first.
                for (std::uint32_t f = r.desc.m_startFrame; f < r.desc.m_stopFrame; ++f) {
                    std::int32_t mouth = 0;
                    UT_String name;
                    store >> mouth >> name;
                    r.mouths.push_back(mouth);
                }
            }
            store >> r.byteCount;
            std::vector<unsigned char> bytes(r.byteCount);
            if (r.byteCount)
                store.LoadBuffer(bytes.data(), bytes.size());
        }
        return records;
    }
};

} // namespace

TEST_F(SoundDrag, CopyOfAnInnerSpanIsRelativeToTheSpanWithItsLipSync)
{
    ASSERT_EQ(Place("a.wav", 1, 5), 24); // frames 5 to 29
    AS_DopeSheetSoundCell& cell = *m_level->GetSoundCellAt(5);
    // Mouths run from 1 to 7 and change with every frame, so a copy shifted by a single frame
    // would show.
    for (long frame = 5; frame < 30; ++frame)
        cell.SetLipSyncInfo(frame, 1 + frame % 7, false);
    const std::unique_ptr<DD_DragDataStore> sequence = Copy(*m_level, 10, 10);
    ASSERT_TRUE(sequence);
    const std::vector<Record> records = Records(*sequence);
    ASSERT_EQ(records.size(), 1u);
    const Record& r = records[0];
    EXPECT_EQ(r.name, UT_String("a.wav"));
    EXPECT_EQ(r.desc.m_startFrame, 0u);
    EXPECT_EQ(r.desc.m_stopFrame, 10u);
    // Frames count from the start of the span, but times count from the start of the sound. The
    // cell begins at 5, so copying 10 to 20 gives (10 - 5) / 24 and (20 - 5) / 24 seconds.
    EXPECT_FLOAT_EQ(r.desc.m_startTime, 5.0f / 24);
    EXPECT_FLOAT_EQ(r.desc.m_stopTime, 15.0f / 24);
    ASSERT_TRUE(r.lipSync);
    std::vector<std::int32_t> expected;
    for (long frame = 10; frame < 20; ++frame)
        expected.push_back(1 + frame % 7);
    EXPECT_EQ(r.mouths, expected);
    // The whole second of sound travels, 22050 samples, although the span uses 10 frames of it.
    EXPECT_EQ(r.byteCount, WavBytes(22050).size());
}

TEST_F(SoundDrag, SoundOfTwoCellsTravelsOnceAndIsFoundAgainOnDrop)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    // Both halves go on using one sound, which is what lets the second record leave out the bytes.
    m_level->SplitSoundCell(m_level->GetSoundCellAt(0), 10);
    MMX_SoundBufferDesc desc;
    m_level->GetSoundDesc(10, &desc);
    desc.m_volume = 0.5f; // keeps the two cells apart after the drop
    m_level->SetSoundDesc(10, &desc);
    const std::unique_ptr<DD_DragDataStore> sequence = Copy(*m_level, 0, 25);
    const std::vector<Record> records = Records(*sequence);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GT(records[0].byteCount, 0u);
    EXPECT_EQ(records[1].byteCount, 0u);

    // Into another project: the bytes become its sound, which the second record finds through the bank.
    CAnimationSetObj other;
    other.InitializeEmptyAnim(UT_String());
    // The frame rate has to match the source project, or the cells would not keep their lengths in
    // frames.
    other.SettingsChanged(s_rate, other.GetCameraWidth(), other.GetCameraHeight());
    CAnimationSetObj::s_pAS = &other;
    {
        std::unique_ptr<AS_SoundLevel> target(AS_SoundLevel::BuildLevel(UT_String("Target"), 3005));
        EXPECT_TRUE(Drop(*target, *sequence, 40, 25, DD_DropMode::eOverwrite));
        // The spans 0 to 10 and 10 to 24 move by 40, the frame of the drop.
        EXPECT_EQ(SpansOf(*target), (SoundLevelDragSpans{{40, 50}, {50, 64}}));
        EXPECT_EQ(target->GetSoundData(40), target->GetSoundData(50));
        EXPECT_EQ(other.GetSoundFileManager()->GetEntries().size(), 1u);
    }
    CAnimationSetObj::s_pAS = m_project.get();
}

TEST_F(SoundDrag, WriteModesInsertOverwriteOrLeaveTheLevel)
{
    struct Case
    {
        int writeMode;
        bool changed;
        SoundLevelDragSpans spans;
    };
    // Spans are pairs of start and stop. The dropped sound covers 10 to 22 but the dropped count
    // is 13, so on insert the rest of the first cell moves from 10 to 23 and the second from 30 to
    // 43. On overwrite frames 10 to 22 are emptied, which leaves 23 to 24 of the first cell.
    const Case cases[] = {
        // Inserting in the middle of a cell splits it and moves the rest by the dropped count.
        {DD_DropMode::eInsert, true, {{0, 10}, {10, 22}, {23, 37}, {43, 67}}},
        // Overwriting empties the dropped frames first; later cells stay.
        {DD_DropMode::eOverwrite, true, {{0, 10}, {10, 22}, {23, 24}, {30, 54}}},
        {DD_DropMode::eNoCell, false, {{0, 24}, {30, 54}}},
    };
    for (const Case& c : cases) {
        // Each case starts from an emptied level, as the drop before has changed it.
        m_level->PurgeForDelete();
        ASSERT_EQ(Place("a.wav", 1, 0), 24);
        ASSERT_EQ(Place("b.wav", 1, 30, 2), 24);
        std::unique_ptr<AS_SoundLevel> source(AS_SoundLevel::BuildLevel(UT_String("Source"), 3009));
        // Place works on m_level, so the source level takes its position while it is being filled
        // and is then swapped back.
        std::swap(source, m_level);
        ASSERT_EQ(Place("c.wav", 0.5f, 0, 3), 12);
        std::swap(source, m_level);
        const std::unique_ptr<DD_DragDataStore> sequence = Copy(*source, 0, 13);
        EXPECT_EQ(Drop(*m_level, *sequence, 10, 13, c.writeMode), c.changed) << c.writeMode;
        EXPECT_EQ(SpansOf(*m_level), c.spans) << c.writeMode;
    }
}

TEST_F(SoundDrag, RecordWithoutSoundPlacesNothingAndTheDropSaysSo)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    const std::unique_ptr<DD_DragDataStore> sequence = Copy(*m_level, 0, 25);
    // Make the byte count 0: the record names a sound no bank knows.
    std::vector<unsigned char> bytes(sequence->GetBuffer(), sequence->GetBuffer() + sequence->GetStoreSize());
    // The record ends with a 4-byte count and then the sound's bytes, so the count starts that far
    // from the end.
    const std::size_t countAt = bytes.size() - WavBytes(22050).size() - 4;
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(countAt));
    std::vector<unsigned char> changed = cut;
    changed.insert(changed.end(), 4, 0);
    // The array is handed to the store below and is not freed here.
    auto* raw = new unsigned char[changed.size()];
    std::copy(changed.begin(), changed.end(), raw);
    DD_DragDataStore nameOnly(raw, changed.size());
    std::unique_ptr<AS_SoundLevel> target(AS_SoundLevel::BuildLevel(UT_String("Target"), 3005));
    // The record still says a.wav, and the current project has a sound of that name on m_level,
    // yet the name alone is not enough to place a cell.
    EXPECT_FALSE(Drop(*target, nameOnly, 0, 25, DD_DropMode::eOverwrite));
    EXPECT_TRUE(target->GetCells().empty());
}

TEST_F(SoundDrag, SecondNameOfOldSequencesIsSkipped)
{
    const std::vector<unsigned char> wav = WavBytes(22050, 6);
    DD_DragDataStore sequence;
    CPersistentStore& store = sequence.GetStore();
    MMX_SoundBufferDesc desc;
    desc.m_stopTime = 0.5f;
    desc.m_startFrame = 2;
    desc.m_stopFrame = 14;
    // Texts of version 40 are 8-bit: a length and the bytes.
    const auto oldText = [&store](const std::string& text) {
        store << static_cast<std::uint32_t>(text.size());
        store.StoreBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    };
    store << std::uint32_t(1);
    oldText("old.wav");
    oldText("second");
    // The false says that there is no lip sync, so the byte count follows at once.
    store << desc << false << static_cast<std::uint32_t>(wav.size());
    store.StoreBuffer(wav.data(), wav.size());
    // Set once everything is written, so that the drop reads the store by the rules of version 40.
    store.SetFileVersion(40);
    EXPECT_TRUE(Drop(*m_level, sequence, 10, 14, DD_DropMode::eOverwrite));
    // The descriptor's frames 2 to 14 are relative to the drop at 10, which gives 12 to 24.
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelDragSpans{{12, 24}}));
    UT_String name;
    m_level->GetCellName(12, name);
    EXPECT_EQ(name, UT_String("old.wav"));
}

TEST_F(SoundDrag, TruncatedSequenceThrowsWithoutLeaving)
{
    // 0.2 seconds are 4.8 frames, rounded up to 5.
    ASSERT_EQ(Place("a.wav", 0.2f, 0), 5);
    // Lip sync makes the record longer by its mouths, so a cut can fall among them as well.
    m_level->SetLipSyncInfo(2, 3);
    const std::unique_ptr<DD_DragDataStore> sequence = Copy(*m_level, 0, 5);
    const std::vector<unsigned char> bytes(sequence->GetBuffer(), sequence->GetBuffer() + sequence->GetStoreSize());
    // The step is a little more than a 61st of the size, which gives at most 61 cuts, from an
    // empty store up to one that lacks just its end.
    for (std::size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 61 + 1) {
        // One byte extra, so that the cut at 0 still has an array with an element.
        auto* raw = new unsigned char[cut + 1];
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut), raw);
        DD_DragDataStore part(raw, cut);
        std::unique_ptr<AS_SoundLevel> target(AS_SoundLevel::BuildLevel(UT_String("Target"), 3005));
        EXPECT_ANY_THROW(Drop(*target, part, 0, 5, DD_DropMode::eOverwrite)) << cut;
    }
}

TEST_F(SoundDrag, DroppedSoundBytesInsertedInsideACellMakeRoomForTheirLength)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    const std::vector<unsigned char> wav = WavBytes(11025, 8); // 13 frames
    DD_DropMode insert;
    insert.m_writeMode = DD_DropMode::eInsert;
    unsigned int placed = 0;
    ASSERT_TRUE(
        m_level->DropSound(wav.data(), static_cast<unsigned int>(wav.size()), UT_String("b.wav"), 10, insert, placed));
    EXPECT_EQ(placed, 12u);
    // Here the rest of the cell moves by the 12 frames placed: 10 to 24 becomes 22 to 36, with no
    // gap after the new cell.
    EXPECT_EQ(SpansOf(*m_level), (SoundLevelDragSpans{{0, 10}, {10, 22}, {22, 36}}));

    DD_DropMode overwrite;
    overwrite.m_writeMode = DD_DropMode::eOverwrite;
    // Frame 12 lies inside the cell just inserted at 10 to 22. The call succeeds but places
    // nothing, so a caller must look at the placed count and not only at the result.
    EXPECT_TRUE(m_level->DropSound(wav.data(), static_cast<unsigned int>(wav.size()), UT_String("b.wav"), 12, overwrite,
                                   placed));
    EXPECT_EQ(placed, 0u) << "a cell covers the frame";
    const char junk[] = "not a sound";
    // Bytes that can't be read as a sound make the drop fail, unlike the covered frame above.
    EXPECT_FALSE(m_level->DropSound(reinterpret_cast<const unsigned char*>(junk), sizeof junk, UT_String("j.wav"), 50,
                                    insert, placed));
}

TEST_F(SoundDrag, LevelPropertiesCarryTheAnnotationAndTheStreamedFlag)
{
    m_level->SetAnnotation(UT_String("music bed"));
    m_level->SetStreamed(true);
    const std::unique_ptr<DD_DragDataStore> properties(m_level->CreateLevelProperties());
    ASSERT_TRUE(properties);
    CPersistentStore& store = properties->GetStore();
    properties->RestartStore();
    DopeSheetLevelId id = 0;
    UT_String name;
    AS_CommonLevelId common;
    // The properties begin with the level's id, its name and its common id, in that order; reading
    // them otherwise would misplace every later field.
    store >> id >> name >> common;
    EXPECT_EQ(id, 3001);
    EXPECT_EQ(name, UT_String("Voice"));
    EXPECT_EQ(common, AS_CommonLevelId(3001));

    std::unique_ptr<AS_SoundLevel> target(AS_SoundLevel::BuildLevel(UT_String("Target"), 3005));
    // The target differs in id and name, and its annotation starts out empty, so whatever appears
    // there came from the properties.
    target->DropProperties(properties.get(), false);
    // The second argument decides whether the properties are applied; with false the level must
    // stay unchanged.
    EXPECT_TRUE(target->GetAnnotation().empty()) << "nothing without apply";
    target->DropProperties(properties.get(), true);
    EXPECT_EQ(target->GetAnnotation(), UT_String("music bed"));
    EXPECT_TRUE(target->IsStreamed());
}
