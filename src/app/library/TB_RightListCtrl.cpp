/*
 * Fills the contents pane with the files of the catalog, or the drawings of the level, that it was
 * last told to show. A row holds just an id; the element behind it lives in the collection shared
 * with the tree and the preview, so it is added before its row is built and removed when the row
 * goes. A rebuild runs from Refresh through RefreshAllItem and ClearListCtrl to AddRow, and each
 * new row calls back into the list for its texts, pictures and rename right. Thumbnails are
 * rendered through one shared canvas in large icon mode, where a timer looks for drawings whose
 * modification stamp has moved on. Selecting a row hands its id to the preview.
 */
#include "app/library/TB_RightListCtrl.h"

#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_PropertyDialog.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/library/TB_CatalogNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_TemplateNode.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/MMX_RenderUtil.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QTimer>

#include <map>

namespace TB_RightListCtrlDetail {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

// Takes the view's base colour, made fully opaque, so that the empty area of a thumbnail matches
// the list around it.
VS_RGBA Background(const QWidget& widget)
{
    const QColor base = widget.palette().color(QPalette::Base);
    return VS_RGBA(static_cast<uint8_t>(base.red()), static_cast<uint8_t>(base.green()),
                   static_cast<uint8_t>(base.blue()), 255);
}

// Reduces a wide difference to -1, 0 or 1 before it becomes an int. A plain conversion could lose
// the high bits: a difference of 4294967296 would turn into 0 and read as equal.
int Sign(long long difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Whatever is not a catalog counts as a file; a null node does not.
bool IsFileNode(const TB_Node* node)
{
    return node && !dynamic_cast<const TB_CatalogNode*>(node);
}

// The drawing the element stands for, when its level is a drawing level that still holds it.
AS_DopeSheetDrawingObj* DrawingOf(const TB_ItemElem& element)
{
    // A drawing id of -1 marks an element that stands for a whole level, so there is no drawing to
    // look up.
    return element.HasNodeId() || element.GetDrawingId() == -1 ? nullptr : element.GetDrawingObj();
}

// Gives -1 for a node without a modification time. SetItemText leaves the cell blank for that
// value, and Compare sorts it before later times.
long ModifTimeOf(const TB_Node& node)
{
    const auto* file = dynamic_cast<const TB_TemplateNode*>(&node);
    return file ? file->GetModifTime() : -1;
}

} // namespace TB_RightListCtrlDetail

// --- rows ---

TB_RightListCtrlItem::TB_RightListCtrlItem(const TB_ItemId& id, TB_RightListCtrl* list)
    : UI_MultipleListViewItem(list), m_id(id), m_modifyCount(GR_DrawingObjModif::Fresh())
{
    // These calls look the element up by m_id, so it must be in the collection before the row is
    // constructed. Pictures may come from the cache here, which keeps a rebuild from rendering
    // unchanged drawings again.
    list->SetItemText(this);
    list->SetItemPixmaps(this, true);
    list->SetItemRenameEnabled(this);
    setDragEnabled(true);
}

// The order flag is ignored: the result is that of ascending order. The casts rely on rows of this
// type being created with this list as their parent.
int TB_RightListCtrlItem::compare(UI_MultipleListViewItem* other, int column, bool) const
{
    auto* list = static_cast<TB_RightListCtrl*>(parent());
    return list->Compare(this, static_cast<const TB_RightListCtrlItem*>(other), column);
}

// --- the list ---

TB_RightListCtrl::TB_RightListCtrl(TB_ItemCol& items, TB_PreviewCtrl& preview, QWidget* parent)
    : UI_MultipleListView(parent, s_objectName), m_items(items), m_preview(preview),
      m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(true, true, false, false, true, true, false)),
      m_frameRenderer(std::make_unique<MMX_FrameRenderer>()), m_timer(new QTimer(this))
{
    setObjectName(QString::fromLatin1(s_objectName));
    // Set before modeChanged is connected further down, so OnModeChanged does not run on a list
    // that is still being built.
    setMode(eSmallIcons);
    setSelectionMode(eSingle);
    LoadIcons();
    for (const DD_DragObjectType* type :
         {&DD_DragVectorLevelDescriptor::s_pObjectType, &DD_DragBitmapLevelDescriptor::s_pObjectType,
          &DD_DragSoundLevelDescriptor::s_pObjectType, &DD_DragPegLevelDescriptor::s_pObjectType,
          &DD_DragEffectLevelDescriptor::s_pObjectType, &DD_DragParamGroupLevelDescriptor::s_pObjectType,
          &DD_DragCameraLevelDescriptor::s_pObjectType, &DD_DragLevelDescriptorList::s_pObjectType,
          &DD_DragTemplateFileDescriptor::s_pObjectType, &DD_DragSoundFileDescriptor::s_pObjectType,
          &DD_DragImageFileDescriptor::s_pObjectType, &DD_DragMovieFileDescriptor::s_pObjectType,
          &DD_DragFileDescriptor::s_pObjectType})
        AddSupportedObject(*type);
    // Drag and drop is tied to the viewport of the view in use, which is why OnModeChanged makes
    // this connection again.
    ConnectTo(DD_QtComponent(viewport()));
    // One square canvas and one renderer serve all rows, so a thumbnail has to be taken out with
    // CanvasPixmap before the next one is rendered.
    m_frameRenderer->Setup(true, s_thumbnailSize, s_thumbnailSize, m_canvas.get(), nullptr, m_renderer.get(), 32);
    m_canvas->SetBackground(VS_RGBA(255, 255, 255, 255));
    AddColumns();
    m_properties = new TB_PropertyDialog(this);
    GUT_ActionTargetList::RegisterTarget(this);
    CreateMenus();
    m_timer->setInterval(s_thumbnailPeriodMs);
    m_timer->setSingleShot(false);
    connect(this, qOverload<UI_MultipleListViewItem*>(&UI_MultipleListView::selectionChanged), this,
            &TB_RightListCtrl::OnSelectionChanged);
    connect(this, &UI_MultipleListView::doubleClicked, this,
            [this](UI_MultipleListViewItem* item, const QPoint&, int) { OnDoubleClicked(item); });
    // Either view can be the one on show, so both are connected. The click arrives when the button
    // is released, and so completes the pick that OnSelectionChanged leaves alone while the button
    // is down.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(IconView()), static_cast<QAbstractItemView*>(ListView())})
        connect(view, &QAbstractItemView::clicked, this, &TB_RightListCtrl::ShowPickedRowInPreview);
    connect(this, &UI_MultipleListView::contextMenuRequested, this, &TB_RightListCtrl::OnContextMenuRequested);
    connect(this, qOverload<UI_MultipleListViewItem*, int, const QString&>(&UI_MultipleListView::itemRenamed), this,
            &TB_RightListCtrl::OnItemRenamed);
    connect(this, &UI_MultipleListView::modeChanged, this, &TB_RightListCtrl::OnModeChanged);
    connect(m_timer, &QTimer::timeout, this, &TB_RightListCtrl::UpdateDrawingThumbnails);
}

