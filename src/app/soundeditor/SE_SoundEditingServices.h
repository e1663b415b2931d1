#pragma once

// Puts the sound level editor and the lip-sync mapping dialog into the hooks through which the exposure sheet and
// the timeline open them. Called once from RegisterAppTypes.
void InstallSoundEditingServices();
