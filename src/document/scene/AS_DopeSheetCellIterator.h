#pragma once

#include "document/scene/AS_CellIterator.h"

class AS_DrawingKey;

// A cell iterator in the exposure sheet's terms: its position and selection are columns (visibility group 2), and
// it answers the exposure sheet's questions about cells.
class AS_DopeSheetCellIterator : public AS_CellIterator
{
public:
    explicit AS_DopeSheetCellIterator(const AS_CellIterator& other);
    AS_DopeSheetCellIterator(const AS_DopeSheetCellIterator& other) = default;
    ~AS_DopeSheetCellIterator() override = default;

    // Takes the other's position and selection into group 2: levels without a column drop out of the selection,
    // a position on such a level gets index -1.
    AS_DopeSheetCellIterator& operator=(const AS_CellIterator& other);
    AS_DopeSheetCellIterator& operator=(const AS_DopeSheetCellIterator& other);

    // Whether a selected level shows something between the selection's top and bottom frames.
    bool SelectionWithCells() const;
    // The name of the drawing in the current cell of a drawing level; else the text for "no level".
    UT_String GetCellName() const;
    // The key of the drawing in the current cell of a drawing level; false (key untouched) otherwise.
    bool GetDrawingKey(AS_DrawingKey& key) const;

private:
    // The exposure-sheet column of a level given in any group; -1 when it has none.
    int ColumnOf(AS_COVisIdx level) const;
};
