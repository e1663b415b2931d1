/*
 * Checks the preferences singleton against a real settings store: single values stored, loaded and
 * deleted, then the whole table of members with its defaults, conversions and fallbacks. Values
 * travel from an object through the store into the settings files of a scratch home, and a newly
 * made object reads them back, so what a test sees after a reload came from those files and not
 * from memory. The table tests therefore store first, then replace the singleton, then load. The
 * last tests look below the interface, at the number of file writes and at the sum behind the
 * texture memory default.
 */
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"

#include "foundation/settings/UserSettings.h"
#include "foundation/strings/UT_LoadString.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <limits.h>
#include <limits>
#include <sys/inotify.h>
#include <unistd.h>

TEST(PR_PreferencesTest, StoreLoadAndDeleteASection)
{
    // Has to come before the first GetInstance call, so that the settings files lie under the
    // scratch folder when the object starts to use them.
    ScratchHome home;
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(PR_Preferences::GetInstance(), preferences);

    // Nothing is stored yet, so the caller's default of 3 comes back. The same default is passed
    // again after the store, where 8 can then only be the stored value.
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 3);
    preferences->StoreUserPref(UT_String("Tools"), UT_String("Brush"), 8);
    preferences->StoreUserPref(UT_String("Tools"), UT_String("Pencil"), 2);
    preferences->StoreUserPref(UT_String("View"), UT_String("Grid"), 1);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 8);

    // Without an entry name the whole section goes: Brush and Pencil both read as their defaults
    // afterwards, while Grid in the other section keeps its 1.
    preferences->DeleteUserPref(UT_String("Tools"));
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 3);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Pencil"), 0), 0);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("View"), UT_String("Grid"), 0), 1);

    preferences->DeleteUserPref(UT_String("Absent"));
    EXPECT_EQ(preferences->LoadUserPref(UT_String("View"), UT_String("Grid"), 0), 1) << "nothing else goes";
    preferences->DeleteUserPref(UT_String());
    EXPECT_EQ(preferences->LoadUserPref(UT_String("View"), UT_String("Grid"), 0), 0) << "an empty name takes all";
}

namespace {

UT_String PreferencesS(char const* text)
{
    return UT_String(text);
}

// A scratch home with a fresh preferences object, which is thrown away again at the end.
class PR_PreferencesTableTest : public ::testing::Test
{
protected:
    // m_home is a member, so it is built before this body runs and destroyed after the
    // destructor's body. Both calls to ClearInstance thus happen while the scratch home is in
    // place.
    PR_PreferencesTableTest() { PR_Preferences::ClearInstance(); }
    ~PR_PreferencesTableTest() override { PR_Preferences::ClearInstance(); }

    // Replaces the singleton, so a reference taken earlier must not be used after this call. The
    // tests fetch a new one each time. Stored values survive, because they live in the files of
    // m_home.
    PR_Preferences& Fresh()
    {
        PR_Preferences::ClearInstance();
        return *PR_Preferences::GetInstance();
    }
    // Also replaces the singleton through Fresh, then fills the members from the store. Members
    // that were set but not stored are lost here.
    PR_Preferences& Loaded()
    {
        PR_Preferences& preferences = Fresh();
        preferences.LoadAllPreferences();
        return preferences;
    }

    ScratchHome m_home;
};

} // namespace

