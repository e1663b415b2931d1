/*
 * Loads project bodies assembled by hand and checks which are accepted, which fail and with what
 * message. WriteProject turns a ProjectParts into a memory stream, calling WriteScene for each
 * scene id, and LoadError loads such a stream and reports the DB_Exception, if one is thrown. The
 * tests change one part, cut the bytes short, overwrite single bytes or use the layout of an older
 * version. The version in the parts only shapes the bytes; the reader has to be given the same
 * number separately. The last test treats the column settings alone in the same way.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/support/FullSweeps.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CPenStyleList.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace {

// The parts of a project body, written by hand so that each can be made wrong on its own.
struct ProjectParts
{
    // Ids are written in this order and may repeat. The default values together make a project
    // that loads.
    std::vector<AS_DopeSheetId> scenes = {1, 2};
    // To load, this needs as many ids as there are distinct scenes, and each has to name one of
    // them.
    std::vector<AS_DopeSheetId> order = {1, 2};
    // Zero and negative rates make the load fail.
    std::int32_t frameRate = 12;
    int version = 53;
};

// A scene in the layout of the version: from 53 one composition order, before two.
void WriteScene(CPersistentStore& store, AS_DopeSheetId id, int version)
{
    CDopeSheetObj scene;
    // The scene has no project behind it. Its default levels include drawing level 2004, the one
    // level that the older layout below stores.
    scene.Initialize(id, UT_String("S"), nullptr);
    scene.AddDefaultLevelsForNewScene(500, 375);
    if (version >= 53) {
        store.StoreObject(&scene);
        return;
    }
    // StoreObject on the scene would write the current layout, so the older one is laid out by
    // hand, beginning with the type id.
    store << static_cast<std::uint16_t>(DB_TypeId<CDopeSheetObj>);
    store << static_cast<std::int32_t>(1);
    store.StoreObject(scene.GetLevelPtr(2004));
    store << id << UT_String("S");
    store << static_cast<unsigned char>(255) << static_cast<unsigned char>(255) << static_cast<unsigned char>(255)
          << static_cast<unsigned char>(255) << true;
    // One order stays empty and the other gets a level, so a loaded scene planning order of size 1
    // shows that the two were not mixed up.
    AS_DSCompositionOrder dopeSheetOrder;
    AS_SPCompositionOrder scenePlanningOrder;
    scenePlanningOrder.AddLevel(2004, true);
    store << static_cast<std::int32_t>(2);
    // Orders of older files store no show-child-elements flag.
    store.SetFileVersion(version);
    store.StoreObject(&dopeSheetOrder);
    store.StoreObject(&scenePlanningOrder);
    // The caller goes on writing to this store, and the remaining parts are in the current layout,
    // so the version has to be put back.
    store.SetFileVersion(CPersistentStore::kCurrentFileVersion);
    store << static_cast<std::int32_t>(2004) << static_cast<std::int32_t>(-1);
}

std::unique_ptr<DB_MemFile> WriteProject(const ProjectParts& parts)
{
    auto stream = std::make_unique<DB_MemFile>();
    CPersistentStore store(*stream, true);
    store << static_cast<std::int32_t>(3);
    CM_PaletteList palettes;
    store.StoreObject(&palettes);
    store << static_cast<std::uint32_t>(0);
    store << static_cast<std::uint32_t>(parts.scenes.size());
    for (AS_DopeSheetId id : parts.scenes)
        WriteScene(store, id, parts.version);
    store << static_cast<std::uint32_t>(parts.order.size());
    for (AS_DopeSheetId id : parts.order)
        store << id;
    CPenStyleList pens;
    store.StoreObject(&pens);
    PR_UserColorSettings columns;
    store.StoreObject(&columns);
    store << parts.frameRate << static_cast<std::int32_t>(375) << static_cast<std::int32_t>(500);
    // Files before version 52 end above. With this value in a version 51 file, the reader would
    // leave four bytes unread.
    if (parts.version >= 52)
        store << static_cast<std::uint32_t>(0);
    return stream;
}

// The message of the DB_Exception that loading throws, or nothing when it loads.
std::optional<UT_String> LoadError(DB_MemFile& stream, int version = 53)
{
    // Each call loads into a new project, so nothing of a failed load carries over to the next.
    CAnimationSetObj project;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    try {
        project.Load(store);
    } catch (const DB_Exception& error) {
        // Only DB_Exception counts as a load error. Any other exception escapes and fails the
        // calling test, which the byte damage test relies on.
        return error.GetMessage();
    }
    return std::nullopt;
}

TEST(ProjectLoad, DamagedScenesOrderOrFrameRateAreLoadErrors)
{
    // The order {1} fails by its length; {1, 5} has the right length but names a scene that does
    // not exist. Both give the same message.
    struct Case
    {
        const char* name;
        ProjectParts parts;
        const char* message; // null: any message
    } const cases[] = {
        {"no scene", {{}, {}, 12, 53}, "Animation Set corrupted (invalid map)"},
        {"order one short", {{1, 2}, {1}, 12, 53}, "Animation Set Corrupted (invalid sequence)"},
        {"order names no scene", {{1, 2}, {1, 5}, 12, 53}, "Animation Set Corrupted (invalid sequence)"},
        {"frame rate 0", {{1, 2}, {1, 2}, 0, 53}, nullptr},
        {"negative frame rate", {{1, 2}, {1, 2}, -25, 53}, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DB_MemFile> stream = WriteProject(c.parts);
        std::optional<UT_String> const error = LoadError(*stream);
        ASSERT_TRUE(error.has_value()) << c.name;
        if (c.message) {
            EXPECT_EQ(*error, UT_String(c.message)) << c.name;
        }
    }
    // The unchanged parts must load, or the failures above might come from the way the stream is
    // written.
    std::unique_ptr<DB_MemFile> good = WriteProject(ProjectParts());
    EXPECT_FALSE(LoadError(*good).has_value());
}

TEST(ProjectLoad, EveryTruncationIsALoadError)
{
    std::vector<unsigned char> const bytes = BytesOf(*WriteProject(ProjectParts()));
    // Goes from the empty stream to one byte short of the whole, so no cut may pass for a complete
    // project.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<DB_MemFile> cut = StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        EXPECT_TRUE(LoadError(*cut).has_value()) << length;
    }
}

// Where the second scene's bytes start and end: a project of one scene holds the same bytes up to there, but for the
// count of scenes before them, and the same bytes after, but for the order of the scenes.
std::pair<std::size_t, std::size_t> SecondScene(std::vector<unsigned char> const& bytes)
{
    // The bytes passed in have to come from the default parts, scenes 1 and 2 in that order, since
    // everything below compares them with a project of scene 1 alone.
    ProjectParts one;
    one.scenes = {1};
    one.order = {1};
    std::vector<unsigned char> const fewer = BytesOf(*WriteProject(one));
    std::size_t start = 0;
    // Stops within the count of scenes, 2 against 1. Indexing with at() throws if no difference
    // turns up, instead of reading past the end.
    while (bytes.at(start) == fewer.at(start))
        ++start;
    // Steps over the four-byte count, then through the first scene, which both projects hold,
    // until the second scene of one meets the scene order of the other.
    for (start += sizeof(std::uint32_t); bytes.at(start) == fewer.at(start);)
        ++start;
    std::size_t same = 0;
    // Counts equal bytes from the back, through the shared tail, until the last id of the order
    // differs, 2 against 1.
    while (bytes.at(bytes.size() - 1 - same) == fewer.at(fewer.size() - 1 - same))
        ++same;
    // In front of the tail the larger project has its scene order, a count and two ids. These 12
    // bytes are taken off as well.
    return {start, bytes.size() - same - 3 * sizeof(std::uint32_t)};
}

// Every byte of the project but the second scene, whose layout the first scene's repeats, takes each value; of the
// second scene its first 32 bytes (where its record and first level begin) and one byte in seven after them.
// QD_FULL_SWEEPS=1 (scripts/check-slow sweeps) damages every byte.
TEST(ProjectLoad, CorruptedBytesLoadOrFailCleanly)
{
    std::vector<unsigned char> const bytes = BytesOf(*WriteProject(ProjectParts()));
    auto const [sceneStart, sceneEnd] = SecondScene(bytes);
    // Makes sure that the bounds leave a stretch beyond the first 32 bytes for the sampling to
    // work on.
    ASSERT_LT(sceneStart + 64, sceneEnd);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Counted from sceneStart, offset 34 is skipped because 34 % 7 is 6, while offset 35 is
        // damaged.
        bool const bulk = at >= sceneStart + 32 && at < sceneEnd && (at - sceneStart) % 7 != 0;
        if (bulk && !FullSweeps())
            continue;
        // Zero, the largest positive signed byte and all bits set can turn a count or length into
        // nothing, something huge or something negative.
        for (unsigned char const value : {0x00, 0x7F, 0xFF}) {
            std::vector<unsigned char> damaged = bytes;
            damaged[at] = value;
            std::unique_ptr<DB_MemFile> stream = StreamOf(damaged);
            // The result is dropped because both outcomes are fine: some damaged bytes still give
            // a project that loads.
            LoadError(*stream);
        }
    }
}

TEST(ProjectLoad, OlderProjectIsMarkedModifiedAndRewritesEveryDrawingWhenStored)
{
    ProjectParts old;
    old.version = 51;
    std::unique_ptr<DB_MemFile> stream = WriteProject(old);
    CAnimationSetObj project;
    CPersistentStore reader(*stream, true);
    reader.SetFileVersion(51);
    project.Load(reader);
    // Nothing left over shows that the older layout was read to its very end.
    EXPECT_EQ(stream->GetBytesLeft(), 0u);
    // No edit was made: loading an older version is enough to mark the project as modified. It
    // keeps reporting version 51 until it is stored.
    EXPECT_TRUE(project.IsSomethingModified());
    EXPECT_EQ(project.GetFileVersion(), 51);
    ASSERT_EQ(project.GetNumberOfDopeSheets(), 2u);
    EXPECT_EQ(project.GetDopeSheetAt(1)->GetSPCompositionOrder()->GetSize(), 1);

    DB_MemFile target;
    CPersistentStore writer(target, false);
    // Storing moves the project to version 53 and sets the rewrite-all state on the writer.
    project.Store(writer);
    EXPECT_TRUE(writer.IsRewriteAll());
    EXPECT_EQ(project.GetFileVersion(), 53);

    // The counterpart: a current file loads unmodified, so the flag above is due to the old
    // version.
    std::unique_ptr<DB_MemFile> current = WriteProject(ProjectParts());
    CAnimationSetObj fresh;
    CPersistentStore currentReader(*current, true);
    fresh.Load(currentReader);
    EXPECT_FALSE(fresh.IsSomethingModified());
}

TEST(ProjectLoad, SceneMetTwiceKeepsItsFirstCopy)
{
    ProjectParts twice;
    twice.scenes = {1, 1};
    // A repeated id is no error in itself. If both copies counted, this order of one would be
    // refused like the short order above.
    twice.order = {1};
    std::unique_ptr<DB_MemFile> stream = WriteProject(twice);
    // Two scenes read, one kept: the order of one matches the map of one.
    EXPECT_FALSE(LoadError(*stream).has_value());
}

TEST(ColumnSettings, EntriesSurviveAStoreAndTruncationIsALoadError)
{
    DB_MemFile stream;
    {
        CPersistentStore writer(stream, true);
        // Entries are written in the order in which Store will write them, because the bytes are
        // compared one for one below.
        writer << static_cast<std::uint32_t>(2);
        writer << std::int32_t(1) << std::int32_t(2001) << std::uint8_t(10) << std::uint8_t(20) << std::uint8_t(30)
               << std::uint32_t(140);
        writer << std::int32_t(2) << std::int32_t(2004) << std::uint8_t(1) << std::uint8_t(2) << std::uint8_t(3)
               << std::uint32_t(90);
        writer << static_cast<std::uint32_t>(1);
        writer << std::int32_t(1) << std::int32_t(2003) << std::uint8_t(5) << std::uint8_t(6) << std::uint8_t(7)
               << std::uint32_t(100);
        writer << std::uint8_t(0) << std::uint8_t(1) << std::uint8_t(0) << std::uint8_t(1);
    }
    std::vector<unsigned char> const bytes = BytesOf(stream);
    PR_UserColorSettings settings;
    CPersistentStore reader(stream, true);
    settings.Load(reader);
    EXPECT_EQ(settings.GetColumnSettings().size(), 2u);
    EXPECT_EQ(settings.GetColumnSettings().at({2, 2004}).width, 90u);
    EXPECT_EQ(settings.GetBackgroundColors().at({1, 2003}).blue, 7);

    DB_MemFile again;
    CPersistentStore writer(again, true);
    settings.Store(writer);
    EXPECT_EQ(BytesOf(again), bytes);

    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<DB_MemFile> cut = StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        CPersistentStore cutReader(*cut, true);
        // Each cut gets its own object, so entries read before one failure cannot affect the next
        // load.
        PR_UserColorSettings partial;
        EXPECT_THROW(partial.Load(cutReader), DB_Exception) << length;
    }
}

} // namespace
