// The window's commands for adding elements of each kind, the remaining cell, clipboard and display commands, sound
// and lip-sync, and imports and scans: each update slot reads the global cell iterator through the controller, and
// each command slot hands the work to the controller. What a command throws is shown to the user, never left to
// Qt, whichever way the slot was reached (an action, a pop-up item, a timer).
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_CellDialogs.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_SoundEditing.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/media/MMX_Util.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"

#include <QTimer>

#include <exception>

namespace CDopeSheetViewMoreCommandsParts {

// Looks a key up in the "DS_Strings" table. The plain action labels further down are not taken
// from here: they call UT_LoadString themselves with a null table.
UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

// The drop mode of the cell commands: cells are inserted, nothing is removed.
DD_DropMode InsertMode()
{
    // The mode has an inserting half and a removing half, and both are set because OnClear hands
    // this same value to DopeSheetDeleteCell. A change here therefore reaches the adding commands
    // and the deleting one alike.
    DD_DropMode mode(DD_DropMode::eInsert);
    mode.m_removeMode = DD_DropMode::eRemoveAndShift;
    return mode;
}

} // namespace CDopeSheetViewMoreCommandsParts

using CDopeSheetViewMoreCommandsParts::Text;

// Runs the work at once, on the caller's stack, so the lambdas may capture locals by reference.
// Without a controller the work is skipped silently, which is why the lambdas use m_impl without
// testing it. Only exceptions derived from std::exception are caught and reported; anything else
// thrown passes through to the caller.
template <class Work> void CDopeSheetView::Guarded(Work&& work)
{
    if (!m_impl)
        return;
    try {
        work();
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

// --- adding elements of each kind ---

void CDopeSheetView::AddElementOfKind(const char* baseNameKey, int kind, int duration)
{
    // Without a current scene nothing is added and no message appears. The base name is only a
    // starting point: UniqLevelName turns it into the name of the new level, so adding the same
    // kind twice needs no check here.
    Guarded([&] {
        const CDopeSheetObj* scene = m_impl->GetCurrentDopeSheet();
        if (scene)
            m_impl->DopeSheetAddLevel(1, scene->UniqLevelName(Text(baseNameKey)), kind, duration);
    });
}

// The add slots differ only in base name, kind number and duration. Kinds 0 to 5 go through
// AddElementOfKind, while 6 and 7, the effects, go through DopeSheetAddFxLevel. Drawing, image,
// sound and media start with a duration of 10; peg, camera and effects with 20.
void CDopeSheetView::OnAddVectorElement()
{
    AddElementOfKind("IDS_DRAWING_BASE_NAME", 0, 10);
}

void CDopeSheetView::OnAddImageElement()
{
    AddElementOfKind("IDS_BASE_IMAGE_NAME", 1, 10);
}

void CDopeSheetView::OnAddSoundElement()
{
    AddElementOfKind("IDS_BASE_SOUND_NAME", 2, 10);
}

void CDopeSheetView::OnAddPegElement()
{
    AddElementOfKind("IDS_BASE_PEG_NAME", 3, 20);
}

void CDopeSheetView::OnAddCameraElement()
{
    AddElementOfKind("IDS_BASE_CAMERA_NAME", 4, 20);
}

// Media is the one kind with a condition of its own: while the animation set says the current
// scene is a template, the user gets a warning and no level is added. Without an animation set the
// question is not asked and the call goes on to AddElementOfKind.
void CDopeSheetView::OnAddMediaElement()
{
    if (CAnimationSetObj::s_pAS && CAnimationSetObj::s_pAS->IsCurrDSaTemplate()) {
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), Text("IDS_NO_TEMPLATE_EDIT"));
        return;
    }
    AddElementOfKind("IDS_BASE_MEDIA_NAME", 5, 10);
}

// Both effect slots start from the same base name and differ only in the kind, 6 here and 7 for
// the clip effect, so UniqLevelName has to tell their levels apart.
void CDopeSheetView::OnAddColorFxElement()
{
    Guarded([&] {
        if (const CDopeSheetObj* scene = m_impl->GetCurrentDopeSheet())
            m_impl->DopeSheetAddFxLevel(1, scene->UniqLevelName(Text("IDS_EFFECT_BASE_NAME")), 6, 20);
    });
}

void CDopeSheetView::OnAddClipFxElement()
{
    Guarded([&] {
        if (const CDopeSheetObj* scene = m_impl->GetCurrentDopeSheet())
            m_impl->DopeSheetAddFxLevel(1, scene->UniqLevelName(Text("IDS_EFFECT_BASE_NAME")), 7, 20);
    });
}

