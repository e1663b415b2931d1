#pragma once

#include "foundation/commands/AS_DopeSheetId.h"

class CAnimationSetObj;
class CDopeSheetObj;

// The playback range of the scene views, the interactive playback, the timeline and the export dialog. It either
// follows the frame range of the project's current scene or is a free range the user set; turning the free range
// on starts it as the scene's range.
class SPO_Settings
{
public:
    SPO_Settings(CAnimationSetObj* project, AS_DopeSheetId sceneId);
    virtual ~SPO_Settings() = default;

    // The project's current scene: the range always refers to it, whatever scene id the settings were built with.
    CDopeSheetObj* GetDopeSheet() const;
    AS_DopeSheetId GetDopeSheetId() const { return m_sceneId; }

    // The stored frames while the free range is on; else the current scene's frame range, -1 for a scene without
    // exposed frames.
    int GetPlaybackStartFrame() const;
    int GetPlaybackEndFrame() const;
    void SetPlaybackStartFrame(int frame) { m_startFrame = frame; }
    void SetPlaybackEndFrame(int frame) { m_endFrame = frame; }
    // Either way the current scene's range is copied into the stored frames.
    void SetPlaybackFreeRange(bool freeRange);
    bool IsPlaybackFreeRange() const { return m_freeRange; }

private:
    // The current scene's frame range; (-1, -1) without a scene or frames.
    void SceneRange(int& first, int& last) const;

    CAnimationSetObj* m_project;
    AS_DopeSheetId m_sceneId;
    int m_startFrame = 0;
    int m_endFrame = 0;
    bool m_freeRange = false;
};
