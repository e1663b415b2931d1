/*
 * Counts scene changes and, on level changes, pulls a selection or position beyond the last level
 * back to one cell at frame 0.
 */
#include "document/scene/AS_CommonCellIteratorOb.h"

#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_SPCompositionOrder.h"

void AS_CommonCellIteratorOb::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    ++m_notificationCount;
    if (data.m_category == AS_DopeSheetUpdateData::kLevelCategory)
        UpdateSel();
}

void AS_CommonCellIteratorOb::UpdateSel()
{
    int const size = m_compositionOrder ? m_compositionOrder->GetVisibleSize(m_selectionGroup) : 0;
    if (m_currentPos.GetLevel().GetIndex() < size && m_selection.GetMaxLevel() < size)
        return;
    // With 4 levels left and 6 as the lowest selected, level becomes 3; a lowest selected level of
    // 2 is kept.
    int level = m_selection.GetMinLevel();
    if (level == -1 || level >= size)
        level = size - 1;
    AS_COVisIdx::eVisGroup const group = m_selectionGroup;
    resetSelection();
    SetSelection(group, 0, level, 0, level);
    SetCurrentPos(0, AS_COVisIdx(group, level));
}
