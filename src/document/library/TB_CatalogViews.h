#pragma once

class TB_CatalogNode;
class TB_Node;

// What the catalog edit commands tell the views that show a library (the browser's tree and contents list). The
// commands live below the views, so they reach them through this interface only; every notice comes while the
// nodes named are still registered, and a view keeps no node pointer past the call.
class TB_CatalogViews
{
public:
    virtual ~TB_CatalogViews();

    // The node has just joined the folder, with its subtree.
    virtual void NodeAdded(TB_CatalogNode& parent, TB_Node& node) = 0;
    // The node and its subtree are about to leave the folder and be deleted.
    virtual void NodeAboutToGo(TB_CatalogNode& parent, TB_Node& node) = 0;
    // The node has a new name; parent is null for a library root.
    virtual void NodeRenamed(TB_CatalogNode* parent, TB_Node& node) = 0;
    // The node has just moved from one folder to the end of another.
    virtual void NodeMoved(TB_CatalogNode& from, TB_CatalogNode& to, TB_Node& node) = 0;
    // Both views repaint.
    virtual void UpdateUI() {}
};
