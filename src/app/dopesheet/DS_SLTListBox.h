#pragma once

#include "app/dopesheet/CThumbnail.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_DrawingKey.h"
#include "graphics/color/CM_ColorEditorObserverInterface.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "uikit/dragdrop/DD_DropReceiver.h"
#include "uikit/widgets/UI_DragListBox.h"

#include <QListWidgetItem>
#include <QPixmap>

#include <functional>
#include <memory>

class AS_CommonLevelId;
class AS_DopeSheetId;
class CAnimationSetObj;
class CDopeSheetView;
class DS_StaticLightTableControl;
class DS_StaticLightTableElement;
class GUT_CmdUI;
class QMenu;
class QTimer;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
class UT_String;

// One pinned drawing in the strip: the key that finds it in the drawing view's control, its thumbnail and the
// drawing's modification stamp when the thumbnail was made.
class DS_SLTListBoxItem : public QListWidgetItem
{
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 112;

    DS_SLTListBoxItem(QListWidget* list, const AS_DrawingKey& key, unsigned long background);

    const AS_DrawingKey& GetKey() const { return m_key; }
    unsigned long GetBackground() const { return m_background; }
    CThumbnail& GetThumbnail() { return m_thumbnail; }
    const CThumbnail& GetThumbnail() const { return m_thumbnail; }
    const GR_DrawingObjModif& GetStamp() const { return m_stamp; }
    void SetStamp(const GR_DrawingObjModif& stamp) { m_stamp = stamp; }

    // Item-relative points, ends included: the visibility box's area and the layer switch's.
    static bool OnVisiblityPixmap(const QPoint& point);
    static bool OnOverlayPixmap(const QPoint& point);
    // The check box of every item, centred in its area at the style's size.
    static QRect CheckBoxRect();

    // Draws the item with its top-left corner at the painter's origin.
    void Paint(QPainter& painter, const QListWidget& list, const DS_StaticLightTableElement& element,
               const QPixmap& overlayIcon, const QPixmap& underlayIcon) const;

private:
    AS_DrawingKey m_key;
    unsigned long m_background;
    CThumbnail m_thumbnail;
    GR_DrawingObjModif m_stamp;
};

// The light table strip under the exposure sheet: one thumbnail per drawing pinned in the drawing view's light
// table, with a box that shows or hides it and a switch that puts it under or over the edited drawing. The drawing
// view's control keeps the pinned drawings; the strip adds and removes them there, keeps the user's order of its
// items and renders their thumbnails again when the drawings change (polled every few seconds), a drawing is
// cleared or restored, or a colour changes. Cells dragged from the exposure sheet onto the strip are pinned.
class DS_SLTListBox : public UI_DragListBox,
                      public DD_DropReceiver,
                      public CM_ColorEditorObserverInterface,
                      public AS_DopeSheetObserverInterface
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "SLTListBox";
    static constexpr char s_menusFile[] = "dope_sheet_slt_menus.xml";
    static constexpr char s_allMenu[] = "sltAll";
    static constexpr char s_elementMenu[] = "sltElement";
    static constexpr int kRefreshInterval = 5000;
    static constexpr int kThumbnailWidth = 64;
    static constexpr int kThumbnailHeight = 61;

    explicit DS_SLTListBox(QWidget* parent);
    ~DS_SLTListBox() override;
    DS_SLTListBox(const DS_SLTListBox&) = delete;
    DS_SLTListBox& operator=(const DS_SLTListBox&) = delete;

    // Follows the scene changes of the project (none: of no project).
    void SetAnimationSet(CAnimationSetObj* project);
    // The items become those of the control's pinned drawings.
    void SetLightTableCtrl(DS_StaticLightTableControl* control);
    DS_StaticLightTableControl* GetLightTableCtrl() const { return m_control; }
    void SetDopeSheetView(CDopeSheetView* view) { m_view = view; }

    // Pins every drawing the selection of the global cell iterator exposes; false when it exposes none.
    bool OnAddDopeSheetSelection();
    // Pins one drawing, unless it is pinned already or names no drawing.
    void AddDrawing(const AS_DrawingKey& key);

    // The reactions to changes of the scenes.
    void RemoveDrawingInLevel(const AS_CommonLevelId& level);
    void RemoveDrawingInDopesheet(const AS_DopeSheetId& scene);
    void Remove_OneElement(AS_DrawingKey key);
    void AttachDetachDrawing(AS_DrawingKey key);
    void RenameDrawing(AS_DrawingKey key, const UT_String& name);

    void StartTimer();
    // Stops the refresh when nothing is pinned.
    void StopTimer();
    bool IsTimerActive() const;
    void CreateMenus();
    QMenu* GetAllMenu() const { return m_allMenu; }
    QMenu* GetElementMenu() const { return m_elementMenu; }
    const QPixmap& GetOverlayIcon() const { return m_overlayIcon; }
    const QPixmap& GetUnderlayIcon() const { return m_underlayIcon; }

    DS_SLTListBoxItem* GetItem(int index) const;
    // The pinned drawing of the item; none when the control no longer holds it.
    DS_StaticLightTableElement* GetElement(const DS_SLTListBoxItem& item) const;

    // Renders every thumbnail whose drawing changed since it was made; true when any was.
    bool CheckDrawingUpdate();
    // Renders every thumbnail again; true when any was.
    bool CheckColorUpdate();

    void OnUpdateColorEditor(const CM_ColorUpdateData& data) override;
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    void DragLeave() override;
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;