// The item stays enabled even when there is no current scene; the command slot then finds none and
// does nothing.
void CDopeSheetView::OnUpdateAddPegElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdateAddCameraElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdateAddColorFxElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdateAddClipFxElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdateChangeElementColor(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

// --- cells ---

void CDopeSheetView::OnDopeSheetAddUnNamedCell()
{
    // Several selected rows and a single one take different paths. With more than one row, that
    // many empty cells are added without asking, and only in a bitmap column; in another column
    // nothing happens. With one row the dialog asks for number and place.
    Guarded([&] {
        const DD_DropMode insert = CDopeSheetViewMoreCommandsParts::InsertMode();
        int top = 0, left = 0, bottom = 0, right = 0;
        if (m_impl->GetGrid())
            m_impl->GetGrid()->GetCellRange(top, left, bottom, right);
        // Both ends of the range count: rows 4 to 6 give 6 - 4 + 1 = 3 cells. Without a grid the
        // four values stay 0, which gives 1 row and leads to the dialog.
        const int rows = bottom - top + 1;
        if (rows > 1) {
            if (m_impl->IsBitmapColumn())
                m_impl->DopeSheetAddEmptyCell(insert, unsigned(rows), true);
            return;
        }
        CCreateCellDialog dialog(false, this);
        // The dialog opens with one cell, placed before the current one, as its proposal.
        dialog.SetBefore(true);
        dialog.SetNumber(1);
        // Any result other than 1 leaves the sheet as it was.
        if (dialog.Exec() != 1)
            return;
        // For every element at once the work goes to OnDopeSheetAddFrame, which takes the place as
        // a number, 0 for before and 1 for after. Otherwise the controller takes it as a flag.
        // Three cells after the current one are thus passed as (3, 1) or as (insert, 3, false).
        if (dialog.GetInAllElements())
            OnDopeSheetAddFrame(dialog.GetNumber(), dialog.GetBefore() ? 0 : 1);
        else
            m_impl->DopeSheetAddEmptyCell(insert, unsigned(dialog.GetNumber()), dialog.GetBefore());
    });
}

void CDopeSheetView::OnUpdateDopeSheetAddUnNamedCell(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->OnlyOneCellSelected());
}

// The short form of the command above: one empty cell before the current one, with no dialog and
// no column test. The column is tested only in the update slot.
void CDopeSheetView::OnInsertBlankFrame()
{
    Guarded([&] { m_impl->DopeSheetAddEmptyCell(CDopeSheetViewMoreCommandsParts::InsertMode(), 1, true); });
}

void CDopeSheetView::OnUpdateInsertBlankFrame(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled((m_impl->IsSoundColumn() || m_impl->IsCellLevelColumn()) && m_impl->OnlyOneCellSelected());
}

// Deletes exactly as OnClear does. What sets this command apart is its update slot, which offers
// it only where the selection holds no cells.
void CDopeSheetView::OnRemoveBlankFrame()
{
    OnClear();
}

void CDopeSheetView::OnUpdateRemoveBlankFrame(GUT_CmdUI* cmdUI)
{
    const bool column =
        m_impl->IsSoundColumn() || m_impl->IsMediaColumn() || m_impl->IsBitmapColumn() || m_impl->IsVectorColumn();
    cmdUI->SetEnabled(column && !m_impl->SelectionWithCells() && m_impl->OnlyOneCellSelected());
}

// Also the body of OnRemoveBlankFrame, so a change here alters both commands.
void CDopeSheetView::OnClear()
{
    Guarded([&] { m_impl->DopeSheetDeleteCell(true, CDopeSheetViewMoreCommandsParts::InsertMode()); });
}

void CDopeSheetView::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsEditable());
    cmdUI->SetText(Text("IDS_DELETE_CELLS"));
}

// The slot repeats only the column test. Lock state and emptiness are checked in the update slot
// alone, so a caller that bypasses the item bypasses those two as well.
void CDopeSheetView::OnDopeSheetEmptyCell()
{
    Guarded([&] {
        if (m_impl->IsVectorColumn())
            m_impl->DopeSheetClearDrawing();
    });
}

