/*
 * Checks the command base that keeps a snapshot of a persistent object in memory and can rebuild
 * it later. StreamIn appends an object with its type id; StreamOut reads from the start, either
 * creating a new object or filling one passed in. Two small probe classes stand in for real
 * objects, and both must be registered by type id before a snapshot can be turned back into an
 * object. The creating form throws on failure, while the filling form returns false.
 */
#include "foundation/commands/UT_StreamCommand.h"

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// A snapshot body that notes how the store it went through was set up.
class SnapshotProbe : public CPersistentObjBase
{
public:
    SnapshotProbe() = default;
    explicit SnapshotProbe(int32_t value) : m_value(value) {}

    void Load(CPersistentStore& store) override
    {
        Note(store);
        store >> m_value;
    }
    void Store(CPersistentStore& store) const override
    {
        Note(store);
        store << m_value;
    }

    int32_t m_value = 0;

    // Static because StreamOut creates its object itself, so the test has no instance to look at
    // until loading is over. Tests that read these reset them first.
    static inline CM_PaletteList* s_palettesSeen = nullptr;
    static inline bool s_memoryStreamSeen = false;

private:
    static void Note(const CPersistentStore& store)
    {
        s_palettesSeen = store.GetPalettes();
        s_memoryStreamSeen = store.IsStream1File();
    }
};

// A class registered beside the probe, to feed a snapshot of the wrong kind.
class OtherProbe : public CPersistentObjBase
{
public:
    void Load(CPersistentStore& store) override { store >> m_text; }
    void Store(CPersistentStore& store) const override { store << m_text; }

    // Also an int32_t, so its data has the same length as SnapshotProbe's; only the type id tells
    // the two snapshots apart.
    int32_t m_text = 0;
};

// Stream commands keep Execute to their subclasses; the tests only snapshot.
class SnapshotCommand : public UT_StreamCommand
{
public:
    using UT_StreamCommand::UT_StreamCommand;
    UT_Command* Execute() override { return nullptr; }
};

} // namespace

// A specialisation has to be declared in the namespace of its template, which is why the unnamed
// namespace is closed and reopened around these two lines. They must also come before the first
// use of the ids, and the two values must differ.
template <> inline constexpr std::uint16_t DB_TypeId<SnapshotProbe> = 0xF1C1;
template <> inline constexpr std::uint16_t DB_TypeId<OtherProbe> = 0xF1C2;

namespace {

class UT_StreamCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Function-local statics are built once and live until the program ends, so the
        // registrations serve every test and are not repeated if the suite is set up again.
        static CPersistentType<SnapshotProbe> const s_probeType("SnapshotProbe");
        static CPersistentType<OtherProbe> const s_otherType("OtherProbe");
    }
};

TEST_F(UT_StreamCommandTest, SnapshotReadsBackAsNewObjectEveryTime)
{
    SnapshotCommand command(nullptr);
    SnapshotProbe original(42);
    command.StreamIn(&original);
    // Changed after the snapshot, so the 42 read below can only come from the stored bytes.
    original.m_value = 0;

    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CPersistentObjBase> copy(command.StreamOut());
        auto* probe = dynamic_cast<SnapshotProbe*>(copy.get());
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->m_value, 42);
    }
}

TEST_F(UT_StreamCommandTest, LaterSnapshotsAppendAndTheFirstIsReadBack)
{
    SnapshotCommand command(nullptr);
    SnapshotProbe first(1);
    SnapshotProbe second(2);
    command.StreamIn(&first);
    const unsigned sizeOfOne = command.GetSize();
    command.StreamIn(&second);
    EXPECT_GT(command.GetSize(), sizeOfOne);

    SnapshotProbe target;
    // The second snapshot lies behind the first; reading starts at the front and so finds 1, not
    // 2.
    EXPECT_TRUE(command.StreamOut(&target));
    EXPECT_EQ(target.m_value, 1);
}

TEST_F(UT_StreamCommandTest, SizeIsTheSnapshotLengthPlusTwelve)
{
    SnapshotCommand command(nullptr);
    EXPECT_EQ(command.GetSize(), 12u);
    SnapshotProbe probe(5);
    command.StreamIn(&probe);
    // Two bytes of type id and four of value.
    EXPECT_EQ(command.GetSize(), 12u + 6u);
}

TEST_F(UT_StreamCommandTest, StoresRunAsMemoryStreamsWithTheCommandsPalettes)
{
    // Never dereferenced: the store only carries the pointer.
    alignas(8) static unsigned char paletteStandIn[8];
    auto* palettes = reinterpret_cast<CM_PaletteList*>(paletteStandIn);
    SnapshotCommand command(palettes);
    SnapshotProbe probe(3);

    // Cleared before each direction, so that storing and loading each have to show the palettes
    // and the memory flag by themselves.
    SnapshotProbe::s_palettesSeen = nullptr;
    SnapshotProbe::s_memoryStreamSeen = false;
    command.StreamIn(&probe);
    EXPECT_EQ(SnapshotProbe::s_palettesSeen, palettes);
    EXPECT_TRUE(SnapshotProbe::s_memoryStreamSeen);

    SnapshotProbe::s_palettesSeen = nullptr;
    SnapshotProbe::s_memoryStreamSeen = false;
    std::unique_ptr<CPersistentObjBase> copy(command.StreamOut());
    EXPECT_EQ(SnapshotProbe::s_palettesSeen, palettes);
    EXPECT_TRUE(SnapshotProbe::s_memoryStreamSeen);
}

TEST_F(UT_StreamCommandTest, ReadingIntoAnObjectOfAnotherClassFailsAndLeavesTheSnapshotUsable)
{
    SnapshotCommand command(nullptr);
    SnapshotProbe probe(9);
    command.StreamIn(&probe);

    OtherProbe other;
    EXPECT_FALSE(command.StreamOut(&other));

    // The failed attempt has already read from the stream, so this read works only if each
    // StreamOut starts again from the beginning.
    SnapshotProbe target;
    EXPECT_TRUE(command.StreamOut(&target));
    EXPECT_EQ(target.m_value, 9);
}

TEST_F(UT_StreamCommandTest, EmptySnapshotFailsToReadAndStaysUsable)
{
    SnapshotCommand command(nullptr);
    // The delete frees the object should the call return one instead of throwing.
    EXPECT_THROW(delete command.StreamOut(), DB_Exception);
    SnapshotProbe target;
    EXPECT_FALSE(command.StreamOut(&target));

    SnapshotProbe probe(4);
    command.StreamIn(&probe);
    EXPECT_TRUE(command.StreamOut(&target));
    EXPECT_EQ(target.m_value, 4);
}

} // namespace
