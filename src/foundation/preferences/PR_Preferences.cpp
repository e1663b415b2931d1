/*
 * Holds the user preferences in one shared object and copies them between its fields and the
 * UserSettings store. GetInstance creates the object and reads just the animation values;
 * LoadAllPreferences fills in the rest once, and StoreAllPreferences writes the fields back as one
 * batch. The load and store methods of a group must use the same section and entry names, or a
 * value is written where it is not looked for. Small helpers supply the user scope and the
 * settings header. Load everything before storing everything, because the store methods write
 * whatever the fields hold at that moment.
 */
#include "foundation/preferences/PR_Preferences.h"

#include "foundation/config/config.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/strings/UT_LoadString.h"

#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

// A function-local static is built on the first call, so the holder exists whenever it is asked
// for, and it starts out empty. Returning a reference lets GetInstance fill and ClearInstance
// empty the same pointer.
std::unique_ptr<PR_Preferences>& Instance()
{
    static std::unique_ptr<PR_Preferences> s_instance;
    return s_instance;
}

UT_String const kAnimation("Animation");
UT_String const kUIColors("UIColors");
UT_String const kGeneral("General");
UT_String const kOnionSkin("OnionSkinColor");
UT_String const kRenderer("Renderer");
UT_String const kScene("Scene");
UT_String const kUIUnits("UIUnits");
UT_String const kTemplate("Template");
UT_String const kSoftRender("SoftRender");
UT_String const kFirstRun("FirstRun");
UT_String const kLanguage("lang");
// Passed as the entry when the section name is itself the name of the setting, as with "lang" and
// "FirstRun".
UT_String const kTopLevel;

PL_FileSpec DocumentsFolder()
{
    PL_FileSpec folder;
    folder.IFileSpec(PL_FileSpec::kUserDocumentsFolder);
    return folder;
}

// The physical memory in bytes, read in 64 bits: machines have more than a 32-bit value holds.
std::int64_t PhysicalMemory()
{
    // With 4096-byte pages, 4194304 pages make 17179869184 bytes, which no 32-bit value holds.
    // Both factors are therefore widened before they are multiplied, not after.
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot report. The 0 returned then passes through
    // TextureMemoryFor and becomes a default buffer size of 0.
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(pages) * static_cast<std::int64_t>(pageSize);
}

} // namespace

PR_Preferences::PR_Preferences()
    : m_templateName(UT_LoadString("IDS_PR_DEFAULT_NAME\0PR_Strings")),
      m_templateCopyright(UT_LoadString("IDS_PR_DEFAULT_COPYRIGHT\0PR_Strings")),
      m_globalTemplatePath(DocumentsFolder()), m_exportDir(m_globalTemplatePath), m_projectDir(m_globalTemplatePath),
      m_defaultTemplateName(m_templateName), m_defaultTemplateCopyright(m_templateCopyright),
      m_defaultGlobalTemplatePath(m_globalTemplatePath), m_defaultExportDir(m_globalTemplatePath),
      m_defaultProjectDir(m_globalTemplatePath), m_textureMemoryBufferSize(GetDefaultTextureMemoryBufferSize())
{
}

PR_Preferences::~PR_Preferences() = default;

// The holder keeps ownership, so callers must not delete the pointer, and it dangles once
// ClearInstance has run. The object is put in the holder before its animation values are read.
// Other preferences keep their initial values until LoadAllPreferences is called.
PR_Preferences* PR_Preferences::GetInstance()
{
    std::unique_ptr<PR_Preferences>& instance = Instance();
    if (!instance) {
        instance.reset(new PR_Preferences);
        instance->LoadAnimSettings();
    }
    return instance.get();
}

// Nothing is saved on the way out, since the destructor is the default one; store first if changes
// are to last. The next GetInstance builds a new object and reads the animation values again.
void PR_Preferences::ClearInstance()
{
    Instance().reset();
}

