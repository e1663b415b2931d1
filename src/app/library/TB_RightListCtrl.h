#pragma once

// moc cannot read the standard headers that the model's id types bring in.
#ifndef Q_MOC_RUN
#include "app/library/TB_ItemCol.h"
#include "app/library/TB_RightPane.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#endif

#include "uikit/windows/UI_MultipleListView.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

class AS_DopeSheetDrawingObj;
class CAnimationSetObj;
class CM_PaletteList;
class DD_DragSource;
class DD_NativeDragSource;
class GUT_CmdUI;
class MMX_FrameRenderer;
class QMenu;
class QTimer;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
class TB_LeftTreeCtrl;
class TB_PreviewCtrl;
class TB_PropertyDialog;
class TB_RightListCtrl;
class TB_TemplateNode;

// One row of the contents list: a file node of a catalog, or one drawing of a drawing level of the project. It
// keeps the id of its element in the browser's item collection and, for a drawing, the stamp its thumbnail was
// rendered for.
class TB_RightListCtrlItem : public UI_MultipleListViewItem
{
public:
    TB_RightListCtrlItem(const TB_ItemId& id, TB_RightListCtrl* list);

    TB_ItemId GetItemId() const { return m_id; }
    void SetModifyCount(const GR_DrawingObjModif& stamp) { m_modifyCount = stamp; }
    const GR_DrawingObjModif& GetModifyCount() const { return m_modifyCount; }
    // The list's order; the base view reverses it for descending sorts.
    int compare(UI_MultipleListViewItem* other, int column, bool ascending) const override;

private:
    TB_ItemId m_id;
    GR_DrawingObjModif m_modifyCount;
};

// The right pane of the template browser: the file nodes of the catalog selected in the library tree, or the
// drawings of the selected drawing level, as large icons with thumbnails, a small-icon list or seven columns of
// details. It renames, deletes, imports and edits what it shows, and is a drag source and a drop target.
class TB_RightListCtrl : public UI_MultipleListView, public DD_DropReceiver, public TB_RightPane
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "Template Browser Right List Ctrl";
    static constexpr int s_thumbnailSize = 96;
    static constexpr int s_thumbnailPeriodMs = 1000;

    enum Column
    {
        kNameColumn,
        kTypeColumn,
        kSizeColumn,
        kModifiedColumn,
        kVersionColumn,
        kArtistColumn,
        kCopyrightColumn,
        kColumnCount
    };

    TB_RightListCtrl(TB_ItemCol& items, TB_PreviewCtrl& preview, QWidget* parent);
    ~TB_RightListCtrl() override;

    void SetLeftPane(TB_LeftTreeCtrl* tree);
    TB_LeftTreeCtrl* GetLeftPane() const { return m_tree; }
    void ConnectToAnimationSet(CAnimationSetObj* project) { m_project = project; }
    CAnimationSetObj* GetAnimationSet() const { return m_project; }

    // What the tree asks.
    void Update(const TB_ItemId& id) override;
    void RefreshForAdd(const TB_ItemId& parent, TB_Node& node) override;
    void RefreshForRemove(const TB_ItemId& parent, const TB_ItemId& item) override;
    void RefreshForRename(const TB_ItemId& parent, const TB_ItemId& item) override;
    void ClearListCtrl() override;
    void TriggerUpdate() override { triggerUpdate(); }

    void Refresh(const TB_ItemId& id, bool keepPreview);
    void RefreshAllItem(bool keepPreview);
    void CtrlSyncToRootNodes();
    TB_ItemId GetShownItemId() const { return m_shownItem; }
    void AddItem(TB_Node* node);
    void AddItem(const TB_ItemElem& level, DopeSheetDrawingId drawing);

    TB_ItemId GetItemId(const TB_RightListCtrlItem* row) const;
    TB_ItemId GetSelectedItemId() const;
    TB_RightListCtrlItem* GetSelectedRow() const;
    TB_RightListCtrlItem* FindRow(const TB_ItemId& id) const;
    std::vector<TB_RightListCtrlItem*> Rows() const;
    UT_String GetItemText(const TB_RightListCtrlItem* row) const;
    void SetItemText(TB_RightListCtrlItem* row);
    void SetItemPixmaps(TB_RightListCtrlItem* row, bool useCache);
    void SetItemRenameEnabled(TB_RightListCtrlItem* row);
    int Compare(const TB_RightListCtrlItem* lhs, const TB_RightListCtrlItem* rhs, int column) const;

    bool RenderDrawingThumbnail(AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes, bool force);
    bool RenderTemplateThumbnail(TB_TemplateNode* node, bool force);
    SR_BitMapCanvasQImage& GetThumbnailCanvas() const { return *m_canvas; }
    // Where a drawing's thumbnail is kept in the application's pixmap cache: the drawing and the state it is drawn
    // in, so that neither another drawing nor an older picture of this one can answer.
    QString ThumbnailKey(const TB_ItemElem& element) const;
    const QPixmap& GetLargeSoundIcon() const { return m_icons[kLargeSound]; }
    QTimer* GetThumbnailTimer() const { return m_timer; }
    QMenu* GetContextMenu() const { return m_contextMenu; }
    TB_PropertyDialog* GetPropertyDialog() const { return m_properties; }

    // Editing.
    void DeleteSelection();
    void Import(const UT_String& filter, const UT_String& label);
    void EditMediaNode(const TB_ItemId& id);
    AS_DopeSheetId GetReturnScene() const { return m_returnScene; }

    // Drag and drop.
    TB_ItemId GetDragItemId() const override { return m_dragItemId; }
    bool IsDragging() const { return m_dragging != 0; }
    void ResetDragInfo() { m_dragItemId = 0; }
    DD_DragObject* CreateDrawingDragObject(const TB_ItemElem& element) const;
    int CanRenderWith(const DD_DragObjectDescriptor& descriptor) const override;
    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    void DragLeave() override {}
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;
    // Runs the drag of the selected row; the list always runs it itself and gives the view nothing to drag.
    QMimeData* dragObject() override;

