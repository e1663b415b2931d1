#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <functional>
#include <utility>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetId;
class AS_DrawingLevelObj;
class AS_SoundLevel;
class CAnimationSetObj;
class QWidget;
class UT_Command;

// The two sound dialogs that the exposure sheet and the timeline open but whose subsystems lie above them: the
// sound level editor and the mapping of lip-sync mouths onto drawings. Those subsystems install their dialogs at
// start-up; while a hook is empty, the commands that need it are disabled.
class DS_SoundEditing
{
public:
    // Shows the sound level editor on the current sound level of the cells, its column drawn in levelColour
    // (0x00BBGGRR); answers the accepted edit as a command not yet executed (the caller owns and runs it), or none
    // when the user cancelled.
    using EditSoundLevel =
        std::function<UT_Command*(CAnimationSetObj* project, const AS_CellIterator& cells, const AS_DopeSheetId& scene,
                                  unsigned long levelColour, QWidget* parent)>;
    static UT_Hook<EditSoundLevel>& EditSoundLevelHook();

    // Asks which of the candidate levels receives the mouths (levelIndex in and out) and which drawing name stands
    // for each mouth (mouthNames in and out, element k for mouth code k + 1), offering each level's drawings by the
    // names the sheet shows them with (drawingNames, by level); true when the user accepted.
    using MappingDialog =
        std::function<bool(const UT_String& soundName, const std::vector<UT_String>& levelNames,
                           const std::vector<std::vector<UT_String>>& drawingNames, unsigned long& levelIndex,
                           std::vector<UT_String>& mouthNames, QWidget* parent)>;
    static UT_Hook<MappingDialog>& MappingDialogHook();

    // The drawing of the level a mouth name stands for: the drawing of that name, or the one the sheet shows by it
    // (the level's drawing base name, "-", the drawing's name); anything else as it is.
    static UT_String DrawingNamed(const AS_DrawingLevelObj& level, const UT_String& name);

    static bool CanEditSoundLevel() { return EditSoundLevelHook().IsInstalled(); }
    static bool CanMapLipSync() { return MappingDialogHook().IsInstalled(); }

    // One entry per frame from 0 to the level's last frame: (true, the drawing name of the frame's mouth) where the
    // mouth has a name, (false, empty) elsewhere.
    using MouthPairs = std::vector<std::pair<bool, UT_String>>;
    static MouthPairs BuildMouthPairs(const AS_SoundLevel& level, const std::vector<UT_String>& mouthNames);

    // The lip-sync of the current sound level of the cells applied to a vector level that the user chooses in the
    // mapping dialog: the command that names that level's cells frame by frame, not yet executed, or none when the
    // user cancelled, no dialog is installed, or the scene shows no vector level (which the user is told).
    static UT_Command* MakeLipSyncMapping(CAnimationSetObj* project, const AS_CellIterator& cells,
                                          const AS_DopeSheetId& scene, QWidget* parent);
};
