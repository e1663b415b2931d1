#pragma once

#include "document/commands/DC_IteratorCommand.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/shared/UT_Hook.h"

#include <functional>
#include <set>
#include <vector>

class MMX_SoundData;
class SE_SoundLevelEditorDlg;

// Edits the current sound level in the sound level editor, on clones of its clips; accepted, the clones replace the
// level's clips as one undoable step. Whoever holds a list of clips holds their buffers: the level, or the command.
class SE_EditSoundLevelCmd : public DC_IteratorCommand
{
public:
    // Runs the editor modally and answers 1 when the user accepted; tests drive the dialog through it.
    using DialogRunner = std::function<int(SE_SoundLevelEditorDlg&)>;
    static UT_Hook<DialogRunner>& DialogRunnerHook();

    SE_EditSoundLevelCmd(CAnimationSetObj* set, AS_CellIterator const& it, AS_DopeSheetId const& scene);
    // A command that puts these cells (and from then on their buffers) and the streamed flag into the level.
    SE_EditSoundLevelCmd(CAnimationSetObj* set, AS_CellIterator const& it,
                         std::vector<AS_DopeSheetSoundCell> const& cells, bool streamed, AS_DopeSheetId const& scene);
    ~SE_EditSoundLevelCmd() override;

    // True when the user accepted the edit. levelColour is 0x00BBGGRR.
    bool EditProperties(unsigned long levelColour);
    UT_Command* Execute() override;
    unsigned GetSize() const override;

    std::vector<AS_DopeSheetSoundCell> const& Cells() const { return m_cells; }
    bool Streamed() const { return m_streamed; }

private:
    void DeleteBuffers();
    // Builds the waveforms the editor draws, under one progress window when any is missing.
    void ComputeMissingWaveForms();

    std::vector<AS_DopeSheetSoundCell> m_cells;
    bool m_streamed = false;
    // The sounds the level had before the edit: any other sound was imported by it and its bytes count in GetSize.
    std::set<MMX_SoundData const*> m_soundsBefore;
    bool m_countImported = false;
};