void CDopeSheetView::OnUpdateDopeSheetEmptyCell(GUT_CmdUI* cmdUI)
{
    // CheckLockSelection answers twice: it writes the lock state into its argument and returns
    // whether that answer can be used. When it returns false the item is off, whatever was written
    // to locked.
    bool locked = false;
    const bool uniform = m_impl->CheckLockSelection(locked);
    cmdUI->SetEnabled(m_impl->IsVectorColumn() && uniform && !locked && !m_impl->IsEmpty());
}

void CDopeSheetView::OnEditCell()
{
    // The frame serves directly as the grid's row, counted from 0: in a grid of 100 rows frames 0
    // to 99 can be edited and frame 100 is turned away. A missing grid or a negative column ends
    // the command quietly.
    Guarded([&] {
        DS_DopeSheetGrid* grid = m_impl->GetGrid();
        const int column = CurrentColumn();
        const int frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
        if (!grid || column < 0 || frame < 0 || frame >= grid->GetRowCount())
            return;
        const QModelIndex cell = grid->model()->index(frame, column);
        // The cell is made current before its editor opens, so that the grid's current index and
        // the editor are on the same cell even if the grid stood elsewhere.
        grid->setCurrentIndex(cell);
        grid->edit(cell);
    });
}

void CDopeSheetView::OnUpdateEditCell(GUT_CmdUI* cmdUI)
{
    // Sound columns are excluded here only; OnEditCell itself does not look at the kind of column.
    cmdUI->SetEnabled(!m_impl->IsSoundColumn() && m_impl->OnlyOneCellSelected());
}

// --- clipboard ---

void CDopeSheetView::copy()
{
    Guarded([&] { m_impl->Copy(); });
}

// The label changes together with the state: one text while there are cells to copy, another while
// the item is disabled. updateCut follows the same pattern with its own two keys.
void CDopeSheetView::updateCopy(GUT_CmdUI* cmdUI)
{
    const bool enabled = m_impl->IsEditable() && !m_impl->IsEmpty();
    cmdUI->SetEnabled(enabled);
    cmdUI->SetText(Text(enabled ? "IDS_DS_COPY_CELLS" : "IDS_DS_EDIT_COPY"));
}

void CDopeSheetView::cut()
{
    Guarded([&] { m_impl->Cut(); });
}

void CDopeSheetView::updateCut(GUT_CmdUI* cmdUI)
{
    const bool enabled = m_impl->IsEditable() && !m_impl->IsEmpty();
    cmdUI->SetEnabled(enabled);
    cmdUI->SetText(Text(enabled ? "IDS_DS_CUT_CELLS" : "IDS_EDIT_CUT"));
}

// The flag is the only difference from OnEditPasteNewObject, which calls the same controller
// method with true.
void CDopeSheetView::paste()
{
    Guarded([&] { m_impl->Paste(false); });
}

void CDopeSheetView::updatePaste(GUT_CmdUI* cmdUI)
{
    // Without cells on the clipboard the sheet has nothing to paste: what is there (drawing objects copied in the
    // drawing view) goes into the current cell through the view further along, as the Edit menu's Paste does.
    if (!DC_ClipBoardInfo::IsClipboardDataAvailable()) {
        // The return has to follow: setting state or text after passing the item on would
        // interfere with the target that answers next.
        cmdUI->PassOn();
        return;
    }
    const bool enabled = m_impl->IsEditable();
    cmdUI->SetEnabled(enabled);
    cmdUI->SetText(Text(enabled ? "IDS_DS_PASTE_CELLS" : "IDS_EDIT_PASTE"));
}

void CDopeSheetView::OnEditPasteNewObject()
{
    Guarded([&] { m_impl->Paste(true); });
}

// Unlike updatePaste, this slot does not pass the item on when the clipboard has no cells; it
// simply disables it. It does not ask whether the selection is editable either.
void CDopeSheetView::OnUpdateEditPasteNewObject(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(DC_ClipBoardInfo::IsClipboardDataAvailable());
    cmdUI->SetText(Text("IDS_DS_PASTE_NEW_OBJECT"));
}

// --- exposure and display ---

void CDopeSheetView::OnUpdateSetExposureTo1(GUT_CmdUI* cmdUI)
{
    OnUpdateSetExposure(cmdUI);
}

void CDopeSheetView::OnUpdateSetExposureTo2(GUT_CmdUI* cmdUI)
{
    OnUpdateSetExposure(cmdUI);
}

void CDopeSheetView::OnUpdateSetExposureTo3(GUT_CmdUI* cmdUI)
{
    OnUpdateSetExposure(cmdUI);
}

void CDopeSheetView::OnDopeSheetShowLevelName()
{
    Guarded([&] { m_impl->DopeSheetShowLevelName(); });
}

