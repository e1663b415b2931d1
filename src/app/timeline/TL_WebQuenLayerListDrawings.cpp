// Drawing commands of the timeline's layer list: the drawing at the current frame duplicated for the rest of its
// exposure, and drawings brought up to date from the templates they came from.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/dopesheet/DS_ValidateDrawingsDlg.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_TemplateCommand.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <memory>

namespace TL_WebQuenLayerListDrawings {

// Looks key up in the DS_Strings table; both drawing commands name their undo entry through it.
UT_String Label(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

} // namespace TL_WebQuenLayerListDrawings

// Collects the edits of all selected layers in one group, so a single undo takes them back
// together. Layers without a drawing at the current frame add nothing to the group.
void TL_WebQuenLayerList::DuplicateDrawing()
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, true, true, false))
        return;
    // The selection is kept here and put back after the edits, before the rows are marked for
    // update.
    const TL_Selection saved = GetSelection();
    auto group = std::make_unique<UT_ComplexCommand>();
    for (const AS_COVisIdx& entry : entries)
        DuplicateDrawingAt(entry, *group);
    // An empty group means no layer was changed, and filing it would leave the user an undo step
    // that does nothing.
    if (!group->IsEmpty())
        m_animationSet->GetUndoRedoManager()->AddUndo(
            std::move(group), TL_WebQuenLayerListDrawings::Label("IDS_DS_DUPLICATE_DRAWING_CMD"));
    SetSelection(saved);
    MarkForUpdate(true);
}

// The edit is made on the level directly; the group only gathers what undoes it, built while the cells still show
// the old drawing.
void TL_WebQuenLayerList::DuplicateDrawingAt(const AS_COVisIdx& entry, UT_ComplexCommand& group)
{
    // The cast gives null for a level that holds no drawings, and such a layer is skipped like one
    // with an empty cell.
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(Order()->GetLevelVisiblePtr(entry));
    const int frame = m_cellIterator->GetCurrentFrame();
    AS_DopeSheetDrawingObj* original = level && frame >= 0 ? level->GetDrawing(static_cast<unsigned>(frame)) : nullptr;
    if (!original)
        return;
    // Goes in as the current frame; the sums below use it as the first frame of the exposure, and
    // length as the whole exposure. With an exposure on frames 5 to 14 and the current frame at 8,
    // start is 5 and length is 10.
    int start = frame;
    const int length = level->GetCurrentExposure(start);
    const AS_DopeSheetId scene = SceneId();

    AS_CellIterator cells(*m_cellIterator);
    // Covers the whole exposure, last frame included: 5 to 5 + 10 - 1 = 14 in the example.
    cells.SetSelection(start, entry, start + length - 1, entry);
    cells.SetCurrentPos(start, entry);
    DD_DropMode overwrite;
    overwrite.m_writeMode = 2;
    group.AddCommand(
        std::make_unique<DC_AddCellsCommand>(m_animationSet, true, cells, overwrite, DD_DragMode(true), scene));

    // Narrowed to the current frame, because the new drawing is created there and the removal
    // command below takes its cell from this same iterator.
    cells.SetSelection(frame, entry, frame, entry);
    cells.SetCurrentPos(frame, entry);
    AS_DopeSheetDrawingObj* copy = cells.CreateDrawing(nullptr);
    if (!copy)
        return;
    // Only the rest of the exposure gets the copy: 5 + 10 - 8 = 7 frames, 8 to 14. Frames 5 to 7
    // keep the original drawing.
    level->SetCellDrawingId(copy->GetDrawingId(), static_cast<unsigned>(frame),
                            static_cast<unsigned>(start + length - frame));
    // An original without content leaves the copy without content too. Otherwise the content is
    // duplicated, so that later edits to one drawing do not show in the other.
    if (const GR_DrawingObj* content = original->GetDrawingObj()) {
        GR_DrawingObj* duplicate = nullptr;
        DB_CopyObject(content, duplicate, level->GetPalettes());
        copy->SetDrawingObj(duplicate);
    }
    group.AddCommand(std::make_unique<DC_RemoveDrawingCommand>(m_animationSet, true, cells, scene));

    // The cells were changed without running a command, so the timing change and the new content
    // are announced from here.
    auto* proxy = m_animationSet->GetDopeSheetNotifProxy();
    proxy->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, cells);
    proxy->NotifyDrawingLevel(nullptr, AS_DopeSheetUpdateData::kDrawingContentRestored,
                              AS_DrawingKey(scene, level->GetCommonLevelId(), copy->GetDrawingId()),
                              *cells.GetDopeSheet(), level, copy);
}

// Finds the drawings that differ from their templates, lets the user confirm them in a dialog,
// then updates them and files the inverse for undo.
void TL_WebQuenLayerList::UpdateDrawingFromTemplate()
{
    AS_COVisIdxCol entries;
    if (!m_animationSet || !m_cellIterator || !GetSelectedLayerRange(entries, true, true, false))
        return;
    const TL_Selection saved = GetSelection();
    DC_UpdateFromTemplate update(m_animationSet, *m_cellIterator, entries);
    DD_DrawingUpdateInfoCol infos;
    update.CheckChangedDrawings(infos);
    DS_ValidateDrawingsDlg dialog(infos, DialogParent());
    // Any other result counts as a cancel: no drawing is updated, and only the selection and the
    // refresh below still run.
    if (dialog.Exec() == 1) {
        std::unique_ptr<UT_Command> inverse(update.Update(infos, dialog.GetUpdateColor()));
        // Without an inverse there is nothing to undo, so no entry is filed.
        if (inverse)
            m_animationSet->GetUndoRedoManager()->AddUndo(
                std::move(inverse), TL_WebQuenLayerListDrawings::Label("IDS_DS_UPDATE_DRAWING_CMD"));
    }
    SetSelection(saved);
    MarkForUpdate(true);
}
