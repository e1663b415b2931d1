/*
 * Carries a sound level's clip list through an edit and its undo, and moves the ownership of the
 * clips' buffers along with it. EditProperties fills m_cells from the level, prepares the
 * waveforms and runs the dialog. Execute then puts m_cells into the level and returns a command
 * that holds the previous clips. Undo is that command's own Execute, which returns the redo in the
 * same way.
 */
#include "app/soundeditor/SE_EditSoundLevelCmd.h"

#include "app/soundeditor/SE_SoundLevelEditorDlg.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>

UT_Hook<SE_EditSoundLevelCmd::DialogRunner>& SE_EditSoundLevelCmd::DialogRunnerHook()
{
    static UT_Hook<DialogRunner> s_hook([](SE_SoundLevelEditorDlg& dialog) { return dialog.Exec(); });
    return s_hook;
}

// Starts with an empty list, so EditProperties has to fill it first: Execute would otherwise give
// the level no clips at all.
SE_EditSoundLevelCmd::SE_EditSoundLevelCmd(CAnimationSetObj* set, AS_CellIterator const& it,
                                           AS_DopeSheetId const& scene)
    : DC_IteratorCommand(set, true, it, scene)
{
}

SE_EditSoundLevelCmd::SE_EditSoundLevelCmd(CAnimationSetObj* set, AS_CellIterator const& it,
                                           std::vector<AS_DopeSheetSoundCell> const& cells, bool streamed,
                                           AS_DopeSheetId const& scene)
    : DC_IteratorCommand(set, true, it, scene), m_cells(cells), m_streamed(streamed)
{
}

SE_EditSoundLevelCmd::~SE_EditSoundLevelCmd()
{
    DeleteBuffers();
}

void SE_EditSoundLevelCmd::DeleteBuffers()
{
    // The cells carry plain pointers, so the buffers are freed by hand; clearing the list keeps
    // the destructor from deleting them a second time.
    for (AS_DopeSheetSoundCell const& cell : m_cells)
        delete cell.GetSoundBuffer();
    m_cells.clear();
}

void SE_EditSoundLevelCmd::ComputeMissingWaveForms()
{
    bool missing = false;
    for (AS_DopeSheetSoundCell const& cell : m_cells) {
        MMX_SoundBuffer* buffer = cell.GetSoundBuffer();
        if (!buffer)
            continue;
        buffer->ComputeFormat();
        if (!buffer->IsDisplayable()) {
            missing = true;
            break;
        }
    }
    // Returning here spares the user a progress window when no waveform has to be computed.
    if (!missing)
        return;
    GUT_ProgressWnd progress(QApplication::activeWindow(), "SoundLevelProgress", true, 0);
    progress.setLabelText(UT_LoadString(UT_String("IDS_SE_PROGRESS"), "SE_Strings").ToQString());
    progress.Show();
    for (AS_DopeSheetSoundCell const& cell : m_cells)
        if (MMX_SoundBuffer* buffer = cell.GetSoundBuffer(); buffer && !buffer->IsDisplayable())
            buffer->ComputeWaveForm(&progress);
    progress.close();
}

bool SE_EditSoundLevelCmd::EditProperties(unsigned long levelColour)
{
    MMX_SoundPlayer::PlayerStopAll();
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    if (!level)
        return false;
    // Clones left by an earlier call are freed before the list is filled again.
    DeleteBuffers();
    level->GetSoundCellList(m_cells);
    m_streamed = level->IsStreamed();
    for (AS_DopeSheetSoundCell const& cell : m_cells)
        if (MMX_SoundBuffer const* buffer = cell.GetSoundBuffer())
            m_soundsBefore.insert(buffer->GetSoundData().Get());
    m_countImported = true;
    ComputeMissingWaveForms();
    SE_SoundLevelEditorDlg dialog(m_cells, m_streamed, AS_SoundLevel::GetFrameRate(), levelColour,
                                  QApplication::activeWindow());
    return DialogRunnerHook().Get()(dialog) == 1;
}

UT_Command* SE_EditSoundLevelCmd::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    if (!level)
        return nullptr;
    // The old clips are read before SetSoundCellList replaces them; the inverse takes over their
    // buffers.
    std::vector<AS_DopeSheetSoundCell> current;
    level->GetSoundCellList(current);
    auto* inverse = new SE_EditSoundLevelCmd(GetAnimationSet(), m_iterator, current, level->IsStreamed(), GetSceneId());
    level->SetSoundCellList(m_cells);
    level->SetStreamed(m_streamed);
    // The level holds these buffers now. Clearing the list without deleting them keeps this
    // command's destructor from freeing clips in use.
    m_cells.clear();
    NotifyTimingChanged();
    return inverse;
}

unsigned SE_EditSoundLevelCmd::GetSize() const
{
    std::size_t size = sizeof(*this);
    std::set<MMX_SoundData const*> counted;
    for (AS_DopeSheetSoundCell const& cell : m_cells) {
        size += static_cast<std::size_t>(cell.GetSize());
        MMX_SoundBuffer const* buffer = cell.GetSoundBuffer();
        // The flag is set in EditProperties, so an inverse built by Execute counts just its cells.
        if (!m_countImported || !buffer)
            continue;
        // The set makes clips that share a sound count it once: two clips of one imported sound of
        // 1000 bytes add 1000, not 2000. File-backed sounds add nothing.
        MMX_SoundData* sound = buffer->GetSoundData().Get();
        // Sounds imported in the editor live only in this command until it is executed.
        if (sound && !m_soundsBefore.count(sound) && counted.insert(sound).second && !sound->IsFileBacked()) {
            unsigned long length = 0;
            sound->GetSoundDataPtr(length);
            size += length;
        }
    }
    return static_cast<unsigned>(size);
}
