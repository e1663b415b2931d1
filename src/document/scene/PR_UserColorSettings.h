#pragma once

#include "foundation/persist/CPersistentObjBase.h"

#include <cstdint>
#include <map>
#include <utility>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;

// The user's display settings of one project's levels: per scene and level, a column entry (width and colour, shown
// by the dope sheet and the timeline) and a background colour (the timeline's track), plus the dope sheet's four
// display flags. A level without an entry gets width 100 and the preference colour of its kind.
//
// A level is keyed by the scene that holds it: the current scene when the level is one of its, else the project's
// scene that owns that very level, so the same level id in two scenes keeps two entries.
//
// Stored as the column entry count (u32) and the entries in key order, each the scene id (i32), the level id (i32),
// red, green and blue (one byte each) and, from version 32 on, the width (u32); then the background entries, laid
// out the same way; then, from version 32 on, the flags show level name, show timing as bar, show notes and show
// thumbnail (one byte each). Storing drops the entries of scenes and levels that are gone.
class PR_UserColorSettings : public CPersistentObjBase
{
public:
    struct ColumnSettings
    {
        std::uint32_t width = 100;
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;

        friend bool operator==(const ColumnSettings&, const ColumnSettings&) = default;
    };
    // Scene id, then level id.
    using Key = std::pair<std::int32_t, std::int32_t>;
    using SettingsMap = std::map<Key, ColumnSettings>;

    static constexpr std::uint32_t s_defaultWidth = 100;

    PR_UserColorSettings() = default;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The project whose scenes key every lookup; not owned.
    void SetAnimationSet(CAnimationSetObj* project) { m_animationSet = project; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Without an entry: width 100 and the preference colour of the level's kind.
    ColumnSettings GetSettingForLevelObj(const AS_DopeSheetLevelObj& level) const;
    void SetSettingForLevelObj(const AS_DopeSheetLevelObj& level, const ColumnSettings& settings);
    void ResetSettingForLevelObj(const AS_DopeSheetLevelObj& level);
    std::uint32_t GetColumnWidth(const AS_DopeSheetLevelObj& level) const;
    // Without an entry, makes one with the kind's colour as it is now.
    void SetColumnWidth(const AS_DopeSheetLevelObj& level, std::uint32_t width);
    // Every column entry of every scene gets width 100; colours stay.
    void ResetColumnWidth();

    // Width 100 and the preference timeline colour.
    static ColumnSettings GetTimelineDefaultBackgroundColor();
    bool HasBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level) const;
    ColumnSettings GetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level) const;
    void SetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level, const ColumnSettings& settings);
    void ResetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level);

    // Drops the entries whose scene is no longer in the project or whose level is no longer in its scene. Nothing
    // without a project.
    void CleanData();

    const SettingsMap& GetColumnSettings() const { return m_columnSettings; }
    const SettingsMap& GetBackgroundColors() const { return m_backgroundColors; }

    // A colour 0x00BBGGRR as the entry's bytes, and back.
    static ColumnSettings FromPackedColor(unsigned int color, std::uint32_t width = s_defaultWidth);
    static unsigned int ToPackedColor(const ColumnSettings& settings);

    bool m_showLevelName = true;
    bool m_showTimingAsBar = true;
    bool m_showNotes = true;
    bool m_showThumbnail = false;

private:
    Key KeyOf(const AS_DopeSheetLevelObj& level) const;
    static unsigned int DefaultColorOf(const AS_DopeSheetLevelObj& level);
    static SettingsMap LoadMap(CPersistentStore& store);
    static void StoreMap(CPersistentStore& store, const SettingsMap& map);
    void CleanMap(SettingsMap& map) const;

    SettingsMap m_columnSettings;
    SettingsMap m_backgroundColors;
    bool m_modified = false;
    CAnimationSetObj* m_animationSet = nullptr;
};
