/*
 * Lets catalog and project items of the library tree take drops, start drags and use the
 * clipboard. A drag begins in dragObject, which records the source id, builds a payload with
 * GetDragObject and wraps the whole drag in one undo mark. While the pointer moves, DragOver
 * stores the message and answers with a permitted mode; the drop then reads its position from that
 * stored message. Both a drop and a paste end in the four-argument DropObject, which routes by
 * target to a catalog, a level or a whole scene. The source is looked up by id, first in this tree
 * and then in the right pane.
 */
#include "app/library/TB_DragStep.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_RightPane.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DrawingDragAdapter.h"
#include "document/commands/DD_TemplateUpdateDragAdapter.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/library/TB_CatalogNode.h"
#include "document/library/TB_TemplateNode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_QtDragSource.h"

#include <memory>

namespace TB_LeftTreeCtrlDragDropDetail {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

void Warn(const UT_String& text, const UT_String& caption = UT_String())
{
    UT_MessageBox(UT_MessageHandler::kWarning, caption, text, UT_String(), UT_String(), UT_String());
}

// Splits a descriptor into the parts a drop decision needs. The pointers start as null, so a part
// that the utility does not fill in can be tested for absence. Nothing is freed here, so the
// struct must not outlive the descriptor it was made from.
struct DescriptorParts
{
    explicit DescriptorParts(const DD_DragObjectDescriptor& descriptor)
    {
        DD_DragUtil::GetDragDescriptorInfo(descriptor, levels, file, list);
    }
    const DD_DragLevelDescriptorList* levels = nullptr;
    const DD_DragFileDescriptor* file = nullptr;
    const DD_DragObjectDescriptorList* list = nullptr;
};

// An element may carry a level id and a drawing id together. Only a drawing id of -1 makes it the
// level itself, so a drawing below a level fails this test and can be neither a level target nor a
// level source.
bool IsLevelItem(const TB_ItemElem& element)
{
    return !element.GetLevelId().IsNone() && element.GetDrawingId() == -1;
}

// The three flags are copy, move and link, in that order, as in the other modes built below.
const DD_DropMode kNoDrop(false, false, false);

} // namespace TB_LeftTreeCtrlDragDropDetail

using TB_LeftTreeCtrlDragDropDetail::kNoDrop;

// This is the coarse filter by type that CanRenderWith consults through its base class. DragOver
// narrows it further by target, so a type added here also needs a rule there.
void TB_LeftTreeCtrl::RegisterDropTypes()
{
    for (const DD_DragObjectType* type :
         {&DD_DragVectorLevelDescriptor::s_pObjectType, &DD_DragBitmapLevelDescriptor::s_pObjectType,
          &DD_DragSoundLevelDescriptor::s_pObjectType, &DD_DragPegLevelDescriptor::s_pObjectType,
          &DD_DragEffectLevelDescriptor::s_pObjectType, &DD_DragParamGroupLevelDescriptor::s_pObjectType,
          &DD_DragCameraLevelDescriptor::s_pObjectType, &DD_DragLevelDescriptorList::s_pObjectType,
          &DD_DragTemplateFileDescriptor::s_pObjectType, &DD_DragSoundFileDescriptor::s_pObjectType,
          &DD_DragImageFileDescriptor::s_pObjectType, &DD_DragMovieFileDescriptor::s_pObjectType,
          &DD_DragCatalogFileDescriptor::s_pObjectType})
        AddSupportedObject(*type);
}

const TB_ItemElem& TB_LeftTreeCtrl::DragSourceElem() const
{
    // An id of 0 means that no drag started in this tree, and the right pane is asked next. If
    // that is 0 too, the drag came from elsewhere and the lookup runs with id 0.
    const TB_ItemId id = m_dragSourceId != TB_ItemId(0) ? m_dragSourceId : GetRightPane()->GetDragItemId();
    return m_items.At(id);
}

// --- the tree as a receiver ---

int TB_LeftTreeCtrl::CanRenderWith(const DD_DragObjectDescriptor& descriptor) const
{
    const TB_LeftTreeCtrlDragDropDetail::DescriptorParts parts(descriptor);
    // A descriptor may wrap several parts, and just one is judged: the level list if there is one,
    // otherwise the file, otherwise the descriptor itself. With both levels and a file present,
    // the levels decide.
    const DD_DragObjectDescriptor* judged =
        parts.levels ? static_cast<const DD_DragObjectDescriptor*>(parts.levels)
                     : (parts.file ? static_cast<const DD_DragObjectDescriptor*>(parts.file) : &descriptor);
    // Only a base result of exactly 1 counts as yes; other values become 0.
    return DD_DropReceiver::CanRenderWith(*judged) == 1 ? 1 : 0;
}

