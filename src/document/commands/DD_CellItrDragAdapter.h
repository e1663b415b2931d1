#pragma once

#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"

#include <string>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DB_RegisterObjList;
class DD_DragLevel;
class DD_DragLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class UT_Command;

// A block of dope-sheet cells as a drag payload, and such a payload dropped back onto the dope sheet. The block is a
// list of columns over a range of frames; its payload holds one level descriptor (kind, depth in the block, frame
// runs) and one dragged level (properties and sequences) per column, written at the current data version.
//
// Dropping writes the dragged cells into existing columns at a column and frame, or rebuilds the dragged levels as
// new levels of the scene, and returns the command that undoes it. Which columns may take which cells is decided on
// three-letter codes per level kind, compared while the mouse moves. Moving cells is the caller's business: the drop
// itself makes no difference between copy and move.
//
// Payloads arrive from other programs, so a drop checks the whole payload first (entry counts, frame runs, depths,
// the drop position) and changes nothing when it refuses; a level whose data turns out damaged part-way takes the
// whole drop back and its DB_Exception goes to the caller.
class DD_CellItrDragAdapter : public DD_DragObject
{
public:
    // What a drag takes when no one says otherwise: drawing content, exposed drawings, pegs' offsets reset.
    static const DD_DragMode s_dragMode;

    // Empty: no descriptor, no data object.
    DD_CellItrDragAdapter();
    // Wraps the lists (taken over until released with ReleaseDragDataObject and ReleaseDragObjectDescriptor).
    DD_CellItrDragAdapter(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors);
    // The payload of the columns over the frames; empty when a column has no level or one of an unknown kind.
    DD_CellItrDragAdapter(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns,
                          int firstFrame, int lastFrame, const DD_DragMode& dragMode);
    // The payload of the iterator's selection (its current column alone when nothing is selected).
    DD_CellItrDragAdapter(const AS_CellIterator& iterator, const DD_DragMode& dragMode);
    ~DD_CellItrDragAdapter() override;

    // Builds the payload unless the column list is empty or names a column without a level of a known kind.
    void BuildDragObject(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns,
                         int firstFrame, int lastFrame, const DD_DragMode& dragMode);
    // A new descriptor of the level's kind (the caller's); null for no level or another kind.
    static DD_DragLevelDescriptor* GetLevelDescriptor(const AS_DopeSheetLevelObj* level, int depth);
    // Fills the dragged level and its descriptor from the level over [start, start + length).
    static void AdaptLevel(AS_DopeSheetLevelObj* level, DB_RegisterObjList& objects, int start, int length,
                           const DD_DragMode& dragMode, DD_DragLevelDescriptor* descriptor, DD_DragLevel* dragged);
    // The selected columns of the iterator, left to right; its current column alone when nothing is selected.
    static AS_COVisIdxCol SelectedColumns(const AS_CellIterator& iterator);

    // "VEC", "BMP", "MML", "SND", "CAM", "PEG", "EFF" or "PRM" by the level's kind; "UNK" for no level or another.
    static const char* GetInfoForLevel(const AS_DopeSheetLevelObj* level);
    // The codes of the columns, three letters each.
    static std::string CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns);
    // The codes of every visible column of the iterator's scene, in visible order.
    static std::string CreateCellItrCompareInfo(const AS_CellIterator& iterator);
    // The mode when the dragged codes may go to the target codes from the column on (or from the first column, or
    // into the listed columns in that order); otherwise a default mode, which is no drop. A link is never a cell
    // drop, and an empty dragged string drops nothing.
    static DD_DropMode CanDrop(const DD_DropMode& mode, const std::string& dragged, const std::string& target,
                               AS_COVisIdx column);
    static DD_DropMode CanDrop(const DD_DropMode& mode, const std::string& dragged, const std::string& target);
    static DD_DropMode CanDrop(const DD_DropMode& mode, const std::string& dragged, const std::string& target,
                               const AS_COVisIdxCol& columns);

    // The drop at one column and frame: into the existing columns from dropAt on, or as new levels placed at dropAt
    // (under its column with asChild). passOn goes to every level's sequence drop; makeUndo builds the undo command
    // and tells the views, and makes cells dropped into columns the current selection.
    UT_Command* DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                     bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                                     CAnimationSetObj* animationSet, bool passOn, bool makeUndo) const;
    // The same; dropped tells whether the cells or levels went in (without makeUndo no command says so).
    UT_Command* DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                     bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                                     CAnimationSetObj* animationSet, bool passOn, bool makeUndo, bool& dropped) const;
    UT_Command* DropToDopsheetObject(CAnimationSetObj& animationSet, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                     const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt, int frame,
                                     bool asChild) const;
    // Into the listed existing columns, entry for entry, at the frame.
    UT_Command* DropToDopsheetObject(CAnimationSetObj* animationSet, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                     const DD_DropMode& mode, const AS_COVisIdxCol& columns, int frame, bool passOn,
                                     bool makeUndo) const;
    // Into the selected columns of the iterator at its top frame.
    UT_Command* DropToDopsheetObject(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                     const DD_DropMode& mode, bool passOn, bool makeUndo) const;
    // How a drop into existing columns runs, for the commands and the clipboard that need more than the forms above:
    // notify tells the views apart from makeUndo, reverseKeyframes builds the undo of a keyframe-mode drop as the
    // drop at one column does (the column-list form always reflects the write mode), and the size of the dropped
    // block comes back (0 and 0 when nothing was dropped).
    struct ColumnDrop
    {
        bool passOn = false;
        bool makeUndo = true;
        bool notify = true;
        bool reverseKeyframes = false;
        unsigned columns = 0;
        unsigned frames = 0;
    };
    UT_Command* DropIntoColumns(CAnimationSetObj* animationSet, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                const DD_DropMode& mode, const AS_COVisIdxCol& columns, int frame,
                                ColumnDrop& drop) const;

private:
    UT_Command* DropAsNewLevels(CDopeSheetObj& scene, AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                AS_COVisIdx dropAt, int frame, bool asChild, CAnimationSetObj* animationSet,
                                bool passOn, bool makeUndo, bool& dropped) const;
};
