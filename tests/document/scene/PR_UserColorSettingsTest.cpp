/*
 * Checks how per-level column widths and colours of a timeline are looked up, changed, stored and
 * loaded. The fixture tests work on an open project, where entries are keyed by scene id and level
 * id, and a level without an entry falls back to the preferences. The form tests need no project:
 * they fill a bare settings object, mostly from bytes written by hand, and compare the maps, the
 * flags or the bytes stored again. The preferences are one shared instance, so the fixture clears
 * it around each test.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

namespace {

using Settings = PR_UserColorSettings::ColumnSettings;

// A preference colour packs red in its lowest byte, so 0x123456 is expected as Entry(100, 0x56,
// 0x34, 0x12).
Settings Entry(std::uint32_t width, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    Settings settings;
    settings.width = width;
    settings.red = red;
    settings.green = green;
    settings.blue = blue;
    return settings;
}

// Returns the first match in level list order, so of two levels of one type the earlier one is
// found. Finding none records a test failure.
AS_DopeSheetLevelObj* LevelOfType(const CDopeSheetObj& scene, AS_DopeSheetLevelType type)
{
    for (std::size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
        AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
        if (level->GetType() == type)
            return level;
    }
    ADD_FAILURE() << "no level of type " << type;
    return nullptr;
}

// Store is called on a const object, yet with a project behind it stale entries leave the maps, so
// calling this can change what the getters return afterwards.
std::vector<unsigned char> StoredBody(const PR_UserColorSettings& settings, int version = 53)
{
    DB_MemFile stream;
    CPersistentStore store(stream, false);
    store.SetFileVersion(version);
    settings.Store(store);
    return BytesOf(stream);
}

class ColumnSettingsTest : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because the two pointers below are taken from its
        // project.
        OpenProject::SetUp();
        PR_Preferences::ClearInstance();
        m_scene = m_project->GetCurrentDopeSheet();
        m_settings = m_project->GetTimelineSettings();
    }
    void TearDown() override
    {
        // Clearing the preferences last keeps the colours set by one test from reaching the next.
        OpenProject::TearDown();
        PR_Preferences::ClearInstance();
    }

    // Both pointers are borrowed from m_project and fetched anew for each test.
    CDopeSheetObj* m_scene = nullptr;
    PR_UserColorSettings* m_settings = nullptr;
};

TEST_F(ColumnSettingsTest, LevelsWithoutEntryTakeTheirKindsPreferenceColour)
{
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    preferences.m_pegColor = 0x123456;
    preferences.m_cameraColor = 0x0000fe;
    preferences.m_drawingColor = 0x00ff00;
    preferences.m_timelineBGColor = 0xabcdef;
    struct Case
    {
        AS_DopeSheetLevelType type;
        Settings expected;
    };
    for (const Case& c :
         {Case{kPegLevelType, Entry(100, 0x56, 0x34, 0x12)}, Case{kCameraLevelType, Entry(100, 0xfe, 0, 0)},
          Case{kVectorLevelType, Entry(100, 0, 0xff, 0)}}) {
        const AS_DopeSheetLevelObj& level = *LevelOfType(*m_scene, c.type);
        EXPECT_EQ(m_settings->GetSettingForLevelObj(level), c.expected) << c.type;
        EXPECT_EQ(m_settings->GetColumnWidth(level), 100u);
        EXPECT_FALSE(m_settings->HasBackgroundColorForLevelObj(level));
        EXPECT_EQ(m_settings->GetBackgroundColorForLevelObj(level), Entry(100, 0xef, 0xcd, 0xab));
    }
    // Looking up a fallback must not create an entry: the level would then stop following later
    // preference changes, and a mere query would mark the settings as modified.
    EXPECT_TRUE(m_settings->GetColumnSettings().empty());
    EXPECT_FALSE(m_settings->IsModified());
}

TEST_F(ColumnSettingsTest, SettingAWidthFreezesTheKindsColourAtThatMoment)
{
    const AS_DopeSheetLevelObj& peg = *LevelOfType(*m_scene, kPegLevelType);
    PR_Preferences::GetInstance()->m_pegColor = 0x0000ff;
    // Setting just the width creates a whole entry, whose colour is copied from the preference of
    // that moment. 0x0000ff gives red 0xff, which the later change to 0x00ff00 does not touch.
    m_settings->SetColumnWidth(peg, 40);
    PR_Preferences::GetInstance()->m_pegColor = 0x00ff00;
    EXPECT_EQ(m_settings->GetSettingForLevelObj(peg), Entry(40, 0xff, 0, 0));
    EXPECT_TRUE(m_settings->IsModified());
    EXPECT_TRUE(m_project->IsSomethingModified());

    // The reset drops the override, so the lookup reads the present preference again: width 100
    // and green 0xff.
    m_settings->ResetSettingForLevelObj(peg);
    EXPECT_EQ(m_settings->GetSettingForLevelObj(peg), Entry(100, 0, 0xff, 0));
}

TEST_F(ColumnSettingsTest, ResetColumnWidthKeepsColoursInEveryScene)
{
    CDopeSheetObj* other = AddScene("Other");
    const AS_DopeSheetLevelObj& peg = *LevelOfType(*m_scene, kPegLevelType);
    const AS_DopeSheetLevelObj& otherPeg = *LevelOfType(*other, kPegLevelType);
    m_settings->SetSettingForLevelObj(peg, Entry(30, 1, 2, 3));
    m_settings->SetSettingForLevelObj(otherPeg, Entry(60, 4, 5, 6));
    // Clears whatever the preparation raised, so the last check sees only the effect of
    // ResetColumnWidth, which leaves the flag alone.
    m_settings->SetModified(false);
    // One call covers both scenes: widths 30 and 60 go back to 100, the colours stay.
    m_settings->ResetColumnWidth();
    EXPECT_EQ(m_settings->GetSettingForLevelObj(peg), Entry(100, 1, 2, 3));
    EXPECT_EQ(m_settings->GetSettingForLevelObj(otherPeg), Entry(100, 4, 5, 6));
    EXPECT_FALSE(m_settings->IsModified());
}

// The two scenes number their levels alike: the other scene's peg has the current scene's peg's id.
TEST_F(ColumnSettingsTest, ALevelOfAnotherSceneKeepsItsOwnScenesEntry)
{
    CDopeSheetObj* other = AddScene("Other");
    const AS_DopeSheetLevelObj& peg = *LevelOfType(*m_scene, kPegLevelType);
    const AS_DopeSheetLevelObj& otherPeg = *LevelOfType(*other, kPegLevelType);
    // The test proves something only if the ids collide, since only then could a lookup by level
    // id alone pick the wrong entry.
    ASSERT_EQ(peg.GetLevelId(), otherPeg.GetLevelId());

    m_settings->SetSettingForLevelObj(otherPeg, Entry(70, 9, 9, 9));
    m_settings->SetBackgroundColorForLevelObj(otherPeg, Entry(100, 8, 8, 8));
    EXPECT_EQ(m_settings->GetColumnWidth(peg), 100u);
    EXPECT_FALSE(m_settings->HasBackgroundColorForLevelObj(peg));
    EXPECT_EQ(m_settings->GetColumnSettings().count({other->GetId().GetId(), otherPeg.GetLevelId()}), 1u);

    // Now the other way round: writing 20 for this peg must leave the 70 of its namesake, as the
    // two live under different keys.
    m_settings->SetColumnWidth(peg, 20);
    EXPECT_EQ(m_settings->GetColumnWidth(otherPeg), 70u);
    EXPECT_EQ(m_settings->GetColumnWidth(peg), 20u);
}

TEST_F(ColumnSettingsTest, StoringDropsEntriesOfGoneLevelsAndScenes)
{
    CDopeSheetObj* other = AddScene("Other");
    const AS_DopeSheetLevelObj& peg = *LevelOfType(*m_scene, kPegLevelType);
    const AS_DopeSheetLevelObj& camera = *LevelOfType(*m_scene, kCameraLevelType);
    const AS_DopeSheetLevelObj& otherPeg = *LevelOfType(*other, kPegLevelType);
    m_settings->SetSettingForLevelObj(peg, Entry(10, 1, 1, 1));
    m_settings->SetBackgroundColorForLevelObj(peg, Entry(100, 1, 1, 1));
    m_settings->SetSettingForLevelObj(camera, Entry(20, 2, 2, 2));
    m_settings->SetSettingForLevelObj(otherPeg, Entry(30, 3, 3, 3));
    m_settings->SetBackgroundColorForLevelObj(otherPeg, Entry(100, 3, 3, 3));
    const PR_UserColorSettings::Key kept(m_scene->GetId().GetId(), camera.GetLevelId());
    const PR_UserColorSettings::Key gone(m_scene->GetId().GetId(), 999);
    // An entry of a level id the scene never had, as a file from elsewhere may hold.
    {
        DB_MemFile stream;
        CPersistentStore store(stream, false);
        // One column entry (key, three colour bytes, width 5), no background entry, then the four
        // flag bytes.
        store << std::uint32_t(1) << gone.first << gone.second << std::uint8_t(0) << std::uint8_t(0) << std::uint8_t(0)
              << std::uint32_t(5) << std::uint32_t(0) << std::uint8_t(1) << std::uint8_t(1) << std::uint8_t(1)
              << std::uint8_t(0);
        stream.Reset();
        // Load adds to the maps here instead of replacing them: the peg and camera entries set
        // above are still counted at the end.
        m_settings->Load(store);
    }
    ASSERT_EQ(m_settings->GetColumnSettings().count(gone), 1u);

    m_project->DeleteDopeSheet(other->GetId(), false);
    (void)StoredBody(*m_settings);

    // Left are the columns of the peg and the camera and the background of the peg. Level 999 and
    // the deleted scene have no entry any more.
    EXPECT_EQ(m_settings->GetColumnSettings().size(), 2u);
    EXPECT_EQ(m_settings->GetColumnSettings().count(kept), 1u);
    EXPECT_EQ(m_settings->GetColumnSettings().count(gone), 0u);
    EXPECT_EQ(m_settings->GetBackgroundColors().size(), 1u);
    // Dropping stale entries does not count as an edit: the flag is down once the store is done.
    EXPECT_FALSE(m_settings->IsModified());
}

TEST(ColumnSettingsForm, AnEmptyObjectWritesTwoZeroCountsAndTheFlags)
{
    PR_UserColorSettings settings;
    // Twelve bytes: two four-byte counts of zero, then four one-byte flags, three on and one off
    // by default.
    EXPECT_EQ(StoredBody(settings), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
}

TEST(ColumnSettingsForm, AVersion31FileHasNoWidthsNorFlags)
{
    DB_MemFile stream;
    {
        CPersistentStore writer(stream, false);
        // An entry of this version takes 11 bytes, 8 for the key and 3 for the colour, against 15
        // with a width. Loading fills in width 100.
        writer << std::uint32_t(1) << std::int32_t(1) << std::int32_t(4) << std::uint8_t(10) << std::uint8_t(20)
               << std::uint8_t(30);
        writer << std::uint32_t(1) << std::int32_t(2) << std::int32_t(5) << std::uint8_t(1) << std::uint8_t(2)
               << std::uint8_t(3);
    }
    stream.Reset();
    PR_UserColorSettings settings;
    // Both flags are first set against their defaults, so the checks below show that Load resets
    // them when the file holds none.
    settings.m_showThumbnail = true;
    settings.m_showNotes = false;
    CPersistentStore reader(stream, false);
    reader.SetFileVersion(31);
    settings.Load(reader);
    EXPECT_EQ(settings.GetColumnSettings().at({1, 4}), Entry(100, 10, 20, 30));
    EXPECT_EQ(settings.GetBackgroundColors().at({2, 5}), Entry(100, 1, 2, 3));
    EXPECT_TRUE(settings.m_showLevelName && settings.m_showTimingAsBar && settings.m_showNotes);
    EXPECT_FALSE(settings.m_showThumbnail);

    // Stored at version 53, the entries gain their widths and the flags follow: 4 + 15 + 4 + 15 +
    // 4 = 42 bytes. This object has no project to check its entries against, and both are kept.
    const std::vector<unsigned char> stored = StoredBody(settings);
    EXPECT_EQ(stored.size(), 4u + 15u + 4u + 15u + 4u);
}

TEST(ColumnSettingsForm, RoundTripsAndRefusesEveryTruncation)
{
    PR_UserColorSettings settings;
    {
        DB_MemFile stream;
        CPersistentStore writer(stream, false);
        // The settings are filled from bytes because the setters take a level object, while a key
        // such as (-7, 2) has no level behind it here.
        writer << std::uint32_t(2) << std::int32_t(1) << std::int32_t(3) << std::uint8_t(1) << std::uint8_t(2)
               << std::uint8_t(3) << std::uint32_t(44) << std::int32_t(-7) << std::int32_t(2) << std::uint8_t(4)
               << std::uint8_t(5) << std::uint8_t(6) << std::uint32_t(55);
        writer << std::uint32_t(1) << std::int32_t(1) << std::int32_t(3) << std::uint8_t(7) << std::uint8_t(8)
               << std::uint8_t(9) << std::uint32_t(100);
        // A flag byte of 2 loads as true, just like 1.
        writer << std::uint8_t(0) << std::uint8_t(2) << std::uint8_t(1) << std::uint8_t(1);
        stream.Reset();
        CPersistentStore reader(stream, false);
        settings.Load(reader);
    }
    std::unique_ptr<PR_UserColorSettings> const back = RoundTripObject(settings);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetColumnSettings(), settings.GetColumnSettings());
    EXPECT_EQ(back->GetBackgroundColors(), settings.GetBackgroundColors());
    EXPECT_EQ(back->GetColumnSettings().at({-7, 2}), Entry(55, 4, 5, 6));
    EXPECT_FALSE(back->m_showLevelName);
    EXPECT_TRUE(back->m_showTimingAsBar && back->m_showNotes && back->m_showThumbnail);
    ExpectTruncationsThrow(settings, 1);
}

TEST(ColumnSettingsForm, ACountBeyondTheBytesLeftIsRefusedAndChangesNothing)
{
    PR_UserColorSettings settings;
    DB_MemFile stream;
    {
        CPersistentStore writer(stream, false);
        // 0x10000000 entries of 15 bytes would need about 4 GB, but only 8 bytes follow the count.
        // The load has to throw before it inserts anything, so the map stays empty.
        writer << std::uint32_t(0x10000000) << std::int32_t(1) << std::int32_t(3);
    }
    stream.Reset();
    CPersistentStore reader(stream, false);
    EXPECT_THROW(settings.Load(reader), DB_Exception);
    EXPECT_TRUE(settings.GetColumnSettings().empty());
}

} // namespace