TB_RightListCtrl::~TB_RightListCtrl()
{
    // The base view deletes what rows are left after this body: no slot of this half-gone list may answer.
    disconnect(this, nullptr, this, nullptr);
    m_timer->stop();
    // The rows' elements leave the shared collection with the rows.
    for (TB_RightListCtrlItem* row : Rows())
        m_items.RemoveItem(row->GetItemId());
}

void TB_RightListCtrl::LoadIcons()
{
    // The position of a name is its Icon value, which the rest of the file uses to index m_icons.
    // A name added or moved here needs the same change in the enumeration, or rows get each
    // other's icons.
    static constexpr std::array<const char*, kIconCount> names = {"small_bitmap", "small_drawing", "small_error",
                                                                  "small_movie",  "small_sound",   "small_template",
                                                                  "large_error",  "large_movie",   "large_sound"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const UT_String name(("icons/TemplateBrowserLib/" + std::string(names[i]) + ".png").c_str());
        m_icons[i] = QPixmap::fromImage(RM_LoadImage(name));
    }
}

void TB_RightListCtrl::CreateMenus()
{
    // Stays empty when there is no tool host, no accelerators or no readable menu file. The lookup
    // below then fails and an empty menu is made, so m_contextMenu is set in each of these cases.
    std::map<UT_String, tMenuBarElem> menus;
    if (DT_ToolHost::Hook().Get() != nullptr) {
        if (UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators()) {
            try {
                RM_LoadMenus(UT_String("template_browser_right_menus.xml"), *accelerators, this, &menus);
            } catch (const std::exception&) {
                // Without its menu file the list still works; its context menu stays empty.
            }
        }
    }
    const auto found = menus.find(UT_String("context"));
    m_contextMenu = found != menus.end() && found->second.menu ? found->second.menu : new QMenu(this);
}

