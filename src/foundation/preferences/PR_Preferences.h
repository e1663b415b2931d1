#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>

// The application-wide preferences: every setting as a public member with its built-in default, read from the
// current user's settings once at start-up (LoadAllPreferences) and written back at shutdown (StoreAllPreferences).
// In between the members are the live values that dialogs edit and views read directly.
//
// The same object offers the typed accessors by section and entry through which the rest of the system keeps its own
// settings. A missing value, or one stored with another kind, reads as the caller's default; no operation reports a
// failure. Colours are 0x00BBGGRR. User interface thread only.
class PR_Preferences
{
public:
    virtual ~PR_Preferences();

    // The one instance, made on first use with only the Animation section loaded; never null.
    static PR_Preferences* GetInstance();
    // Deletes the instance without storing anything; the next GetInstance makes a fresh one.
    static void ClearInstance();

    // The root text handed to the settings layer with every access.
    static UT_String GetSettingsHeader();

    // Loads every section once; later calls do nothing. Returns true.
    bool LoadAllPreferences();
    // Writes every section; the settings file is written once and is on disk when the call returns. Returns true.
    bool StoreAllPreferences();

    void LoadAnimSettings();
    void StoreAnimSettings();
    void LoadRenderingSettings();
    void StoreRenderingSettings();
    void LoadSceneSettings();
    void StoreSceneSettings();
    void LoadColorSettings();
    void StoreColorSettings();
    void LoadOnionSkinSettings();
    void StoreOnionSkinSettings();
    void LoadTemplateSettings();
    void StoreTemplateSettings();
    void LoadSoftwareRendererSettings();
    void StoreSoftwareRendererSettings();
    // Clears m_firstRun and answers the user's stored first-run flag.
    bool LoadFirstRunSettings();
    // Writes m_firstRun for the user, and marks the machine as run once.
    void StoreFirstRunSettings();

    // User settings by section and entry; an empty entry addresses the section's own value.
    int LoadUserPref(UT_String const& section, UT_String const& entry, int defaultValue) const;
    UT_String LoadUserPref(UT_String const& section, UT_String const& entry, UT_String const& defaultValue) const;
    PL_FileSpec LoadUserPathPref(UT_String const& section, UT_String const& entry,
                                 PL_FileSpec const& defaultValue) const;
    // Empty when absent.
    std::string LoadUserBinaryPref(UT_String const& section, UT_String const& entry) const;
    void StoreUserPref(UT_String const& section, UT_String const& entry, int const& value);
    void StoreUserPref(UT_String const& section, UT_String const& entry, UT_String const& value);
    // A file without a savable form writes nothing.
    void StoreUserPathPref(UT_String const& section, UT_String const& entry, PL_FileSpec const& value);
    void StoreUserBinaryPref(UT_String const& section, UT_String const& entry, std::string const& value);
    // Removes the whole section; an empty section name removes every setting of the application.
    void DeleteUserPref(UT_String const& section);
    void DeleteUserPref(UT_String const& section, UT_String const& entry);

    // The top-level "FirstRun" flag of the user's (true) or the machine's (false) settings; true when absent.
    static bool CheckForFirstRun(bool user);

    // The background of drawing and camera views, 0x00BBGGRR.
    unsigned int GetDrawingViewBGColor() const { return m_drawingViewBGColor; }
    int GetAnimFrameRate() const { return m_animFrameRate; }
    int GetAnimCameraWidth() const { return m_animCameraWidth; }
    int GetAnimCameraHeight() const { return m_animCameraHeight; }
    // The folder where new template libraries are made.
    const PL_FileSpec& GetTemplateExportDir() const { return m_exportDir; }
    // The global library folder the settings name when it is no folder now (moved, deleted, a file): the global
    // library then uses the default folder, and the settings keep naming the missing one. Empty otherwise.
    const PL_FileSpec& GetUnfoundGlobalTemplatePath() const { return m_unfoundGlobalTemplatePath; }
    // The global library folder the user chose in place of the unfound one, kept in the settings at once.
    void ChooseGlobalTemplatePath(const PL_FileSpec& folder);
    void SetAnimFrameRate(unsigned frameRate) { m_animFrameRate = static_cast<int>(frameRate); }

    int RendererType() const { return m_rendererType; }
    void SetRendererType(int type) { m_rendererType = type; }

    int GetTextureMemoryBufferSize() const { return m_textureMemoryBufferSize; }
    void SetTextureMemoryBufferSize(int size) { m_textureMemoryBufferSize = size; }
    // Four tenths of the physical memory, in bytes.
    static int GetDefaultTextureMemoryBufferSize();
    // Four tenths of the given memory size, truncated, and kept within 0 and the largest int.
    static int TextureMemoryFor(std::int64_t physicalBytes);

