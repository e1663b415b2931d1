#pragma once

#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelIds.h"

#include <vector>

class AS_CellIterator;

// The drawings a drawing command acts on, each named by its key and listed once, with the cells that expose it.
// A drawing shown in a level and in its clones has one key, since the key names the shared level data.
class DC_DrawingSelection
{
public:
    struct CellInfo
    {
        DopeSheetLevelId level = -1; // the level's own id: clones differ here
        unsigned frame = 0;
    };

    struct DrawingInfo
    {
        AS_DrawingKey key;
        std::vector<CellInfo> cells;
    };

    using DrawingCol = std::vector<DrawingInfo>;

    // Appends the drawings exposed in the iterator's selection, in the order of their first exposure, level by
    // level; a drawing already listed is not added again. With withCells, each new entry lists the selected cells
    // that expose it. The iterator does not move.
    void BuildSelectionFromIterator(const AS_CellIterator& iterator, bool withCells);
    void AddDrawing(const AS_DrawingKey& key);

    DrawingCol::const_iterator BeginDrawing() const { return m_drawings.begin(); }
    DrawingCol::const_iterator EndDrawing() const { return m_drawings.end(); }
    bool IsEmpty() const { return m_drawings.empty(); }
    std::size_t GetCount() const { return m_drawings.size(); }

private:
    DrawingInfo* Find(const AS_DrawingKey& key);

    DrawingCol m_drawings;
};
