/*
 * Moves dope-sheet cells and levels between a scene and the platform clipboard, with an in-memory
 * stream as the carrier in both directions. Copying serialises a payload or a selection into the
 * stream and hands it over under one format name. Pasting fetches the bytes, rewinds, rebuilds the
 * content through a store, and ends in a shared helper that files the undo or warns. The cut
 * builds on the copy and removes cells only once the copy has succeeded.
 */
#include "document/commands/DC_ClipBoardInfo.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DD_BorrowingCellItrAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/platform/PL_Clipboard.h"

#include <memory>

namespace {

// Writing, reading and the availability test all look the data up by this exact text, so a changed
// name no longer finds data placed under the old one.
constexpr char kFormatName[] = "QuenDala Technologies Dope Object (Animation)";

// Works on a copy, so the caller's mode keeps its own copy flag while the other settings carry
// over to the paste.
DD_DropMode PasteMode(const DD_DropMode& mode)
{
    DD_DropMode paste = mode;
    paste.m_copy = true;
    return paste;
}

// Files the paste's undo, or warns that the columns refused it.
bool FilePaste(CAnimationSetObj* animationSet, UT_Command* undo)
{
    // A null command is the sign that the drop was refused; it must not reach the history.
    if (undo) {
        animationSet->GetUndoRedoManager()->AddUndo(undo, UT_LoadString(UT_String("IDS_DC_PASTE"), "DC_Strings"));
        return true;
    }
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_LoadString(UT_String("IDS_DC_PASTE_NOT_ALLOWED"), "DC_Strings"));
    return false;
}

} // namespace

UT_String DC_ClipBoardInfo::GetDopeSheetDrawingClipBoardFormat()
{
    return UT_String(kFormatName);
}

bool DC_ClipBoardInfo::IsClipboardDataAvailable()
{
    return PL_Clipboard::IsDataAvailable(GetDopeSheetDrawingClipBoardFormat());
}

bool DC_ClipBoardInfo::SetClipboardData(DB_MemFile& stream)
{
    return PL_Clipboard::SetData(stream, GetDopeSheetDrawingClipBoardFormat());
}

bool DC_ClipBoardInfo::GetClipboardData(DB_MemFile& stream)
{
    return PL_Clipboard::GetData(stream, GetDopeSheetDrawingClipBoardFormat());
}

bool DC_ClipBoardInfo::SetDragObjectToClipboard(const DD_DragObject& payload, const DD_DropMode& mode)
{
    // Both halves of the payload are needed, and without them the clipboard keeps what it had.
    if (!payload.GetDragObjectDescriptor() || !payload.GetDragDataObject())
        return false;
    DB_MemFile stream;
    {
        // The inner block ends the store's life before the stream is rewound and sent.
        CPersistentStore store(stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, payload, mode);
    }
    // SetClipboardData sends from the read position, so the stream has to go back to its first
    // byte.
    stream.Reset();
    return SetClipboardData(stream);
}

DD_DragObject* DC_ClipBoardInfo::GetDragObjectFromClipboard(DD_DropMode& mode, bool keepOptions)
{
    DB_MemFile stream;
    if (!GetClipboardData(stream))
        return nullptr;
    stream.Reset();
    CPersistentStore store(stream, true);
    return DD_DragUtil::GetDragObjectFromStore(store, mode, keepOptions);
}

bool DC_ClipBoardInfo::PasteFromClipboard(CAnimationSetObj* animationSet, AS_CellIterator& iterator,
                                          const DD_DropMode& mode, bool keepOptions, unsigned int& frames,
                                          unsigned int& columns)
{
    // The counts are cleared before the first return, so a paste that finds nothing reports 0
    // frames and 0 columns.
    frames = 0;
    columns = 0;
    DB_MemFile stream;
    if (!GetClipboardData(stream))
        return false;
    stream.Reset();
    CPersistentStore store(stream, true);
    // LoadSelection takes columns before frames, the reverse of this method's own parameters. Both
    // are unsigned int references, so the compiler would not notice a swap.
    UT_Command* undo = DD_DragUtil::LoadSelection(false, animationSet, iterator, store, PasteMode(mode), false, true,
                                                  keepOptions, columns, frames);
    return FilePaste(animationSet, undo);
}

bool DC_ClipBoardInfo::PasteFromClipboard(CAnimationSetObj* animationSet, CDopeSheetObj* scene,
                                          AS_SPCompositionOrder* order, const AS_COVisIdxCol& columns, int frame,
                                          const DD_DropMode& mode, bool keepOptions)
{
    DD_DropMode pasteMode = PasteMode(mode);
    // Reading takes pasteMode by reference and may change it, so the checks below use the mode as
    // it stands afterwards. The payload must outlive the adapter, which works on pointers obtained
    // from it.
    const std::unique_ptr<DD_DragObject> payload(GetDragObjectFromClipboard(pasteMode, keepOptions));
    if (!payload || !scene || !order)
        return false;
    // A payload of another kind fails these casts, leaves undo null and so ends in the warning.
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    auto* levels = dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject());
    UT_Command* undo = nullptr;
    if (descriptors && levels) {
        // The result serves as a yes or no; the drop itself runs with pasteMode.
        const DD_DropMode allowed = DD_CellItrDragAdapter::CanDrop(
            pasteMode, descriptors->GetDragCompareInfo(), DD_CellItrDragAdapter::CreateCompareInfo(*order, columns));
        const DD_BorrowingCellItrAdapter adapter(levels, descriptors);
        if (allowed.IsDrop())
            undo = adapter.DropToDopsheetObject(animationSet, *scene, *order, pasteMode, columns, frame, false, true);
    }
    return FilePaste(animationSet, undo);
}

DC_CopyCommand::DC_CopyCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                               const DD_DropMode& mode, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_mode(mode)
{
}

bool DC_CopyCommand::CopyToClipboard() const
{
    const std::unique_ptr<DB_MemFile> stream(DD_DragUtil::StoreSelection(m_iterator, DD_DragMode(false), m_mode));
    return stream && DC_ClipBoardInfo::SetClipboardData(*stream);
}

UT_Command* DC_CopyCommand::Execute()
{
    // Null here means there is nothing to undo, whether or not the copy succeeded. The cut calls
    // CopyToClipboard itself because it needs the answer.
    CopyToClipboard();
    return nullptr;
}

void DC_CopyCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

UT_Command* DC_CutCommand::Execute()
{
    // The copy comes first, so cells that did not reach the clipboard stay in the scene.
    if (!m_iterator.GetDopeSheet() || !CopyToClipboard())
        return UT_Command::Refused();
    // The removal command lives just for this call; the command it returns becomes the undo of the
    // whole cut.
    DC_RemoveCellsCommand remove(GetAnimationSet(), IsNotify(), m_iterator, m_mode, GetSceneId(), -1);
    return remove.Execute();
}