// The check mark is read from the controller at each update, so the command slot only switches the
// setting and does not touch the item. The two display settings that follow work the same way.
void CDopeSheetView::OnUpdateDopeSheetShowLevelName(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowLevelName(), true);
}

void CDopeSheetView::OnDopeSheetExposureWithText()
{
    Guarded([&] { m_impl->DopeSheetExposureWithText(); });
}

void CDopeSheetView::OnUpdateDopeSheetExposureWithText(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowTimingAsBar(), true);
}

void CDopeSheetView::OnToggleAnnotation()
{
    Guarded([&] { m_impl->ToggleDisplayAnnotation(); });
}

void CDopeSheetView::OnUpdateToggleAnnotation(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowNotes(), true);
}

// --- sound ---

void CDopeSheetView::OnImportSound()
{
    // If the media layer cannot be initialised, the command ends before a dialog appears. The
    // dialog starts in the user's music folder with the filter the media layer supplies. An empty
    // list of files imports nothing. Guarded surrounds the whole loop, so a file whose import
    // throws also stops the files after it, while those before it have already been handled.
    Guarded([&] {
        if (!MMX_Util::Initialize())
            return;
        UT_String extension;
        UT_String filter;
        MMX_Util::MFCObtainDefaultExtensionAndFilterForImport(extension, filter);
        PL_FileSpec music;
        music.IFileSpec(PL_FileSpec::kUserMusicFolder);
        for (const PL_FileSpec& file :
             GUT_FileDialog::GetOpenFileName(false, music, filter, window(), "SoundImport", UT_String()))
            m_impl->ImportSound(file);
    });
}

void CDopeSheetView::OnUpdateImportSound(GUT_CmdUI* cmdUI)
{
    // A cell that holds a sound takes no other: the item says so rather than only turning grey.
    const bool filled = m_impl->IsSoundColumn() && m_impl->CellContainsSound();
    // filled already implies a sound column, so the item is enabled only on a sound column whose
    // cell is free.
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && !filled);
    cmdUI->SetText(filled ? Text("IDS_DS_IMPORT_SOUND_CELL_FILLED")
                          : UT_LoadString(UT_String("IDS_ACTION_DS_IMPORT_SOUND"), nullptr));
}

// Enabled on a sound under the current cell, the item reads the text of the key followed by the sound's name.
static void CDopeSheetView_UpdateNamedSound(DS_DopeSheetViewImpl& impl, GUT_CmdUI* cmdUI, const char* key,
                                            const char* actionKey = nullptr)
{
    // Outside a sound column the controller is not asked and the name stays empty, which disables
    // the item. For a sound called "door" the item reads the key's text, a space and "door". With
    // a null key only the enabled state is set and the label is left alone.
    const UT_String name = impl.IsSoundColumn() ? impl.GetSelectedSoundName() : UT_String();
    cmdUI->SetEnabled(!name.empty());
    // Without a sound the item names none: a name from an earlier cell, or an earlier project, would stay on it.
    if (key && !name.empty())
        cmdUI->SetText(Text(key) + UT_String(" ") + name);
    else if (key && actionKey)
        cmdUI->SetText(UT_LoadString(UT_String(actionKey), nullptr));
}

// The three selecting slots share SelectCurrentSound. Its first flag is set by the "from begin"
// command and its second by the "to end" command; here both are false.
void CDopeSheetView::OnSelectSound()
{
    Guarded([&] { m_impl->SelectCurrentSound(false, false); });
}

void CDopeSheetView::OnUpdateSelectSound(GUT_CmdUI* cmdUI)
{
    CDopeSheetView_UpdateNamedSound(*m_impl, cmdUI, "IDS_SELECT_SOUND", "IDS_ACTION_DS_SELECT_SOUND");
}

void CDopeSheetView::OnSelectSoundFromBegin()
{
    Guarded([&] { m_impl->SelectCurrentSound(true, false); });
}

void CDopeSheetView::OnUpdateSelectSoundFromBegin(GUT_CmdUI* cmdUI)
{
    OnUpdateSelectSoundRange(cmdUI);
}

void CDopeSheetView::OnSelectSoundToEnd()
{
    Guarded([&] { m_impl->SelectCurrentSound(false, true); });
}

void CDopeSheetView::OnUpdateSelectSoundToEnd(GUT_CmdUI* cmdUI)
{
    OnUpdateSelectSoundRange(cmdUI);
}

