#pragma once

#include "document/media/MMX_SoundPlayer.h"

#include <memory>

class SE_SoundLevelDlgData;

// The editor's players, over the installed audio output. Both throw what the reader or the player throws.
// The whole edited level mixed at 22050 Hz, 16 bits, stereo; a stop frame above 0 ends the stream there.
std::unique_ptr<MMX_SoundPlayer> SE_CreateLevelPlayer(SE_SoundLevelDlgData& model, long stopFrame);
// One clip with every loop: the clip's frame length does not cut it.
std::unique_ptr<MMX_SoundPlayer> SE_CreateClipPlayer(SE_SoundLevelDlgData& model, long clip);
