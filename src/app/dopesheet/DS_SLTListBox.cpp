/*
 * Shows the drawings pinned to a light table control as a horizontal strip of thumbnails. An item
 * holds the drawing's key, thumbnail and stamp, while name, visibility and layer stay in the
 * control's element, looked up by key when painting; items and elements therefore have to be added
 * and removed together. Pins arrive from the exposure sheet's selection or by key, and leave
 * through menu commands or scene notifications. Thumbnails are renewed by notifications, by colour
 * edits and by a timer that compares stamps. Commands for one element act on the context index
 * stored just before the menu opens.
 */
#include "app/dopesheet/DS_SLTListBox.h"

#include "app/dopesheet/CDopeSheetView.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/DS_StaticLightTableControl.h"
#include "app/views/DS_StaticLightTableElement.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "render/editor/CCanvas.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/painting/GUT_DrawText.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTimer>
#include <qdrawutil.h>

#include <exception>
#include <map>

namespace DS_SLTListBoxParts {

// A rectangle given by its corners, both inside it.
QRect Corners(int left, int top, int right, int bottom)
{
    // Built from two points, a QRect includes both: Corners(1, 1, 33, 23) is 33 pixels wide and 23
    // high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool Inside(const QPoint& point, int left, int top, int right, int bottom)
{
    return point.x() >= left && point.x() <= right && point.y() >= top && point.y() <= bottom;
}

// The content of the drawing, when it has one that can be read; a drawing that cannot be loaded keeps its old
// thumbnail (the model reports the failure).
const GR_DrawingObj* ContentOf(const AS_DopeSheetDrawingObj& drawing)
{
    try {
        return drawing.GetDrawingObj();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Gives a null pixmap when no image could be loaded; Paint checks for that before drawing.
QPixmap Icon(const char* name)
{
    return QPixmap::fromImage(RM_LoadImage(UT_String(name)));
}

// Paints each item as the item itself describes it.
class ItemPainter : public QStyledItemDelegate
{
public:
    explicit ItemPainter(DS_SLTListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An item whose element has left the control is skipped, so a row between the two removals
        // paints nothing.
        const DS_SLTListBoxItem* item = m_list->GetItem(index.row());
        const DS_StaticLightTableElement* element = item ? m_list->GetElement(*item) : nullptr;
        if (!element)
            return;
        painter->save();
        // Moves the origin to the item's corner, so that Paint and the hit tests share coordinates
        // that start at 0, 0 for each item. The save and restore keep this shift from reaching the
        // next item.
        painter->translate(option.rect.topLeft());
        item->Paint(*painter, *m_list, *element, m_list->GetOverlayIcon(), m_list->GetUnderlayIcon());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(DS_SLTListBoxItem::kWidth, DS_SLTListBoxItem::kHeight);
    }

private:
    DS_SLTListBox* m_list;
};

} // namespace DS_SLTListBoxParts

// --- the items ---------------------------------------------------------------------------------------------------

DS_SLTListBoxItem::DS_SLTListBoxItem(QListWidget* list, const AS_DrawingKey& key, unsigned long background)
    : QListWidgetItem(list), m_key(key), m_background(background), m_stamp(GR_DrawingObjModif::Fresh())
{
    setSizeHint(QSize(kWidth, kHeight));
}

// The hit area is a little larger than the panel painted in it, and it ends at column 34, right
// before the layer area starts at 35, so no click falls between the two.
bool DS_SLTListBoxItem::OnVisiblityPixmap(const QPoint& point)
{
    return DS_SLTListBoxParts::Inside(point, 0, 0, 34, 24);
}

bool DS_SLTListBoxItem::OnOverlayPixmap(const QPoint& point)
{
    return DS_SLTListBoxParts::Inside(point, 35, 0, 69, 24);
}

QRect DS_SLTListBoxItem::CheckBoxRect()
{
    const QSize size = UI_QuenDalaStyle::CheckBoxSizeHint();
    // Centres the box on (17, 12), the middle of the panel that Paint draws from (1, 1) to (33,
    // 23). A box of 13 by 13 starts at 17 - 6 = 11 and 12 - 6 = 6.
    return QRect(17 - size.width() / 2, 12 - size.height() / 2, size.width(), size.height());
}

// Draws in item coordinates: the visibility panel at the top left, the layer panel at the top
// right, the framed thumbnail below and the name over the frame's lower part. The panel positions
// must stay in step with OnVisiblityPixmap and OnOverlayPixmap, or clicks would miss what is seen.
void DS_SLTListBoxItem::Paint(QPainter& painter, const QListWidget& list, const DS_StaticLightTableElement& element,
                              const QPixmap& overlayIcon, const QPixmap& underlayIcon) const
{
    using DS_SLTListBoxParts::Corners;
    const QPalette& palette = list.palette();
    QStyle& style = *list.style();

    qDrawShadePanel(&painter, Corners(1, 1, 33, 23), palette, false, 1);
    QStyleOptionButton check;
    check.initFrom(&list);
    check.rect = CheckBoxRect();
    check.state = QStyle::State_Enabled | (element.IsVisible() ? QStyle::State_On : QStyle::State_Off);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &painter, &list);

    const QRect layerArea = Corners(36, 1, 68, 23);
    qDrawShadePanel(&painter, layerArea, palette, false, 1);
    const QPixmap& icon = element.GetLayer() == DS_StaticLightTableElement::kOverlay ? overlayIcon : underlayIcon;
    if (!icon.isNull())
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, icon.size(), layerArea), icon);

