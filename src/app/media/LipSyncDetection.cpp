/*
 * Runs the lip-sync algorithm under a progress window and installs the same path as the hook for
 * scene sound levels, so one cell or many go through one function.
 */
#include "app/media/LipSyncDetection.h"

#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>

bool DetectLipSync(std::vector<AS_DopeSheetSoundCell*> const& cells, double framesPerSecond, QWidget* parent)
{
    // Tested before the empty case, so even an empty request is refused during a detection.
    if (LipSyncAlgorithm::IsRunning())
        return false;
    if (cells.empty())
        return true;
    // Lives on the stack, so it goes away on every return.
    GUT_ProgressWnd progress(parent, nullptr, true, 0);
    progress.setWindowTitle(UT_LoadString("IDS_LS_LIPSYNC\0LipSyncStrings").ToQString());
    progress.SetMsg(UT_LoadString("IDS_LS_COMPUTE\0LipSyncStrings"));
    progress.show();
    return LipSyncAlgorithm::ComputeLipSync(cells, framesPerSecond, &progress);
}

void InstallLipSyncDetection()
{
    AS_SoundLevel::LipSyncHook().Install([](AS_DopeSheetSoundCell& cell, double frameRate) {
        return DetectLipSync({&cell}, frameRate, QApplication::activeWindow());
    });
}
