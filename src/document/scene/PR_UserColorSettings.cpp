/*
 * Holds colours, column widths and display flags for levels in two maps keyed by scene id and
 * level id. Getters and setters reach an entry through KeyOf, which finds the owning scene in the
 * attached project; a getter that finds no entry computes a default from the preferences without
 * storing it. Setters mark the settings modified, and storing first purges stale entries, then
 * clears that mark. Attach the project before using level lookups, since the keys depend on it.
 */
#include "document/scene/PR_UserColorSettings.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"

namespace {

// The first file version whose entries carry a width and whose object ends with the display flags.
constexpr int kWidthAndFlagsVersion = 32;
// The same value in all three colour bytes, so the grey does not depend on channel order.
constexpr unsigned int kUnknownKindColor = 0x808080;

// Comparing addresses matters because ids repeat between scenes: if two scenes each have a level
// 7, the id lookup succeeds in both, but only one returns this very object. A null scene owns
// nothing.
bool OwnsLevel(const CDopeSheetObj* scene, const AS_DopeSheetLevelObj& level)
{
    return scene && scene->GetLevelPtr(level.GetLevelId()) == &level;
}

} // namespace

// Everything is read into locals first and copied to the members only at the end, so an exception
// during reading leaves the object as it was.
void PR_UserColorSettings::Load(CPersistentStore& store)
{
    SettingsMap columns = LoadMap(store);
    SettingsMap backgrounds = LoadMap(store);
    bool showLevelName = true;
    bool showTimingAsBar = true;
    bool showNotes = true;
    bool showThumbnail = false;
    // For an older file, such as version 31, the flags take the defaults above, replacing whatever
    // the object held before.
    if (store.GetFileVersion() >= kWidthAndFlagsVersion) {
        std::uint8_t flags[4] = {};
        store >> flags[0] >> flags[1] >> flags[2] >> flags[3];
        showLevelName = flags[0] != 0;
        showTimingAsBar = flags[1] != 0;
        showNotes = flags[2] != 0;
        showThumbnail = flags[3] != 0;
    }
    // Read entries join those held, replacing the ones with the same key; a damaged body changes nothing.
    for (auto& [key, settings] : columns)
        m_columnSettings[key] = settings;
    for (auto& [key, settings] : backgrounds)
        m_backgroundColors[key] = settings;
    m_showLevelName = showLevelName;
    m_showTimingAsBar = showTimingAsBar;
    m_showNotes = showNotes;
    m_showThumbnail = showThumbnail;
}

void PR_UserColorSettings::Store(CPersistentStore& store) const
{
    // Storing is what drops stale entries and what makes the settings saved; both belong to the saved state.
    auto* self = const_cast<PR_UserColorSettings*>(this);
    // Cleaning comes before the maps are written, so the entry counts already exclude the dropped
    // entries.
    self->CleanData();
    self->m_modified = false;
    StoreMap(store, m_columnSettings);
    StoreMap(store, m_backgroundColors);
    store << static_cast<std::uint8_t>(m_showLevelName) << static_cast<std::uint8_t>(m_showTimingAsBar)
          << static_cast<std::uint8_t>(m_showNotes) << static_cast<std::uint8_t>(m_showThumbnail);
}

// The default is computed on each call, so a level without an entry follows later changes of the
// preference colour.
PR_UserColorSettings::ColumnSettings
PR_UserColorSettings::GetSettingForLevelObj(const AS_DopeSheetLevelObj& level) const
{
    auto const found = m_columnSettings.find(KeyOf(level));
    return found != m_columnSettings.end() ? found->second : FromPackedColor(DefaultColorOf(level));
}

void PR_UserColorSettings::SetSettingForLevelObj(const AS_DopeSheetLevelObj& level, const ColumnSettings& settings)
{
    // Replaces the whole entry, width included; to change just the colour, start from
    // GetSettingForLevelObj so that the user's width survives.
    m_columnSettings[KeyOf(level)] = settings;
    m_modified = true;
}

void PR_UserColorSettings::ResetSettingForLevelObj(const AS_DopeSheetLevelObj& level)
{
    // Erasing a missing key is harmless, but the settings count as modified either way.
    m_columnSettings.erase(KeyOf(level));
    m_modified = true;
}

std::uint32_t PR_UserColorSettings::GetColumnWidth(const AS_DopeSheetLevelObj& level) const
{
    auto const found = m_columnSettings.find(KeyOf(level));
    return found != m_columnSettings.end() ? found->second.width : s_defaultWidth;
}

void PR_UserColorSettings::SetColumnWidth(const AS_DopeSheetLevelObj& level, std::uint32_t width)
{
    Key const key = KeyOf(level);
    auto found = m_columnSettings.find(key);
    // The new entry fixes the colour too: from here on, a changed preference colour no longer
    // reaches this level until its entry is reset.
    if (found == m_columnSettings.end())
        found = m_columnSettings.emplace(key, GetSettingForLevelObj(level)).first;
    found->second.width = width;
    m_modified = true;
}

void PR_UserColorSettings::ResetColumnWidth()
{
    // Levels without an entry need no visit, as GetColumnWidth already answers the default for
    // them.
    for (auto& [key, settings] : m_columnSettings)
        settings.width = s_defaultWidth;
}

PR_UserColorSettings::ColumnSettings PR_UserColorSettings::GetTimelineDefaultBackgroundColor()
{
    return FromPackedColor(PR_Preferences::GetInstance()->m_timelineBGColor);
}