    QStyleOptionFrame frame;
    frame.initFrom(&list);
    frame.rect = Corners(1, 26, 68, 110);
    frame.lineWidth = 1;
    frame.midLineWidth = 1;
    frame.state |= QStyle::State_Enabled;
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, &list);
    // The thumbnail is centred down to row 88, not in the whole frame, which leaves the rows from
    // 92 on to the name.
    if (!m_thumbnail.isNull())
        painter.drawPixmap(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_thumbnail.size(), Corners(1, 26, 68, 88)),
            m_thumbnail);

    const QRect nameArea = Corners(2, 92, 67, 109);
    qDrawShadePanel(&painter, nameArea, palette, true, 1);
    GUT_DrawText::DrawCenteredTextWithElipsis(style, painter, nameArea, palette, true, element.GetName().ToQString());
}

// --- the strip ---------------------------------------------------------------------------------------------------

DS_SLTListBox::DS_SLTListBox(QWidget* parent)
    : UI_DragListBox(parent, s_objectName), m_timer(new QTimer(this)),
      m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false))
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setSpacing(0);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A view does not take ownership of its delegate; the list is passed as the delegate's parent
    // and deletes it.
    setItemDelegate(new DS_SLTListBoxParts::ItemPainter(this));
    m_canvas->SetBackground(VS_RGBA(255, 255, 255, 255));
    CM_GlobalColorEditorObservable.AttachObserver(this);

    AddSupportedObject(DD_DragVectorLevelDescriptor::s_pObjectType);
    AddSupportedObject(DD_DragBitmapLevelDescriptor::s_pObjectType);
    ConnectTo(DD_QtComponent(viewport()));
    // Installed after the drop receiver's filter, so it sees the drags of the strip's own items first.
    viewport()->installEventFilter(this);

    m_overlayIcon = DS_SLTListBoxParts::Icon("icons/DopeSheetLib/slt_overlay.png");
    m_underlayIcon = DS_SLTListBoxParts::Icon("icons/DopeSheetLib/slt_underlay.png");
    // Has to be matched by UnregisterTarget in the destructor, as the action list would otherwise
    // keep a pointer to a destroyed strip.
    GUT_ActionTargetList::RegisterTarget(this);
    CreateMenus();

    m_timer->setInterval(kRefreshInterval);
    m_timer->setSingleShot(false);
    connect(this, &UI_DragListBox::ItemMoved, this, &DS_SLTListBox::OnItemMoved);
    // The position arrives in viewport coordinates, which itemAt expects, while the menu needs
    // screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        OnContextMenuRequested(itemAt(position), viewport()->mapToGlobal(position));
    });
    connect(m_timer, &QTimer::timeout, this, &DS_SLTListBox::OnTimer);
}