// Passes no key, so the two range items are enabled by the same rule as OnSelectSound but keep a
// fixed label.
void CDopeSheetView::OnUpdateSelectSoundRange(GUT_CmdUI* cmdUI)
{
    CDopeSheetView_UpdateNamedSound(*m_impl, cmdUI, nullptr);
}

void CDopeSheetView::OnRemoveSound()
{
    Guarded([&] { m_impl->RemoveSound(); });
}

void CDopeSheetView::OnUpdateRemoveSound(GUT_CmdUI* cmdUI)
{
    CDopeSheetView_UpdateNamedSound(*m_impl, cmdUI, "IDS_DELETE_SOUND", "IDS_ACTION_DS_REMOVE_SOUND");
}

void CDopeSheetView::OnEditSound()
{
    Guarded([&] { m_impl->EditSound(); });
}

// The column is tested first, so DS_SoundEditing is consulted only on a sound column.
void CDopeSheetView::OnUpdateEditSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && DS_SoundEditing::CanEditSoundLevel());
}

// Passes true where OnPlayOneSound passes false. The update slots differ accordingly: this one
// needs just a sound column, the other also needs a sound in the current cell.
void CDopeSheetView::OnPlaySound()
{
    Guarded([&] { m_impl->OnPlaySound(true); });
}

void CDopeSheetView::OnUpdatePlaySound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn());
}

void CDopeSheetView::OnPlayOneSound()
{
    Guarded([&] { m_impl->OnPlaySound(false); });
}

void CDopeSheetView::OnUpdatePlayOneSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && m_impl->CellContainsSound());
}

// False here, true in OnStopAllSound. This item depends on a sound column and on something
// playing, whereas the stop-all item stays enabled wherever the current cell is.
void CDopeSheetView::OnStopSound()
{
    Guarded([&] { m_impl->StopSound(false); });
}

void CDopeSheetView::OnUpdateStopSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && m_impl->IsSoundPlaying());
}

void CDopeSheetView::OnStopAllSound()
{
    Guarded([&] { m_impl->StopSound(true); });
}

void CDopeSheetView::OnUpdateStopAllSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdatePlayMediaSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnUpdateStopMediaSound(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void CDopeSheetView::OnMuteSound() {}

void CDopeSheetView::OnUpdateMuteSound(GUT_CmdUI*) {}

void CDopeSheetView::OnPlayMediaSound()
{
    Guarded([&] { m_impl->PlayMediaSoundPlayer(); });
}

void CDopeSheetView::OnStopMediaSound()
{
    Guarded([&] { m_impl->StopMediaSoundPlayer(); });
}

// --- lip-sync ---

void CDopeSheetView::OnActiveLipSync()
{
    Guarded([&] { m_impl->ActiveLipSync(); });
}

// Off a sound column the item is both unchecked and disabled, so a check mark set for an earlier
// cell does not stay on. The check depends on lip-sync being active; enabling depends only on the
// cell holding a sound, so lip-sync can be switched on from the inactive state.
void CDopeSheetView::OnUpdateActiveLipSync(GUT_CmdUI* cmdUI)
{
    const bool sound = m_impl->IsSoundColumn();
    cmdUI->SetCheck(sound && m_impl->IsLipSyncActive(), true);
    cmdUI->SetEnabled(sound && m_impl->CellContainsSound());
}

void CDopeSheetView::OnRecomputeLipSync()
{
    Guarded([&] { m_impl->RecomputeLipSync(); });
}

void CDopeSheetView::OnUpdateRecomputeLipSync(GUT_CmdUI* cmdUI)
{
    // Offered only when there is something to recompute: lip-sync must be active on a sound and
    // its result no longer valid. Once IsLipSyncValid returns true the item turns off.
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && m_impl->CellContainsSound() && m_impl->IsLipSyncActive() &&
                      !m_impl->IsLipSyncValid());
}

void CDopeSheetView::OnApplyLipsync()
{
    Guarded([&] { m_impl->ApplyLipSyncMapping(); });
}

void CDopeSheetView::OnUpdateApplyLipsync(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && DS_SoundEditing::CanMapLipSync());
}

// Mouths are passed as numbers from 1: A is 1, B is 2, and so on to G, which is 7. X takes the
// next number, 8, so the number cannot be worked out from the letter alone.
void CDopeSheetView::SetMouth(int mouth)
{
    Guarded([&] { m_impl->SetUserLipSync(mouth); });
}

void CDopeSheetView::OnLipSyncMouthA()
{
    SetMouth(1);
}

