#include "document/media/MMX_SoundPlayer.h"

void MMX_SoundPlayer::PlayerStopAll()
{
    if (const StopAll& stop = StopAllHook().Get())
        stop();
}

UT_Hook<MMX_SoundPlayer::StopAll>& MMX_SoundPlayer::StopAllHook()
{
    static UT_Hook<StopAll> hook;
    return hook;
}
