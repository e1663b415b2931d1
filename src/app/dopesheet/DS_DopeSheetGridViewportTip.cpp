/*
 * Looks up the cell under the pointer and hands its annotation and rectangle to the base class,
 * which does the showing.
 */
#include "app/dopesheet/DS_DopeSheetGridViewportTip.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetGridItem.h"

DS_DopeSheetGridViewportTip::DS_DopeSheetGridViewportTip(DS_DopeSheetGrid* grid)
    : DS_DopeSheetGridTip(grid, grid->viewport())
{
}

UT_String DS_DopeSheetGridViewportTip::TipText(const QPoint& pos) const
{
    // With notes switched off, the empty text keeps the tip from appearing.
    if (!m_grid->GetShowNotes())
        return {};
    const QModelIndex index = m_grid->indexAt(pos);
    return index.isValid() ? m_grid->GetItem().GetCellAnnotation(index.row(), index.column()) : UT_String();
}

QRect DS_DopeSheetGridViewportTip::TipRect(const QPoint& pos) const
{
    return m_grid->visualRect(m_grid->indexAt(pos));
}
