#include "document/commands/DC_DrawingSelection.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

void DC_DrawingSelection::BuildSelectionFromIterator(const AS_CellIterator& iterator, bool withCells)
{
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    const AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!scene || !order || iterator.IsEmptySelection())
        return;
    const AS_COVisIdx::eVisGroup group = iterator.GetSelectionGroup();
    const int firstFrame = std::max(iterator.GetTopFrame(), 0);
    for (int index = iterator.GetLeftIdx().GetIndex(); index <= iterator.GetRightIdx().GetIndex(); ++index) {
        const AS_COVisIdx column(group, index);
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelVisiblePtr(column));
        if (!level || !iterator.IsLevelSelected(column))
            continue;
        for (int frame = firstFrame; frame <= iterator.GetBottomFrame(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawing(static_cast<unsigned>(frame));
            if (!drawing)
                continue;
            const AS_DrawingKey key(scene->GetId(), level->GetCommonLevelId(), drawing->GetDrawingId());
            DrawingInfo* entry = Find(key);
            if (!entry) {
                AddDrawing(key);
                entry = &m_drawings.back();
            } else if (!withCells) {
                continue;
            }
            if (withCells)
                entry->cells.push_back({level->GetLevelId(), static_cast<unsigned>(frame)});
        }
    }
}

void DC_DrawingSelection::AddDrawing(const AS_DrawingKey& key)
{
    m_drawings.push_back({key, {}});
}

DC_DrawingSelection::DrawingInfo* DC_DrawingSelection::Find(const AS_DrawingKey& key)
{
    auto found = std::find_if(m_drawings.begin(), m_drawings.end(),
                              [&key](const DrawingInfo& entry) { return entry.key == key; });
    return found == m_drawings.end() ? nullptr : &*found;
}