UT_String PR_Preferences::GetSettingsHeader()
{
    return config::GetRegistryHeader();
}

bool PR_Preferences::LoadAllPreferences()
{
    // Later calls change nothing, so values edited in memory are not overwritten by the stored
    // ones. Changes made to the store from elsewhere are likewise not picked up.
    if (m_loaded) {
        return true;
    }
    m_loaded = true;
    // GetInstance has read these already. This second read replaces any change made to the
    // animation fields in between.
    LoadAnimSettings();
    LoadRenderingSettings();
    LoadSceneSettings();
    LoadColorSettings();
    LoadOnionSkinSettings();
    LoadTemplateSettings();
    LoadSoftwareRendererSettings();
    LoadFirstRunSettings();
    m_language = GetPreferredLanguage();
    m_oldTimelineSelection = LoadUserPref(kGeneral, UT_String("OldTimelineSelection"), 0) != 0;
    // Selections show their outline until the user turns it off.
    m_outlineOnSelection = LoadUserPref(kGeneral, UT_String("OutlineOnSelection"), 1) != 0;
    return true;
}

bool PR_Preferences::StoreAllPreferences()
{
    // One write of the settings file for the whole store, instead of one per value.
    UserSettings::Batch batch;
    // The order of the groups does not matter to the result, as each writes its own entries. A new
    // group needs its call both here and in LoadAllPreferences.
    StoreAnimSettings();
    StoreRenderingSettings();
    StoreSceneSettings();
    StoreColorSettings();
    StoreOnionSkinSettings();
    StoreTemplateSettings();
    StoreSoftwareRendererSettings();
    StoreFirstRunSettings();
    // If no language was stored, the field holds the "en" that GetPreferredLanguage fell back to,
    // and this line turns that default into a stored value.
    StoreUserPref(kLanguage, kTopLevel, m_language);
    StoreUserPref(kGeneral, UT_String("OldTimelineSelection"), m_oldTimelineSelection ? 1 : 0);
    StoreUserPref(kGeneral, UT_String("OutlineOnSelection"), m_outlineOnSelection ? 1 : 0);
    batch.Finish();
    return true;
}

void PR_Preferences::LoadAnimSettings()
{
    m_animFrameRate = LoadUserPref(kAnimation, UT_String("frameRate"), m_defaultAnimFrameRate);
    m_animCameraWidth = LoadUserPref(kAnimation, UT_String("cameraWidth"), m_defaultAnimCameraWidth);
    m_animCameraHeight = LoadUserPref(kAnimation, UT_String("cameraHeight"), m_defaultAnimCameraHeight);
}

void PR_Preferences::StoreAnimSettings()
{
    StoreUserPref(kAnimation, UT_String("frameRate"), m_animFrameRate);
    StoreUserPref(kAnimation, UT_String("cameraWidth"), m_animCameraWidth);
    StoreUserPref(kAnimation, UT_String("cameraHeight"), m_animCameraHeight);
}

namespace {

// The three ways a stored integer turns into a flag.
bool NonZero(int value)
{
    return value != 0;
}

// Differs from NonZero for values other than 0 and 1: a stored 100 counts as false here and as
// true there. Which of the two a setting uses depends on what its store method writes.
bool ExactlyOne(int value)
{
    return value == 1;
}

} // namespace

void PR_Preferences::LoadRenderingSettings()
{
    m_rendererType = LoadUserPref(kRenderer, UT_String("Type"), 13);
    m_openGLFSAA = ExactlyOne(LoadUserPref(kRenderer, UT_String("OpenGLFSAA"), 0));
    // Smooth drawings cost too much to come back on by themselves at the next start.
    m_smoothDrawings = false;
    m_smoothPegs = ExactlyOne(LoadUserPref(kRenderer, UT_String("smoothPegs"), 1));
    m_smoothTools = ExactlyOne(LoadUserPref(kRenderer, UT_String("smoothTools"), 1));
    m_smoothTextures = ExactlyOne(LoadUserPref(kRenderer, UT_String("smoothTextures"), 1));
    m_textureReductionSize = LoadUserPref(kRenderer, UT_String("textureReductionSize"), 2048);
    m_conservativeTextureManagement =
        ExactlyOne(LoadUserPref(kRenderer, UT_String("conservativeTextureManagement"), 1));
    m_polygonCacheMemory = LoadUserPref(kRenderer, UT_String("polygonCacheMemory"), 64);
}

