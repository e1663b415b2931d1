/*
 * Carries out edits on library folders so that they can be undone: a successful Execute returns
 * the command that reverses it. A run looks its nodes up by id, checks them, changes the tree,
 * tells the views when there are any, and returns the inverse. New and delete undo one another:
 * delete snapshots the node into a new command, which later rebuilds it. Rename, move and update
 * return a command of their own kind that holds the former state. Commands keep ids rather than
 * node pointers, because a rebuilt node is a different object at another address.
 */
#include "document/library/TB_CatalogCommands.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_CatalogNode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_CatalogViews.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_TemplateNode.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <stdexcept>

TB_BaseCommand::TB_BaseCommand(const UT_Id& catalogId, TB_CatalogViews* views, const AS_DopeSheetId& sceneId)
    : m_catalogId(catalogId), m_views(views), m_context(sceneId)
{
}

void TB_BaseCommand::UpdateUI() const
{
    if (m_views)
        m_views->UpdateUI();
}

TB_Node* TB_BaseCommand::FindNode(const UT_Id& id)
{
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    return media ? dynamic_cast<TB_Node*>(media->FindTemplateNode(id)) : nullptr;
}

// An id that belongs to a template or file node gives null just as an unknown id does, so callers
// need one test for both.
TB_CatalogNode* TB_BaseCommand::FindCatalog(const UT_Id& id)
{
    return dynamic_cast<TB_CatalogNode*>(FindNode(id));
}

TB_Command::TB_Command(const UT_Id& catalogId, TB_CatalogViews* views, const AS_DopeSheetId& sceneId)
    : TB_BaseCommand(catalogId, views, sceneId)
{
}

void TB_Command::RestoreContext()
{
    GetContext().Restore();
}

TB_StreamCommand::TB_StreamCommand(TB_Node* node, TB_CatalogViews* views, const UT_Id& catalogId,
                                   const AS_DopeSheetId& sceneId)
    : TB_BaseCommand(catalogId, views, sceneId), UT_StreamCommand(nullptr)
{
    // A null node leaves the snapshot unfilled. The drag constructor of TB_NewNodeCommand relies
    // on this: it has no node yet and calls StreamIn itself once the folder has made one.
    if (node)
        StreamIn(node);
}

void TB_StreamCommand::RestoreContext()
{
    GetContext().Restore();
}

// --- new ---

TB_NewNodeCommand::TB_NewNodeCommand(TB_Node* node, TB_CatalogViews* views, const UT_Id& destinationId,
                                     const UT_String& name, const AS_DopeSheetId& sceneId)
    : TB_StreamCommand(node, views, destinationId, sceneId), m_name(name)
{
}

// The node made here lives only until the constructor ends; Execute builds the real one from the
// snapshot. The name goes straight to CreateFileNode, so m_name stays empty and Execute renames
// nothing.
TB_NewNodeCommand::TB_NewNodeCommand(DD_DragObject& drag, TB_CatalogViews* views, const UT_Id& destinationId,
                                     const UT_String& name, const AS_DopeSheetId& sceneId, TB_Node* source)
    : TB_StreamCommand(nullptr, views, destinationId, sceneId)
{
    TB_CatalogNode* destination = FindCatalog(destinationId);
    if (!destination)
        throw std::runtime_error("can't paste");
    std::unique_ptr<TB_Node> node(destination->CreateFileNode(name, drag, source));
    if (!node)
        throw std::runtime_error("can't paste");
    StreamIn(node.get());
}