void TB_RightListCtrl::AddColumns()
{
    struct ColumnSpec
    {
        const char* key;
        int width;
        Qt::Alignment alignment;
    };
    // The order must match the column constants: addColumn hands out the index, while SetItemText
    // and Compare address the cells by constant.
    static const std::array<ColumnSpec, kColumnCount> columns = {{
        {"IDS_TB_NAME_COLUMN", 120, Qt::AlignLeft},
        {"IDS_TB_TYPE_COLUMN", 60, Qt::AlignLeft},
        {"IDS_TB_SIZE_COLUMN", 60, Qt::AlignRight},
        {"IDS_TB_LAST_MODIFIED_COLUMN", 100, Qt::AlignHCenter},
        {"IDS_TB_VERSION_COLUMN", 50, Qt::AlignLeft},
        {"IDS_TB_ARTIST_NAME_COLUMN", 96, Qt::AlignLeft},
        {"IDS_TB_COPYRIGHT_COLUMN", 96, Qt::AlignLeft},
    }};
    for (const ColumnSpec& column : columns) {
        const int index = addColumn(TB_RightListCtrlDetail::Text(column.key).ToQString(), column.width);
        setColumnAlignment(index, column.alignment);
    }
}

// A null tree is ignored and leaves the present one in place. Until a tree is set, the lookups
// that go by its selection use id 0.
void TB_RightListCtrl::SetLeftPane(TB_LeftTreeCtrl* tree)
{
    if (tree)
        m_tree = tree;
}

// --- rebuilding ---

void TB_RightListCtrl::Update(const TB_ItemId& id)
{
    Refresh(id, false);
}

// The details columns describe files, so an element without a node, such as a drawing level,
// cannot stay in that mode and falls back to small icons. This happens before the rows are
// rebuilt, so they are made for the mode they will be shown in.
void TB_RightListCtrl::Refresh(const TB_ItemId& id, bool keepPreview)
{
    m_shownItem = id;
    if (!m_items.At(id).HasNodeId() && mode() == eList)
        setMode(eSmallIcons);
    RefreshAllItem(keepPreview);
}

// Rebuilds the rows from m_shownItem. With keepPreview the preview is pointed at the new element
// equal to the one it showed; without it, the preview is emptied only if it showed one of the
// removed rows.
void TB_RightListCtrl::RefreshAllItem(bool keepPreview)
{
    // A copy, since clearing the list may remove this very element from the collection. It is
    // needed afterwards to find its successor, which has a new id.
    const TB_ItemElem previewed = m_items.At(m_preview.GetSelectedItemId());
    ClearListCtrl();
    const TB_ItemElem& shown = m_items.At(m_shownItem);
    if (shown.HasNodeId()) {
        if (TB_CatalogNode* catalog = shown.GetCatalogNode()) {
            for (auto it = catalog->Begin(); it != catalog->End(); ++it) {
                // Catalogs inside the shown one get no row here.
                if (TB_RightListCtrlDetail::IsFileNode(*it))
                    AddItem(*it);
            }
        }
    } else if (shown.GetProject() && !shown.GetLevelId().IsNone() && shown.GetDrawingId() == -1) {
        if (AS_DrawingLevelObj* level = shown.GetDrawingLevel()) {
            // A copy, because AddItem adds to the collection that the reference points into while
            // the loop still needs the level.
            const TB_ItemElem levelElement = shown;
            for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
                AddItem(levelElement, it->first);
        }
    }
    // Sorted once all rows are in. Each rebuild returns to ascending names, whatever column the
    // user had chosen.
    setSorting(kNameColumn, true);
    sort();
    if (!keepPreview)
        return;
    const TB_ItemId same = m_items.FindIf(TB_EqualAllId(previewed));
    // Cleared in any case, so the preview ends up empty when nothing equal is left. Otherwise it
    // loads the element afresh under its new id.
    m_preview.ClearSelection();
    if (same != TB_ItemId(0))
        m_preview.SelectItem(same);
}