DS_SLTListBox::~DS_SLTListBox()
{
    // Cuts the strip's connections to itself first, so that nothing emitted during the teardown
    // below runs one of its slots on a half-dismantled object.
    disconnect(this, nullptr, this, nullptr);
    m_timer->stop();
    viewport()->removeEventFilter(this);
    CM_GlobalColorEditorObservable.DetachObserver(this);
    // A project that went has taken its proxy with it.
    if (m_project && m_project == CAnimationSetObj::s_pAS)
        m_project->GetDopeSheetNotifProxy()->DetachObserver(this);
    GUT_ActionTargetList::UnregisterTarget(this);
    clear();
}

void DS_SLTListBox::CreateMenus()
{
    std::map<UT_String, tMenuBarElem> menus;
    // Without a tool host or its accelerators the map stays empty, and both menu pointers end up
    // null.
    if (DT_ToolHost::Hook().Get() != nullptr) {
        if (UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators()) {
            try {
                RM_LoadMenus(UT_String(s_menusFile), *accelerators, this, &menus);
            } catch (const std::exception& error) {
                // Without its menu file the strip still works; a right click then does nothing.
                GUT_ReportCommandFailure(error.what());
            }
        }
    }
    // Yields null for a menu the file does not define; OnContextMenuRequested tests for it.
    const auto take = [&menus](const char* name) {
        const auto found = menus.find(UT_String(name));
        return found == menus.end() ? nullptr : found->second.menu;
    };
    m_allMenu = take(s_allMenu);
    m_elementMenu = take(s_elementMenu);
}

void DS_SLTListBox::SetAnimationSet(CAnimationSetObj* project)
{
    // Only the current project can still be listened to; one that went has taken its proxy with it.
    if (m_project && m_project == CAnimationSetObj::s_pAS && m_project->GetDopeSheetNotifProxy())
        m_project->GetDopeSheetNotifProxy()->DetachObserver(this);
    m_project = project;
    // A null project is allowed and leaves the strip without scene notifications. The pinned items
    // are not touched here.
    if (m_project && m_project->GetDopeSheetNotifProxy())
        m_project->GetDopeSheetNotifProxy()->AttachObserver(this);
    StopTimer();
}

// Rebuilds the strip from the control's keys, one item per key. The old items go before the
// control changes, because they are resolved through the current control. Every key that GetKeys
// returns must be one that Find knows, since its result is dereferenced.
void DS_SLTListBox::SetLightTableCtrl(DS_StaticLightTableControl* control)
{
    clear();
    m_control = control;
    if (m_control) {
        const unsigned long background = Background();
        for (const AS_DrawingKey& key : m_control->GetKeys())
            Append(*m_control->Find(key), background);
    }
    StopTimer();
}

DS_SLTListBoxItem* DS_SLTListBox::GetItem(int index) const
{
    // item() returns null for an index out of range, and the cast passes that on. Callers may
    // therefore hand in -1, as ContextKey does when no item was under the pointer.
    return dynamic_cast<DS_SLTListBoxItem*>(item(index));
}

DS_StaticLightTableElement* DS_SLTListBox::GetElement(const DS_SLTListBoxItem& item) const
{
    // The element is looked up afresh at each call and not stored in the item, so a removed
    // element shows up as null and not as a dangling pointer.
    return m_control ? m_control->Find(item.GetKey()) : nullptr;
}

unsigned long DS_SLTListBox::Background() const
{
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    return CThumbnail::ToBgr(owner->palette().color(QPalette::Base));
}