DD_DropMode TB_LeftTreeCtrl::DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    return DragOver(message, descriptor);
}

// Decides what a drop at the pointer would do without changing the document. Catalog targets
// depend mainly on where the drag came from, project targets on what it carries.
DD_DropMode TB_LeftTreeCtrl::DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    // Must be stored before any early return, because the two-argument DropObject receives no
    // position and finds its target from this message.
    m_dragMessage = message;
    const auto* item = static_cast<TB_LeftTreeCtrlItem*>(itemAt(QPoint(message.GetX(), message.GetY())));
    if (!item)
        return kNoDrop;
    const TB_ItemElem& target = m_items.At(item->GetItemId());
    const TB_ItemElem& source = DragSourceElem();
    const TB_LeftTreeCtrlDragDropDetail::DescriptorParts parts(descriptor);
    const bool copyKey = message.IsCopyKey();
    if (target.HasNodeId()) {
        const TB_CatalogNode* catalog = target.GetCatalogNode();
        if (!catalog || catalog->IsLocked())
            return kNoDrop;
        if (source.HasNodeId()) {
            const TB_Node* node = source.GetNode();
            // Refuses a drop of a node onto itself, one that fails the ancestor check against the
            // target, and one of a node without a parent. A node already lying directly in the
            // target catalog is accepted only with the copy key, since moving it there would
            // change nothing.
            if (!node || node == catalog || catalog->IsAParent(node) || !node->GetParent() ||
                (node->GetParent() == catalog && !copyKey))
                return kNoDrop;
            // Moving is the default between catalogs. The copy key or a locked source turns it
            // into a copy, so a locked node stays where it is.
            return !copyKey && !node->IsLocked() ? DD_DropMode(false, true, false) : DD_DropMode(true, false, false);
        }
        // Project items are offered to a catalog as a copy only, whatever key is held.
        if (source.GetProject())
            return DD_DropMode(true, false, false);
        // Two zero ids mean that neither the tree nor the right pane started the drag. Such a
        // payload is welcome if it carries levels; anything else needs the copy key.
        const bool fromElsewhere = m_dragSourceId == TB_ItemId(0) && GetRightPane()->GetDragItemId() == TB_ItemId(0);
        if (fromElsewhere && (copyKey || parts.levels))
            return DD_DropMode(true, false, false);
        return kNoDrop;
    }
    if (!target.GetProject())
        return kNoDrop;
    // A catalog has no place in a scene, so it is turned away before levels and scenes are told
    // apart.
    if (parts.file && dynamic_cast<const DD_DragCatalogFileDescriptor*>(parts.file))
        return kNoDrop;
    // The level test comes before the scene test, and a level accepts nothing but levels. A plain
    // file over a level therefore gets no drop.
    if (TB_LeftTreeCtrlDragDropDetail::IsLevelItem(target))
        return parts.levels ? DD_DropMode(true, false, false) : kNoDrop;
    if (target.IsDopeSheet() || target.IsMedia())
        return message.IsLinkKey() ? DD_DropMode(false, false, true) : DD_DropMode(true, false, false);
    return kNoDrop;
}

bool TB_LeftTreeCtrl::DropObject(const DD_DropMode& mode, DD_DragObject& payload)
{
    // Finds the item again from the position of the last DragOver, so that call has to come before
    // this one.
    const auto* item = static_cast<TB_LeftTreeCtrlItem*>(itemAt(QPoint(m_dragMessage.GetX(), m_dragMessage.GetY())));
    if (!item)
        return false;
    return DropObject(m_items.At(item->GetItemId()), DragSourceElem(), mode, payload);
}

// Shared end of drag and paste. The target alone picks the route, in the same order as in
// DragOver: catalog first, then level, then scene or media. Anything else is refused.
bool TB_LeftTreeCtrl::DropObject(const TB_ItemElem& target, const TB_ItemElem& source, const DD_DropMode& mode,
                                 DD_DragObject& payload)
{
    if (target.HasNodeId())
        return DropOnCatalog(target.GetTreeItem(), target, source, mode, payload);
    if (!target.GetProject())
        return false;
    CDopeSheetObj* scene = target.GetDopeSheet();
    if (!scene)
        return false;
    if (TB_LeftTreeCtrlDragDropDetail::IsLevelItem(target))
        return DropToLevel(target.GetLevel(), *scene, payload, mode);
    if (target.IsDopeSheet() || target.IsMedia())
        return DropToDopeSheet(scene, payload, mode);
    return false;
}