void TB_RightListCtrl::ClearListCtrl()
{
    // Taken by value before the loop, since ClearSelection changes the preview's own id. The
    // preview lets go of a row before the element of that row leaves the collection.
    const TB_ItemId previewed = m_preview.GetSelectedItemId();
    for (TB_RightListCtrlItem* row : Rows()) {
        if (row->GetItemId() == previewed)
            m_preview.ClearSelection();
        m_items.RemoveItem(row->GetItemId());
    }
    // The rows' elements are gone: the selection signals of their removal must not look them up.
    const QSignalBlocker quiet(this);
    clear();
}

// Shows what the tree has selected now, which may differ from m_shownItem. The preview is not
// restored.
void TB_RightListCtrl::CtrlSyncToRootNodes()
{
    ClearListCtrl();
    Refresh(m_tree ? m_tree->GetSelectedItemId() : TB_ItemId(0), false);
}

void TB_RightListCtrl::AddItem(TB_Node* node)
{
    AddRow(m_items.Add(TB_ItemElem(node)));
}

void TB_RightListCtrl::AddItem(const TB_ItemElem& level, DopeSheetDrawingId drawing)
{
    AddRow(m_items.Add(TB_ItemElem(level, drawing)));
}

void TB_RightListCtrl::AddRow(const TB_ItemId& id)
{
    // Not a leak: the row enters the list given as its parent, and the list deletes it.
    new TB_RightListCtrlItem(id, this);
}

void TB_RightListCtrl::DeleteRow(TB_RightListCtrlItem* row)
{
    // Copied out first, because the row no longer exists when the collection and the preview need
    // the id. The element outlives the row, so anything that answers the row's removal can still
    // look it up.
    const TB_ItemId id = row->GetItemId();
    delete row;
    m_items.RemoveItem(id);
    if (m_preview.GetSelectedItemId() == id)
        m_preview.ClearSelection();
}

// Tells whether a change under this parent concerns the rows on show. Id 0 is refused, as it would
// otherwise equal the selection of a tree in which nothing is selected.
bool TB_RightListCtrl::ShowsCatalog(const TB_ItemId& parent) const
{
    return m_tree && parent != TB_ItemId(0) && parent == m_tree->GetSelectedItemId();
}

// Adds the one row instead of rebuilding the list, so the other rows keep their ids and the
// preview is left alone.
void TB_RightListCtrl::RefreshForAdd(const TB_ItemId& parent, TB_Node& node)
{
    if (TB_RightListCtrlDetail::IsFileNode(&node) && ShowsCatalog(parent))
        AddItem(&node);
}

// Nothing happens when another catalog is shown or the item has no row here, so the caller need
// not check either.
void TB_RightListCtrl::RefreshForRename(const TB_ItemId& parent, const TB_ItemId& item)
{
    if (!ShowsCatalog(parent))
        return;
    if (TB_RightListCtrlItem* row = FindRow(item))
        SetItemText(row);
}

// DeleteRow takes the row, its element and, if it was on show, the preview's selection away
// together.
void TB_RightListCtrl::RefreshForRemove(const TB_ItemId& parent, const TB_ItemId& item)
{
    if (!ShowsCatalog(parent))
        return;
    if (TB_RightListCtrlItem* row = FindRow(item))
        DeleteRow(row);
}

// --- looking rows up ---

std::vector<TB_RightListCtrlItem*> TB_RightListCtrl::Rows() const
{
    // By position: walking from item to item finds each one's position again, which takes time in the row count.
    std::vector<TB_RightListCtrlItem*> rows;
    const int rowCount = count();
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        // An item the view is taking away has no owner any more.
        if (UI_MultipleListViewItem* item = itemAt(i))
            rows.push_back(static_cast<TB_RightListCtrlItem*>(item));
    }
    // A snapshot: its pointers hold until a row is deleted, so a caller that deletes rows must not
    // go on using them.
    return rows;
}

TB_RightListCtrlItem* TB_RightListCtrl::FindRow(const TB_ItemId& id) const
{
    for (TB_RightListCtrlItem* row : Rows()) {
        if (row->GetItemId() == id)
            return row;
    }
    return nullptr;
}