void CDopeSheetView::OnLipSyncMouthB()
{
    SetMouth(2);
}

void CDopeSheetView::OnLipSyncMouthC()
{
    SetMouth(3);
}

void CDopeSheetView::OnLipSyncMouthD()
{
    SetMouth(4);
}

void CDopeSheetView::OnLipSyncMouthE()
{
    SetMouth(5);
}

void CDopeSheetView::OnLipSyncMouthF()
{
    SetMouth(6);
}

void CDopeSheetView::OnLipSyncMouthG()
{
    SetMouth(7);
}

void CDopeSheetView::OnLipSyncMouthX()
{
    SetMouth(8);
}

// The one rule behind the eight mouth items. It does not ask whether the current cell holds a
// sound.
void CDopeSheetView::OnUpdateLipSyncMouth(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsSoundColumn() && m_impl->IsLipSyncActive());
}

void CDopeSheetView::OnUpdateLipSyncMouthA(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthB(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthC(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthD(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthE(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthF(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthG(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

void CDopeSheetView::OnUpdateLipSyncMouthX(GUT_CmdUI* cmdUI)
{
    OnUpdateLipSyncMouth(cmdUI);
}

// --- imports and scans ---

void CDopeSheetView::OnDopeSheetImportImages()
{
    Guarded([&] { m_impl->DopeSheetImportImages(); });
}

void CDopeSheetView::OnUpdateDopeSheetImportImages(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsBitmapColumn() && m_impl->OnlyOneCellSelected());
}

void CDopeSheetView::OnImportFromPlugin()
{
    Guarded([&] { m_impl->DopeSheetImportFromPlugin(); });
}

// The hook is asked last, so whether an import service is installed matters only once the column
// and the single-cell selection fit. OnUpdateImportAndVectorize is built the same way on its own
// hook.
void CDopeSheetView::OnUpdateImportFromPlugin(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsVectorColumn() && m_impl->OnlyOneCellSelected() &&
                      DD_ImportServices::DrawingFilesHook().Get()->IsInstalled());
}

void CDopeSheetView::OnImportAndVectorize()
{
    Guarded([&] { m_impl->DopeSheetImportVectorize(); });
}

void CDopeSheetView::OnUpdateImportAndVectorize(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsVectorColumn() && m_impl->OnlyOneCellSelected() &&
                      DD_ImportServices::VectorizeHook().Get()->IsInstalled());
}

// The view is the timer's context object, so the scan is dropped if the view is destroyed before
// the event loop gets to it.
void CDopeSheetView::OnTWAINAcquire()
{
    // The scan runs a loop of its own; it starts once the menu that chose it has closed.
    QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquire);
}

// A scan delivers images, so it is offered under the same conditions as importing them; the
// vectorizing scan likewise borrows the rule of the vectorizing import.
void CDopeSheetView::OnUpdateTWAINAcquire(GUT_CmdUI* cmdUI)
{
    OnUpdateDopeSheetImportImages(cmdUI);
}

// Guarded has to be here and not in OnTWAINAcquire: that slot has returned by the time the timer
// fires, so a try block there would catch nothing the scan throws.
void CDopeSheetView::DoTWAINAcquire()
{
    Guarded([&] { m_impl->DopeSheetTWAINAcquire(); });
}

void CDopeSheetView::OnTWAINAcquireAndVectorize()
{
    QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquireAndVectorize);
}

void CDopeSheetView::OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* cmdUI)
{
    OnUpdateImportAndVectorize(cmdUI);
}

void CDopeSheetView::DoTWAINAcquireAndVectorize()
{
    Guarded([&] { m_impl->DopeSheetTWAINAcquireVectorize(); });
}

// Runs directly, without the timer that the two scanning commands use.
void CDopeSheetView::OnTWAINSelectSource()
{
    Guarded([&] { m_impl->DopeSheetTWAINSelectSource(); });
}

void CDopeSheetView::OnUpdateTWAINSelectSource(GUT_CmdUI*) {}

// --- the light table ---

void CDopeSheetView::OnSendSelectionToSLT()
{
    Guarded([this] { m_impl->SendSelectionToSLT(); });
}

// Image and drawing columns qualify, and the selection must contain cells; several selected cells
// are allowed, as the single-cell test is absent.
void CDopeSheetView::OnUpdateSendSelectionToSLT(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled((m_impl->IsBitmapColumn() || m_impl->IsVectorColumn()) && m_impl->SelectionWithCells());
}
