/*
 * Defines the observer callback for display settings and the record it receives, which carries a
 * code and no new value.
 */
#pragma once

#include <cstdint>

// What changed in the scene-planning display settings.
struct SPO_SettingsUpdateData
{
    enum Code : std::int32_t
    {
        kPlaybackStartChanged = 6,
        kPlaybackEndChanged = 7,
        kPlaybackFreeRangeSwitched = 8,
    };

    // 0 is none of the named codes.
    std::int32_t m_code = 0;
};

class SPO_SettingsObserverInterface
{
public:
    virtual ~SPO_SettingsObserverInterface() = default;
    virtual void OnUpdateSPSettings(const SPO_SettingsUpdateData& data) = 0;
};