// Settles the final name before any command is built, because a move and a new node treat a
// changed name differently. The lock is tested again here since a paste arrives without passing
// through DragOver.
bool TB_LeftTreeCtrl::DropOnCatalog(TB_LeftTreeCtrlItem* item, const TB_ItemElem& target, const TB_ItemElem& source,
                                    const DD_DropMode& mode, DD_DragObject& payload)
{
    TB_CatalogNode* catalog = target.GetCatalogNode();
    if (!catalog || catalog->IsLocked() || !m_project || !m_project->GetUndoRedoManager())
        return false;
    // Stays null for payloads that have no library node behind them, such as project levels or
    // clipboard content. Moving and renaming both depend on it.
    TB_Node* sourceNode = source.HasNodeId() ? source.GetNode() : nullptr;
    UT_String name;
    bool mustRename = false;
    // Fills in the name and the rename flag and returns the extension separately, so an empty
    // extension adds no trailing dot.
    const UT_String extension = catalog->DetermineFileName(name, payload, mode, sourceNode, mustRename);
    if (!extension.empty()) {
        name += u".";
        name += extension;
    }
    const UT_String unique = catalog->GetUniqName(name);
    // With name "Tree" and extension "abc" the wanted name is "Tree.abc". If the catalog hands
    // back any other unique name, or the rename flag is set, the name counts as changed.
    const bool changed = mustRename || unique != name;
    UT_UndoRedoManager& undo = *m_project->GetUndoRedoManager();
    if (mode.m_move) {
        // The move command takes no new name, so a move goes ahead only if the node can keep its
        // own. A payload without a source node cannot be moved either.
        if (changed || !sourceNode) {
            TB_LeftTreeCtrlDragDropDetail::Warn(TB_LeftTreeCtrlDragDropDetail::Text("IDS_NO_MOVE_ALLOWED"));
        } else {
            TB_MoveNodeCommand command(*sourceNode, catalog->GetId(), this, CurrentSceneId());
            undo.ExecuteCommand(&command, TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_MOVE_LABEL"));
        }
    } else {
        // Building or running the command can throw on unusable content. The user then gets a
        // message and the exception does not reach the drag code.
        try {
            TB_NewNodeCommand command(payload, this, catalog->GetId(), unique, CurrentSceneId(), sourceNode);
            undo.ExecuteCommand(&command, TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_MOVE_TO_CATALOG_LABEL"));
        } catch (const std::exception&) {
            TB_LeftTreeCtrlDragDropDetail::Warn(TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_NO_PASTE_ALLOWED"));
        }
    }
    if (changed && sourceNode)
        StartRenameOf(item, unique);
    return true;
}

// Opens the in-place editor on the first row with the given name, searching from the catalog item
// downwards. The walk does not stop at the end of the catalog, and without a match nothing is
// opened.
void TB_LeftTreeCtrl::StartRenameOf(TB_LeftTreeCtrlItem* item, const UT_String& name)
{
    if (!item)
        return;
    // Has to come before the search: itemBelow steps through visible rows only, so children of a
    // collapsed item would be skipped.
    item->setExpanded(true);
    for (QTreeWidgetItem* at = item; at; at = itemBelow(at)) {
        const TB_Node* node = m_items.At(static_cast<TB_LeftTreeCtrlItem*>(at)->GetItemId()).GetNode();
        if (node && node->GetName() == name) {
            editItem(at, 0);
            return;
        }
    }
}

// Updates the drawings of an existing level from the levels in the payload and files the inverse
// command as an undo step. It returns false if the payload has no levels or the adapter hands back
// no inverse.
bool TB_LeftTreeCtrl::DropToLevel(AS_DopeSheetLevelObj* level, CDopeSheetObj& scene, DD_DragObject& payload,
                                  const DD_DropMode& mode)
{
    DD_DropMode applied = mode;
    // The mode is changed on a local copy because the caller's is const. A copy onto a level uses
    // these two settings regardless of the keyboard, whereas DropToDopeSheet asks for Shift.
    if (applied.m_copy) {
        applied.m_removeMode = DD_DropMode::eRemoveNothing;
        applied.m_writeMode = DD_DropMode::eNoCell;
    }
    DD_DragLevelDescriptorList* descriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    DD_DragUtil::GetDragInfo(payload, descriptors, levels, fileDescriptor, file, descriptorList, dataList);
    if (file && m_project && m_project->GetMediaManager()) {
        // The drawings remember the template and the version they came from.
        if (const auto* node =
                dynamic_cast<const TB_TemplateNode*>(m_project->GetMediaManager()->FindTemplateNode(file->GetGuid())))
            applied.SetTemplateSource(node->GetId(), node->GetVersionId());
    }
    // Tested only after the template lookup, which needs nothing but the file part. The adapter
    // below needs both the levels and their descriptors.
    if (!levels || !descriptors || !level || !m_project)
        return false;
    DD_TemplateUpdateDragAdapter adapter(levels, descriptors);
    // Declared outside the block so that it outlives the guard, which ends right after the drop
    // and before the undo step is filed.
    std::unique_ptr<UT_Command> inverse;
    {
        DD_BorrowedParts const borrowed(adapter);
        inverse.reset(adapter.DropToLevel(m_project, scene, AS_GlobalCellIteratorObservable, applied, level));
    }
    // Only a drop that changed a drawing is a step of its own; one that changed nothing files nothing.
    if (!inverse)
        return false;
    // Without an undo manager the drop still counts as done; the inverse is then simply destroyed
    // on return.
    if (m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->AddUndo(std::move(inverse),
                                                 UT_LoadString(UT_String("IDS_TB_DROP_TEMPLATE"), "TB_Strings"));
    return true;
}

// Adds the payload to a scene as a whole, placed behind its last visible column. It works on the
// global animation set, not on the tree's own project member.
bool TB_LeftTreeCtrl::DropToDopeSheet(CDopeSheetObj* scene, DD_DragObject& payload, const DD_DropMode& mode)
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    if (!scene || !project || !scene->GetSPCompositionOrder())
        return false;
    DD_DropMode applied = mode;
    // The keyboard is read at the moment of the drop, so Shift counts if it is down on release,
    // whatever was held when the drag began.
    if (applied.m_copy && PL_Keyboard::Flags(true).IsShiftPressed()) {
        applied.m_removeMode = DD_DropMode::eRemoveNothing;
        applied.m_writeMode = DD_DropMode::eNoCell;
    }
    AS_SPCompositionOrder& order = *scene->GetSPCompositionOrder();
    // The visible size serves as the index behind the last column: with five visible columns the
    // drop goes to index 5, and in an empty scene to 0.
    const AS_COVisIdx after(AS_COVisIdx::kExposureGroup, order.GetVisibleSize(AS_COVisIdx::kExposureGroup));
    // The call needs these four as outputs, but they are not read afterwards. Success is judged by
    // the returned inverse alone.
    unsigned columns = 0;
    unsigned frames = 0;
    bool allowed = false;
    bool noCommand = false;
    std::unique_ptr<UT_Command> inverse(DD_DragUtil::DropObjectToDopeSheet(payload, applied, project, *scene, order,
                                                                           after, 0, true, false, false, true, columns,
                                                                           frames, allowed, noCommand));
    if (!inverse || !project->GetUndoRedoManager())
        return false;
    project->GetUndoRedoManager()->AddUndo(std::move(inverse),
                                           UT_LoadString(UT_String("IDS_TB_DROP_TEMPLATE"), "TB_Strings"));
    return true;
}

// --- the tree as a drag source ---

DD_DragObject* TB_LeftTreeCtrl::GetDragObject(const TB_ItemElem& element, DD_DropMode& mode) const
{
    if (element.HasNodeId()) {
        const TB_Node* node = element.GetNode();
        // A node without a parent cannot be dragged, which matches the refusal in DragOver.
        if (!node || !node->GetParent())
            return nullptr;
        mode.m_copy = true;
        // A locked node can be copied out but not moved away.
        mode.m_move = !node->IsLocked();
        mode.m_link = false;
        // Converting reads the stored content and can fail on a damaged file. The user is told
        // which node it was, and the null result keeps the drag from starting.
        try {
            return node->ConvertToDragObject();
        } catch (const DB_Exception&) {
            TB_LeftTreeCtrlDragDropDetail::Warn(
                UT_FormatMessage(TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_ERROR_FILE_CORRUPTED"), node->GetName()),
                TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_ERROR_LABEL"));
            return nullptr;
        }
    }
    // From the project only whole levels can be dragged, and only as copies, so the scene keeps
    // its level. Scenes, media and single drawings fall through to null.
    if (element.GetProject() && TB_LeftTreeCtrlDragDropDetail::IsLevelItem(element)) {
        AS_DrawingLevelObj* level = element.GetDrawingLevel();
        CDopeSheetObj* scene = element.GetDopeSheet();
        if (!level || !scene)
            return nullptr;
        mode.m_copy = true;
        mode.m_move = false;
        mode.m_link = false;
        mode.m_drawingMode = 0;
        return DD_DrawingDragAdapter::ForElement(scene, level);
    }
    return nullptr;
}

DD_NativeDragSource* TB_LeftTreeCtrl::CreateNativeDragSource(DD_DragSource& source)
{
    return new DD_QtDragSource(source, this);
}

// Qt calls this when the user starts dragging. Its action set is ignored because the permitted
// modes come from GetDragObject.
void TB_LeftTreeCtrl::startDrag(Qt::DropActions)
{
    dragObject();
}

void TB_LeftTreeCtrl::dragObject()
{
    DD_DropMode mode(false, false, false);
    const TB_ItemId selected = GetSelectedItemId();
    if (selected == TB_ItemId(0))
        return;
    // Has to be set before the drag runs, because DragOver and DropObject use it to recognise a
    // drag that began in this tree.
    m_dragSourceId = selected;
    // Owned here until after DoDragAndDrop, which works on it by reference.
    const std::unique_ptr<DD_DragObject> payload(GetDragObject(m_items.At(selected), mode));
    if (payload && m_project && m_project->GetUndoRedoManager()) {
        // The group closes or is cancelled however the drag ends, a target that throws included.
        UT_UndoMarkGuard mark(*m_project->GetUndoRedoManager());
        DD_DragSource source;
        source.SetNativeDragSource(CreateNativeDragSource(source));
        const DD_DropMode taken = source.DoDragAndDrop(mode, *payload);
        // Hands the mode that was really taken to the mark while the guard is still alive; the
        // guard's destructor runs at the end of this block.
        TB_CloseDragStep(mark, taken);
    }
    // Also reached when there was nothing to drag, since the source id has been set by then.
    ResetDragInfo();
}

// --- clipboard ---

bool TB_LeftTreeCtrl::CopyToClipboard(const TB_ItemElem& element) const
{
    // The same payload and modes as for a drag. An element that cannot be dragged gives a null
    // payload, so nothing is put on the clipboard and the result is false.
    DD_DropMode mode;
    const std::unique_ptr<DD_DragObject> payload(GetDragObject(element, mode));
    return payload && DC_ClipBoardInfo::SetDragObjectToClipboard(*payload, mode);
}

void TB_LeftTreeCtrl::copy()
{
    CopyToClipboard(m_items.At(GetSelectedItemId()));
}

void TB_LeftTreeCtrl::updateCopy(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void TB_LeftTreeCtrl::paste()
{
    // Taken by value, so the target does not depend on its entry in the collection while the drop
    // changes the tree.
    const TB_ItemElem target = m_items.At(GetSelectedItemId());
    DD_DropMode stored;
    std::unique_ptr<DD_DragObject> payload;
    try {
        payload.reset(DC_ClipBoardInfo::GetDragObjectFromClipboard(stored, true));
    } catch (const DB_Exception&) {
        TB_LeftTreeCtrlDragDropDetail::Warn(TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_NO_PASTE_ALLOWED"));
        return;
    }
    // A paste is a copy whatever mode was stored with the clipboard data. The empty source element
    // stands for content with no node in the tree.
    if (payload)
        DropObject(target, TB_ItemCol::Empty(), DD_DropMode(true, false, false), *payload);
}

// Decides from the kind of the selected item whether pasting is offered. The clipboard is checked
// for presence only; whether its content fits shows when paste runs.
void TB_LeftTreeCtrl::updatePaste(GUT_CmdUI* cmdUI)
{
    if (!DC_ClipBoardInfo::IsClipboardDataAvailable()) {
        cmdUI->SetEnabled(false);
        return;
    }
    cmdUI->SetText(TB_LeftTreeCtrlDragDropDetail::Text("IDS_TB_PASTE_TEMPLATE"));
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    if (selected.HasNodeId()) {
        const TB_Node* node = selected.GetNode();
        // Follows the lock test in DropOnCatalog, so a locked catalog does not offer a paste that
        // would be refused.
        cmdUI->SetEnabled(node && !node->IsLocked());
        return;
    }
    cmdUI->SetEnabled(selected.GetProject() &&
                      (TB_LeftTreeCtrlDragDropDetail::IsLevelItem(selected) || selected.IsDopeSheet()));
}
