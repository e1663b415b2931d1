#pragma once

#include "document/scene/AS_COVisIdx.h"

#include <memory>
#include <string>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class CPersistentStore;
class DB_MemFile;
class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DragMode;
class DD_DragObject;
class DD_DragObjectDataList;
class DD_DragObjectDescriptor;
class DD_DragObjectDescriptorList;
class DD_DropMode;
class UT_Command;

// Drag payloads as byte streams (the clipboard, the snapshots the cell commands keep), blocks of dope-sheet cells
// turned into payloads, and such payloads dropped back into columns through the cell-selection adapter. It sits with
// the commands because a drop is undone by a cell command.
//
// The stream: the drop mode, the data version (i32; 0 stands for the carrying store's version), then the descriptor
// and the data object as typed objects. Streams also arrive from other programs through the clipboard, so a drop
// first reads and checks the whole payload (classes, entry counts, frame runs) and changes nothing when it refuses.
class DD_DragUtil
{
public:
    // The widest block a drop writes, in frames from the drop frame: runs beyond it make the payload invalid.
    static constexpr long kMaxDropFrames = 100000;

    DD_DragUtil() = delete;

    // The payload must hold both its descriptor and its data object.
    static bool StoreDragObjectToStore(CPersistentStore& store, const DD_DragObject& payload, const DD_DropMode& mode);
    // A new payload, the caller's. The stored drop mode is merged into mode: without keepOptions the drawing mode
    // and the eleven option flags come from the stream; with it only a drawing mode of 2 takes the stored one. A
    // damaged stream, or one whose objects are not a descriptor and a data object, throws DB_Exception.
    static DD_DragObject* GetDragObjectFromStore(CPersistentStore& store, DD_DropMode& mode, bool keepOptions);

    // The payload of the iterator's selection, or of the columns over the frames, in a new memory stream (rewound)
    // whose drop mode carries drawing mode 2. Null for an empty column list.
    static DB_MemFile* StoreSelection(const AS_CellIterator& iterator, const DD_DragMode& dragMode,
                                      const DD_DropMode& dropMode);
    static DB_MemFile* StoreSelection(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                      const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                      const DD_DragMode& dragMode, const DD_DropMode& dropMode);

    // Reads a payload and drops it at the iterator: into its selected columns (atIterator, cells only), or at its
    // left column and top frame (cells into as many columns as the payload holds, or a library file into that
    // column). Returns the command that undoes the drop when makeUndo is set, the drop having been made (null when
    // the columns refuse the payload), and the size of the dropped block; notify tells the views. A stream that
    // cannot be read throws DB_Exception; in every failure the scene is left as it was.
    static UT_Command* LoadSelection(bool atIterator, CAnimationSetObj* animationSet, AS_CellIterator& iterator,
                                     CPersistentStore& store, const DD_DropMode& mode, bool passOn, bool notify,
                                     bool keepOptions, unsigned& columns, unsigned& frames, bool makeUndo = true);

    // Drops a payload on the dope sheet, testing the target's compare codes first: library files (at one column,
    // or as a new level) through the file adapter, blocks of levels through the cell-selection adapter (never with a
    // link). createLevels makes new levels placed at the drop position (under its column with asChild); passOn goes
    // to every level's sequence drop; makeUndo builds the undo command and tells the views. columns and frames get
    // the size of a dropped block; allowed says whether anything was dropped; noCommand, that no command came back.
    static UT_Command* DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                             CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                             AS_SPCompositionOrder& order, AS_COVisIdx dropAt, int frame,
                                             bool createLevels, bool asChild, bool passOn, bool makeUndo,
                                             unsigned& columns, unsigned& frames, bool& allowed, bool& noCommand);
    // Levels into the listed existing columns; the flag after createLevels is not used.
    static UT_Command* DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                             CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                             AS_SPCompositionOrder& order, const AS_COVisIdxCol& targetColumns,
                                             int frame, bool createLevels, bool, bool passOn, bool makeUndo,
                                             unsigned& columns, unsigned& frames, bool& allowed, bool& noCommand);
    // Levels into the iterator's selected columns at its top frame; made says a command came back.
    static UT_Command* DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                             CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                             bool passOn, bool makeUndo, unsigned& columns, unsigned& frames,
                                             bool& allowed, bool& made);

    // The parts of a payload; each null when absent, all still owned by the payload.
    static void GetDragInfo(const DD_DragObject& payload, DD_DragLevelDescriptorList*& levelDescriptors,
                            DD_DragLevelList*& levels, DD_DragFileDescriptor*& fileDescriptor, DD_DragFile*& file,
                            DD_DragObjectDescriptorList*& descriptorList, DD_DragObjectDataList*& dataList);
    static void GetDragDescriptorInfo(const DD_DragObjectDescriptor& descriptor,
                                      const DD_DragLevelDescriptorList*& levelDescriptors,
                                      const DD_DragFileDescriptor*& fileDescriptor,
                                      const DD_DragObjectDescriptorList*& descriptorList);

    // The compare codes of the cell-selection adapter (DD_CellItrDragAdapter), three letters per column.
    static const char* GetInfoForLevel(const AS_DopeSheetLevelObj* level);
    static std::string CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns);

    // The payload of a block of columns over a frame range, built as a drag of them builds it; null when a column
    // has no level of a known kind.
    static std::unique_ptr<DD_DragObject> BuildDragObject(const CDopeSheetObj& scene,
                                                          const AS_SPCompositionOrder& order,
                                                          const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                                          const DD_DragMode& dragMode);
    // The selected columns of the iterator, left to right; its current column alone when nothing is selected.
    static AS_COVisIdxCol SelectedColumns(const AS_CellIterator& iterator);
};
