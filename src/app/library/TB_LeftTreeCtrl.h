#pragma once

// moc cannot read the standard headers that the model's id types bring in.
#ifndef Q_MOC_RUN
#include "app/library/TB_ItemCol.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/library/TB_CatalogViews.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_MediaManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#endif

#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <array>
#include <vector>

class CAnimationSetObj;
class DD_DragSource;
class DD_NativeDragSource;
class GUT_CmdUI;
class QMenu;
class TB_CatalogRootNode;
class TB_LeftTreeCtrl;
class TB_PreviewCtrl;
class TB_RightPane;

// One row of the library tree: it keeps only the id of its element in the browser's item collection.
class TB_LeftTreeCtrlItem : public QTreeWidgetItem
{
public:
    TB_LeftTreeCtrlItem(const TB_ItemId& id, QTreeWidget* parent, QTreeWidgetItem* after);
    TB_LeftTreeCtrlItem(const TB_ItemId& id, QTreeWidgetItem* parent, QTreeWidgetItem* after);

    QVariant data(int column, int role) const override;
    // Text, expand mark and rename permission from the tree.
    void setup();
    TB_ItemId GetItemId() const { return m_id; }
    TB_LeftTreeCtrlItem* PreviousSibling() const;
    TB_LeftTreeCtrlItem* LastChild() const;

private:
    TB_LeftTreeCtrl* Tree() const;

    TB_ItemId m_id;
};

// The left pane of the template browser: the open project with its scenes, template scenes and drawing levels, and
// every open library with its catalogs. It follows the project's scenes and media, the catalog edits, and carries
// the library commands.
class TB_LeftTreeCtrl : public QTreeWidget,
                        public DD_DropReceiver,
                        public AS_DopeSheetObserverInterface,
                        public AS_MediaManagerObserverInterface,
                        public TB_CatalogViews
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "Template Browser Left Tree Ctrl";

    TB_LeftTreeCtrl(TB_ItemCol& items, TB_PreviewCtrl* preview, QWidget* parent);
    ~TB_LeftTreeCtrl() override;

    void SetRightPane(TB_RightPane* pane);
    TB_RightPane* GetRightPane() const;
    void ConnectToAnimationSet(CAnimationSetObj* project);
    CAnimationSetObj* GetAnimationSet() const { return m_project; }
    void CrtlSyncToRootNodes();
    void CreateCtrl();
    // Removes every item with its collection entry.
    void ClearCtrl();
    bool IsSomethingModified() const;

    TB_LeftTreeCtrlItem* InsertTBItem(const TB_ItemElem& element, TB_LeftTreeCtrlItem* parent,
                                      TB_LeftTreeCtrlItem* after, bool isProjectItem);
    void RemoveTBItem(const TB_ItemElem& element, const TB_ItemId& id);
    TB_LeftTreeCtrlItem* GetItemFromGuid(const UT_Id& guid) const;
    TB_ItemId GetItemId(const TB_LeftTreeCtrlItem* item) const;
    TB_ItemId GetSelectedItemId() const;
    // The selected element (the empty one without a selection); the selected item becomes the context item.
    const TB_ItemElem& GetSelectedItemElem();
    void SelectNode(const TB_Node* node, bool open);
    TB_LeftTreeCtrlItem* AddRootCatalog(TB_CatalogRootNode* root, TB_LeftTreeCtrlItem* after);
    int AddCatalog(TB_LeftTreeCtrlItem* item, const TB_CatalogNode* catalog);
    void InsertAnimItem(TB_LeftTreeCtrlItem* parent, AS_DopeSheetId scene, AS_CommonLevelId level);
    void RemoveAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level);
    void UpdateAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level);
    void AddAnimationScenes(TB_LeftTreeCtrlItem* item);
    bool AddSceneLevels(TB_LeftTreeCtrlItem* item, const CDopeSheetObj* scene);
    bool InsertIfValid(TB_LeftTreeCtrlItem* item, const CDopeSheetObj* scene,
                       const std::vector<AS_CommonLevelId>& levels);
    void DeleteAllChildren(TB_LeftTreeCtrlItem* item);
    void PopulateItem(TB_LeftTreeCtrlItem* item);

    UT_String GetItemText(const TB_LeftTreeCtrlItem* item) const;
    QIcon GetItemPixmap(const TB_LeftTreeCtrlItem* item) const;
    bool IsItemExpandable(const TB_LeftTreeCtrlItem* item) const;
    bool IsItemRenameEnabled(const TB_LeftTreeCtrlItem* item) const;
    TB_LeftTreeCtrlItem* LastChild() const;
    TB_LeftTreeCtrlItem* GetProjectItem() const { return m_projectItem; }
    TB_ItemCol& GetItems() const { return m_items; }
    QMenu* GetContextMenu() const { return m_contextMenu; }

    void NotifyRight();
    void SetParentName(const TB_ItemId& id);

    // The commands.
    void CreateNewCatalog();
    void DeleteCatalog();
    void UpdateContextDelete(GUT_CmdUI* cmdUI);
    TB_CatalogRootNode* ReloadRoot();
    void OpenTemplateLibrary();

    // Scene and media notices.
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateMediaManager(const AS_MediaManagerUpdateData& data) override;

    // Catalog edits.
    void NodeAdded(TB_CatalogNode& parent, TB_Node& node) override;
    void NodeAboutToGo(TB_CatalogNode& parent, TB_Node& node) override;
    void NodeRenamed(TB_CatalogNode* parent, TB_Node& node) override;
    void NodeMoved(TB_CatalogNode& from, TB_CatalogNode& to, TB_Node& node) override;
    void UpdateUI() override;

    // Drops: library nodes and scene levels on catalogs, templates on levels, anything on scenes.
    int CanRenderWith(const DD_DragObjectDescriptor& descriptor) const override;
    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    void DragLeave() override {}
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;
    bool DropObject(const TB_ItemElem& target, const TB_ItemElem& source, const DD_DropMode& mode,
                    DD_DragObject& payload);
    bool DropToLevel(AS_DopeSheetLevelObj* level, CDopeSheetObj& scene, DD_DragObject& payload,
                     const DD_DropMode& mode);
    bool DropToDopeSheet(CDopeSheetObj* scene, DD_DragObject& payload, const DD_DropMode& mode);

    // Drags out of the tree: catalogs copied or moved, levels copied.
    void dragObject();
    DD_DragObject* GetDragObject(const TB_ItemElem& element, DD_DropMode& mode) const;
    void ResetDragInfo() { m_dragSourceId = 0; }
    TB_ItemId GetDragSourceId() const { return m_dragSourceId; }
    bool CopyToClipboard(const TB_ItemElem& element) const;

