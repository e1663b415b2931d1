#pragma once

#include "foundation/persist/CPersistentObjBase.h"

#include <cstdint>
#include <map>
#include <utility>

class CAnimationSetObj;

// The user's display settings of one project's levels: per scene and level, a column entry (width and colour) and a
// background colour. So far the entries are only kept, loaded and stored, so that a project keeps them through a
// save; reading and editing them, the defaults from the preferences and the display flags come with the column
// settings proper, which replace this class.
//
// Stored as the column entry count (u32) and the entries in key order, each the scene id (i32), the level id (i32),
// red, green and blue (one byte each) and, from version 32 on, the width (u32); then the background entries, laid
// out the same way.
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

    PR_UserColorSettings() = default;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The project whose current scene keys every lookup; not owned.
    void SetAnimationSet(CAnimationSetObj* project) { m_animationSet = project; }
    bool IsModified() const { return m_modified; }

    const SettingsMap& GetColumnSettings() const { return m_columnSettings; }
    const SettingsMap& GetBackgroundColors() const { return m_backgroundColors; }

private:
    static SettingsMap LoadMap(CPersistentStore& store);
    static void StoreMap(CPersistentStore& store, const SettingsMap& map);

    SettingsMap m_columnSettings;
    SettingsMap m_backgroundColors;
    bool m_modified = false;
    CAnimationSetObj* m_animationSet = nullptr;
};
