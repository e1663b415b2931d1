/*
 * Exercises one scene object from the outside: its level list, its composition order, its cameras
 * and its stored form. The fixture gives a test a scene with id 1 and default levels, the test
 * changes it through the scene's methods, and the result is read either from that scene or from a
 * second one loaded out of a memory stream. Level ids are handed out in sequence, so the literal
 * ids in the tests depend on the fixture's setup and on the order in which a test adds or clones
 * levels. Some tests write the stream by hand, to fix the byte layout or to imitate an older file
 * version.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

#include <cstdint>

namespace {

class Scene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scene must have its id and name before the default levels are added. Those levels
        // then take the ids the tests name literally: 2001 for the default camera, 2002 for the
        // camera level, 2003 for the peg and 2004 for the drawing level. One more level added here
        // would shift the ids that follow.
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("One"), nullptr);
        m_scene.AddDefaultLevelsForNewScene(500, 375);
    }

    // Stores the scene (a file store when toFile) and reads it back into a fresh scene.
    std::unique_ptr<CDopeSheetObj> RoundTrip(const CDopeSheetObj& scene, bool toFile)
    {
        // The store's second argument is true for a memory store, hence the negated flag, and
        // writer and reader must agree on it. A file store also changes the scene passed in,
        // despite the const reference: levels marked as deleted are purged from it.
        DB_MemFile stream;
        CPersistentStore writer(stream, !toFile);
        writer.StoreObject(&scene);
        CPersistentStore reader(stream, !toFile);
        std::unique_ptr<CPersistentObjBase> object(reader.LoadDynamic());
        auto* loaded = dynamic_cast<CDopeSheetObj*>(object.get());
        EXPECT_NE(loaded, nullptr);
        // Both pointers name the same object. The base pointer has to let go before the returned
        // one takes over, or the scene would be deleted twice.
        object.release();
        return std::unique_ptr<CDopeSheetObj>(loaded);
    }

    DopeSheetLevelId AddDrawingLevel(const char* name)
    {
        // The id is drawn first because the level is built with it. In a fresh fixture the first
        // call gives 2005.
        DopeSheetLevelId const id = m_scene.GetNextLevelId();
        m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
        return id;
    }

    CDopeSheetObj m_scene;
};

TEST_F(Scene, NewSceneHoldsCameraPegAndDrawingLevelBesideTheDefaultCamera)
{
    ASSERT_EQ(m_scene.GetNumberOfLevel(), 3u);
    // The index is the position in the level list and is independent of the id. The list starts at
    // 2002 because the default camera, 2001, is held outside it.
    EXPECT_EQ(m_scene.GetLevelListElem(0).GetLevel()->GetLevelId(), 2002);
    EXPECT_EQ(m_scene.GetLevelListElem(0).GetLevel()->GetType(), kCameraLevelType);
    EXPECT_EQ(m_scene.GetLevelListElem(1).GetLevel()->GetLevelId(), 2003);
    EXPECT_EQ(m_scene.GetLevelListElem(1).GetLevel()->GetType(), kPegLevelType);
    EXPECT_EQ(m_scene.GetLevelListElem(2).GetLevel()->GetLevelId(), 2004);
    EXPECT_EQ(m_scene.GetLevelListElem(2).GetLevel()->GetType(), kVectorLevelType);
    ASSERT_NE(m_scene.GetDefaultCamera(), nullptr);
    EXPECT_EQ(m_scene.GetDefaultCamera()->GetLevelId(), 2001);
    // The default camera uses up an id but does not count as a level of the list, so looking for
    // its id there finds nothing.
    EXPECT_FALSE(m_scene.IsLevelIdExist(2001));
    EXPECT_EQ(m_scene.GetCurrentCamera(), m_scene.GetLevelPtr(2002));
    EXPECT_EQ(m_scene.GetLastLevelId(), 2004);
    EXPECT_EQ(m_scene.GetLevelPtr(2004)->GetLevelName(), UT_LoadString("IDS_AS_DRAWING_BASE_NAME\0AS_Strings"));
    auto* peg = dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(2003));
    ASSERT_NE(peg, nullptr);
    // The peg refers to the scene's own order object, not to a copy, so a change to the order is
    // seen through both.
    EXPECT_EQ(peg->GetCompositionOrder(), m_scene.GetSPCompositionOrder());
    EXPECT_EQ(m_scene.GetSPCompositionOrder()->GetSize(), 3);
}

TEST_F(Scene, StoredSceneComesBackWithItsLevelsSettingsAndANewDefaultCamera)
{
    m_scene.SetBackgroundColor(VS_RGBA(10, 20, 30, 40));
    m_scene.SetVisible(false);
    m_scene.RenameLevel(2003, UT_String("Walk"));
    m_scene.GetLevelPtr(2004)->SetAnnotation(UT_String("note"));

    std::unique_ptr<CDopeSheetObj> loaded = RoundTrip(m_scene, false);
    ASSERT_EQ(loaded->GetNumberOfLevel(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->GetLevelListElem(i).GetLevel()->GetLevelId(),
                  m_scene.GetLevelListElem(i).GetLevel()->GetLevelId());
        EXPECT_EQ(loaded->GetLevelListElem(i).GetLevel()->GetLevelName(),
                  m_scene.GetLevelListElem(i).GetLevel()->GetLevelName());
    }
    EXPECT_EQ(loaded->GetId(), AS_DopeSheetId(1));
    EXPECT_EQ(loaded->GetName(), UT_String("One"));
    EXPECT_EQ(loaded->GetBackgroundColor(), VS_RGBA(10, 20, 30, 40));
    EXPECT_FALSE(loaded->IsVisible());
    EXPECT_EQ(loaded->GetLevelPtr(2004)->GetAnnotation(), UT_String("note"));
    EXPECT_EQ(loaded->GetLastLevelId(), 2004);
    EXPECT_EQ(loaded->GetCurrentCamera(), loaded->GetLevelPtr(2002));
    EXPECT_EQ(loaded->GetSPCompositionOrder()->GetSize(), 3);
    // The order keeps a pointer back to its scene. After a load it must name the new scene, since
    // the source scene may be gone by the time it is used.
    EXPECT_EQ(loaded->GetSPCompositionOrder()->GetDopeSheet(), loaded.get());
    // The loaded scene gets its default camera from this call. The camera draws the id after the
    // restored last id, 2004 + 1 = 2005, and not the 2001 that the source scene's camera has. Had
    // the last id not been restored, the new camera could collide with a loaded level.
    loaded->AddDefaultCamera(500, 375);
    EXPECT_EQ(loaded->GetDefaultCamera()->GetLevelId(), 2005);
}

TEST_F(Scene, BackgroundIsStoredRedBlueGreenAlpha)
{
    m_scene.SetBackgroundColor(VS_RGBA(1, 2, 3, 4));
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    // Store is called directly and not through StoreObject, so no type id stands in front and the
    // stream begins with the level count.
    m_scene.Store(writer);
    std::vector<unsigned char> const bytes = BytesOf(stream);
    // After the levels: the id (4 bytes), the name "One" (4 + 6 bytes), then the colour.
    DB_MemFile levelsOnly;
    // Writing the count and the levels on their own measures how many bytes they take, so the test
    // need not know the size of a level. The writes have to repeat the start of the scene's Store
    // exactly, because any difference moves the offset of the colour.
    CPersistentStore levels(levelsOnly, true);
    levels << static_cast<std::int32_t>(m_scene.GetNumberOfLevel());
    for (std::size_t i = 0; i < m_scene.GetNumberOfLevel(); ++i)
        levels.StoreObject(m_scene.GetLevelListElem(i).GetLevel());
    std::size_t const colourAt = levelsOnly.GetLength() + 4 + 10;
    // The colour was set as red 1, green 2, blue 3, alpha 4, and the bytes read 1, 3, 2, 4. Green
    // and blue are swapped in the stream only. Changing this order would alter the colours of
    // scenes already stored.
    EXPECT_EQ(bytes.at(colourAt), 1);
    EXPECT_EQ(bytes.at(colourAt + 1), 3);
    EXPECT_EQ(bytes.at(colourAt + 2), 2);
    EXPECT_EQ(bytes.at(colourAt + 3), 4);
}

TEST_F(Scene, OlderSceneKeepsTheSecondOfItsTwoOrders)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    // The version has to be set before the first write, and to the same number on the reader,
    // because it selects the layout with two orders.
    writer.SetFileVersion(52);
    writer << static_cast<std::int32_t>(1);
    writer.StoreObject(m_scene.GetLevelPtr(2004));
    writer << AS_DopeSheetId(4) << UT_String("Old");
    // In stream order this is red 9, blue 8, green 7 and alpha 255, which loads as VS_RGBA(9, 7,
    // 8, 255).
    writer << static_cast<unsigned char>(9) << static_cast<unsigned char>(8) << static_cast<unsigned char>(7)
           << static_cast<unsigned char>(255) << true;
    // The two orders differ in size and visibility so that the result shows which one was kept.
    // The first holds two entries, the second a single hidden one. A loaded order of size 1 whose
    // entry is not visible can only be the second.
    AS_DSCompositionOrder first;
    first.AddLevel(2004, true);
    first.AddLevel(7777, true);
    AS_SPCompositionOrder second;
    second.AddLevel(2004, true);
    second.SetSceneVisible(0, false);
    writer << static_cast<std::int32_t>(2);
    writer.StoreObject(&first);
    writer.StoreObject(&second);
    // With -1 written last and no camera level in the list, the loaded scene ends up without a
    // current camera.
    writer << static_cast<std::int32_t>(2004) << static_cast<std::int32_t>(-1);

    CPersistentStore reader(stream, true);
    reader.SetFileVersion(52);
    CDopeSheetObj loaded;
    loaded.Load(reader);
    ASSERT_EQ(loaded.GetSPCompositionOrder()->GetSize(), 1);
    EXPECT_FALSE(loaded.GetSPCompositionOrder()->IsSceneVisible(0));
    EXPECT_EQ(loaded.GetBackgroundColor(), VS_RGBA(9, 7, 8, 255));
    EXPECT_EQ(loaded.GetCurrentCamera(), nullptr);
}

TEST_F(Scene, DeletedLevelIsReplacedInPlaceByALevelOfTheSameId)
{
    // Deleting only marks the list entry: the level keeps its place and can still be found by id.
    // It does leave the composition order at once, where its index becomes -1.
    m_scene.DeleteLevel(2003, false);
    EXPECT_TRUE(m_scene.GetLevelListElem(1).IsDeleted());
    EXPECT_NE(m_scene.GetLevelPtr(2003), nullptr);
    EXPECT_EQ(m_scene.GetSPCompositionOrder()->GetIdxFromLevelId(2003), -1);

    // The new peg carries the id of the deleted one, so it takes over slot 1 instead of being
    // appended. The count stays 3, the mark is cleared and the level is back in the order.
    m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("Back"), 2003, 5));
    ASSERT_EQ(m_scene.GetNumberOfLevel(), 3u);
    EXPECT_FALSE(m_scene.GetLevelListElem(1).IsDeleted());
    EXPECT_EQ(m_scene.GetLevelPtr(2003)->GetLevelName(), UT_String("Back"));
    EXPECT_GE(m_scene.GetSPCompositionOrder()->GetIdxFromLevelId(2003), 0);
}

TEST_F(Scene, FileStoreDropsDeletedLevelsWhileMemoryStoreKeepsThem)
{
    m_scene.DeleteLevel(2003, true);
    // The memory store has to come first. The file store below purges the deleted level from
    // m_scene itself, after which there would be nothing left to keep.
    std::unique_ptr<CDopeSheetObj> kept = RoundTrip(m_scene, false);
    EXPECT_EQ(kept->GetNumberOfLevel(), 3u);
    EXPECT_EQ(m_scene.GetNumberOfLevel(), 3u);

    std::unique_ptr<CDopeSheetObj> purged = RoundTrip(m_scene, true);
    EXPECT_EQ(purged->GetNumberOfLevel(), 2u);
    EXPECT_EQ(m_scene.GetNumberOfLevel(), 2u);
    EXPECT_EQ(m_scene.GetLevelPtr(2003), nullptr);
}

TEST_F(Scene, PurgingTheCurrentCameraLevelFallsBackToTheDefaultCamera)
{
    m_scene.DeleteLevel(2002, false);
    // The loaded scene is thrown away, as the call is made for its effect on m_scene. The purge
    // removes level 2002, which was the current camera, and the scene must not go on pointing at
    // it.
    RoundTrip(m_scene, true);
    EXPECT_EQ(m_scene.GetCurrentCamera(), m_scene.GetDefaultCamera());
}

TEST_F(Scene, UniqueLevelNamesCountOnIgnoringCase)
{
    AddDrawingLevel("Walk");
    AddDrawingLevel("run 1");
    AddDrawingLevel("Jump 0");
    AddDrawingLevel("Sit");
    AddDrawingLevel("sit 2");
    struct Case
    {
        const char* proposed;
        const char* expected;
    } const cases[] = {
        {"Fly", "Fly"}, {"walk", "walk 2"}, {"Run 1", "Run 2"}, {"Jump 0", "Jump 0 2"}, {"Sit", "Sit 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_scene.UniqLevelName(UT_String(c.proposed)), UT_String(c.expected)) << c.proposed;
}

TEST_F(Scene, SceneKeepsOneLevelThatCarriesCells)
{
    DopeSheetLevelId const second = AddDrawingLevel("Second");
    // The two drawing levels are the ones that carry cells, so a list naming both is refused.
    // Either may go while the other stays. The camera and the peg do not count, which is why they
    // can be deleted together with one drawing level.
    EXPECT_FALSE(m_scene.CanDeleteLevelList({2004, second}));
    EXPECT_TRUE(m_scene.CanDeleteLevelList({2004}));
    EXPECT_TRUE(m_scene.CanDeleteLevelList({2002, 2003, second}));
}

TEST_F(Scene, CloningANonClonableLevelFailsButSpendsAnId)
{
    // The id is drawn before the level is looked at, so a failed clone still moves the last id:
    // 2004 to 2005 for the camera, then to 2006 for an id that does not exist. Gaps in the ids of
    // a scene are therefore normal.
    EXPECT_EQ(m_scene.CloneLevel(2002, kNoLevelId, true), kNoLevelId);
    EXPECT_EQ(m_scene.GetLastLevelId(), 2005);
    EXPECT_EQ(m_scene.CloneLevel(9999, kNoLevelId, true), kNoLevelId);
    EXPECT_EQ(m_scene.GetLastLevelId(), 2006);
}

TEST_F(Scene, ClonesShareNameAndCommonIdWhileADuplicateHasItsOwn)
{
    DopeSheetLevelId const clone = m_scene.CloneLevel(2004, kNoLevelId, true);
    ASSERT_EQ(clone, 2005);
    auto* source = dynamic_cast<AS_ClonableLevel*>(m_scene.GetLevelPtr(2004));
    auto* cloned = dynamic_cast<AS_ClonableLevel*>(m_scene.GetLevelPtr(clone));
    EXPECT_TRUE(source->IsCloneBrotherLevel(cloned));
    // The clone has its own level id, 2005, but the common id of its source, 2004. That common id
    // ties brothers together.
    EXPECT_EQ(cloned->GetCommonLevelId(), AS_CommonLevelId(2004));
    // The name belongs to the shared data, so renaming the clone renames the source too. The
    // decorated name adds the clone number to tell the brothers apart.
    m_scene.RenameLevel(clone, UT_String("Walk"));
    EXPECT_EQ(source->GetDecoratedLevelName(), UT_String("Walk(0)"));
    EXPECT_EQ(cloned->GetDecoratedLevelName(), UT_String("Walk(1)"));
    EXPECT_EQ(m_scene.FindCloneBrotherLevel(2004, {}), cloned);
    // The second argument lists ids to pass over. With the only brother excluded the search
    // returns null, not the level itself.
    EXPECT_EQ(m_scene.FindCloneBrotherLevel(2004, {clone}), nullptr);

    DopeSheetLevelId const duplicate = m_scene.DuplicateLevel(2004, kNoLevelId, true);
    AS_DopeSheetLevelObj* copy = m_scene.GetLevelPtr(duplicate);
    EXPECT_EQ(copy->GetLevelName(), UT_String("Walk 2"));
    // A duplicate gets shared data of its own, with the duplicate's level id as common id. Its
    // name must differ from the source's, and having no brother it shows no clone number.
    EXPECT_EQ(copy->GetCommonLevelId(), AS_CommonLevelId(duplicate));
    EXPECT_FALSE(source->IsCloneBrotherLevel(copy));
    EXPECT_EQ(copy->GetDecoratedLevelName(), UT_String("Walk 2"));
}

TEST_F(Scene, ClonesWrittenTogetherShareTheirDataWhenReadBack)
{
    DopeSheetLevelId const clone = m_scene.CloneLevel(2004, kNoLevelId, true);
    std::unique_ptr<CDopeSheetObj> loaded = RoundTrip(m_scene, false);
    auto* source = dynamic_cast<AS_ClonableLevel*>(loaded->GetLevelPtr(2004));
    auto* cloned = dynamic_cast<AS_ClonableLevel*>(loaded->GetLevelPtr(clone));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(cloned, nullptr);
    // This compares pointers, not contents. Two equal copies would look right after loading, but a
    // later edit of one clone would no longer reach the other.
    EXPECT_EQ(source->GetCommon(), cloned->GetCommon());
    EXPECT_EQ(cloned->GetCloneNumber(), 1);
}

TEST_F(Scene, SceneFolderIsNamedByTheSceneId)
{
    m_scene.SetRootDir(PL_FileSpec("/projects/Show"));
    // The scene id is padded to three digits, so id 1 gives Scene-001 below the project folder.
    // The levels report the folder of their scene.
    EXPECT_EQ(m_scene.GetRootDir().GetFilePath(), UT_String("/projects/Show/Scene-001"));
    EXPECT_EQ(m_scene.GetLevelPtr(2004)->GetRootDir().GetFilePath(), UT_String("/projects/Show/Scene-001"));
}

TEST_F(Scene, CameraSettingsReachEveryCamera)
{
    // The default camera stands outside the level list, so a pass over the levels alone would miss
    // it. FindCamera covers it as well, and returns null for an id that belongs to a level of
    // another type, such as the peg.
    m_scene.UpdateCameraSettings(720, 480);
    EXPECT_EQ(m_scene.GetDefaultCamera()->GetWidth(), 720u);
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(m_scene.GetLevelPtr(2002));
    EXPECT_EQ(camera->GetHeight(), 480u);
    EXPECT_EQ(m_scene.FindCamera(2001), m_scene.GetDefaultCamera());
    EXPECT_EQ(m_scene.FindCamera(2003), nullptr);
}

TEST_F(Scene, LevelWithoutSharedDataIsALoadError)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer.SetFileVersion(52);
    writer << static_cast<std::int32_t>(1);
    // A level can be built and written with null shared data. Loading it has to throw, since such
    // a level has no name or drawings to work with.
    AS_VectorGraphicLevelObj orphan(2001, nullptr);
    writer.StoreObject(&orphan);
    CPersistentStore reader(stream, true);
    CDopeSheetObj loaded;
    EXPECT_THROW(loaded.Load(reader), DB_Exception);
}

TEST_F(Scene, SharedDataIdComesFromTheLevelOnlyInOldFilesOrWhenItHasNone)
{
    struct Case
    {
        int version;
        std::int32_t storedCommonId;
        std::int32_t expected;
    } const cases[] = {{31, 2001, 2005}, {53, 2001, 2001}, {53, -1, 2005}};
    for (const Case& c : cases) {
        auto* common = new AS_CommonVectorDrawingLevel();
        common->SetId(AS_CommonLevelId(c.storedCommonId));
        AS_VectorGraphicLevelObj level(2005, common);
        DB_MemFile stream;
        CPersistentStore writer(stream, true);
        writer.SetFileVersion(c.version);
        level.Store(writer);
        CPersistentStore reader(stream, true);
        reader.SetFileVersion(c.version);
        AS_VectorGraphicLevelObj loaded;
        loaded.Load(reader);
        EXPECT_EQ(loaded.GetCommonLevelId(), AS_CommonLevelId(c.expected)) << c.version;
    }
}

} // namespace