void PR_Preferences::StoreRenderingSettings()
{
    StoreUserPref(kRenderer, UT_String("Type"), m_rendererType);
    StoreUserPref(kRenderer, UT_String("OpenGLFSAA"), m_openGLFSAA ? 1 : 0);
    StoreUserPref(kRenderer, UT_String("smoothPegs"), m_smoothPegs ? 1 : 0);
    // Written with the rest, but LoadRenderingSettings never reads it back and sets the field to
    // false.
    StoreUserPref(kRenderer, UT_String("smoothDrawings"), m_smoothDrawings ? 1 : 0);
    StoreUserPref(kRenderer, UT_String("smoothTools"), m_smoothTools ? 1 : 0);
    StoreUserPref(kRenderer, UT_String("smoothTextures"), m_smoothTextures ? 1 : 0);
    StoreUserPref(kRenderer, UT_String("textureReductionSize"), m_textureReductionSize);
    StoreUserPref(kRenderer, UT_String("conservativeTextureManagement"), m_conservativeTextureManagement ? 1 : 0);
    StoreUserPref(kRenderer, UT_String("polygonCacheMemory"), m_polygonCacheMemory);
}

void PR_Preferences::LoadSceneSettings()
{
    // The store holds whole hundredths, so a stored 25 becomes 0.25. ParamValueToInt does the
    // reverse when the value is written.
    m_tension = static_cast<float>(LoadUserPref(kScene, UT_String("Tension"), 0)) / 100.0f;
    m_continuity = static_cast<float>(LoadUserPref(kScene, UT_String("Continuity"), 0)) / 100.0f;
    m_bias = static_cast<float>(LoadUserPref(kScene, UT_String("Bias"), 0)) / 100.0f;
    m_createConstantKeyFrame = NonZero(LoadUserPref(kScene, UT_String("CreateConstantKeyFrame"), 0));
    m_shouldSnapLastFrame = NonZero(LoadUserPref(kScene, UT_String("ShouldSnapLastFrame"), 0));
    m_angleUnit = LoadUserPref(kUIUnits, UT_String("angleUnit"), 0);
    m_coordinateUnit = LoadUserPref(kUIUnits, UT_String("coordinateUnit"), 3);
    m_showUnits = NonZero(LoadUserPref(kUIUnits, UT_String("showUnits"), 1));
    m_useBoxHiliting = NonZero(LoadUserPref(kScene, UT_String("useBoxHiliting"), 0));
    m_useLinearSpline = NonZero(LoadUserPref(kScene, UT_String("useLinearSpline"), 1));
    m_selectionAlwaysVisible = NonZero(LoadUserPref(kScene, UT_String("selectionAlwaysVisible"), 1));
}