public slots:
    void OnRemove();
    void OnUpdateRemove(GUT_CmdUI* cmdUI);
    void OnRemoveAll();
    void OnUpdateRemoveAll(GUT_CmdUI* cmdUI);
    void OnUnderLayAll();
    void OnUpdateUnderLayAll(GUT_CmdUI* cmdUI);
    void OnOverLayAll();
    void OnUpdateOverLayAll(GUT_CmdUI* cmdUI);
    void OnShowAll();
    void OnUpdateShowAll(GUT_CmdUI* cmdUI);
    void OnHideAll();
    void OnUpdateHideAll(GUT_CmdUI* cmdUI);
    void OnShowHideElement();
    void OnUpdateShowHideElement(GUT_CmdUI* cmdUI);
    void OnHideAllOthers();
    void OnUpdateHideAllOthers(GUT_CmdUI* cmdUI);
    void OnTimer();
    void OnItemMoved(int from, int to);
    // Button 1 is the left one; the position is global.
    void OnClicked(int button, QListWidgetItem* item, const QPoint& globalPos);
    void OnContextMenuRequested(QListWidgetItem* item, const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DS_SLTListBoxItem* Append(const DS_StaticLightTableElement& element, unsigned long background);
    void RemoveItem(int index);
    // Unpins the drawings of the keys the test names, from the last item to the first.
    void UnpinWhere(const std::function<bool(const AS_DrawingKey&)>& named);
    // Unpins what the control lost (a level undone, a drawing gone) and drops their items.
    void DropMissing();
    // The key of the item the last context menu was opened on; false when it names none.
    bool ContextKey(AS_DrawingKey& key) const;
    bool RenderThumbnail(DS_SLTListBoxItem& item);
    // Renders every thumbnail again, drawings without content included, and repaints.
    void RenderAll();
    unsigned long Background() const;
    void UpdateWhenItems(GUT_CmdUI* cmdUI) const;
    void Relayout();

    CAnimationSetObj* m_project = nullptr;
    CDopeSheetView* m_view = nullptr;
    DS_StaticLightTableControl* m_control = nullptr;
    QTimer* m_timer;
    QPixmap m_overlayIcon;
    QPixmap m_underlayIcon;
    QMenu* m_allMenu = nullptr;
    QMenu* m_elementMenu = nullptr;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
};
