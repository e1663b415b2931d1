#pragma once

class DD_DropMode;

// The cells of a level as the dope sheet, the timeline and the cell commands edit them, whatever the level's kind.
class AS_CellLevelInterface
{
public:
    virtual ~AS_CellLevelInterface();
    // Inserts count empty frames at the frame.
    virtual void CreateCells(int frame, bool insert, int count) = 0;
    // Takes count frames out from the frame on (later cells move up) when remove is true; empties them otherwise.
    virtual void DeleteCells(int frame, int count, bool remove) = 0;
    // As the drop mode's removal mode says: 0 takes the frames out, 1 empties them, 2 leaves them.
    virtual void DeleteCells(int frame, int count, const DD_DropMode& mode, int moveTarget);
    // The number of frames such a deletion takes.
    virtual int ComputeDeleteCellsRange(int frame, int count, const DD_DropMode& mode, int moveTarget);
};