void PR_Preferences::StoreSceneSettings()
{
    StoreUserPref(kScene, UT_String("Tension"), ParamValueToInt(m_tension));
    StoreUserPref(kScene, UT_String("Continuity"), ParamValueToInt(m_continuity));
    StoreUserPref(kScene, UT_String("Bias"), ParamValueToInt(m_bias));
    // The flag goes through the same scaling as the curve parameters, so true is stored as 100 and
    // false as 0. The loader must therefore test with NonZero; ExactlyOne would read 100 as false.
    // ShouldSnapLastFrame is stored the same way.
    StoreUserPref(kScene, UT_String("CreateConstantKeyFrame"), ParamValueToInt(m_createConstantKeyFrame ? 1.0f : 0.0f));
    StoreUserPref(kScene, UT_String("ShouldSnapLastFrame"), ParamValueToInt(m_shouldSnapLastFrame ? 1.0f : 0.0f));
    StoreUserPref(kUIUnits, UT_String("angleUnit"), m_angleUnit);
    StoreUserPref(kUIUnits, UT_String("coordinateUnit"), m_coordinateUnit);
    StoreUserPref(kUIUnits, UT_String("showUnits"), m_showUnits ? 1 : 0);
    StoreUserPref(kScene, UT_String("useBoxHiliting"), m_useBoxHiliting ? 1 : 0);
    StoreUserPref(kScene, UT_String("useLinearSpline"), m_useLinearSpline ? 1 : 0);
    StoreUserPref(kScene, UT_String("selectionAlwaysVisible"), m_selectionAlwaysVisible ? 1 : 0);
}

namespace {

// Ties an entry name to the field that holds the colour and the field that holds its default.
// Loading and storing walk the same table, so a new colour needs one row here and the two can't
// drift apart.
struct ColorRow
{
    char const* entry;
    // A pointer to member names a field without naming an object; the loops apply it to the
    // current object with this->*.
    unsigned int PR_Preferences::*value;
    unsigned int PR_Preferences::*defaultValue;
};

// The "UIColors" colours in the order they are read and written.
ColorRow const kColorRows[] = {
    {"pegColor", &PR_Preferences::m_pegColor, &PR_Preferences::m_defaultPegColor},
    {"effectColor", &PR_Preferences::m_effectColor, &PR_Preferences::m_defaultEffectColor},
    {"paramGroupColor", &PR_Preferences::m_paramGroupColor, &PR_Preferences::m_defaultParamGroupColor},
    {"cameraColor", &PR_Preferences::m_cameraColor, &PR_Preferences::m_defaultCameraColor},
    {"mediaColor", &PR_Preferences::m_mediaColor, &PR_Preferences::m_defaultMediaColor},
    {"timelineBGColor", &PR_Preferences::m_timelineBGColor, &PR_Preferences::m_defaultTimelineBGColor},
    {"drawingColor", &PR_Preferences::m_drawingColor, &PR_Preferences::m_defaultDrawingColor},
    {"imageColor", &PR_Preferences::m_imageColor, &PR_Preferences::m_defaultImageColor},
    {"soundColor", &PR_Preferences::m_soundColor, &PR_Preferences::m_defaultSoundColor},
    {"drawingViewBGColor", &PR_Preferences::m_drawingViewBGColor, &PR_Preferences::m_defaultDrawingViewBGColor},
};

} // namespace

void PR_Preferences::LoadColorSettings()
{
    for (ColorRow const& row : kColorRows) {
        // Colours are unsigned but the store takes int, so the bits are carried over by casts. For
        // example, 0xFF0000FF goes in as -16776961 and comes out as 0xFF0000FF again.
        this->*row.value = static_cast<unsigned int>(
            LoadUserPref(kUIColors, UT_String(row.entry), static_cast<int>(this->*row.defaultValue)));
    }
    m_useSceneBGColor = NonZero(LoadUserPref(kUIColors, UT_String("useSceneBGColor"), 1));
    m_useSceneBGColorInSV = NonZero(LoadUserPref(kUIColors, UT_String("useSceneBGColorInSV"), 0));
    m_timeMeasurementUnit = LoadUserPref(kUIColors, UT_String("timeMeasurementUnit"), 1);
}

void PR_Preferences::StoreColorSettings()
{
    for (ColorRow const& row : kColorRows) {
        StoreUserPref(kUIColors, UT_String(row.entry), static_cast<int>(this->*row.value));
    }
    StoreUserPref(kUIColors, UT_String("useSceneBGColor"), m_useSceneBGColor ? 1 : 0);
    StoreUserPref(kUIColors, UT_String("useSceneBGColorInSV"), m_useSceneBGColorInSV ? 1 : 0);
    // Not a colour, but it is kept under "UIColors"; the loader looks for it there.
    StoreUserPref(kUIColors, UT_String("timeMeasurementUnit"), m_timeMeasurementUnit);
}

