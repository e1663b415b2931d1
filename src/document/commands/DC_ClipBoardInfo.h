#pragma once

#include "document/commands/DC_Command.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CellIterator.h"
#include "foundation/strings/UT_String.h"

class DB_MemFile;
class DD_DragObject;

// The dope-sheet clipboard: cells and levels as a drag payload under the application's own format, behind one
// marker byte that the platform clipboard adds and checks. The bytes may come from another program, so a paste
// reads and checks the whole payload before it touches the scene and refuses what does not fit.
class DC_ClipBoardInfo
{
public:
    DC_ClipBoardInfo() = delete;

    static UT_String GetDopeSheetDrawingClipBoardFormat();
    static bool IsClipboardDataAvailable();
    // The stream's bytes from its read position to its end.
    static bool SetClipboardData(DB_MemFile& stream);
    // Appends the clipboard's bytes after the marker; false when it holds nothing of the format.
    static bool GetClipboardData(DB_MemFile& stream);
    static bool SetDragObjectToClipboard(const DD_DragObject& payload, const DD_DropMode& mode);
    // A new payload, or null when the clipboard holds nothing of the format. Damaged bytes throw DB_Exception.
    static DD_DragObject* GetDragObjectFromClipboard(DD_DropMode& mode, bool keepOptions);
    // Pastes at the iterator's left column and top frame and files the undo under the paste label. False, with a
    // warning, when the columns refuse the cells; false silently when there is nothing to paste. Damaged bytes
    // throw DB_Exception and leave the scene and the history as they were.
    static bool PasteFromClipboard(CAnimationSetObj* animationSet, AS_CellIterator& iterator, const DD_DropMode& mode,
                                   bool keepOptions, unsigned int& frames, unsigned int& columns);
    // Pastes into the given columns of the scene's order at the frame.
    static bool PasteFromClipboard(CAnimationSetObj* animationSet, CDopeSheetObj* scene, AS_SPCompositionOrder* order,
                                   const AS_COVisIdxCol& columns, int frame, const DD_DropMode& mode, bool keepOptions);
};

// Puts the selected cells, with their drawings, on the clipboard. It has nothing to undo: callers execute it
// directly.
class DC_CopyCommand : public DC_Command
{
public:
    DC_CopyCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                   const DD_DropMode& mode, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

protected:
    bool CopyToClipboard() const;

    AS_CellIterator m_iterator;
    DD_DropMode m_mode;
};

// Copies, then removes or empties the cells as the drop mode's delete mode says; undone by putting them back.
class DC_CutCommand : public DC_CopyCommand
{
public:
    using DC_CopyCommand::DC_CopyCommand;
    UT_Command* Execute() override;
    unsigned GetSize() const override { return 172; }
};
