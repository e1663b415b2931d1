/*
 * Runs drags that start on a row, takes drops into the catalog selected in the tree, and copies a
 * drawing straight into the current scene. An outgoing drag goes from dragObject through a payload
 * builder to DoDragAndDrop, with an undo group open until the drag is over. Incoming drags are
 * judged by CanRenderWith, DragEnter and DragOver before DropObject adds the payload to the
 * catalog through an undoable command. Both directions share m_dragging and m_dragItemId, which
 * let a drop recognise a drag that began in this list.
 */
#include "app/library/TB_DragStep.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_RightListCtrl.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DrawingDragAdapter.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/library/TB_CatalogNode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_QtDragSource.h"

namespace TB_RightListCtrlDragDropDetail {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

} // namespace TB_RightListCtrlDragDropDetail

// --- the drag out of the list ---

DD_DragObject* TB_RightListCtrl::CreateDrawingDragObject(const TB_ItemElem& element) const
{
    AS_DrawingLevelObj* level = element.GetDrawingLevel();
    AS_DopeSheetDrawingObj* drawing = element.HasNodeId() ? nullptr : element.GetDrawingObj();
    if (!level || !drawing)
        return nullptr;
    return new DD_DrawingDragAdapter(element.GetDopeSheet(), level, drawing);
}

DD_DragObject* TB_RightListCtrl::NodeDragObject(const TB_Node& node) const
{
    // Both forms of the exception end the same way: the user sees a warning and the caller gets
    // null, which makes dragObject leave the drag out.
    try {
        return node.ConvertToDragObject();
    } catch (const DB_Exception& error) {
        UT_MessageBox(UT_MessageHandler::kWarning, TB_RightListCtrlDragDropDetail::Text("IDS_TB_ERROR_LABEL"),
                      error.GetMessage());
    } catch (const DB_Exception*) {
        UT_MessageBox(
            UT_MessageHandler::kWarning, TB_RightListCtrlDragDropDetail::Text("IDS_TB_ERROR_LABEL"),
            UT_FormatMessage(TB_RightListCtrlDragDropDetail::Text("IDS_TB_ERROR_FILE_CORRUPTED"), node.GetName()));
    }
    return nullptr;
}

DD_NativeDragSource* TB_RightListCtrl::CreateNativeDragSource(DD_DragSource& source)
{
    return new DD_QtDragSource(source, this);
}

QMimeData* TB_RightListCtrl::dragObject()
{
    TB_RightListCtrlItem* row = GetSelectedRow();
    if (!row)
        return nullptr;
    DD_DropMode offered;
    const TB_ItemElem element = m_items.At(row->GetItemId());
    std::unique_ptr<DD_DragObject> payload;
    if (const TB_Node* node = element.HasNodeId() ? element.GetNode() : nullptr) {
        offered.m_copy = true;
        offered.m_move = !node->IsLocked();
        offered.m_link = true;
        offered.m_drawingMode = 0;
        m_dragItemId = row->GetItemId();
        payload.reset(NodeDragObject(*node));
    } else if (element.GetDrawingId() != -1) {
        offered.m_copy = true;
        offered.m_move = false;
        offered.m_link = false;
        payload.reset(CreateDrawingDragObject(element));
    }
    if (payload && m_project && m_project->GetUndoRedoManager()) {
        DD_DragSource source;
        source.SetNativeDragSource(CreateNativeDragSource(source));
        // The group closes or is cancelled however the drag ends, a target that throws included.
        UT_UndoMarkGuard mark(*m_project->GetUndoRedoManager());
        m_dragging = 1;
        // Resets the flag on the way out of this block, by exception too. A flag left at 1 would
        // make DragEnter refuse later drags from elsewhere that come without the copy key.
        struct DragFlag
        {
            int& flag;
            ~DragFlag() { flag = 0; }
        } const clearFlag{m_dragging};
        const DD_DropMode taken = source.DoDragAndDrop(offered, *payload);
        TB_CloseDragStep(mark, taken);
    }
    // Needed even when no drag ran: a node whose payload could not be built has already set
    // m_dragItemId.
    ResetDragInfo();
    m_dragging = 0;
    return nullptr;
}

// --- drops into the list ---

int TB_RightListCtrl::CanRenderWith(const DD_DragObjectDescriptor& descriptor) const
{
    const DD_DragLevelDescriptorList* levels = nullptr;
    const DD_DragFileDescriptor* file = nullptr;
    const DD_DragObjectDescriptorList* list = nullptr;
    // A composite payload is judged by its contents: the level descriptor first, then the file
    // descriptor, and the outer descriptor itself when neither is found.
    DD_DragUtil::GetDragDescriptorInfo(descriptor, levels, file, list);
    const DD_DragObjectDescriptor* judged =
        levels ? static_cast<const DD_DragObjectDescriptor*>(levels)
               : (file ? static_cast<const DD_DragObjectDescriptor*>(file) : &descriptor);
    return DD_DropReceiver::CanRenderWith(*judged) == 1 ? 1 : 0;
}

DD_DropMode TB_RightListCtrl::DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    const DD_DropMode none(false, false, false);
    // A row dragged within its own list already lies in what is shown, so without the copy key
    // there is nothing to do.
    if (m_dragging && !message.IsCopyKey())
        return none;
    const TB_Node* node = SelectedTreeElem().GetNode();
    if (!node || node->IsLocked())
        return none;
    // Without the copy key, only a list of drawing levels is accepted; other payloads need the key
    // held.
    if (!message.IsCopyKey() && !dynamic_cast<const DD_DragLevelDescriptorList*>(&descriptor))
        return none;
    // Rows are not targets: the pointer has to be over the empty part of the list.
    if (itemAt(QPoint(message.GetX(), message.GetY())))
        return none;
    return DD_DropMode(true, false, false);
}