DS_SLTListBoxItem* DS_SLTListBox::Append(const DS_StaticLightTableElement& element, unsigned long background)
{
    // Constructing the item with the list as its parent already appends it; adding it once more
    // would be wrong. The background is fixed here for the item's lifetime and used for every
    // later rendering.
    auto* item = new DS_SLTListBoxItem(this, element.GetKey(), background);
    RenderThumbnail(*item);
    return item;
}

void DS_SLTListBox::RemoveItem(int index)
{
    // takeItem gives up the list's ownership, so the item has to be deleted here. For an index out
    // of range it returns null, and deleting that does nothing.
    delete takeItem(index);
}

// Returns true when a new thumbnail was made, which callers use to decide on a repaint. It does
// not repaint anything itself.
bool DS_SLTListBox::RenderThumbnail(DS_SLTListBoxItem& item)
{
    const DS_StaticLightTableElement* element = GetElement(item);
    AS_DopeSheetDrawingObj* drawing = DS_StaticLightTableControl::FindDrawing(item.GetKey());
    if (!element || !drawing)
        return false;
    try {
        item.GetThumbnail().CreateThumbnail(m_canvas.get(), m_renderer.get(), drawing, item.GetBackground(),
                                            kThumbnailWidth, kThumbnailHeight, element->GetPalettes());
    } catch (const std::exception&) {
        // The drawing keeps its old thumbnail.
        return false;
    }
    // A drawing without content takes a stamp no later content carries, so the content is drawn once it comes.
    const GR_DrawingObj* content = DS_SLTListBoxParts::ContentOf(*drawing);
    // The stamp is stored after the rendering succeeded. A failure leaves the old one, so the next
    // timer pass sees the difference and tries again.
    item.SetStamp(content ? content->GetModificationStamp() : GR_DrawingObjModif::Fresh());
    return true;
}

// Walks the selected cells and pins the drawing of each one that has a drawing and a key. The
// result tells whether such a cell was met, not whether an item was added.
bool DS_SLTListBox::OnAddDopeSheetSelection()
{
    if (!m_control || !AS_GlobalCellIteratorObservable.GetDopeSheet())
        return false;
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    if (!cells.TopLeft())
        return false;
    const CM_PaletteList* palettes =
        CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetCurrentPaletteList() : nullptr;
    const unsigned long background = Background();
    bool met = false;
    do {
        AS_DrawingKey key;
        // In a do-while loop, continue jumps to the condition, so the iterator still advances past
        // an empty cell.
        if (!cells.GetDrawing() || !cells.GetDrawingKey(key))
            continue;
        met = true;
        // A null result means that the control gave no element to show, so no item is appended and
        // the strip keeps one item per element.
        if (const DS_StaticLightTableElement* element =
                m_control->Add_Element(key, cells.GetCellName(), palettes, true))
            Append(*element, background);
    } while (cells.NextDrawing() || cells.NextTopLevel());
    if (met)
        StartTimer();
    return met;
}

void DS_SLTListBox::AddDrawing(const AS_DrawingKey& key)
{
    if (!m_control)
        return;
    // Unlike a dropped selection, this passes neither a name nor palettes to the control.
    if (const DS_StaticLightTableElement* element = m_control->Add_Element(key))
        Append(*element, Background());
}

void DS_SLTListBox::RemoveDrawingInLevel(const AS_CommonLevelId& level)
{
    UnpinWhere([&level](const AS_DrawingKey& key) { return key.GetCommonLevelId() == level; });
}

void DS_SLTListBox::RemoveDrawingInDopesheet(const AS_DopeSheetId& scene)
{
    UnpinWhere([&scene](const AS_DrawingKey& key) { return key.GetDopeSheetId() == scene; });
}

