#pragma once

#include "app/library/TB_ItemCol.h"

class TB_Node;

// The contents list beside the library tree, as the tree and the catalog edits reach it. Until the list is built
// the browser uses this default, which shows nothing.
class TB_RightPane
{
public:
    virtual ~TB_RightPane();
    // Show the contents of the element with that id.
    virtual void Update(const TB_ItemId&) {}
    // Each acts only while the list shows the catalog of that key.
    virtual void RefreshForAdd(const TB_ItemId&, TB_Node&) {}
    virtual void RefreshForRemove(const TB_ItemId&, const TB_ItemId&) {}
    virtual void RefreshForRename(const TB_ItemId&, const TB_ItemId&) {}
    virtual void ClearListCtrl() {}
    virtual void TriggerUpdate() {}
    // The row being dragged out of the list, 0 when none is.
    virtual TB_ItemId GetDragItemId() const { return 0; }
};