    // m_language, first filled from the stored language when empty.
    UT_String PreferredLanguage();
    void SetPreferredLanguage(UT_String const& language) { m_language = language; }
    // The user's top-level "lang", "en" when absent.
    static UT_String GetPreferredLanguage();

    // The stored form of a spline parameter: a hundred times the value, halves rounded away from zero.
    static int ParamValueToInt(float value);

    bool m_loaded = false;

    int m_animFrameRate = 12;
    int m_animCameraWidth = 500;
    int m_animCameraHeight = 375;
    int m_defaultAnimFrameRate = 12;
    int m_defaultAnimCameraWidth = 500;
    int m_defaultAnimCameraHeight = 375;

    unsigned int m_pegColor = 0xff8080;
    unsigned int m_effectColor = 0x3480c4;
    unsigned int m_paramGroupColor = 0x003480;
    unsigned int m_cameraColor = 0x8080ff;
    unsigned int m_soundColor = 0xd6a9b9;
    unsigned int m_drawingColor = 0x008000;
    unsigned int m_imageColor = 0x008000;
    unsigned int m_mediaColor = 0x348080;
    unsigned int m_timelineBGColor = 0xffffff;
    unsigned int m_drawingViewBGColor = 0xffffff;
    bool m_useSceneBGColor = true;
    bool m_useSceneBGColorInSV = false;
    bool m_outlineOnSelection = true;
    int m_timeMeasurementUnit = 1;
    unsigned int m_defaultPegColor = 0xff8080;
    unsigned int m_defaultEffectColor = 0x3480c4;
    unsigned int m_defaultParamGroupColor = 0x003480;
    unsigned int m_defaultCameraColor = 0x8080ff;
    unsigned int m_defaultSoundColor = 0xd6a9b9;
    unsigned int m_defaultDrawingColor = 0x008000;
    unsigned int m_defaultImageColor = 0x008000;
    unsigned int m_defaultTimelineBGColor = 0xffffff;
    unsigned int m_defaultDrawingViewBGColor = 0xffffff;
    unsigned int m_defaultMediaColor = 0x348080;
    unsigned int m_defaultColorBefore = 0x0000ff;
    unsigned int m_defaultColorAfter = 0x00ff00;
    unsigned int m_colorBefore = 0x0000ff;
    unsigned int m_colorAfter = 0x00ff00;
    bool m_enableOSShade = true;
    bool m_enableSLTShade = true;
    bool m_enableALTShade = true;

    int m_rendererType = 13;
    bool m_openGLFSAA = false;
    bool m_smoothPegs = true;
    bool m_smoothDrawings = false;
    bool m_smoothTools = true;
    bool m_smoothTextures = true;
    int m_textureReductionSize = 2048;
    bool m_conservativeTextureManagement = true;
    int m_polygonCacheMemory = 64;

    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    float m_bias = 0.0f;
    bool m_createConstantKeyFrame = false;
    bool m_shouldSnapLastFrame = false;
    int m_angleUnit = 0;
    int m_coordinateUnit = 3;
    bool m_showUnits = false;
    bool m_useBoxHiliting = false;
    bool m_useLinearSpline = false;
    bool m_selectionAlwaysVisible = false;

    int m_firstRun = 1;
    UT_String m_language;
    bool m_oldTimelineSelection = false;

    UT_String m_templateName;
    UT_String m_templateCopyright;
    PL_FileSpec m_globalTemplatePath;
    PL_FileSpec m_exportDir;
    PL_FileSpec m_projectDir;
    UT_String m_defaultTemplateName;
    UT_String m_defaultTemplateCopyright;
    PL_FileSpec m_defaultGlobalTemplatePath;
    PL_FileSpec m_defaultExportDir;
    PL_FileSpec m_defaultProjectDir;

    int m_textureMemoryBufferSize;

protected:
    PR_Preferences();

private:
    // Reads one template text: the section's entry, else the top-level fallback key, else the default.
    UT_String LoadTemplateText(UT_String const& entry, UT_String const& fallbackKey,
                               UT_String const& defaultValue) const;
    PL_FileSpec LoadTemplatePath(UT_String const& entry, PL_FileSpec const& defaultValue) const;
    // The path a template path entry was written with, in the section or else under the top-level key.
    PL_FileSpec LoadTemplatePathAsWritten(UT_String const& entry) const;

    PL_FileSpec m_unfoundGlobalTemplatePath;
};