// Removes each item whose key satisfies the predicate, together with its element.
void DS_SLTListBox::UnpinWhere(const std::function<bool(const AS_DrawingKey&)>& named)
{
    // Counting down keeps the remaining indices valid: removing row 3 shifts the rows after it,
    // which have been visited already.
    for (int index = count() - 1; index >= 0; --index) {
        const DS_SLTListBoxItem* item = GetItem(index);
        if (!item || !named(item->GetKey()))
            continue;
        // The key lives in the item, so the element has to go before RemoveItem deletes it.
        if (m_control)
            m_control->Remove_Element(item->GetKey());
        RemoveItem(index);
    }
    StopTimer();
}

void DS_SLTListBox::Remove_OneElement(AS_DrawingKey key)
{
    for (int index = 0; index < count(); ++index) {
        if (GetItem(index) && GetItem(index)->GetKey() == key) {
            if (m_control)
                m_control->Remove_Element(key);
            // Deleting the item ends the search, since a key is expected once in the strip. The
            // key parameter is a copy and so does not depend on the deleted item.
            RemoveItem(index);
            StopTimer();
            return;
        }
    }
}

void DS_SLTListBox::AttachDetachDrawing(AS_DrawingKey key)
{
    for (int index = 0; index < count(); ++index) {
        DS_SLTListBoxItem* item = GetItem(index);
        if (item && item->GetKey() == key) {
            RenderThumbnail(*item);
            // The light table canvas shows the same drawing, so it is invalidated along with the
            // strip, even if the thumbnail could not be renewed.
            if (CCanvas* canvas = m_control ? m_control->GetCanvas() : nullptr)
                canvas->Invalidate();
            viewport()->update();
            return;
        }
    }
}

void DS_SLTListBox::RenameDrawing(AS_DrawingKey key, const UT_String& name)
{
    for (int index = 0; index < count(); ++index) {
        const DS_SLTListBoxItem* item = GetItem(index);
        DS_StaticLightTableElement* element = item ? GetElement(*item) : nullptr;
        if (element && item->GetKey() == key) {
            // The name is kept in the element, and the repaint reads it from there; the thumbnail
            // stays as it is.
            element->SetName(name);
            viewport()->update();
            return;
        }
    }
}

void DS_SLTListBox::DropMissing()
{
    if (!m_control)
        return;
    // The control drops its elements first. The loop then finds the orphaned items by their
    // failing lookup, so the reverse order would remove nothing.
    m_control->RemoveMissing();
    bool removed = false;
    for (int index = count() - 1; index >= 0; --index) {
        const DS_SLTListBoxItem* item = GetItem(index);
        if (item && !GetElement(*item)) {
            RemoveItem(index);
            removed = true;
        }
    }
    if (removed)
        StopTimer();
}

void DS_SLTListBox::StartTimer()
{
    m_timer->start();
}

// Stops the timer just when the strip is empty, despite its name. Callers can therefore call it
// after any removal without counting the items, and while something is pinned the polling goes on.
void DS_SLTListBox::StopTimer()
{
    if (count() == 0)
        m_timer->stop();
}

bool DS_SLTListBox::IsTimerActive() const
{
    return m_timer->isActive();
}

// Renews the thumbnails whose drawing content carries another stamp than the one stored at the
// last rendering. Returns true when at least one was renewed. A drawing that is missing or cannot
// be read keeps its picture.
bool DS_SLTListBox::CheckDrawingUpdate()
{
    bool renewed = false;
    for (int index = 0; index < count(); ++index) {
        DS_SLTListBoxItem* item = GetItem(index);
        const AS_DopeSheetDrawingObj* drawing =
            item ? DS_StaticLightTableControl::FindDrawing(item->GetKey()) : nullptr;
        const GR_DrawingObj* content = drawing ? DS_SLTListBoxParts::ContentOf(*drawing) : nullptr;
        // RenderThumbnail stands on the left so that it runs for every changed item; the other way
        // round, || would skip it once one item had been renewed.
        if (content && content->GetModificationStamp() != item->GetStamp())
            renewed = RenderThumbnail(*item) || renewed;
    }
    return renewed;
}

