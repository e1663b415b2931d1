/*
 * Answers a hover over the column header with the annotation of the level whose section lies under
 * the pointer, and reports that section over the header's full height as the area the tip belongs
 * to.
 */
#include "app/dopesheet/DS_DopeSheetGridHeaderTip.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetGridItem.h"
#include "document/scene/AS_DopeSheetLevelObj.h"

#include <QHeaderView>

DS_DopeSheetGridHeaderTip::DS_DopeSheetGridHeaderTip(DS_DopeSheetGrid* grid)
    : DS_DopeSheetGridTip(grid, grid->horizontalHeader()->viewport())
{
}

UT_String DS_DopeSheetGridHeaderTip::TipText(const QPoint& pos) const
{
    if (!m_grid->GetShowNotes())
        return {};
    // Right of the last section logicalIndexAt gives -1, for which GetLevel returns null, so the
    // text stays empty.
    const AS_DopeSheetLevelObj* level =
        DS_DopeSheetGridItem::GetLevel(m_grid->horizontalHeader()->logicalIndexAt(pos.x()));
    return level ? level->GetAnnotation() : UT_String();
}

QRect DS_DopeSheetGridHeaderTip::TipRect(const QPoint& pos) const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    const int section = header->logicalIndexAt(pos.x());
    return {header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height()};
}
