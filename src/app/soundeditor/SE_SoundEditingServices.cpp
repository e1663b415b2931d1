/*
 * Installs the two callbacks that open the sound dialogs on behalf of code that knows only the
 * hooks.
 */
#include "app/soundeditor/SE_SoundEditingServices.h"

#include "app/dopesheet/DS_SoundEditing.h"
#include "app/media/LipSyncMappingDlg.h"
#include "app/soundeditor/SE_EditSoundLevelCmd.h"

#include <memory>

void InstallSoundEditingServices()
{
    DS_SoundEditing::EditSoundLevelHook().Install([](CAnimationSetObj* project, const AS_CellIterator& cells,
                                                     const AS_DopeSheetId& scene, unsigned long levelColour,
                                                     QWidget*) -> UT_Command* {
        auto edit = std::make_unique<SE_EditSoundLevelCmd>(project, cells, scene);
        // On success the caller receives the command and owns it; otherwise the unique_ptr deletes
        // it and null is returned.
        return edit->EditProperties(levelColour) ? edit.release() : nullptr;
    });
    DS_SoundEditing::MappingDialogHook().Install(
        [](const UT_String& soundName, const std::vector<UT_String>& levelNames,
           const std::vector<std::vector<UT_String>>& drawingNames, unsigned long& levelIndex,
           std::vector<UT_String>& mouthNames, QWidget* parent) {
            LipSyncMappingDlg dialog(soundName, levelNames, levelIndex, mouthNames, parent);
            // The drawings have to be offered before Exec runs the dialog. Only a result of 1
            // counts as accepted.
            dialog.OfferDrawings(drawingNames);
            return dialog.Exec() == 1;
        });
}