public slots:
    void OnViewLargeIcon();
    void OnUpdateViewLargeIcon(GUT_CmdUI* cmdUI);
    void OnViewDetails();
    void OnUpdateViewDetails(GUT_CmdUI* cmdUI);
    void OnViewList();
    void OnUpdateViewList(GUT_CmdUI* cmdUI);
    void OnRefresh();
    void OnUpdateRefresh(GUT_CmdUI* cmdUI);
    void OnTbContextImportImage();
    void OnUpdateTbContextImportImage(GUT_CmdUI* cmdUI);
    void OnTbContextImportMovie();
    void OnUpdateTbContextImportMovie(GUT_CmdUI* cmdUI);
    void OnTbContextImportSound();
    void OnUpdateTbContextImportSound(GUT_CmdUI* cmdUI);
    void OnTbContextImportTemplate();
    void OnUpdateTbContextImportTemplate(GUT_CmdUI* cmdUI);
    void OnContextRename();
    void OnUpdateContextRename(GUT_CmdUI* cmdUI);
    void OnContextEdit();
    void OnUpdateContextEdit(GUT_CmdUI* cmdUI);
    void OnTbReturnToScene();
    void OnUpdateTbReturnToScene(GUT_CmdUI* cmdUI);
    void OnTbContextProperties();
    void OnUpdateTbContextProperties(GUT_CmdUI* cmdUI);
    void OnTbCopyDrawingToScene();
    void OnUpdateTbCopyDrawingToScene(GUT_CmdUI* cmdUI);
    void paste();
    void updatePaste(GUT_CmdUI* cmdUI);
    void copy();
    void updateCopy(GUT_CmdUI* cmdUI);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* cmdUI);

    void OnSelectionChanged(UI_MultipleListViewItem* item);
    void OnDoubleClicked(UI_MultipleListViewItem* item);
    // Shows the selected row in the preview once a click on it is over.
    void ShowPickedRowInPreview();
    void OnContextMenuRequested(UI_MultipleListViewItem* item, const QPoint& point, int column);
    void OnItemRenamed(UI_MultipleListViewItem* item, int column, const QString& text);
    void OnModeChanged();
    void UpdateDrawingThumbnails();

protected:
    // The files an import takes, in order; empty when the user chose none. One place so that tests can answer.
    virtual std::vector<PL_FileSpec> AskImportFiles(const UT_String& filter);
    // The window-system side of a drag started here; tests put a stand-in in its place.
    virtual DD_NativeDragSource* CreateNativeDragSource(DD_DragSource& source);

private:
    enum Icon
    {
        kSmallImage,
        kSmallDrawing,
        kSmallError,
        kSmallMovie,
        kSmallSound,
        kSmallTemplate,
        kLargeError,
        kLargeMovie,
        kLargeSound,
        kIconCount
    };

    void LoadIcons();
    void CreateMenus();
    void AddColumns();
    void AddRow(const TB_ItemId& id);
    void DeleteRow(TB_RightListCtrlItem* row);
    bool ShowsCatalog(const TB_ItemId& parent) const;
    const TB_ItemElem& SelectedTreeElem() const;
    void SetNodePixmaps(TB_RightListCtrlItem* row, TB_Node& node);
    void SetDrawingPixmaps(TB_RightListCtrlItem* row, const TB_ItemElem& element, bool useCache);
    QPixmap CanvasPixmap() const;
    void UpdateGenericParentNode(GUT_CmdUI* cmdUI);
    void UpdateGenericNodeSelected(GUT_CmdUI* cmdUI, bool checkLock);
    void RenameNode(TB_RightListCtrlItem* row, TB_Node& node, const QString& text);
    void RenameDrawing(TB_RightListCtrlItem* row, const TB_ItemElem& element, const QString& text);
    void RefuseRename(TB_RightListCtrlItem* row, const char* table, const char* key);
    void DeleteNodeRow(TB_Node& node);
    void DeleteDrawingRow(const TB_ItemElem& element);
    void FillProperties(const TB_ItemElem& element);
    DD_DragObject* NodeDragObject(const TB_Node& node) const;
    AS_DopeSheetId CurrentSceneId() const;
    void SwitchToScene(AS_DopeSheetId scene);

    TB_ItemCol& m_items;
    TB_PreviewCtrl& m_preview;
    TB_LeftTreeCtrl* m_tree = nullptr;
    CAnimationSetObj* m_project = nullptr;
    TB_ItemId m_shownItem;
    TB_PropertyDialog* m_properties = nullptr;
    int m_dragging = 0;
    TB_ItemId m_dragItemId;
    AS_DopeSheetId m_returnScene;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_FrameRenderer> m_frameRenderer;
    QTimer* m_timer;
    QMenu* m_contextMenu = nullptr;
    std::array<QPixmap, kIconCount> m_icons;
};
