/*
 * Applies one stored change to a drawing's text nodes and builds the command that reverses it, so
 * that undo and redo run through the same code. Execute finds the drawing, stores the tool's
 * present selection for the inverse, lets Swap change the tree and then restores the selection
 * this command was made with. Insert and Remove produce each other as inverses, while Edit, Move
 * and Reorder produce their own type.
 */
#include "app/drawtools/DT_SwapTextLayerCommand.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FUI_FontPropObservable.h"

DT_SwapTextLayerCommand::DT_SwapTextLayerCommand(const UT_Node& node, const UT_NodePosition& position,
                                                 const GR_VectorDrawingObj& drawing, Type type,
                                                 DB_MemFile* toolSelection, const UT_NodePosition& secondPosition)
    : UT_StreamCommand(nullptr), m_type(type), m_toolSelection(toolSelection)
{
    m_entry.m_position = position;
    m_entry.m_secondPosition = secondPosition;
    m_entry.m_key = DT_VectorDrawingCommand::GetDrawingId(drawing);
    // The levels and the cell are read from the global iterator at this moment, so a command has
    // to be made while the iterator still stands where the change took place.
    m_entry.m_levels = AS_GlobalCellIteratorObservable.GetAbsoluteSelection();
    m_entry.m_cell = AS_GlobalCellIteratorObservable.GetCurrentPos();
    if (type != Remove)
        m_entry.m_snapshot = UT_SharedPtr<DB_MemFile>(DT_VectorDrawingCommand::StoreNode(node));
}

DT_SwapTextLayerCommand::~DT_SwapTextLayerCommand() = default;

GR_VectorDrawingObj& DT_SwapTextLayerCommand::FindDrawing()
{
    GR_VectorDrawingObj& drawing = DT_VectorDrawingCommand::GetDrawingWithInfo(m_entry, false);
    // Compared before the second lookup, which brings the iterator back to the stored place;
    // afterwards the difference would be gone and Execute would not tell the iterator's observers.
    m_selectionChanged = !(m_entry.m_levels == AS_GlobalCellIteratorObservable.GetAbsoluteSelection()) ||
                         !(m_entry.m_cell == AS_GlobalCellIteratorObservable.GetCurrentPos());
    DT_VectorDrawingCommand::GetDrawingWithInfo(m_entry, true);
    return drawing;
}

UT_Command* DT_SwapTextLayerCommand::Execute()
{
    GR_VectorDrawingObj& drawing = FindDrawing();
    DT_DrawingToolManager* manager =
        DT_ToolHost::Hook().Get() ? dynamic_cast<DT_DrawingToolManager*>(DT_ToolHost::Get().GetCurrentToolManager())
                                  : nullptr;
    // Taken before the swap, so that the inverse restores the selection as it is now. When Swap
    // gives no inverse, the pointer stays here and is freed on return.
    std::unique_ptr<DB_MemFile> toolSelection(manager ? DT_VectorDrawingCommand::StoreCurrentToolSelection(*manager)
                                                      : nullptr);
    UT_Command* inverse = Swap(drawing, toolSelection.get());
    if (inverse)
        toolSelection.release(); // the inverse owns it
    if (manager) {
        manager->ResetCurrentTool();
        if (m_selectionChanged) {
            AS_CellIteratorObserverData data{1, -1};
            AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
        }
        if (m_toolSelection) {
            manager->ClearSelection(false);
            DT_VectorDrawingCommand::RestoreCurrentToolSelection(*manager, *m_toolSelection);
        }
    }
    return inverse;
}

UT_Command* DT_SwapTextLayerCommand::Swap(GR_VectorDrawingObj& drawing, DB_MemFile* toolSelection)
{
    const UT_NodePosition& position = m_entry.m_position;
    switch (m_type) {
    case Edit:
    case Move: {
        UT_Node* present = drawing.GetTextNodeAt(position);
        if (!present || !m_entry.m_snapshot)
            return nullptr;
        // The inverse snapshots the present node, so it must be made before that node is erased
        // below.
        auto* inverse = new DT_SwapTextLayerCommand(*present, position, drawing, m_type, toolSelection);
        std::unique_ptr<UT_Node> before = DT_VectorDrawingCommand::LoadTextNode(*m_entry.m_snapshot, drawing);
        UT_Node* restored = before.get();
        // Put in beside the present node, the restored one inherits its place: A, B, C becomes A,
        // B', B, C and, once B is erased, A, B', C. The stored position thus stays right for the
        // inverse.
        present->AddBefore(*before.release());
        drawing.Erase(present);
        UpdateFontProperties(restored);
        return inverse;
    }
    case Insert: {
        if (!m_entry.m_snapshot)
            return nullptr;
        std::unique_ptr<UT_Node> node = DT_VectorDrawingCommand::LoadTextNode(*m_entry.m_snapshot, drawing);
        // Until the insertion succeeds the node belongs to the unique_ptr, so a refused position
        // frees it.
        if (!drawing.InsertTextNodeAt(position, *node))
            return nullptr;
        UT_Node& inserted = *node.release();
        return new DT_SwapTextLayerCommand(inserted, position, drawing, Remove, toolSelection);
    }
    case Reorder: {
        UT_Node* node = drawing.GetTextNodeAt(m_entry.m_secondPosition);
        if (!node)
            return nullptr;
        // The node is taken out first, so the target position counts without it. With position 0
        // and second position 2, the node goes from 2 to 0, and the inverse gets 2 and 0 to take
        // it back.
        node->DetachFromGraph();
        if (!drawing.InsertTextNodeAt(position, *node)) {
            // Put back where it was rather than lose it.
            drawing.InsertTextNodeAt(m_entry.m_secondPosition, *node);
            return nullptr;
        }
        return new DT_SwapTextLayerCommand(*node, m_entry.m_secondPosition, drawing, Reorder, toolSelection, position);
    }
    case Remove: {
        UT_Node* node = drawing.GetTextNodeAt(position);
        if (!node)
            return nullptr;
        // Made while the node still exists, as an Insert command needs its snapshot.
        auto* inverse = new DT_SwapTextLayerCommand(*node, position, drawing, Insert, toolSelection);
        drawing.Erase(node);
        return inverse;
    }
    }
    return nullptr;
}

void DT_SwapTextLayerCommand::UpdateFontProperties(UT_Node* /*node*/)
{
    FUI_GlobalFontPropObservable().Notify(nullptr, OB_FontPropUpdateData::kRefresh, 0);
}