signals:
    void ChangeParentName(const QString& caption);

public slots:
    void OnTbLeftContextRename();
    void OnUpdateTbLeftContextRename(GUT_CmdUI* cmdUI);
    void OnTbLeftContextDelete();
    void OnUpdateTbLeftContextDelete(GUT_CmdUI* cmdUI);
    void OnTbLeftContextNewCatalog();
    void OnUpdateTbLeftContextNewCatalog(GUT_CmdUI* cmdUI);
    void OnLock();
    void OnUpdateLock(GUT_CmdUI* cmdUI);
    void OnNewLibrary();
    void OnOpenLibrary();
    void OnCloseLibrary();
    void OnUpdateCloseLibrary(GUT_CmdUI* cmdUI);
    void OnRefresh();
    void OnUpdateRefresh(GUT_CmdUI* cmdUI);
    void OnProperty();
    void OnUpdateProperty(GUT_CmdUI* cmdUI);
    void copy();
    void updateCopy(GUT_CmdUI* cmdUI);
    void paste();
    void updatePaste(GUT_CmdUI* cmdUI);

protected slots:
    void OnSelectionChanged();
    void OnItemRenamed(QTreeWidgetItem* item, int column);
    void OnContextMenuRequested(const QPoint& point);

    // Never narrower than the names of its top-level folders need, so that a splitter keeps them whole.
    QSize minimumSizeHint() const override;

protected:
    // The questions of the library commands, one place each so that they can be answered without a dialog.
    virtual PL_FileSpec AskLibraryFolder(const PL_FileSpec& start, const UT_String& caption);
    virtual PL_FileSpec AskCatalogFile();
    // The window-system side of a drag started here; tests put a stand-in in its place.
    virtual DD_NativeDragSource* CreateNativeDragSource(DD_DragSource& source);
    void startDrag(Qt::DropActions actions) override;

private:
    enum Icon
    {
        kGlobalOpen,
        kGlobalClosed,
        kLocalOpen,
        kLocalClosed,
        kCatalogOpen,
        kCatalogClosed,
        kAnimationOpen,
        kAnimationClosed,
        kElementOpen,
        kElementClosed,
        kSceneOpen,
        kSceneClosed,
        kGlobalOpenLocked,
        kGlobalClosedLocked,
        kIconCount
    };

    void LoadIcons();
    void RegisterDropTypes();
    void CreateMenus();
    const TB_ItemElem& DragSourceElem() const;
    bool DropOnCatalog(TB_LeftTreeCtrlItem* item, const TB_ItemElem& target, const TB_ItemElem& source,
                       const DD_DropMode& mode, DD_DragObject& payload);
    void StartRenameOf(TB_LeftTreeCtrlItem* item, const UT_String& name);
    TB_LeftTreeCtrlItem* ItemOf(const TB_ItemId& id) const;
    TB_LeftTreeCtrlItem* FindAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level) const;
    void FillMediaItem(TB_LeftTreeCtrlItem* item);
    void LeaveTemplateScene();
    AS_DopeSheetId CurrentSceneId() const;
    // Whether the level element of the selected item is of that level.
    bool IsSelectedLevel(const AS_DopeSheetLevelObj* level) const;
    void NotifyRightIfSelectedLevel(const AS_DopeSheetUpdateData& data);
    void InsertCatalogItemFor(TB_CatalogNode& parent, TB_Node& node);
    void RemoveItemFor(const TB_Node& node);

    CAnimationSetObj* m_project = nullptr;
    int m_populateDepth = 0;
    TB_RightPane* m_rightPane = nullptr;
    TB_LeftTreeCtrlItem* m_contextItem = nullptr;
    TB_LeftTreeCtrlItem* m_projectItem = nullptr;
    TB_ItemCol& m_items;
    TB_PreviewCtrl* m_preview;
    std::array<QIcon, kIconCount> m_icons;
    QMenu* m_contextMenu = nullptr;
    DD_DragMessage m_dragMessage;
    TB_ItemId m_dragSourceId;
};