bool PR_UserColorSettings::HasBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level) const
{
    // Tells an explicit background from the default, which GetBackgroundColorForLevelObj returns
    // in the same form.
    return m_backgroundColors.count(KeyOf(level)) != 0;
}

PR_UserColorSettings::ColumnSettings
PR_UserColorSettings::GetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level) const
{
    auto const found = m_backgroundColors.find(KeyOf(level));
    return found != m_backgroundColors.end() ? found->second : GetTimelineDefaultBackgroundColor();
}

void PR_UserColorSettings::SetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level,
                                                         const ColumnSettings& settings)
{
    m_backgroundColors[KeyOf(level)] = settings;
    m_modified = true;
}

void PR_UserColorSettings::ResetBackgroundColorForLevelObj(const AS_DopeSheetLevelObj& level)
{
    m_backgroundColors.erase(KeyOf(level));
    m_modified = true;
}

void PR_UserColorSettings::CleanData()
{
    // Without a project no entry can be checked, and CleanMap dereferences the pointer unguarded.
    if (!m_animationSet)
        return;
    CleanMap(m_columnSettings);
    CleanMap(m_backgroundColors);
}

void PR_UserColorSettings::CleanMap(SettingsMap& map) const
{
    // Erasing invalidates the iterator, so the loop continues from the one erase returns and
    // advances by itself only past entries it keeps.
    for (auto it = map.begin(); it != map.end();) {
        const CDopeSheetObj* scene = m_animationSet->GetDopeSheet(AS_DopeSheetId(it->first.first));
        if (scene && scene->IsLevelIdExist(it->first.second))
            ++it;
        else
            it = map.erase(it);
    }
}

PR_UserColorSettings::ColumnSettings PR_UserColorSettings::FromPackedColor(unsigned int color, std::uint32_t width)
{
    ColumnSettings settings;
    settings.width = width;
    // Red sits in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33. Bits above
    // the third byte are ignored.
    settings.red = static_cast<std::uint8_t>(color & 0xff);
    settings.green = static_cast<std::uint8_t>((color >> 8) & 0xff);
    settings.blue = static_cast<std::uint8_t>((color >> 16) & 0xff);
    return settings;
}

unsigned int PR_UserColorSettings::ToPackedColor(const ColumnSettings& settings)
{
    // The width has no place in the packed value, so a round trip through FromPackedColor keeps
    // the colour but not a custom width.
    return settings.red | (unsigned(settings.green) << 8) | (unsigned(settings.blue) << 16);
}

PR_UserColorSettings::Key PR_UserColorSettings::KeyOf(const AS_DopeSheetLevelObj& level) const
{
    // The current scene is tried first, which spares the search through the project in the usual
    // case.
    const CDopeSheetObj* current = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    const CDopeSheetObj* owner = OwnsLevel(current, level) ? current : nullptr;
    // A level of another scene keeps its own scene's entry: under the current scene's id it would take (and change)
    // the entry of an unrelated level that happens to share its id.
    for (std::size_t i = 0; !owner && m_animationSet && i < m_animationSet->GetNumberOfDopeSheets(); ++i) {
        if (OwnsLevel(m_animationSet->GetDopeSheetAt(i), level))
            owner = m_animationSet->GetDopeSheetAt(i);
    }
    // A level that no scene holds is filed under the current scene; with no current scene either,
    // the key takes the none id.
    if (!owner)
        owner = current;
    return Key(owner ? owner->GetId().GetId() : AS_DopeSheetId::s_none, level.GetLevelId());
}

unsigned int PR_UserColorSettings::DefaultColorOf(const AS_DopeSheetLevelObj& level)
{
    const PR_Preferences& preferences = *PR_Preferences::GetInstance();
    switch (level.GetType()) {
    case kVectorLevelType:
        return preferences.m_drawingColor;
    case kBitmapLevelType:
        return preferences.m_imageColor;
    case kSoundLevelType:
        return preferences.m_soundColor;
    case kPegLevelType:
        return preferences.m_pegColor;
    case kEffectLevelType:
        return preferences.m_effectColor;
    case kParamGroupLevelType:
        return preferences.m_paramGroupColor;
    case kCameraLevelType:
        return preferences.m_cameraColor;
    case kMediaLinkLevelType:
        return preferences.m_mediaColor;
    }
    // Reached by any level type the switch does not list.
    return kUnknownKindColor;
}

PR_UserColorSettings::SettingsMap PR_UserColorSettings::LoadMap(CPersistentStore& store)
{
    bool const hasWidth = store.GetFileVersion() >= kWidthAndFlagsVersion;
    std::uint32_t count = 0;
    store >> count;
    // Two ids and three colour bytes, and the width when the version has it.
    store.CheckBytesLeft(std::uint64_t(count) * (hasWidth ? 15u : 11u));
    SettingsMap map;
    for (std::uint32_t i = 0; i < count; ++i) {
        Key key(-1, -1);
        // Starts at width 100, which is what entries from files without widths keep.
        ColumnSettings settings;
        store >> key.first >> key.second >> settings.red >> settings.green >> settings.blue;
        if (hasWidth)
            store >> settings.width;
        // Should a key occur twice, the later entry wins.
        map[key] = settings;
    }
    return map;
}

void PR_UserColorSettings::StoreMap(CPersistentStore& store, const SettingsMap& map)
{
    // The field order must match LoadMap. The width is written regardless of version, so what is
    // stored here is the layout of version 32 and later.
    store << static_cast<std::uint32_t>(map.size());
    for (const auto& [key, settings] : map)
        store << key.first << key.second << settings.red << settings.green << settings.blue << settings.width;
}