// A null row gives id 0, so the result of GetSelectedRow or FindRow can be passed on without a
// test.
TB_ItemId TB_RightListCtrl::GetItemId(const TB_RightListCtrlItem* row) const
{
    return row ? row->GetItemId() : TB_ItemId(0);
}

TB_RightListCtrlItem* TB_RightListCtrl::GetSelectedRow() const
{
    // The list is in single selection mode, so the first selected row found is the only one.
    for (TB_RightListCtrlItem* row : Rows()) {
        if (row->isSelected())
            return row;
    }
    return nullptr;
}

TB_ItemId TB_RightListCtrl::GetSelectedItemId() const
{
    return GetItemId(GetSelectedRow());
}

// Goes by the tree's selection and not by m_shownItem. The view actions and OnRefresh decide by
// this element.
const TB_ItemElem& TB_RightListCtrl::SelectedTreeElem() const
{
    return m_items.At(m_tree ? m_tree->GetSelectedItemId() : TB_ItemId(0));
}

// --- texts and icons ---

UT_String TB_RightListCtrl::GetItemText(const TB_RightListCtrlItem* row) const
{
    // The name is empty when the node is gone, or when the level no longer holds the drawing.
    const TB_ItemElem& element = m_items.At(GetItemId(row));
    if (element.HasNodeId()) {
        const TB_Node* node = element.GetNode();
        return node ? node->GetName() : UT_String();
    }
    const AS_DopeSheetDrawingObj* drawing = TB_RightListCtrlDetail::DrawingOf(element);
    return drawing ? drawing->GetName() : UT_String();
}

void TB_RightListCtrl::SetItemText(TB_RightListCtrlItem* row)
{
    const TB_ItemElem& element = m_items.At(GetItemId(row));
    row->setText(kNameColumn, GetItemText(row).ToQString());
    const TB_Node* node = element.HasNodeId() ? element.GetNode() : nullptr;
    // A drawing has a name and nothing else to show, so the remaining columns stay blank.
    if (!node)
        return;
    row->setText(kTypeColumn, node->GetFileTypeAsString().ToQString());
    row->setText(kSizeColumn, QString::number(node->GetSize()));
    const long modified = TB_RightListCtrlDetail::ModifTimeOf(*node);
    row->setText(kModifiedColumn, modified == -1
                                      ? QString()
                                      : QDateTime::fromSecsSinceEpoch(modified).toString(
                                            TB_RightListCtrlDetail::Text("IDS_TB_LOCAL_DATE_FORMAT").ToQString()));
    // Other kinds of node have no version, and their cell is left as it is.
    if (const auto* quenDala = dynamic_cast<const TB_QuenDalaTemplate*>(node))
        row->setText(kVersionColumn, QString::fromLocal8Bit(quenDala->GetVersion().c_str()));
    row->setText(kArtistColumn, node->GetArtistName().ToQString());
    row->setText(kCopyrightColumn, node->GetCopyright().ToQString());
}