void PR_Preferences::LoadOnionSkinSettings()
{
    // The two colours pass through int in the same way as those of the table.
    m_colorBefore = static_cast<unsigned int>(
        LoadUserPref(kOnionSkin, UT_String("colorBefore"), static_cast<int>(m_defaultColorBefore)));
    m_colorAfter = static_cast<unsigned int>(
        LoadUserPref(kOnionSkin, UT_String("colorAfter"), static_cast<int>(m_defaultColorAfter)));
    m_enableOSShade = NonZero(LoadUserPref(kOnionSkin, UT_String("enableOSShade"), 1));
    m_enableSLTShade = NonZero(LoadUserPref(kOnionSkin, UT_String("enableSLTShade"), 1));
    m_enableALTShade = NonZero(LoadUserPref(kOnionSkin, UT_String("enableALTShade"), 1));
}

void PR_Preferences::StoreOnionSkinSettings()
{
    StoreUserPref(kOnionSkin, UT_String("colorBefore"), static_cast<int>(m_colorBefore));
    StoreUserPref(kOnionSkin, UT_String("colorAfter"), static_cast<int>(m_colorAfter));
    StoreUserPref(kOnionSkin, UT_String("enableOSShade"), m_enableOSShade ? 1 : 0);
    StoreUserPref(kOnionSkin, UT_String("enableSLTShade"), m_enableSLTShade ? 1 : 0);
    StoreUserPref(kOnionSkin, UT_String("enableALTShade"), m_enableALTShade ? 1 : 0);
}

// Looks in three places: the entry under "Template", then fallbackKey at the top level, then the
// default. For "name" the second place is "UserName". An empty text counts as missing, so a user
// who clears the field gets the fallback at the next load.
UT_String PR_Preferences::LoadTemplateText(UT_String const& entry, UT_String const& fallbackKey,
                                           UT_String const& defaultValue) const
{
    UT_String const text = LoadUserPref(kTemplate, entry, UT_String());
    return text.empty() ? LoadUserPref(fallbackKey, kTopLevel, defaultValue) : text;
}

// Works like LoadTemplateText, except that the top-level setting has the same name as the entry,
// and an invalid path is what marks a missing one.
PL_FileSpec PR_Preferences::LoadTemplatePath(UT_String const& entry, PL_FileSpec const& defaultValue) const
{
    PL_FileSpec const path = LoadUserPathPref(kTemplate, entry, PL_FileSpec());
    return path.IsValid() ? path : LoadUserPathPref(entry, kTopLevel, defaultValue);
}

// Must search the same two places in the same order as LoadTemplatePath, so that both speak of the
// same setting. It takes no default: an invalid result means that neither place names a path.
PL_FileSpec PR_Preferences::LoadTemplatePathAsWritten(UT_String const& entry) const
{
    PL_FileSpec const path = UserSettings::PL_ReadUserPathSettingAsWritten(UserSettings::s_currentUser,
                                                                           GetSettingsHeader(), kTemplate, entry);
    return path.IsValid() ? path
                          : UserSettings::PL_ReadUserPathSettingAsWritten(UserSettings::s_currentUser,
                                                                          GetSettingsHeader(), entry, kTopLevel);
}