TEST_F(PR_PreferencesTableTest, AnEmptyDomainGivesEveryDefault)
{
    PR_Preferences& p = Loaded();
    EXPECT_EQ(p.GetAnimFrameRate(), 12);
    EXPECT_EQ(p.GetAnimCameraWidth(), 500);
    EXPECT_EQ(p.GetAnimCameraHeight(), 375);
    EXPECT_EQ(p.RendererType(), 13);
    EXPECT_EQ(p.m_textureReductionSize, 2048);
    EXPECT_EQ(p.m_polygonCacheMemory, 64);
    EXPECT_EQ(p.m_coordinateUnit, 3);
    EXPECT_EQ(p.m_angleUnit, 0);
    EXPECT_EQ(p.m_timeMeasurementUnit, 1);
    EXPECT_EQ(p.m_language, PreferencesS("en"));
    // The check reports a first run because nothing is stored, while the loaded member already
    // holds 0. One does not stand for the other.
    EXPECT_TRUE(PR_Preferences::CheckForFirstRun(true));
    EXPECT_EQ(p.m_firstRun, 0);
    EXPECT_EQ(p.m_pegColor, 0xff8080u);
    EXPECT_EQ(p.m_effectColor, 0x3480c4u);
    EXPECT_EQ(p.m_paramGroupColor, 0x003480u);
    EXPECT_EQ(p.m_cameraColor, 0x8080ffu);
    EXPECT_EQ(p.m_soundColor, 0xd6a9b9u);
    EXPECT_EQ(p.m_mediaColor, 0x348080u);
    EXPECT_EQ(p.m_colorBefore, 0x0000ffu);
    EXPECT_EQ(p.m_colorAfter, 0x00ff00u);
    // Selections show their outline until the user turns it off.
    EXPECT_TRUE(p.m_outlineOnSelection);
    // Flags whose load default differs from their construction value.
    EXPECT_TRUE(p.m_showUnits);
    EXPECT_TRUE(p.m_useLinearSpline);
    EXPECT_TRUE(p.m_selectionAlwaysVisible);
    EXPECT_TRUE(p.m_smoothPegs);
    EXPECT_TRUE(p.m_smoothTextures);
    EXPECT_FALSE(p.m_smoothDrawings);
    EXPECT_TRUE(p.m_useSceneBGColor);
    EXPECT_FALSE(p.m_useSceneBGColorInSV);
    EXPECT_EQ(p.m_tension, 0.0f);
    EXPECT_EQ(p.m_templateName, UT_LoadString("IDS_PR_DEFAULT_NAME\0PR_Strings"));
    // Guards the comparison above, which would also hold if both sides were only the id of a text
    // that was not found.
    EXPECT_NE(p.m_templateName, PreferencesS("IDS_PR_DEFAULT_NAME")) << "the table has a text";
    EXPECT_EQ(p.m_templateCopyright, UT_LoadString("IDS_PR_DEFAULT_COPYRIGHT\0PR_Strings"));
    EXPECT_EQ(p.m_globalTemplatePath.GetFilePath(), p.m_defaultGlobalTemplatePath.GetFilePath());
    EXPECT_TRUE(p.m_projectDir.IsValid());
    // This default depends on the memory of the machine, so it is compared with the function that
    // computes it and not with a number.
    EXPECT_EQ(p.m_textureMemoryBufferSize, PR_Preferences::GetDefaultTextureMemoryBufferSize());
}

TEST_F(PR_PreferencesTableTest, FlagsReadAsTheirRowSays)
{
    struct Case
    {
        char const* section;
        char const* entry;
        int stored;
        bool PR_Preferences::*flag;
        bool expected;
    };
    // The rows differ in how an integer becomes a flag. smoothPegs is true for 1 but false for 2,
    // and since its default is true, that false is no fallback. useLinearSpline takes 2 as true
    // and 0 as false. smoothDrawings stays false even for 1. One common "not zero" test for all
    // flags would break several rows.
    Case const cases[] = {
        {"Renderer", "smoothPegs", 2, &PR_Preferences::m_smoothPegs, false},
        {"Renderer", "smoothPegs", 1, &PR_Preferences::m_smoothPegs, true},
        {"Renderer", "OpenGLFSAA", 2, &PR_Preferences::m_openGLFSAA, false},
        {"Renderer", "smoothDrawings", 1, &PR_Preferences::m_smoothDrawings, false},
        {"Scene", "useLinearSpline", 2, &PR_Preferences::m_useLinearSpline, true},
        {"Scene", "useLinearSpline", 0, &PR_Preferences::m_useLinearSpline, false},
        {"Scene", "CreateConstantKeyFrame", 100, &PR_Preferences::m_createConstantKeyFrame, true},
        {"UIColors", "useSceneBGColorInSV", -1, &PR_Preferences::m_useSceneBGColorInSV, true},
        {"General", "OutlineOnSelection", 3, &PR_Preferences::m_outlineOnSelection, true},
        {"General", "OutlineOnSelection", 0, &PR_Preferences::m_outlineOnSelection, false},
    };
    // All cases share one scratch home, so a later row overwrites an earlier one with the same
    // entry, as smoothPegs does with 2 and then 1. The store goes first because Loaded reads the
    // members once, from a new object.
    for (Case const& c : cases) {
        PR_Preferences::GetInstance()->StoreUserPref(PreferencesS(c.section), PreferencesS(c.entry), c.stored);
        EXPECT_EQ(Loaded().*c.flag, c.expected) << c.section << " / " << c.entry << " = " << c.stored;
    }
}

