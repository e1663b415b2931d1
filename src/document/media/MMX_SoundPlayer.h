#pragma once

#include "foundation/shared/UT_Hook.h"

#include <functional>

// The sound players of the application as the scene edits see them: an edit that moves sounds in time stops every
// player, so that none keeps playing from where a sound used to be. The player installs what stopping means.
class MMX_SoundPlayer
{
public:
    using StopAll = std::function<void()>;

    // Stops and deletes all registered players; nothing while no player is installed.
    static void PlayerStopAll();
    static UT_Hook<StopAll>& StopAllHook();
};