// Renders every item that has content, without comparing stamps as CheckDrawingUpdate does,
// because the trigger here is a colour edit and not a change to a drawing.
bool DS_SLTListBox::CheckColorUpdate()
{
    bool renewed = false;
    for (int index = 0; index < count(); ++index) {
        DS_SLTListBoxItem* item = GetItem(index);
        const AS_DopeSheetDrawingObj* drawing =
            item ? DS_StaticLightTableControl::FindDrawing(item->GetKey()) : nullptr;
        if (drawing && DS_SLTListBoxParts::ContentOf(*drawing))
            renewed = RenderThumbnail(*item) || renewed;
    }
    return renewed;
}

// --- what the strip follows ----------------------------------------------------------------------------------

void DS_SLTListBox::OnUpdateColorEditor(const CM_ColorUpdateData&)
{
    if (m_control && CheckColorUpdate())
        viewport()->update();
}

void DS_SLTListBox::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    using Kind = AS_DopeSheetUpdateData;
    // The removals announced in advance are handled by scene or level id and return at once,
    // without the lookup of missing drawings at the end.
    switch (data.m_kind) {
    case Kind::kSceneAboutToBeDeleted:
        if (data.m_dopeSheet)
            RemoveDrawingInDopesheet(data.m_dopeSheet->GetId());
        return;
    case Kind::kLevelsAboutToBeRemoved:
        for (const AS_CommonLevelId& level : data.m_commonLevelIds)
            RemoveDrawingInLevel(level);
        return;
    default:
        break;
    }
    // The second switch looks at the kind just within the drawing category; a notification of
    // another category goes straight on to the check for missing drawings.
    if (data.m_category == Kind::kDrawingCategory) {
        switch (data.m_kind) {
        case Kind::kDrawingRenamed:
            // The notification is used for its key alone; the new name is read from the drawing,
            // and a drawing that is not found leaves the old name in place.
            if (const AS_DopeSheetDrawingObj* drawing = DS_StaticLightTableControl::FindDrawing(data.m_drawingKey))
                RenameDrawing(data.m_drawingKey, drawing->GetName());
            break;
        case Kind::kDrawingAboutToBeCleared:
        case Kind::kDrawingContentRestored:
            AttachDetachDrawing(data.m_drawingKey);
            break;
        case Kind::kDrawingsCleared:
        case Kind::kClearingUndone:
            // Sent once the contents are gone or back: the pictures made before show them no more.
            RenderAll();
            break;
        case Kind::kDrawingRemovedOrRestored:
            Remove_OneElement(data.m_drawingKey);
            break;
        default:
            break;
        }
    }
    // Whatever took a drawing away (a level's creation undone, a scene gone) leaves nothing pinned behind.
    if (data.m_category <= Kind::kDrawingCategory)
        DropMissing();
}

// Renders all items whether or not their stamps changed, and asks for a single repaint at the end.
void DS_SLTListBox::RenderAll()
{
    bool renewed = false;
    for (int index = 0; index < count(); ++index)
        if (DS_SLTListBoxItem* item = GetItem(index))
            renewed = RenderThumbnail(*item) || renewed;
    if (renewed)
        viewport()->update();
}

DD_DropMode DS_SLTListBox::DragEnter(const DD_DragMessage&, const DD_DragObjectDescriptor&)
{
    // Accepts a drag just while the exposure sheet view reports one of its own. DropObject tests
    // the same condition again, because the drop reads the sheet's selection and not the dragged
    // data.
    return DD_DropMode(false, false, m_view && m_view->IsDoDrag());
}

DD_DropMode DS_SLTListBox::DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor)
{
    return DragEnter(message, descriptor);
}

void DS_SLTListBox::DragLeave() {}

bool DS_SLTListBox::DropObject(const DD_DropMode&, DD_DragObject&)
{
    // The payload is the exposure sheet's own selection, which is read where it stands.
    return m_view && m_view->IsDoDrag() && OnAddDopeSheetSelection();
}

// --- the commands ------------------------------------------------------------------------------------------------