void PR_Preferences::LoadTemplateSettings()
{
    m_templateName = LoadTemplateText(UT_String("name"), UT_String("UserName"), m_defaultTemplateName);
    m_templateCopyright =
        LoadTemplateText(UT_String("copyright"), UT_String("CompanyName"), m_defaultTemplateCopyright);
    m_globalTemplatePath = LoadTemplatePath(UT_String("globaltemplatepath"), m_defaultGlobalTemplatePath);
    // A folder the settings name that is no folder now (gone, or a file) goes unused, and is remembered to be named
    // to the user.
    PL_FileSpec const written = LoadTemplatePathAsWritten(UT_String("globaltemplatepath"));
    // Assigned on every load, so a folder that has come back clears the earlier record. An absent
    // setting is not an unfound one: with no valid written path the record stays empty and the
    // path loaded above is kept.
    m_unfoundGlobalTemplatePath = written.IsValid() && !written.IsFolder() ? written : PL_FileSpec();
    if (m_unfoundGlobalTemplatePath.IsValid())
        m_globalTemplatePath = m_defaultGlobalTemplatePath;
    m_exportDir = LoadTemplatePath(UT_String("ExportDir"), m_defaultExportDir);
    m_projectDir = LoadTemplatePath(UT_String("ProjectDir"), m_defaultProjectDir);
}

void PR_Preferences::StoreTemplateSettings()
{
    StoreUserPref(kTemplate, UT_String("name"), m_templateName);
    StoreUserPref(kTemplate, UT_String("copyright"), m_templateCopyright);
    // The default folder standing in for an unfound one leaves the settings naming the unfound one.
    if (!m_unfoundGlobalTemplatePath.IsValid() || m_globalTemplatePath != m_defaultGlobalTemplatePath)
        StoreUserPathPref(kTemplate, UT_String("globaltemplatepath"), m_globalTemplatePath);
    StoreUserPathPref(kTemplate, UT_String("ExportDir"), m_exportDir);
    StoreUserPathPref(kTemplate, UT_String("ProjectDir"), m_projectDir);
}

void PR_Preferences::ChooseGlobalTemplatePath(const PL_FileSpec& folder)
{
    m_globalTemplatePath = folder;
    m_unfoundGlobalTemplatePath = PL_FileSpec();
    StoreUserPathPref(kTemplate, UT_String("globaltemplatepath"), folder);
}

// The default is worked out from the memory of this machine. Once StoreSoftwareRendererSettings
// has written a size, that number is used, even if the memory changes later.
void PR_Preferences::LoadSoftwareRendererSettings()
{
    m_textureMemoryBufferSize =
        LoadUserPref(kSoftRender, UT_String("TextureMemory"), GetDefaultTextureMemoryBufferSize());
}

void PR_Preferences::StoreSoftwareRendererSettings()
{
    StoreUserPref(kSoftRender, UT_String("TextureMemory"), m_textureMemoryBufferSize);
}

// The field and the result say different things. The field becomes 0, ready for the next store to
// mark the first run as over, while the result tells whether the store still has the flag set. A
// missing entry counts as 1, so the result is then true.
bool PR_Preferences::LoadFirstRunSettings()
{
    m_firstRun = 0;
    return NonZero(LoadUserPref(kFirstRun, kTopLevel, 1));
}

void PR_Preferences::StoreFirstRunSettings()
{
    StoreUserPref(kFirstRun, kTopLevel, m_firstRun);
    // The machine-wide flag is read first and written only while it is still set or missing, so
    // later stores leave the machine's settings alone.
    if (CheckForFirstRun(false)) {
        UserSettings::PL_WriteUserSetting(UserSettings::s_localMachine, GetSettingsHeader(), kFirstRun, kTopLevel, 0);
    }
}

// Reads the store and not m_firstRun, so it goes on answering true after loading until the 0 has
// been written. The argument chooses between the current user's flag and the machine's.
bool PR_Preferences::CheckForFirstRun(bool user)
{
    UserSettings::hKey const scope = user ? UserSettings::s_currentUser : UserSettings::s_localMachine;
    return NonZero(UserSettings::PL_ReadUserSetting(scope, GetSettingsHeader(), kFirstRun, kTopLevel, 1));
}

// The readers and writers from here on differ in the type of value they carry. They all use the
// current user's scope; machine-wide access has to call UserSettings directly, as the first-run
// methods do.
int PR_Preferences::LoadUserPref(UT_String const& section, UT_String const& entry, int defaultValue) const
{
    return UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry,
                                            defaultValue);
}

