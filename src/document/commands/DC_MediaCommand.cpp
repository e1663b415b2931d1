/*
 * Imports images into bitmap levels, feeds scanned pages through the same import, and restores the
 * sequence lists of media-link levels. An import gets its pixels first, then makes a cell and a
 * drawing and returns a command that removes both. A scan runs through Start, AddImage for each
 * page and End, which gathers the imports under one undo mark while the caller's iterator moves
 * along the frames. The media command works by swapping: it holds one list, and its inverse holds
 * the one it replaces.
 */
#include "document/commands/DC_MediaCommand.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/BM_System.h"

namespace {

UT_String ImportImageLabel()
{
    return UT_LoadString(UT_String("IDS_IMPORT_IMAGE"), "DS_Strings");
}

AS_MediaLinkLevelObj* CurrentMediaLinkLevel(const AS_CellIterator& iterator)
{
    return dynamic_cast<AS_MediaLinkLevelObj*>(iterator.GetCurrentLevelPtr());
}

} // namespace

// --- DC_ImportImageCommand ---------------------------------------------------------------------------------------

DC_ImportImageCommand::DC_ImportImageCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, const PL_FileSpec& file, DD_DropMode mode,
                                             const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_file(file), m_mode(mode)
{
}

DC_ImportImageCommand::DC_ImportImageCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, BM_QDTBitmap* bitmap, DD_DropMode mode,
                                             const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_bitmap(bitmap), m_mode(mode)
{
}

// Defined here because the unique_ptr member needs the complete BM_QDTBitmap to delete it, and the
// header only declares that class.
DC_ImportImageCommand::~DC_ImportImageCommand() = default;

std::unique_ptr<BM_QDTBitmap> DC_ImportImageCommand::TakeBitmap()
{
    // A given bitmap is handed over once; the move leaves the member null and makes the caller the
    // owner.
    if (m_bitmap)
        return std::move(m_bitmap);
    auto loaded = std::make_unique<BM_QDTBitmap>();
    if (loaded->Load(m_file))
        return loaded;
    char const* const key = BM_System::IsTooLarge(m_file) ? "IDS_DC_IMAGE_TOO_LARGE" : "IDS_DC_ERROR_IMPORT_IMAGE";
    UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                  UT_FormatMessage(UT_LoadString(UT_String(key), "DC_Strings"), m_file.GetName(true)));
    return nullptr;
}

UT_Command* DC_ImportImageCommand::Execute()
{
    // Checked before anything is read or made: a cell that another kind of level received would be one the undo
    // could not tell from the cells that were there.
    auto* level = dynamic_cast<AS_BitmapLevelObj*>(m_iterator.GetCurrentLevelPtr());
    if (!level)
        return UT_Command::Refused();
    // The pixels are fetched before any cell is made, so a failed load leaves the level as it was.
    std::unique_ptr<BM_QDTBitmap> bitmap = TakeBitmap();
    if (!bitmap)
        return UT_Command::Refused();

    const int frame = m_iterator.GetCurrentFrame();
    level->CreateCells(frame, true, 1);
    const DopeSheetDrawingId drawingId = level->CreateDrawing();
    // Records the new drawing for the undo, which must remove it together with its cell.
    DC_DrawingSelection drawings;
    drawings.AddDrawing(m_iterator, drawingId);
    level->SetCellDrawingId(drawingId, static_cast<unsigned>(frame), 1);
    AS_DopeSheetDrawingObj* drawing = level->GetDrawing(drawingId);
    drawing->DeleteDrawing();
    drawing->SetDrawingObj(new GR_BitmapDrawingObj(bitmap.release()));
    NotifyTimingChanged();

    // The undo gets a copy whose selection is just the current cell; the kept selection could span
    // more cells than the one inserted here.
    AS_CellIterator cell(m_iterator);
    cell.SetSelectionToCurrentPos();
    DD_DropMode reverse;
    m_mode.Reverse(reverse);
    return DC_CreateRemoveCellsAndDrawingsCommand(GetAnimationSet(), true, cell, reverse, drawings, GetSceneId());
}

// --- DC_TWAINAcquireImageCommandCreator --------------------------------------------------------------------------

DC_TWAINAcquireImageCommandCreator::DC_TWAINAcquireImageCommandCreator(CAnimationSetObj* animationSet, bool notify,
                                                                       AS_CellIterator& iterator, DD_DropMode mode,
                                                                       const AS_DopeSheetId& scene)
    : m_animationSet(animationSet), m_notify(notify), m_iterator(iterator), m_mode(mode), m_scene(scene)
{
}

void DC_TWAINAcquireImageCommandCreator::Start()
{
    m_animationSet->GetUndoRedoManager()->OpenUndoMark();
}

void DC_TWAINAcquireImageCommandCreator::AddImage(BM_UncompressedBitmap* image)
{
    // Owning the page from the start frees it on each early return below.
    std::unique_ptr<BM_Bitmap> page(image);
    if (!page)
        return;
    // Only the low byte of the format is compared: 0x118 would mask to 0x18, which is 24, and need
    // no conversion. A page that cannot be converted is dropped and later pages are still taken.
    if ((page->GetPixelFormat() & 0xFF) != 24) {
        auto rgb = std::make_unique<BM_PixelMap<BM_PixelRgb24>>();
        if (!BM_Util::Convert(*rgb, *page))
            return;
        page = std::move(rgb);
    }
    DC_ImportImageCommand import(m_animationSet, m_notify, m_iterator, new BM_QDTBitmap(page.release()), m_mode,
                                 m_scene);
    // The import runs directly and only its inverse is filed. A refused page files nothing and
    // leaves the iterator on its frame for the next one.
    std::unique_ptr<UT_Command> inverse(import.Execute());
    if (!inverse || UT_Command::IsRefusal(inverse.get()))
        return;
    m_imported = true;
    m_animationSet->GetUndoRedoManager()->AddUndo(std::move(inverse), ImportImageLabel());
    // Three pages accepted from frame 10 on land on frames 10, 11 and 12.
    m_iterator.NextFrameUnbounded();
}

// The mark opened by Start has to be ended either way, by closing it under the import label or by
// cancelling it.
void DC_TWAINAcquireImageCommandCreator::End()
{
    UT_UndoRedoManager* history = m_animationSet->GetUndoRedoManager();
    if (m_imported)
        history->CloseUndoMark(ImportImageLabel());
    else
        history->CancelUndoMark();
}

// --- DC_MediaCommand ---------------------------------------------------------------------------------------------

DC_MediaCommand::DC_MediaCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                 const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene)
{
    if (const AS_MediaLinkLevelObj* level = CurrentMediaLinkLevel(m_iterator))
        m_sequences = level->GetSequences();
}

UT_Command* DC_MediaCommand::Execute()
{
    // Built first, so that it copies the present list before SetSequences replaces it. It is
    // returned even when the level is of another kind and nothing changes.
    auto inverse = std::make_unique<DC_MediaCommand>(GetAnimationSet(), IsNotify(), m_iterator, GetSceneId());
    if (AS_MediaLinkLevelObj* level = CurrentMediaLinkLevel(m_iterator)) {
        level->SetSequences(m_sequences);
        // The cells are built from the sequences, so this follows SetSequences and comes before
        // observers are told.
        level->BuildCellCol();
        NotifyTimingChanged();
    }
    return inverse.release();
}

DC_ExtendMediaCommand::DC_ExtendMediaCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene)
{
}

UT_Command* DC_ExtendMediaCommand::Execute()
{
    // Refuses in every case, so there is no inverse to file.
    return UT_Command::Refused();
}