TEST_F(PR_PreferencesTableTest, AValueOfAnotherKindReadsAsTheDefault)
{
    // Type is loaded as an integer. A text under that entry counts as no value, so the result is
    // the same 13 as for an empty store.
    PR_Preferences::GetInstance()->StoreUserPref(PreferencesS("Renderer"), PreferencesS("Type"),
                                                 PreferencesS("fourteen"));
    EXPECT_EQ(Loaded().RendererType(), 13);
}

TEST_F(PR_PreferencesTableTest, SplineParametersRoundTripAsHundredths)
{
    struct Case
    {
        float value;
        int stored;
    };
    // The value is multiplied by 100 and rounded with halves going away from zero: 0.005 is half a
    // hundredth and gives 1, -0.005 gives -1. Cutting off the fraction would give 0 for both.
    Case const cases[] = {{-0.5f, -50}, {0.5f, 50}, {0.005f, 1}, {-0.005f, -1}, {0.0f, 0}, {1.0f, 100}, {-1.0f, -100}};
    for (Case const& c : cases) {
        EXPECT_EQ(PR_Preferences::ParamValueToInt(c.value), c.stored) << c.value;
    }

    PR_Preferences& p = Loaded();
    p.m_tension = -0.5f;
    p.m_bias = 0.25f;
    // This flag is stored on the same scale as the numbers around it, so true is written as 100
    // and not as 1.
    p.m_createConstantKeyFrame = true;
    p.StoreAllPreferences();
    EXPECT_EQ(p.LoadUserPref(PreferencesS("Scene"), PreferencesS("Tension"), 0), -50);
    EXPECT_EQ(p.LoadUserPref(PreferencesS("Scene"), PreferencesS("CreateConstantKeyFrame"), 0), 100);

    // Loading divides by 100 again: -50 becomes -0.5. Both values are whole hundredths and so come
    // back exactly, whereas 0.005 would be stored as 1 and return as 0.01.
    PR_Preferences& reloaded = Loaded();
    EXPECT_FLOAT_EQ(reloaded.m_tension, -0.5f);
    EXPECT_FLOAT_EQ(reloaded.m_bias, 0.25f);
    EXPECT_TRUE(reloaded.m_createConstantKeyFrame);
}

