#pragma once

#include <vector>

class AS_DopeSheetSoundCell;
class QWidget;

// Lip-sync detection as the user sees it: a modal progress window over the parent, with a Cancel button, while the
// mouths of the cells' speech are detected. False when cancelled (every cell then as it was) or refused because a
// detection is under way.
bool DetectLipSync(std::vector<AS_DopeSheetSoundCell*> const& cells, double framesPerSecond, QWidget* parent);

// Makes the scene's sound levels detect lip-sync this way (AS_SoundLevel::LipSyncHook), the progress window over
// the active window. Called once at start-up.
void InstallLipSyncDetection();
