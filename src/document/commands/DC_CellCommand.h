#pragma once

#include "document/commands/DC_Command.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellLevelInterface.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_MediaName.h"

#include <memory>
#include <utility>
#include <vector>

class DB_MemFile;
class DC_DrawingSelection;
class DD_DragMode;

// The edits of the exposure sheet: cells made, taken out, put back, relabelled or replaced. Cells are addressed by a
// copy of a cell iterator (its selection: frames over columns). Cells taken out are kept as a stored selection of
// names (the drawings stay in their levels), which the inverse drops back where they were.

// Inserts empty cells at the current frame in every selected column; optionally each new cell of a drawing level
// gets a new drawing, which undo removes again.
class DC_CreateCellsCommand : public DC_Command
{
public:
    DC_CreateCellsCommand(CAnimationSetObj* animationSet, bool notify, unsigned int count, bool createDrawings,
                          const AS_CellIterator& iterator, const DD_DropMode& mode, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    AS_CellIterator m_working;
    AS_CellIterator m_iterator;
    unsigned int m_count;
    bool m_createDrawings;
    DD_DropMode m_mode;
};

// Takes the selected cells out (delete mode 0), empties them (1) or leaves them (2). Pegs cloned in two columns
// lose their cells once.
class DC_RemoveCellsCommand : public DC_Command
{
public:
    DC_RemoveCellsCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const DD_DropMode& mode, const AS_DopeSheetId& scene, int extra);
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override { return 176; }

private:
    UT_Command* MakeInverse() const;

    AS_CellIterator m_iterator;
    DD_DropMode m_mode;
    int m_extra;
};

// Keeps the selected cells when built and drops them back at the selection when executed, inserting or
// overwriting as its write mode says. Refused when the columns no longer take the stored cells.
class DC_AddCellsCommand : public DC_Command
{
public:
    DC_AddCellsCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                       const DD_DropMode& mode, const DD_DragMode& dragMode, const AS_DopeSheetId& scene);
    ~DC_AddCellsCommand() override;
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override;

private:
    std::unique_ptr<DB_MemFile> m_snapshot;
    AS_CellIterator m_iterator;
    DD_DropMode m_mode;
};

// Inserts count empty frames at a frame in every selected column from the current one.
class DC_AddFramesCommand : public DC_Command
{
public:
    // The flag is kept for callers that pass it and changes nothing.
    DC_AddFramesCommand(CAnimationSetObj* animationSet, bool notify, unsigned int count, unsigned int frame,
                        const AS_CellIterator& iterator, bool flag, DD_DropMode mode, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    unsigned int m_count;
    unsigned int m_frame;
    AS_CellIterator m_iterator;
    bool m_flag;
    DD_DropMode m_mode;
};

// Takes the selected frames out of every selected column from the current one; later cells move up.
class DC_RemoveFramesCommand : public DC_Command
{
public:
    DC_RemoveFramesCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                           DD_DropMode mode, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    DD_DropMode m_mode;
    AS_CellIterator m_iterator;
};

// Gives the cells the drawing a label names, making the drawing when the level has none of that name; an empty
// label empties the cells. Whole exposure: from the current frame to the end of its exposure; else the selection.
class DC_ReLabelCellCommand : public DC_Command
{
public:
    DC_ReLabelCellCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const UT_String& label, const AS_DopeSheetId& scene, bool wholeExposure);
    DC_ReLabelCellCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const AS_MediaName& name, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override;

private:
    bool m_wholeExposure;
    AS_CellIterator m_iterator;
    AS_MediaName m_name;
};

// Sets the cells of the current column from frame 0 after a lip-sync sequence: per frame whether to set the cell
// and the drawing label (empty: the cell is emptied). Drawings it had to make go again on undo.
class DC_ApplyLipsync : public DC_Command
{
public:
    DC_ApplyLipsync(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                    const std::vector<std::pair<bool, UT_String>>& sequence, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override;

private:
    AS_CellIterator m_iterator;
    std::vector<std::pair<bool, UT_String>> m_sequence;
};

// Removes or empties the selected cells as its delete mode says, then drops the cells it kept when built; an
// embedded command runs in between. Write 1 pairs with delete 2, write 2 with 1, write 3 with 0, so that two such
// commands undo one another.
class DC_ReplaceCellsCommand : public DC_Command
{
public:
    DC_ReplaceCellsCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                           DD_DropMode mode, const AS_DopeSheetId& scene);
    ~DC_ReplaceCellsCommand() override;
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override;
    // Takes the command.
    void SetEmbeddedCommand(UT_Command* command);
    const DD_DropMode& GetDropMode() const { return m_mode; }

private:
    // A level that ended before the cells were taken ends there again: the empty cells a write past its end left
    // are no part of what was kept.
    void RestoreLengths() const;

    AS_CellIterator m_iterator;
    DD_DropMode m_mode;
    std::unique_ptr<DB_MemFile> m_snapshot;
    std::unique_ptr<UT_Command> m_embedded;
    // The frame after the last cell of every selected level when the cells were kept.
    std::vector<std::pair<DopeSheetLevelId, int>> m_cellEnds;
};

// Removal of cells, and of the drawings of the selection after them when it holds any.
UT_Command* DC_CreateRemoveCellsAndDrawingsCommand(CAnimationSetObj* animationSet, bool notify,
                                                   const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                   const DC_DrawingSelection& drawings, const AS_DopeSheetId& scene);

// Calls the operation with the cells of every selected column whose level has cells, and the column's top frame.
template <class Operation> void DC_ForEachCellColumn(const AS_CellIterator& iterator, Operation operation)
{
    AS_CellIterator walker(iterator);
    if (!walker.TopLeft())
        return;
    do {
        AS_DopeSheetLevelObj* level = walker.GetCurrentLevelPtr();
        if (auto* cells = dynamic_cast<AS_CellLevelInterface*>(level))
            operation(*level, *cells, walker.GetCurrentFrame());
    } while (walker.NextTopLevel());
}