TEST_F(PR_PreferencesTableTest, EveryMemberRoundTripsThroughAStore)
{
    // The new values differ from the defaults checked in AnEmptyDomainGivesEveryDefault, such as
    // 24 against 12 frames or renderer 14 against 13. A member left out of the store or the load
    // would show up as its default.
    PR_Preferences& p = Loaded();
    p.SetAnimFrameRate(24);
    p.m_animCameraWidth = 640;
    p.m_soundColor = 0x123456;
    p.m_colorAfter = 0x654321;
    p.m_enableALTShade = false;
    p.SetRendererType(14);
    p.m_polygonCacheMemory = 256;
    p.m_coordinateUnit = 1;
    p.m_showUnits = false;
    p.m_language = PreferencesS("fr");
    // An empty name falls back to other keys on loading, so a lone space must be neither trimmed
    // nor taken for empty.
    p.m_templateName = PreferencesS(" ");
    p.m_oldTimelineSelection = true;
    p.SetTextureMemoryBufferSize(1234);
    // The folder must really exist, since writing a path to something missing stores nothing and
    // the reload would then give the default.
    p.m_exportDir = m_home.MakeFolder("exports");
    p.StoreAllPreferences();

    PR_Preferences& r = Loaded();
    EXPECT_EQ(r.GetAnimFrameRate(), 24);
    EXPECT_EQ(r.GetAnimCameraWidth(), 640);
    EXPECT_EQ(r.m_soundColor, 0x123456u);
    EXPECT_EQ(r.m_colorAfter, 0x654321u);
    EXPECT_FALSE(r.m_enableALTShade);
    EXPECT_EQ(r.RendererType(), 14);
    EXPECT_EQ(r.m_polygonCacheMemory, 256);
    EXPECT_EQ(r.m_coordinateUnit, 1);
    EXPECT_FALSE(r.m_showUnits);
    EXPECT_EQ(r.PreferredLanguage(), PreferencesS("fr"));
    EXPECT_EQ(r.m_templateName, PreferencesS(" ")) << "one space is a name";
    EXPECT_TRUE(r.m_oldTimelineSelection);
    EXPECT_EQ(r.GetTextureMemoryBufferSize(), 1234);
    EXPECT_EQ(r.m_exportDir.GetFilePath(), m_home.At("exports").GetFilePath());
}

TEST_F(PR_PreferencesTableTest, TemplateSettingsFallBackToTopLevelKeysThenDefaults)
{
    PR_Preferences* p = PR_Preferences::GetInstance();
    // An entry that is present but empty is treated like a missing one, so the search goes on to
    // the top-level key and then to the default.
    p->StoreUserPref(PreferencesS("Template"), PreferencesS("name"), UT_String());
    PR_Preferences& first = Loaded();
    EXPECT_EQ(first.m_templateName, first.m_defaultTemplateName) << "no UserName: the localised default";

    // A top-level key is written by passing its name as the section and leaving the entry empty.
    PR_Preferences::GetInstance()->StoreUserPref(PreferencesS("UserName"), UT_String(), PreferencesS("Ada"));
    PR_Preferences::GetInstance()->StoreUserPref(PreferencesS("CompanyName"), UT_String(), PreferencesS("Ink & Co"));
    PR_Preferences& q = Loaded();
    EXPECT_EQ(q.m_templateName, PreferencesS("Ada"));
    EXPECT_EQ(q.m_templateCopyright, PreferencesS("Ink & Co"));

    // A path entry that is not a file reference falls back to the top-level key, then to Documents.
    q.StoreUserPref(PreferencesS("Template"), PreferencesS("globaltemplatepath"), PreferencesS("not a reference"));
    PR_Preferences& unreadable = Loaded();
    EXPECT_EQ(unreadable.m_globalTemplatePath.GetFilePath(), unreadable.m_defaultGlobalTemplatePath.GetFilePath());
    // The unreadable text is still stored under Template, so the library folder can only be found
    // by passing over that entry to the top-level key.
    PL_FileSpec const library = m_home.MakeFolder("library");
    PR_Preferences::GetInstance()->StoreUserPathPref(PreferencesS("globaltemplatepath"), UT_String(), library);
    EXPECT_EQ(Loaded().m_globalTemplatePath.GetFilePath(), library.GetFilePath());
}

TEST_F(PR_PreferencesTableTest, ASecondLoadChangesNothing)
{
    // The members are filled once per object. The stored 14 reaches the settings but not this
    // object, whose second load leaves the 13 from the first one alone. Only a new object would
    // pick it up.
    PR_Preferences& p = Loaded();
    p.StoreUserPref(PreferencesS("Renderer"), PreferencesS("Type"), 14);
    p.LoadAllPreferences();
    EXPECT_EQ(p.RendererType(), 13);
}