// Reads whatever was rendered last, so it belongs directly after a successful rendering. A canvas
// without an image gives a null pixmap.
QPixmap TB_RightListCtrl::CanvasPixmap() const
{
    const QImage* image = m_canvas->GetImage();
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

// Files and drawings take separate paths, and useCache matters to drawings alone. A row whose node
// is gone keeps the pictures it has.
void TB_RightListCtrl::SetItemPixmaps(TB_RightListCtrlItem* row, bool useCache)
{
    const TB_ItemElem& element = m_items.At(GetItemId(row));
    if (element.HasNodeId()) {
        if (TB_Node* node = element.GetNode())
            SetNodePixmaps(row, *node);
        return;
    }
    SetDrawingPixmaps(row, element, useCache);
}

void TB_RightListCtrl::SetNodePixmaps(TB_RightListCtrlItem* row, TB_Node& node)
{
    auto* file = dynamic_cast<TB_TemplateNode*>(&node);
    switch (node.GetFileType()) {
    case TB_Node::kImageFile:
    case TB_Node::kTemplate: {
        const Icon small = node.GetFileType() == TB_Node::kImageFile ? kSmallImage : kSmallTemplate;
        // Outside large icon mode this declines to render, and the large picture becomes the error
        // icon. It is not seen then: switching to large icons runs OnRefresh, which makes the rows
        // again.
        const bool rendered = file && RenderTemplateThumbnail(file, false);
        row->setPixmaps(m_icons[small], rendered ? CanvasPixmap() : m_icons[kLargeError]);
        break;
    }
    case TB_Node::kSoundFile:
        row->setPixmaps(m_icons[kSmallSound], m_icons[kLargeSound]);
        break;
    case TB_Node::kMovieFile:
        row->setPixmaps(m_icons[kSmallMovie], m_icons[kLargeMovie]);
        break;
    default:
        row->setPixmaps(m_icons[kSmallError], m_icons[kLargeError]);
        break;
    }
}

// The ids name the drawing and the stamp names its state. Drawing 12 of level 7, media 1, scene 3
// at stamp 45 gives TB_RightListCtrl/3/1/7/12/45; once the stamp changes the key does too, so the
// old picture is no longer found. A drawing without content uses stamp 0.
QString TB_RightListCtrl::ThumbnailKey(const TB_ItemElem& element) const
{
    const AS_DopeSheetDrawingObj* drawing = TB_RightListCtrlDetail::DrawingOf(element);
    const GR_DrawingObj* content = drawing ? drawing->GetDrawingObj() : nullptr;
    const quint64 stamp = content ? content->GetModificationStamp().GetValue() : 0;
    return QStringLiteral("TB_RightListCtrl/%1/%2/%3/%4/%5")
        .arg(element.GetSceneId().GetId())
        .arg(element.GetMediaId().Value())
        .arg(element.GetLevelId().GetId())
        .arg(element.GetDrawingId())
        .arg(stamp);
}

void TB_RightListCtrl::SetDrawingPixmaps(TB_RightListCtrlItem* row, const TB_ItemElem& element, bool useCache)
{
    AS_DopeSheetDrawingObj* drawing = TB_RightListCtrlDetail::DrawingOf(element);
    if (!drawing)
        return;
    const QString key = ThumbnailKey(element);
    QPixmap cached;
    if (useCache && QPixmapCache::find(key, &cached)) {
        // The key holds the stamp the picture was drawn for: the row is as current as a fresh rendering.
        row->setPixmaps(m_icons[kSmallDrawing], cached);
        if (const GR_DrawingObj* content = drawing->GetDrawingObj())
            row->SetModifyCount(content->GetModificationStamp());
        return;
    }
    const CDopeSheetObj* scene = element.GetDopeSheet();
    // Also taken when the mode is not large icons. The error icon is not put into the cache and
    // the row's stamp is left alone, so UpdateDrawingThumbnails still sees the row as out of date
    // and tries again.
    if (!scene || !RenderDrawingThumbnail(drawing, scene->GetPalList(), false)) {
        row->setPixmaps(m_icons[kSmallDrawing], m_icons[kLargeError]);
        return;
    }
    const QPixmap thumbnail = CanvasPixmap();
    // QPixmapCache is shared by the whole application and may drop entries at will, so it merely
    // saves time: a miss leads back to rendering.
    QPixmapCache::insert(key, thumbnail);
    row->setPixmaps(m_icons[kSmallDrawing], thumbnail);
    if (const GR_DrawingObj* content = drawing->GetDrawingObj())
        row->SetModifyCount(content->GetModificationStamp());
}

// A file can be renamed while its node exists and is not locked, a drawing while its level still
// holds it. Only the name column is ever editable.
void TB_RightListCtrl::SetItemRenameEnabled(TB_RightListCtrlItem* row)
{
    const TB_ItemElem& element = m_items.At(GetItemId(row));
    const bool enabled = element.HasNodeId() ? element.GetNode() && !element.IsLocked()
                                             : TB_RightListCtrlDetail::DrawingOf(element) != nullptr;
    row->setRenameEnabled(kNameColumn, enabled);
}

// --- thumbnails ---

bool TB_RightListCtrl::RenderDrawingThumbnail(AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes,
                                              bool force)
{
    // Thumbnails cost time and are visible in large icon mode alone, so other modes are turned
    // away unless the caller forces the rendering.
    if ((mode() != eLargeIcons && !force) || !drawing || !drawing->GetDrawingObj())
        return false;
    m_renderer->FreeTextureMemory();
    MMX_RenderUtil::RenderDrawing(drawing, palettes, m_canvas.get(), TB_RightListCtrlDetail::Background(*this),
                                  m_renderer.get());
    return true;
}

bool TB_RightListCtrl::RenderTemplateThumbnail(TB_TemplateNode* node, bool force)
{
    if ((mode() != eLargeIcons && !force) || !node)
        return false;
    AS_MediaObj* media = nullptr;
    // A template of this kind may already have its media, which is borrowed and not deleted here.
    // Anything else gets a temporary one built from the node, which lives until the rendering
    // below has finished and is freed on return.
    if (auto* quenDala = dynamic_cast<TB_QuenDalaTemplate*>(node))
        media = quenDala->GetMediaObj(false, false);
    std::unique_ptr<AS_MediaObj> temporary;
    if (!media) {
        temporary = std::make_unique<AS_MediaObj>(node);
        media = temporary.get();
    }
    m_renderer->FreeTextureMemory();
    return MMX_RenderUtil::RenderMediaAsSceneOrDrawing(m_canvas.get(), TB_RightListCtrlDetail::Background(*this),
                                                       m_renderer.get(), *m_frameRenderer, media, 0);
}

void TB_RightListCtrl::OnModeChanged()
{
    // The mode decides which view, and so which viewport, takes part in drag and drop.
    ConnectTo(DD_QtComponent(viewport()));
    if (mode() == eLargeIcons) {
        // Drawing the rows that are out of date first puts their pictures into the cache, where
        // the rows that OnRefresh builds afterwards can find them.
        UpdateDrawingThumbnails();
        m_timer->start();
        OnRefresh();
    } else {
        // The other modes show no thumbnails, so there is nothing to keep current.
        m_timer->stop();
    }
}

void TB_RightListCtrl::UpdateDrawingThumbnails()
{
    for (TB_RightListCtrlItem* row : Rows()) {
        const AS_DopeSheetDrawingObj* drawing = TB_RightListCtrlDetail::DrawingOf(m_items.At(row->GetItemId()));
        const GR_DrawingObj* content = drawing ? drawing->GetDrawingObj() : nullptr;
        // Drawing a row stores the new stamp in it, so the next tick passes it over until the
        // content changes again. File rows have no drawing and are skipped. The cache is bypassed
        // because the picture is known to be out of date.
        if (content && content->GetModificationStamp() != row->GetModifyCount())
            SetItemPixmaps(row, false);
    }
}

// --- sorting ---

int TB_RightListCtrl::Compare(const TB_RightListCtrlItem* lhs, const TB_RightListCtrlItem* rhs, int column) const
{
    const TB_ItemElem& left = m_items.At(GetItemId(lhs));
    const TB_ItemElem& right = m_items.At(GetItemId(rhs));
    const TB_Node* a = left.HasNodeId() ? left.GetNode() : nullptr;
    const TB_Node* b = right.HasNodeId() ? right.GetNode() : nullptr;
    // Two files compare by the chosen column. Every other pairing falls through to the name
    // comparison at the end, which ignores the column.
    if (a && b) {
        switch (column) {
        case kNameColumn:
            return UT_CompareNoCase(a->GetName(), b->GetName());
        case kTypeColumn:
            // Types are ordered by their enumeration value, not by the text in the column.
            return TB_RightListCtrlDetail::Sign(static_cast<long long>(a->GetFileType()) - b->GetFileType());
        case kSizeColumn:
            // Sizes are unsigned: a difference would overflow for files more than 2 GiB apart.
            return TB_RightListCtrlDetail::Sign(static_cast<long long>(a->GetSize()) - b->GetSize());
        case kModifiedColumn:
            return TB_RightListCtrlDetail::Sign(static_cast<long long>(TB_RightListCtrlDetail::ModifTimeOf(*a)) -
                                                TB_RightListCtrlDetail::ModifTimeOf(*b));
        case kVersionColumn: {
            const auto* x = dynamic_cast<const TB_QuenDalaTemplate*>(a);
            const auto* y = dynamic_cast<const TB_QuenDalaTemplate*>(b);
            // A file without a version comes before one that has a version, and two without are
            // equal. This keeps the order consistent whichever of the two is on the left.
            if (!x || !y)
                return x ? 1 : (y ? -1 : 0);
            // Versions are compared as text, not as numbers.
            return UT_CompareNoCase(UT_String(x->GetVersion().c_str()), UT_String(y->GetVersion().c_str()));
        }
        case kArtistColumn:
            return UT_CompareNoCase(a->GetArtistName(), b->GetArtistName());
        case kCopyrightColumn:
            return UT_CompareNoCase(a->GetCopyright(), b->GetCopyright());
        default:
            return 0;
        }
    }
    // An element without a project, such as one that is not there, compares equal, so the names
    // are read for drawings alone.
    if (!left.GetProject() || !right.GetProject())
        return 0;
    return UT_CompareNoCase(GetItemText(lhs), GetItemText(rhs));
}

// --- signals ---

void TB_RightListCtrl::OnSelectionChanged(UI_MultipleListViewItem* item)
{
    if (!item) {
        m_preview.ClearSelection();
        return;
    }
    // What the user picks shows in the preview, ready to play; a row picked with the mouse once the button is up,
    // since loading the preview under a pressed button stops the row from being dragged.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        m_preview.SelectItem(static_cast<TB_RightListCtrlItem*>(item)->GetItemId());
    // An open property dialog follows the selection; a closed one is filled when it is asked for.
    if (m_properties->IsVisible())
        OnTbContextProperties();
}

// Runs on a click, when the button is up again, and shows the selected row that OnSelectionChanged
// held back. It asks the list for the selection, so a click that leaves nothing selected does
// nothing.
void TB_RightListCtrl::ShowPickedRowInPreview()
{
    if (TB_RightListCtrlItem* picked = GetSelectedRow())
        m_preview.SelectItem(picked->GetItemId());
}

void TB_RightListCtrl::OnDoubleClicked(UI_MultipleListViewItem* item)
{
    if (item)
        m_preview.SelectItem(static_cast<TB_RightListCtrlItem*>(item)->GetItemId());
}

void TB_RightListCtrl::OnContextMenuRequested(UI_MultipleListViewItem*, const QPoint& point, int)
{
    // The menu is empty when its file could not be loaded, and no empty popup is opened then.
    if (m_contextMenu && !m_contextMenu->isEmpty())
        m_contextMenu->exec(point);
}

// --- view actions ---

void TB_RightListCtrl::OnViewLargeIcon()
{
    // The mode change signal does the rest: OnModeChanged renders the thumbnails and starts the
    // timer.
    if (mode() != eLargeIcons)
        setMode(eLargeIcons);
}

void TB_RightListCtrl::OnUpdateViewLargeIcon(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
    cmdUI->SetCheck(mode() == eLargeIcons, true);
}

// The action called list stands for small icons here; eList is the mode with columns, set by
// OnViewDetails.
void TB_RightListCtrl::OnViewList()
{
    if (mode() != eSmallIcons)
        setMode(eSmallIcons);
}

void TB_RightListCtrl::OnUpdateViewList(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
    cmdUI->SetCheck(mode() == eSmallIcons, true);
}

void TB_RightListCtrl::OnViewDetails()
{
    // The same rule as in Refresh: columns need a node in the tree's selection, so a drawing level
    // cannot be switched to them.
    if (SelectedTreeElem().GetNode() && mode() != eList)
        setMode(eList);
}

void TB_RightListCtrl::OnUpdateViewDetails(GUT_CmdUI* cmdUI)
{
    // Enabled under the condition that OnViewDetails tests, so the action is not offered where it
    // would do nothing.
    cmdUI->SetEnabled(SelectedTreeElem().GetNode() != nullptr);
    cmdUI->SetCheck(mode() == eList, true);
}

void TB_RightListCtrl::OnRefresh()
{
    const TB_Node* node = SelectedTreeElem().GetNode();
    // For a locked node the tree reloads its root instead, and the list does not rebuild its rows
    // itself. A drawing level has no node and so takes the path below, which keeps the preview on
    // the same element.
    if (node && node->IsLocked() && m_tree) {
        m_tree->ReloadRoot();
        return;
    }
    RefreshAllItem(true);
}

void TB_RightListCtrl::OnUpdateRefresh(GUT_CmdUI* cmdUI)
{
    cmdUI->SetText(TB_RightListCtrlDetail::Text("IDS_TB_REFRESH"));
    cmdUI->SetEnabled(true);
}
