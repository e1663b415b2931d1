#include "app/sceneplanning/SP_CopyPaste.h"

#include "app/timeline/toolkit/TL_PasteSpecialDlg.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <memory>

namespace SP_CopyPasteDetail {

AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

// The entry index of a visible index; -1 out of range.
int EntryOf(AS_CompositionOrder const& order, AS_COVisIdx level)
{
    return order.IsValidVisIdx(level) ? order.ToEntryIdx(level) : -1;
}

void AddOnce(AS_COVisIdxCol& levels, AS_COVisIdx level)
{
    if (std::find(levels.begin(), levels.end(), level) == levels.end())
        levels.push_back(level);
}

} // namespace SP_CopyPasteDetail

SP_CopyPaste::SP_CopyPaste(CAnimationSetObj* project) : m_project(project), m_pasteMode(DD_DropMode::GetSPDefault())
{
    m_pasteMode.m_velocity = false;
    m_pasteMode.m_autoExtendExposure = true;
}

bool SP_CopyPaste::CanCopy()
{
    AS_DopeSheetLevelObj* level = SP_CopyPasteDetail::Cells().GetCurrentLevelPtr();
    return dynamic_cast<AS_DrawingLevelObj*>(level) || dynamic_cast<AS_PegLevelObj*>(level) ||
           dynamic_cast<AS_MediaLinkLevelObj*>(level);
}

bool SP_CopyPaste::CanPaste()
{
    return DC_ClipBoardInfo::IsClipboardDataAvailable();
}

void SP_CopyPaste::GetSubLayers(AS_CompositionOrder* order, AS_COVisIdx level, AS_COVisIdxCol& levels)
{
    if (!order)
        return;
    SP_CopyPasteDetail::AddOnce(levels, level);
    int const entry = SP_CopyPasteDetail::EntryOf(*order, level);
    if (entry < 0)
        return;
    int const count = order->GetVisibleSize(level.GetGroup());
    for (int i = level.GetIndex() + 1; i < count; ++i) {
        AS_COVisIdx const next(level.GetGroup(), i);
        int const tree = SP_CopyPasteDetail::EntryOf(*order, next);
        if (tree < 0)
            break;
        if (order->GetParentIdx(tree) == entry) {
            if (dynamic_cast<AS_BaseLevelElement*>(order->GetLevelPtr(static_cast<unsigned>(tree))))
                SP_CopyPasteDetail::AddOnce(levels, next);
        } else if (!order->IsAncestorOf(entry, tree)) {
            break;
        }
    }
}

bool SP_CopyPaste::GetLayers(AS_COVisIdxCol& levels)
{
    AS_CellIteratorObservable& cells = SP_CopyPasteDetail::Cells();
    AS_SPCompositionOrder* order = cells.GetCompositionOrder();
    AS_DopeSheetLevelObj* current = cells.GetCurrentLevelPtr();
    if (!current || !order)
        return false;
    AS_COVisIdx const first = order->GetVisIdxFromLevelId(AS_COVisIdx::kAllLevelsGroup, current->GetLevelId());
    GetSubLayers(order, first, levels);
    AS_CellIterator selected(cells);
    for (bool more = selected.FirstLevel(); more; more = selected.NextLevel()) {
        AS_DopeSheetLevelObj* level = selected.GetCurrentLevelPtr();
        if (level)
            GetSubLayers(order, order->GetVisIdxFromLevelId(first.GetGroup(), level->GetLevelId()), levels);
    }
    std::sort(levels.begin(), levels.end(), [](AS_COVisIdx const& a, AS_COVisIdx const& b) {
        return a.GetGroup() != b.GetGroup() ? a.GetGroup() < b.GetGroup() : a.GetIndex() < b.GetIndex();
    });
    return true;
}

void SP_CopyPaste::Cut()
{
    AS_COVisIdxCol levels;
    CAnimationSetObj* project = m_project;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    if (!GetLayers(levels) || levels.empty() || !scene)
        return;
    AS_CellIteratorObservable& cells = SP_CopyPasteDetail::Cells();
    int const frame = cells.GetCurrentFrame();
    AS_CellIterator iterator(cells);
    iterator.SetSelection(levels, frame, frame);
    iterator.SetCurrentPos(frame, levels.front());
    DC_CutCommand command(project, true, iterator, DD_DropMode::GetClipBoardDefault(), scene->GetId());
    project->GetUndoRedoManager()->ExecuteCommand(&command, UT_LoadString(UT_String("IDS_EDIT_CUT"), "DS_Strings"));
}

void SP_CopyPaste::Copy()
{
    AS_COVisIdxCol levels;
    GetLayers(levels);
    AS_CellIteratorObservable& cells = SP_CopyPasteDetail::Cells();
    CDopeSheetObj* scene = cells.GetDopeSheet();
    AS_SPCompositionOrder* order = cells.GetCompositionOrder();
    if (!scene || !order)
        return;
    int const frame = cells.GetCurrentFrame();
    std::unique_ptr<DB_MemFile> stream(DD_DragUtil::StoreSelection(
        *scene, *order, levels, frame, frame, DD_DragMode(false), DD_DropMode::GetClipBoardDefault()));
    if (stream)
        DC_ClipBoardInfo::SetClipboardData(*stream);
}

void SP_CopyPaste::Paste(bool special, bool ask)
{
    DD_DropMode mode;
    if (special) {
        if (ask || !m_hasPasteMode) {
            TL_PasteSpecialDlg dialog(TL_PasteSpecialDlg::kPasteSpecial, nullptr);
            dialog.SetDropMode(m_pasteMode);
            if (dialog.Exec() != 1)
                return;
            m_pasteMode = dialog.GetDropMode();
            m_hasPasteMode = true;
        }
        mode = m_pasteMode;
    }
    mode.m_writeMode = DD_DropMode::eOverwrite;
    AS_COVisIdxCol levels;
    GetLayers(levels);
    AS_CellIteratorObservable& cells = SP_CopyPasteDetail::Cells();
    AS_CellIterator const saved(cells);
    if (!m_project)
        return;
    DC_ClipBoardInfo::PasteFromClipboard(m_project, cells.GetDopeSheet(), cells.GetCompositionOrder(), levels,
                                         cells.GetCurrentFrame(), mode, special);
    // The paste moves the iterator over what it pasted; the scene views keep what the user had selected.
    cells.CopySelection(saved);
    AS_CellIteratorObserverData data{1, -1};
    cells.UpdateAllObserver(nullptr, data);
}
