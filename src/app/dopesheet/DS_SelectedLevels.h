/*
 * Walks the columns from the left to the right edge of the selection, both included, and hands
 * each selected level to a callback until one returns false, which becomes the result; an empty
 * selection or a null composition order visits nothing and gives true.
 */
#pragma once

#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"

namespace DS_DopeSheetViewImplParts {

// The levels a copy of the global iterator selects, left to right, each with the selection's frames.
template <class Visit> bool ForEachSelectedLevel(const AS_DopeSheetCellIterator& cells, Visit&& visit)
{
    if (cells.IsEmptySelection())
        return true;
    const AS_SPCompositionOrder* order = cells.GetCompositionOrder();
    const int left = cells.GetLeftIdx().GetIndex();
    const int right = cells.GetRightIdx().GetIndex();
    for (int column = left; order && column <= right; ++column) {
        const AS_COVisIdx index(cells.GetSelectionGroup(), column);
        if (!cells.IsLevelSelected(index))
            continue;
        // A negative entry must be caught before the cast to unsigned, which would turn it into a
        // huge index.
        const int entry = order->ToEntryIdx(index);
        AS_DopeSheetLevelObj* level = entry >= 0 ? order->GetLevelPtr(static_cast<unsigned>(entry)) : nullptr;
        if (level && !visit(*level))
            return false;
    }
    return true;
}

} // namespace DS_DopeSheetViewImplParts
