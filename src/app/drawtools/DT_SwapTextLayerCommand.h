#pragma once

#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "foundation/commands/UT_StreamCommand.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"

#include <memory>

class GR_VectorDrawingObj;
class UT_Node;

// The undo entry of one change of a drawing's text tree: it removes, inserts, replaces or re-places one text node
// and hands back the command that does the opposite. It keeps the drawing by its key and the node by its position
// and, for every type but a removal, a snapshot of the node as it was when the command was made.
//
// Usually made after the change, to describe the state to go back to, and added to the history without being
// executed.
class DT_SwapTextLayerCommand : public UT_StreamCommand
{
public:
    enum Type
    {
        Remove = 0,  // removes the node at the position
        Insert = 1,  // inserts the snapshot at the position
        Edit = 2,    // replaces the node at the position by the snapshot
        Move = 3,    // as Edit, for moves and transforms
        Reorder = 4, // moves the node at the second position to the position
    };

    // Takes the tool-selection stream (null allowed); snapshots the node unless the type is Remove.
    DT_SwapTextLayerCommand(const UT_Node& node, const UT_NodePosition& position, const GR_VectorDrawingObj& drawing,
                            Type type, DB_MemFile* toolSelection,
                            const UT_NodePosition& secondPosition = UT_NodePosition());
    ~DT_SwapTextLayerCommand() override;

    // The inverse, or null when the node to act on is missing (nothing changes then). A drawing that cannot be found
    // throws std::runtime_error before anything changed.
    UT_Command* Execute() override;

    Type GetType() const { return m_type; }
    const UT_NodePosition& GetPosition() const { return m_entry.m_position; }
    const UT_NodePosition& GetSecondPosition() const { return m_entry.m_secondPosition; }
    const AS_DrawingKey& GetDrawingKey() const { return m_entry.m_key; }
    const DB_MemFile* GetSnapshot() const { return m_entry.m_snapshot.Get(); }
    // Whether the last execution had to bring the cell iterator back to where the command was made.
    bool HasChangedSelection() const { return m_selectionChanged; }

    // Tells the font properties' observers to publish the format at their caret again.
    static void UpdateFontProperties(UT_Node* node);

private:
    GR_VectorDrawingObj& FindDrawing();
    UT_Command* Swap(GR_VectorDrawingObj& drawing, DB_MemFile* toolSelection);

    // The drawing's key, both positions, the snapshot and the cell iterator's place when the command was made.
    DT_VectorDrawingCommand::Info m_entry;
    Type m_type;
    bool m_selectionChanged = false;
    std::unique_ptr<DB_MemFile> m_toolSelection;
};