DD_DropMode TB_RightListCtrl::DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    return DragEnter(message, descriptor);
}

bool TB_RightListCtrl::DropObject(const DD_DropMode& mode, DD_DragObject& payload)
{
    if (m_dragging && !mode.m_copy)
        return false;
    // While a node row of this list is being dragged, m_dragItemId still holds its id, as
    // dragObject clears it after the drop has returned. The command gets that node as its source.
    TB_Node* source = m_items.At(m_dragItemId).GetNode();
    TB_Node* node = SelectedTreeElem().GetNode();
    if (!node)
        return false;
    auto* catalog = dynamic_cast<TB_CatalogNode*>(node);
    if (!catalog)
        return true;
    if ((!mode.m_copy && !mode.m_move) || !m_project || !m_project->GetUndoRedoManager())
        return false;
    UT_String name;
    bool changed = false;
    // The catalog can fill in name and changed here, and it returns the extension separately. With
    // name "walk" and extension "tpl" the full name becomes "walk.tpl".
    const UT_String extension = catalog->DetermineFileName(name, payload, mode, nullptr, changed);
    if (!extension.empty()) {
        name += u".";
        name += extension;
    }
    const UT_String unique = catalog->GetUniqName(name);
    // The user is offered an edit when the catalog reports a changed name or had to alter it to
    // keep it unique. If "walk.tpl" comes back as it was and changed is false, no editor opens.
    const bool rename = changed || unique != name;
    {
        TB_NewNodeCommand command(payload, m_tree, catalog->GetId(), unique, CurrentSceneId(), source);
        m_project->GetUndoRedoManager()->ExecuteCommand(&command, UT_String("Add to catalog"));
    }
    if (rename) {
        if (UI_MultipleListViewItem* row = findItem(unique.ToQString(), kNameColumn, Qt::MatchStartsWith)) {
            setCurrentItem(row);
            setSelected(row, true);
            activateWindow();
            row->rename(kNameColumn);
        }
    }
    return true;
}

// --- a drawing into the current scene ---

void TB_RightListCtrl::OnUpdateTbCopyDrawingToScene(GUT_CmdUI* cmdUI)
{
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    cmdUI->SetEnabled(!selected.HasNodeId() && selected.GetDrawingId() != -1 && selected.GetDrawingObj());
}

// Performs the drop of a drawing onto the current cell without a drag. The payload is unpacked,
// CanDrop settles the mode, and the adapter writes into the scene at the global cell iterator.
void TB_RightListCtrl::OnTbCopyDrawingToScene()
{
    const std::unique_ptr<DD_DragObject> payload(CreateDrawingDragObject(m_items.At(GetSelectedItemId())));
    bool copied = false;
    if (payload && m_project && m_project->GetUndoRedoManager()) {
        DD_DragLevelDescriptorList* descriptors = nullptr;
        DD_DragLevelList* levels = nullptr;
        DD_DragFileDescriptor* fileDescriptor = nullptr;
        DD_DragFile* file = nullptr;
        DD_DragObjectDescriptorList* descriptorList = nullptr;
        DD_DragObjectDataList* dataList = nullptr;
        DD_DragUtil::GetDragInfo(*payload, descriptors, levels, fileDescriptor, file, descriptorList, dataList);
        const AS_CellIterator& cells = AS_GlobalCellIteratorObservable;
        if (descriptors && levels && cells.GetDopeSheet()) {
            DD_DropMode mode(true, false, false);
            mode.m_writeMode = DD_DropMode::eOverwrite;
            mode.m_removeMode = DD_DropMode::eEmptyInPlace;
            // CanDrop may withdraw the copy flag, so the mode it returns is tested before anything
            // is written.
            mode = DD_CellItrDragAdapter::CanDrop(mode, descriptors->GetDragCompareInfo(),
                                                  DD_CellItrDragAdapter::CreateCellItrCompareInfo(cells),
                                                  cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup));
            if (mode.m_copy) {
                DD_CellItrDragAdapter adapter(levels, descriptors);
                // The drop takes effect here and hands back its inverse, which is why the undo
                // manager gets AddUndo rather than ExecuteCommand.
                std::unique_ptr<UT_Command> inverse(adapter.DropToDopsheetObject(m_project, cells, mode, false, true));
                // Both lists came out of payload, which still owns them, so the adapter gives them
                // up before its destructor runs.
                adapter.ReleaseDragDataObject();
                adapter.ReleaseDragObjectDescriptor();
                // Read before the move below, which leaves inverse null.
                copied = inverse != nullptr;
                m_project->GetUndoRedoManager()->AddUndo(
                    std::move(inverse),
                    TB_RightListCtrlDragDropDetail::Text("IDS_TB_COPY_DRAWING_TO_CURRENT_FRAME_UNDO"));
            }
        }
    }
    // One message covers the failures above, from a row without a drawing to a drop without an
    // inverse.
    if (!copied)
        UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                      TB_RightListCtrlDragDropDetail::Text("IDS_TB_UNABLE_COPY_DRAWING_TO_SCENE"));
}
