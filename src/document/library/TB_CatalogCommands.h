#pragma once

#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_StreamCommand.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <memory>

class DD_DragDataStore;
class DD_DragObject;
class TB_CatalogNode;
class TB_CatalogViews;
class TB_Node;

// The undoable edits of a template library's folders: new, delete, rename, move, and the replacement of a
// template's content. They find their nodes by id in the media manager each time they execute, so a node an undo
// rebuilt is found again; when a node they name has gone, or the edit would change nothing, they refuse
// (UT_Command::Refused) and the history stays as it was.
class TB_BaseCommand
{
public:
    TB_BaseCommand(const UT_Id& catalogId, TB_CatalogViews* views, const AS_DopeSheetId& sceneId);

    // Both views repaint.
    void UpdateUI() const;
    const UT_Id& GetCatalogId() const { return m_catalogId; }
    TB_CatalogViews* GetViews() const { return m_views; }
    const GUT_CommandContext& GetContext() const { return m_context; }

    // The registered library node with that id, or null.
    static TB_Node* FindNode(const UT_Id& id);
    static TB_CatalogNode* FindCatalog(const UT_Id& id);

private:
    UT_Id m_catalogId;
    TB_CatalogViews* m_views;
    GUT_CommandContext m_context;
};

class TB_Command : public TB_BaseCommand, public UT_Command
{
public:
    TB_Command(const UT_Id& catalogId, TB_CatalogViews* views, const AS_DopeSheetId& sceneId);
    void RestoreContext() override;
};

// A command carrying the snapshot of a node: its record with its type id, a folder's with its whole subtree.
class TB_StreamCommand : public TB_BaseCommand, public UT_StreamCommand
{
public:
    TB_StreamCommand(TB_Node* node, TB_CatalogViews* views, const UT_Id& catalogId, const AS_DopeSheetId& sceneId);
    void RestoreContext() override;
};

// Puts a node into a folder: the node of the snapshot, appended after the folder's children.
class TB_NewNodeCommand : public TB_StreamCommand
{
public:
    // The node stays the caller's; a non-empty name renames the node before it joins.
    TB_NewNodeCommand(TB_Node* node, TB_CatalogViews* views, const UT_Id& destinationId, const UT_String& name,
                      const AS_DopeSheetId& sceneId);
    // The node the destination makes for the dragged object. Throws what the folder throws (std::runtime_error
    // "can't paste" for a library node that has gone), and std::runtime_error when the folder makes no node or
    // has gone.
    TB_NewNodeCommand(DD_DragObject& drag, TB_CatalogViews* views, const UT_Id& destinationId, const UT_String& name,
                      const AS_DopeSheetId& sceneId, TB_Node* source);

    UT_Command* Execute() override;
    unsigned GetSize() const override;

private:
    UT_String m_name;
};

class TB_DeleteNodeCommand : public TB_Command
{
public:
    TB_DeleteNodeCommand(const TB_Node& node, TB_CatalogViews* views, const AS_DopeSheetId& sceneId);
    UT_Command* Execute() override;

private:
    UT_Id m_nodeId;
};

class TB_RenameNodeCommand : public TB_Command
{
public:
    TB_RenameNodeCommand(const UT_Id& nodeId, const UT_String& name, TB_CatalogViews* views,
                         const AS_DopeSheetId& sceneId);
    UT_Command* Execute() override;

private:
    UT_String m_name;
    UT_Id m_nodeId;
};

class TB_MoveNodeCommand : public TB_Command
{
public:
    TB_MoveNodeCommand(const TB_Node& node, const UT_Id& destinationId, TB_CatalogViews* views,
                       const AS_DopeSheetId& sceneId);
    UT_Command* Execute() override;

private:
    UT_Id m_nodeId;
    UT_Id m_destinationId;
};

// Replaces a template's content and version id. The other template, when named, has its version-modified flag set
// to the command's and back on undo.
class TB_UpdateNodeCommand : public TB_Command
{
public:
    TB_UpdateNodeCommand(const UT_Id& nodeId, std::unique_ptr<DD_DragDataStore> content, const UT_Id& versionId,
                         const UT_Id& otherTemplateId, bool versionModified, TB_CatalogViews* views,
                         const AS_DopeSheetId& sceneId);
    ~TB_UpdateNodeCommand() override;
    UT_Command* Execute() override;
    unsigned GetSize() const override;

private:
    std::unique_ptr<DD_DragDataStore> m_content;
    UT_Id m_nodeId;
    UT_Id m_versionId;
    UT_Id m_otherTemplateId;
    bool m_versionModified;
};