TEST_F(PR_PreferencesTableTest, AStoreEndsTheFirstRunOfUserAndMachine)
{
    EXPECT_TRUE(PR_Preferences::CheckForFirstRun(false));
    Loaded().StoreAllPreferences();
    EXPECT_FALSE(PR_Preferences::CheckForFirstRun(true));
    EXPECT_FALSE(PR_Preferences::CheckForFirstRun(false));
    // Reads the machine's value directly. The fallback is 7, so a 0 shows that the entry was
    // really written there.
    EXPECT_EQ(UserSettings::PL_ReadUserSetting(UserSettings::s_localMachine, UT_String(), PreferencesS("FirstRun"),
                                               UT_String(), 7),
              0);
}

TEST_F(PR_PreferencesTableTest, AStoreWritesTheUserFileOnceAndIsOnDiskWhenItReturns)
{
    PR_Preferences& p = Loaded();
    // A watch can only be set on a folder that exists. This write also comes before the watch, so
    // its own rename is not counted.
    p.StoreUserPref(PreferencesS("Warm"), PreferencesS("up"), 1); // the folder exists from here on
    QFileInfo const file(UserSettings::GetSettingsFile(UserSettings::s_currentUser));

    // Each write of the settings file ends by renaming the new file onto it. The creations between two renames keep
    // the kernel from folding repeated renames into one event.
    int const watcher = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watcher, 0);
    // The folder is watched and not the file, because a rename puts a new file in place of the old
    // one and a watch on the old file would not follow the name.
    ASSERT_GE(inotify_add_watch(watcher, file.absolutePath().toLocal8Bit().constData(), IN_MOVED_TO | IN_CREATE), 0);
    p.m_polygonCacheMemory = 512;
    p.StoreAllPreferences();

    int writes = 0;
    // Events are read in place through a cast, hence the alignment. A read fails if the next event
    // does not fit, so the size allows for 64 events with names of the greatest length.
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    // The watcher does not block, so once the queued events are used up read returns -1 and the
    // loop ends instead of waiting for more.
    for (ssize_t length; (length = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + length;) {
            auto const* event = reinterpret_cast<inotify_event const*>(at);
            // Only a rename onto the settings file itself counts. Creations and files with other
            // names in the same folder are passed over. A length of 0 means that no name follows
            // the event.
            if ((event->mask & IN_MOVED_TO) && event->len > 0 &&
                file.fileName() == QString::fromLocal8Bit(event->name)) {
                ++writes;
            }
            // Events vary in size: len covers the name with its padding, so the next event starts
            // after the header plus len bytes.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watcher);
    EXPECT_EQ(writes, 1);

    // Reads the file itself, so a value merely held in memory would not pass.
    QFile stored(file.absoluteFilePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray const text = stored.readAll();
    EXPECT_TRUE(text.contains("polygonCacheMemory=int:512"));
    // This test never sets that entry. Its presence shows that a store writes untouched members
    // too, all within the single write counted above.
    EXPECT_TRUE(text.contains("conservativeTextureManagement"));
}

TEST(PR_PreferencesTextureMemoryTest, FourTenthsOfMemoryWithinTheIntRange)
{
    struct Case
    {
        std::int64_t bytes;
        int expected;
    };
    // Four tenths of 536870912 is 214748364.8, and the fraction is dropped. Nothing and negative
    // sizes give 0. 16 GB would give about 6.9 billion and is held at the greatest int. For
    // 5368709117 the result is 2147483646.8, cut to 2147483646, just below that limit and so not
    // clamped.
    Case const cases[] = {
        {536870912, 214748364},
        {0, 0},
        {-4096, 0},
        {std::int64_t(16) << 30, std::numeric_limits<int>::max()}, // 16 GB would overflow a 32-bit size
        {std::int64_t(5368709117), 2147483646},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(PR_Preferences::TextureMemoryFor(c.bytes), c.expected) << c.bytes;
    }
    EXPECT_GT(PR_Preferences::GetDefaultTextureMemoryBufferSize(), 0) << "read from this machine";
}
