/*
 * Reads and writes the column map and the background map through one shared map reader and writer,
 * always columns first, since nothing in the stored data tells the two apart.
 */
#include "document/preferences/PR_UserColorSettings.h"

#include "foundation/persist/CPersistentStore.h"

void PR_UserColorSettings::Load(CPersistentStore& store)
{
    SettingsMap columns = LoadMap(store);
    SettingsMap backgrounds = LoadMap(store);
    // Members change only after both maps have been read, so a read that throws leaves the earlier
    // settings in place.
    m_columnSettings = std::move(columns);
    m_backgroundColors = std::move(backgrounds);
    m_modified = false;
}

void PR_UserColorSettings::Store(CPersistentStore& store) const
{
    StoreMap(store, m_columnSettings);
    StoreMap(store, m_backgroundColors);
}

PR_UserColorSettings::SettingsMap PR_UserColorSettings::LoadMap(CPersistentStore& store)
{
    bool const hasWidth = store.GetFileVersion() > 31;
    std::uint32_t count = 0;
    store >> count;
    // Two ids and three colour bytes, and the width when the version has it.
    store.CheckBytesLeft(std::uint64_t(count) * (hasWidth ? 15u : 11u));
    SettingsMap map;
    for (std::uint32_t i = 0; i < count; ++i) {
        Key key;
        ColumnSettings settings;
        store >> key.first >> key.second >> settings.red >> settings.green >> settings.blue;
        // Without a stored width the entry keeps the default of 100.
        if (hasWidth)
            store >> settings.width;
        // A key that occurs twice keeps its last entry, so the map can be smaller than count.
        map[key] = settings;
    }
    return map;
}

void PR_UserColorSettings::StoreMap(CPersistentStore& store, const SettingsMap& map)
{
    store << static_cast<std::uint32_t>(map.size());
    for (const auto& [key, settings] : map)
        store << key.first << key.second << settings.red << settings.green << settings.blue << settings.width;
}