UT_Command* TB_NewNodeCommand::Execute()
{
    TB_CatalogNode* destination = FindCatalog(GetCatalogId());
    if (!destination)
        return Refused();
    std::unique_ptr<TB_Node> node;
    // Rebuilding the node may throw. Nothing has been added to the library at this point, so a
    // failure can simply become a refusal.
    try {
        node.reset(dynamic_cast<TB_Node*>(StreamOut()));
    } catch (...) {
        return Refused();
    }
    // A node whose id is still registered would be entered twice.
    if (!node || FindNode(node->GetId()))
        return Refused();
    if (!m_name.empty())
        node->Rename(m_name);
    // The parent must be set before the inverse is built, because the constructor of
    // TB_DeleteNodeCommand reads its folder id from the node's parent. For a folder this call also
    // sets the parent links of its whole subtree.
    node->SetParentNode(destination);
    auto* inverse = new TB_DeleteNodeCommand(*node, GetViews(), GetContext().GetSceneId());
    // Ownership passes from the local pointer to the destination folder, which deletes its
    // children. The views hear of the node after it has joined.
    TB_Node* added = node.release();
    destination->AddChild(added);
    if (GetViews())
        GetViews()->NodeAdded(*destination, *added);
    UpdateUI();
    return inverse;
}

unsigned TB_NewNodeCommand::GetSize() const
{
    return TB_StreamCommand::GetSize();
}

// --- delete ---

TB_DeleteNodeCommand::TB_DeleteNodeCommand(const TB_Node& node, TB_CatalogViews* views, const AS_DopeSheetId& sceneId)
    : TB_Command(node.GetParent() ? node.GetParent()->GetId() : UT_Id(0), views, sceneId), m_nodeId(node.GetId())
{
}

UT_Command* TB_DeleteNodeCommand::Execute()
{
    TB_Node* node = FindNode(m_nodeId);
    TB_CatalogNode* parent = node ? node->GetParent() : nullptr;
    // A node without a parent, such as the top of a tree, can't be deleted this way: the parent
    // does the deleting and is also where undo puts the node back.
    if (!parent)
        return Refused();
    // The snapshot is the only step that can fail: it comes before anything changes.
    std::unique_ptr<UT_Command> inverse;
    try {
        inverse = std::make_unique<TB_NewNodeCommand>(node, GetViews(), parent->GetId(), node->GetName(),
                                                      GetContext().GetSceneId());
    } catch (...) {
        return Refused();
    }
    // The views must be told first, while the node still exists: DeleteChild frees it, and for a
    // folder everything below it.
    if (GetViews())
        GetViews()->NodeAboutToGo(*parent, *node);
    parent->DeleteChild(node);
    UpdateUI();
    return inverse.release();
}

// --- rename ---

TB_RenameNodeCommand::TB_RenameNodeCommand(const UT_Id& nodeId, const UT_String& name, TB_CatalogViews* views,
                                           const AS_DopeSheetId& sceneId)
    : TB_Command(FindNode(nodeId) && FindNode(nodeId)->GetParent() ? FindNode(nodeId)->GetParent()->GetId() : UT_Id(0),
                 views, sceneId),
      m_name(name), m_nodeId(nodeId)
{
}

UT_Command* TB_RenameNodeCommand::Execute()
{
    TB_Node* node = FindNode(m_nodeId);
    if (!node)
        return Refused();
    // Taken as a copy, since Rename replaces the name and the inverse needs the former one.
    // Renaming Walk to Run returns a command that renames the same id to Walk.
    const UT_String oldName = node->GetName();
    if (!node->Rename(m_name))
        return Refused();
    if (GetViews())
        GetViews()->NodeRenamed(node->GetParent(), *node);
    // A template may have a media object with a scene. When it does, the media object and those
    // listening to the scene are told as well; for other nodes the views are enough.
    if (auto* templ = dynamic_cast<TB_QuenDalaTemplate*>(node)) {
        AS_MediaObj* media = templ->GetMediaObj(false, false);
        CDopeSheetObj* scene = media ? media->GetDopeSheet() : nullptr;
        if (scene) {
            media->NotifyNodeRenamed();
            if (AS_DopeSheetNotifProxy* proxy = AS_DopeSheetNotifProxy::GetInstance())
                proxy->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kScenePropertiesChanged, *scene);
        }
    }
    UpdateUI();
    return new TB_RenameNodeCommand(m_nodeId, oldName, GetViews(), GetContext().GetSceneId());
}

// --- move ---

TB_MoveNodeCommand::TB_MoveNodeCommand(const TB_Node& node, const UT_Id& destinationId, TB_CatalogViews* views,
                                       const AS_DopeSheetId& sceneId)
    : TB_Command(node.GetParent() ? node.GetParent()->GetId() : UT_Id(0), views, sceneId), m_nodeId(node.GetId()),
      m_destinationId(destinationId)
{
}

