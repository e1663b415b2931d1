#include "app/media/LipSyncDetection.h"

#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>

void DetectLipSync(std::vector<AS_DopeSheetSoundCell*> const& cells, double framesPerSecond, QWidget* parent)
{
    if (cells.empty() || LipSyncAlgorithm::IsRunning())
        return;
    GUT_ProgressWnd progress(parent, nullptr, true, 0);
    progress.setWindowTitle(UT_LoadString("IDS_LS_LIPSYNC\0LipSyncStrings").ToQString());
    progress.SetMsg(UT_LoadString("IDS_LS_COMPUTE\0LipSyncStrings"));
    progress.show();
    LipSyncAlgorithm::ComputeLipSync(cells, framesPerSecond, &progress);
}

void InstallLipSyncDetection()
{
    AS_SoundLevel::LipSyncHook().Install([](AS_DopeSheetSoundCell& cell, double frameRate) {
        DetectLipSync({&cell}, frameRate, QApplication::activeWindow());
    });
}