UT_String PR_Preferences::LoadUserPref(UT_String const& section, UT_String const& entry,
                                       UT_String const& defaultValue) const
{
    return UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry,
                                            defaultValue);
}

PL_FileSpec PR_Preferences::LoadUserPathPref(UT_String const& section, UT_String const& entry,
                                             PL_FileSpec const& defaultValue) const
{
    return UserSettings::PL_ReadUserPathSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry,
                                                defaultValue);
}

// The bytes travel in a std::string, which can hold zeros. The default is an empty string, so a
// missing entry can't be told from one stored empty.
std::string PR_Preferences::LoadUserBinaryPref(UT_String const& section, UT_String const& entry) const
{
    return UserSettings::PL_ReadUserBinarySetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry,
                                                  std::string());
}

void PR_Preferences::StoreUserPref(UT_String const& section, UT_String const& entry, int const& value)
{
    UserSettings::PL_WriteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry, value);
}

void PR_Preferences::StoreUserPref(UT_String const& section, UT_String const& entry, UT_String const& value)
{
    UserSettings::PL_WriteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry, value);
}

void PR_Preferences::StoreUserPathPref(UT_String const& section, UT_String const& entry, PL_FileSpec const& value)
{
    UserSettings::PL_WriteUserPathSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry, value);
}

void PR_Preferences::StoreUserBinaryPref(UT_String const& section, UT_String const& entry, std::string const& value)
{
    UserSettings::PL_WriteUserBinarySetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry, value);
}

// An empty entry stands for the whole section here, so everything under it goes.
void PR_Preferences::DeleteUserPref(UT_String const& section)
{
    UserSettings::PL_DeleteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, UT_String());
}

// Refuses an empty entry, which means that a setting stored without one, such as "lang", can be
// removed only through the overload that takes the section alone.
void PR_Preferences::DeleteUserPref(UT_String const& section, UT_String const& entry)
{
    if (entry.empty()) {
        return; // an empty entry would take the whole section
    }
    UserSettings::PL_DeleteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry);
}

int PR_Preferences::GetDefaultTextureMemoryBufferSize()
{
    return TextureMemoryFor(PhysicalMemory());
}

// Takes two fifths of the memory, cut to whole bytes and held within 0 and the largest int. From
// 4294967296 bytes the result is 1717986918. From 8589934592 the share would be 3435973836, so
// 2147483647 is returned.
int PR_Preferences::TextureMemoryFor(std::int64_t physicalBytes)
{
    double const share = std::trunc(static_cast<double>(physicalBytes) * 0.4);
    if (share <= 0.0) {
        return 0;
    }
    // This test has to come before the cast, because converting a double that int can't hold is
    // undefined behaviour.
    if (share >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(share);
}

// Keeps the first answer in m_language, so it works before LoadAllPreferences and does not read
// the store again once the field is filled. GetPreferredLanguage, in contrast, reads the store on
// each call.
UT_String PR_Preferences::PreferredLanguage()
{
    if (m_language.empty()) {
        m_language = GetPreferredLanguage();
    }
    return m_language;
}

UT_String PR_Preferences::GetPreferredLanguage()
{
    return UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), kLanguage, kTopLevel,
                                            UT_String("en"));
}

// Scales to hundredths and rounds to the nearest, halves away from zero: 0.125 gives 12.5, then
// 13, and -0.125 gives -13. The value then loads as 0.13, so finer steps than a hundredth are
// lost.
int PR_Preferences::ParamValueToInt(float value)
{
    float const scaled = value * 100.0f;
    // The cast cuts toward zero, so the half must point away from zero on both sides. A value of 0
    // takes the second branch, and its -0.5 is cut to 0.
    float const rounded = scaled > 0.0f ? scaled + 0.5f : scaled - 0.5f;
    return static_cast<int>(rounded);
}