UT_Command* TB_MoveNodeCommand::Execute()
{
    TB_Node* node = FindNode(m_nodeId);
    TB_CatalogNode* parent = node ? node->GetParent() : nullptr;
    TB_CatalogNode* destination = FindCatalog(m_destinationId);
    // The node must still be in the folder recorded when the command was made. If it has gone
    // elsewhere since, the inverse below would send it back to the wrong folder.
    if (!parent || !destination || parent == destination || parent->GetId() != GetCatalogId())
        return Refused();
    parent->Move(m_nodeId, m_destinationId);
    // The folder declines a move into the node itself or below it.
    if (node->GetParent() != destination)
        return Refused();
    if (GetViews())
        GetViews()->NodeMoved(*parent, *destination, *node);
    UpdateUI();
    // The node now sits in the destination, so the new command records that as its starting
    // folder. After a move from A to B, the inverse starts from B and leads to A.
    return new TB_MoveNodeCommand(*node, GetCatalogId(), GetViews(), GetContext().GetSceneId());
}

// --- update ---

TB_UpdateNodeCommand::TB_UpdateNodeCommand(const UT_Id& nodeId, std::unique_ptr<DD_DragDataStore> content,
                                           const UT_Id& versionId, const UT_Id& otherTemplateId, bool versionModified,
                                           TB_CatalogViews* views, const AS_DopeSheetId& sceneId)
    : TB_Command(FindNode(nodeId) && FindNode(nodeId)->GetParent() ? FindNode(nodeId)->GetParent()->GetId() : UT_Id(0),
                 views, sceneId),
      m_content(std::move(content)), m_nodeId(nodeId), m_versionId(versionId), m_otherTemplateId(otherTemplateId),
      m_versionModified(versionModified)
{
}

// Defined here because the header only declares DD_DragDataStore, and the unique_ptr needs the
// complete type to delete it.
TB_UpdateNodeCommand::~TB_UpdateNodeCommand() = default;

UT_Command* TB_UpdateNodeCommand::Execute()
{
    auto* node = dynamic_cast<TB_TemplateNode*>(FindNode(m_nodeId));
    auto* other = m_otherTemplateId != UT_Id(0) ? dynamic_cast<TB_TemplateNode*>(FindNode(m_otherTemplateId)) : nullptr;
    // Id 0 means that no other template takes part. One that is named but can't be found refuses
    // the whole command, before either template has changed.
    if (!node || (m_otherTemplateId != UT_Id(0) && !other))
        return Refused();
    // Read before it is overwritten, so that the inverse can put the flag back.
    const bool otherWasModified = other ? other->IsVersionModif() : false;
    if (other)
        other->SetVersionModif(m_versionModified);
    // The present content and version id go into the inverse before they are replaced below.
    // Running the inverse therefore swaps them back and yields a command that holds the newer
    // content again.
    std::unique_ptr<DD_DragDataStore> present(node->GetDataStore());
    auto* inverse = new TB_UpdateNodeCommand(m_nodeId, std::move(present), node->GetVersionId(), m_otherTemplateId,
                                             otherWasModified, GetViews(), GetContext().GetSceneId());
    // Without content the command only switches the other template's flag; this node's version id
    // stays as it is. With content, the media object is notified before the replacement and given
    // the node again once both content and version id are in place.
    if (m_content) {
        AS_MediaManager* manager = AS_MediaManager::GetInstance();
        AS_MediaObj* media = manager ? manager->Find(m_nodeId) : nullptr;
        if (media)
            media->NotifyNodeDeleted();
        node->UpdateDataStore(m_content.get());
        node->SetVersionId(m_versionId);
        if (media)
            media->SetTemplateNode(node);
    }
    UpdateUI();
    return inverse;
}

// Counts the content the command keeps alive, and 0 when it carries none.
unsigned TB_UpdateNodeCommand::GetSize() const
{
    return m_content ? static_cast<unsigned>(m_content->GetStoreSize()) : 0;
}