bool DS_SLTListBox::ContextKey(AS_DrawingKey& key) const
{
    // The index is the one OnContextMenuRequested stored. After a right click on empty space it is
    // -1, the item is null and the command does nothing. A true result also implies that m_control
    // is set, which the callers rely on.
    const DS_SLTListBoxItem* item = m_control ? GetItem(m_control->GetContextIndex()) : nullptr;
    if (!item)
        return false;
    key = item->GetKey();
    return true;
}

void DS_SLTListBox::UpdateWhenItems(GUT_CmdUI* cmdUI) const
{
    // Enables a command by the presence of items alone; whether one of them was under the pointer
    // is tested when the command runs.
    cmdUI->SetEnabled(m_control && count() > 0);
}

void DS_SLTListBox::Relayout()
{
    doItemsLayout();
    viewport()->update();
}

void DS_SLTListBox::OnRemove()
{
    AS_DrawingKey key;
    if (!ContextKey(key))
        return;
    // The key was copied out, so it survives the item. The context index is read after this call
    // and must still name the same row, or another item would be removed.
    m_control->Remove_Element(key);
    RemoveItem(m_control->GetContextIndex());
    StopTimer();
}

void DS_SLTListBox::OnUpdateRemove(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnRemoveAll()
{
    if (!m_control)
        return;
    // Items go before elements here. No painting happens between the two calls, and an item
    // without an element would be skipped anyway.
    clear();
    m_control->RemoveAll();
    StopTimer();
}

void DS_SLTListBox::OnUpdateRemoveAll(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnUnderLayAll()
{
    if (!m_control)
        return;
    // The flag chooses the layer for all elements: false puts them under, true over, as in
    // OnOverLayAll.
    m_control->OverUnderLayAll(false);
    Relayout();
}

void DS_SLTListBox::OnUpdateUnderLayAll(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnOverLayAll()
{
    if (!m_control)
        return;
    m_control->OverUnderLayAll(true);
    Relayout();
}

void DS_SLTListBox::OnUpdateOverLayAll(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnShowAll()
{
    if (!m_control)
        return;
    m_control->ShowHideAll(true);
    Relayout();
}

void DS_SLTListBox::OnUpdateShowAll(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnHideAll()
{
    if (!m_control)
        return;
    m_control->ShowHideAll(false);
    Relayout();
}

void DS_SLTListBox::OnUpdateHideAll(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnShowHideElement()
{
    AS_DrawingKey key;
    if (!ContextKey(key))
        return;
    // Neither the number nor the size of the items changes, so a repaint is enough.
    m_control->ShowHideCurrent(key);
    viewport()->update();
}

void DS_SLTListBox::OnUpdateShowHideElement(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnHideAllOthers()
{
    AS_DrawingKey key;
    if (!ContextKey(key))
        return;
    m_control->HideAllOthers(key);
    Relayout();
}

void DS_SLTListBox::OnUpdateHideAllOthers(GUT_CmdUI* cmdUI)
{
    UpdateWhenItems(cmdUI);
}

void DS_SLTListBox::OnTimer()
{
    // Polling catches edits to the contents for which no notification redraws the strip. A repaint
    // follows just when a stamp differed.
    if (count() > 0 && CheckDrawingUpdate())
        viewport()->update();
}

void DS_SLTListBox::OnItemMoved(int from, int to)
{
    int place = to;
    MoveItem(from, place);
}

// Handles a left click on an item's visibility or layer area; the rest of the item does not react.
// A found element implies that m_control is set, so it is used below without a test.
void DS_SLTListBox::OnClicked(int button, QListWidgetItem* item, const QPoint& globalPos)
{
    const auto* row = dynamic_cast<const DS_SLTListBoxItem*>(item);
    DS_StaticLightTableElement* element = row ? GetElement(*row) : nullptr;
    if (button != 1 || !element)
        return;
    const QRect area = visualItemRect(item);
    // Converts the point to item coordinates. For an item whose left edge is at x = 140, a click
    // at viewport x = 180 becomes 40, which lies in the layer area from 35 to 69.
    const QPoint point = viewport()->mapFromGlobal(globalPos) - area.topLeft();
    if (DS_SLTListBoxItem::OnVisiblityPixmap(point))
        element->SetVisible(!element->IsVisible());
    else if (DS_SLTListBoxItem::OnOverlayPixmap(point))
        element->SetLayer(element->GetLayer() == DS_StaticLightTableElement::kOverlay
                              ? DS_StaticLightTableElement::kUnderlay
                              : DS_StaticLightTableElement::kOverlay);
    else
        return;
    // The canvas may be absent. The strip then still updates the clicked item, and no other item
    // needs repainting.
    if (CCanvas* canvas = m_control->GetCanvas())
        canvas->Invalidate();
    viewport()->update(area);
}

void DS_SLTListBox::OnContextMenuRequested(QListWidgetItem* item, const QPoint& globalPos)
{
    if (!m_control)
        return;
    const int index = item ? row(item) : -1;
    // Stored before the menu opens, because exec runs the chosen command before it returns and
    // that command reads the index. An empty spot stores -1 and brings up the menu for all
    // elements.
    m_control->SetContextIndex(index);
    QMenu* menu = index >= 0 ? m_elementMenu : m_allMenu;
    if (menu && !menu->isEmpty())
        menu->exec(globalPos);
}

// --- events --------------------------------------------------------------------------------------------------

void DS_SLTListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The position and button are read before the base class handles the event; the item is looked
    // up afterwards, so the click goes to whatever lies there once the base class is done.
    const QPoint position = event->position().toPoint();
    // Turns the button into the number OnClicked expects: 1 for left, 2 for right, 4 for the
    // others. OnClicked acts on 1 alone.
    const int button = event->button() == Qt::LeftButton ? 1 : (event->button() == Qt::RightButton ? 2 : 4);
    UI_DragListBox::mouseReleaseEvent(event);
    if (QListWidgetItem* item = itemAt(position))
        OnClicked(button, item, viewport()->mapToGlobal(position));
}

void DS_SLTListBox::paintEvent(QPaintEvent* event)
{
    // The items flow left to right, so the insertion mark of an item drag is an upright band.
    QListWidget::paintEvent(event);
    if (!IsDraggingItem() || count() == 0)
        return;
    // A negative target means behind the last item, so the band is then drawn at that item's right
    // edge.
    const int target = DropIndex();
    const QRect cell = visualItemRect(item(target >= 0 ? target : count() - 1));
    // right() is the last column inside the cell, so right() - 1 keeps the two pixel band within
    // it: a cell from 140 to 209 gets its band at 208 and 209.
    const int x = target >= 0 ? cell.left() : cell.right() - 1;
    QPainter painter(viewport());
    painter.fillRect(QRect(x, cell.top(), 2, cell.height()), palette().color(QPalette::Text));
}

bool DS_SLTListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport())
        return UI_DragListBox::eventFilter(watched, event);
    // The drop receiver answers only the exposure sheet's drags; the drags of the strip's own items go to the list.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // QDropEvent is the base class of the drag enter and drag move events too, so this cast
        // holds for all three types.
        auto* drop = static_cast<QDropEvent*>(event);
        // Returning false passes the event on to the filters installed earlier, which is how the
        // exposure sheet's drags reach the drop receiver.
        if (!drop->mimeData() || !DragObject::canDecode(drop->mimeData()))
            return false;
        // A drag enter goes to dragMoveEvent as well; QDragEnterEvent derives from QDragMoveEvent,
        // so the cast is valid. Returning true then keeps the drop receiver from seeing a drag of
        // the strip's own items.
        if (event->type() == QEvent::Drop)
            dropEvent(drop);
        else
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
        return true;
    }
    // A leave event carries no data that tells whose drag it ends, so the list handles it and
    // false lets the drop receiver see it too.
    case QEvent::DragLeave:
        dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
        return false;
    default:
        return false;
    }
}
