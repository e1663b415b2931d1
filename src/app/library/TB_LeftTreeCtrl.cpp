/*
 * Shows the project and the template libraries as one tree whose rows hold only ids into the
 * collection shared with the other views. InsertTBItem adds an element and its row, then
 * PopulateItem calls it again for what lies below, so a whole branch is built at once. A selected
 * row is passed to the right pane and the preview and gives the window its caption. Scene and
 * media notices and the Node calls change single rows instead of refilling the tree. CreateCtrl
 * does not empty the tree, so ClearCtrl has to run before CrtlSyncToRootNodes.
 */
#include "app/library/TB_LeftTreeCtrl.h"

#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightPane.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/dragdrop/DD_QtComponent.h"
#include "uikit/resources/RM_GetResource.h"

#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <map>

namespace TB_LeftTreeCtrlDetail {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

// The levels the update names: its common ids, else its level ids.
std::vector<AS_CommonLevelId> NamedLevels(const AS_DopeSheetUpdateData& data)
{
    std::vector<AS_CommonLevelId> levels = data.m_commonLevelIds;
    if (levels.empty()) {
        for (DopeSheetLevelId id : data.m_levelIds)
            levels.emplace_back(id);
    }
    // With both lists empty, the notice can still name one level through m_level; if that is null
    // too, the result is empty and the callers' loops do nothing.
    if (levels.empty() && data.m_level)
        levels.push_back(data.m_level->GetCommonLevelId());
    return levels;
}

} // namespace TB_LeftTreeCtrlDetail

// --- items ---

TB_LeftTreeCtrlItem::TB_LeftTreeCtrlItem(const TB_ItemId& id, QTreeWidget* parent, QTreeWidgetItem* after)
    : QTreeWidgetItem(parent, after), m_id(id)
{
    setFlags(flags() | Qt::ItemIsDragEnabled);
}

TB_LeftTreeCtrlItem::TB_LeftTreeCtrlItem(const TB_ItemId& id, QTreeWidgetItem* parent, QTreeWidgetItem* after)
    : QTreeWidgetItem(parent, after), m_id(id)
{
    setFlags(flags() | Qt::ItemIsDragEnabled);
}

// Null while the item is in no tree, which data() and setup() test for. The cast relies on
// InsertTBItem, which creates the items inside a TB_LeftTreeCtrl.
TB_LeftTreeCtrl* TB_LeftTreeCtrlItem::Tree() const
{
    return static_cast<TB_LeftTreeCtrl*>(treeWidget());
}

// The icon is worked out at each request and not stored, so a repaint is enough to show a new
// selection or lock state.
QVariant TB_LeftTreeCtrlItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole && Tree())
        return Tree()->GetItemPixmap(this);
    return QTreeWidgetItem::data(column, role);
}

// Reads text, expand mark and editing flag again from the element, so it has to be called after a
// change to any of them. A changed text or flag makes Qt emit itemChanged, so OnItemRenamed is
// reached from here too and not just after an edit by the user.
void TB_LeftTreeCtrlItem::setup()
{
    TB_LeftTreeCtrl* tree = Tree();
    if (!tree)
        return;
    setText(0, tree->GetItemText(this).ToQString());
    setChildIndicatorPolicy(tree->IsItemExpandable(this) ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicator);
    // The editing flag is taken away before it may be given back, so a row whose library has
    // become locked loses it.
    const Qt::ItemFlags base = flags() & ~Qt::ItemIsEditable;
    setFlags(tree->IsItemRenameEnabled(this) ? base | Qt::ItemIsEditable : base);
}

// A top-level row has no parent item, so its place is asked from the tree instead. Null for the
// first row. The const casts are there because Qt's index functions take a plain pointer.
TB_LeftTreeCtrlItem* TB_LeftTreeCtrlItem::PreviousSibling() const
{
    QTreeWidgetItem* parentItem = parent();
    const int index = parentItem ? parentItem->indexOfChild(const_cast<TB_LeftTreeCtrlItem*>(this))
                                 : treeWidget()->indexOfTopLevelItem(const_cast<TB_LeftTreeCtrlItem*>(this));
    if (index <= 0)
        return nullptr;
    return static_cast<TB_LeftTreeCtrlItem*>(parentItem ? parentItem->child(index - 1)
                                                        : treeWidget()->topLevelItem(index - 1));
}

TB_LeftTreeCtrlItem* TB_LeftTreeCtrlItem::LastChild() const
{
    return childCount() == 0 ? nullptr : static_cast<TB_LeftTreeCtrlItem*>(child(childCount() - 1));
}

// --- the tree ---

TB_LeftTreeCtrl::TB_LeftTreeCtrl(TB_ItemCol& items, TB_PreviewCtrl* preview, QWidget* parent)
    : QTreeWidget(parent), m_items(items), m_preview(preview)
{
    setObjectName(QString::fromLatin1(s_objectName));
    setRootIsDecorated(true);
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Category")});
    header()->hide();
    setSortingEnabled(false);
    // A click on a selected row or the edit key starts renaming, but just on rows that setup()
    // marked as editable.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    LoadIcons();
    RegisterDropTypes();
    // In a Qt scroll area the viewport receives the drag and drop events, so it is the viewport
    // that is connected.
    ConnectTo(DD_QtComponent(viewport()));
    GUT_ActionTargetList::RegisterTarget(this);
    CreateMenus();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TB_LeftTreeCtrl::OnSelectionChanged);
    connect(this, &QTreeWidget::itemChanged, this, &TB_LeftTreeCtrl::OnItemRenamed);
    connect(this, &QWidget::customContextMenuRequested, this, &TB_LeftTreeCtrl::OnContextMenuRequested);
    // The least width follows the top-level names.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { updateGeometry(); });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { updateGeometry(); });
}

// Wide enough for the longest top-level name with its indent, frame and scroll bar. Names up to
// 120 wide, an indent of 20, a frame of 1 and a scroll bar of 16 give 120 + 20 + 2 + 16 = 158,
// unless Qt's own hint is larger. Rows further down do not count.
QSize TB_LeftTreeCtrl::minimumSizeHint() const
{
    QSize hint = QTreeWidget::minimumSizeHint();
    int names = 0;
    for (int top = 0; top < topLevelItemCount(); ++top)
        names = std::max(names, sizeHintForIndex(indexFromItem(topLevelItem(top))).width());
    int const indent = rootIsDecorated() ? indentation() : 0;
    hint.setWidth(std::max(hint.width(), names + indent + 2 * frameWidth() + verticalScrollBar()->sizeHint().width()));
    return hint;
}

// Detaches the tree from the project's notices, which would otherwise still be sent to a deleted
// observer. Does nothing more if the project was already disconnected.
TB_LeftTreeCtrl::~TB_LeftTreeCtrl()
{
    ConnectToAnimationSet(nullptr);
}

// The names must keep the order of the icon constants, and each open picture must be followed
// directly by its closed one, because GetItemPixmap adds 1 to reach it.
void TB_LeftTreeCtrl::LoadIcons()
{
    static constexpr std::array<const char*, kIconCount> names = {
        "global_open",    "global_closed",  "local_open",       "local_closed",      "catalog_open",
        "catalog_closed", "animation_open", "animation_closed", "element_open",      "element_closed",
        "scene_open",     "scene_closed",   "global_open_lock", "global_closed_lock"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const UT_String name(("icons/TemplateBrowserLib/" + std::string(names[i]) + ".png").c_str());
        m_icons[i] = QIcon(QPixmap::fromImage(RM_LoadImage(name)));
    }
}

void TB_LeftTreeCtrl::CreateMenus()
{
    std::map<UT_String, tMenuBarElem> menus;
    if (DT_ToolHost::Hook().Get() != nullptr) {
        if (UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators()) {
            try {
                RM_LoadMenus(UT_String("template_browser_left_menus.xml"), *accelerators, this, &menus);
            } catch (const std::exception&) {
                // Without its menu file the tree still works; its context menu stays empty.
            }
        }
    }
    // Without a tool host, accelerators or a "context" entry an empty menu is used, so
    // m_contextMenu is set in either case.
    const auto found = menus.find(UT_String("context"));
    m_contextMenu = found != menus.end() && found->second.menu ? found->second.menu : new QMenu(this);
}

void TB_LeftTreeCtrl::SetRightPane(TB_RightPane* pane)
{
    m_rightPane = pane;
}

// Gives a plain TB_RightPane until SetRightPane has been called, so the callers need no null test.
TB_RightPane* TB_LeftTreeCtrl::GetRightPane() const
{
    static TB_RightPane s_nothingShown;
    return m_rightPane ? m_rightPane : &s_nothingShown;
}

// Moves the observer from the old project to the new one; null just detaches. Detaching comes
// first, so connecting the same project again does not register the tree twice. The rows are not
// touched: the caller clears them before and fills them afterwards.
void TB_LeftTreeCtrl::ConnectToAnimationSet(CAnimationSetObj* project)
{
    if (m_project) {
        if (AS_DopeSheetNotifProxy* proxy = m_project->GetDopeSheetNotifProxy())
            proxy->DetachObserver(this);
        if (AS_MediaManager* media = m_project->GetMediaManager())
            media->DetachObserver(this);
    }
    if (project) {
        if (AS_DopeSheetNotifProxy* proxy = project->GetDopeSheetNotifProxy())
            proxy->AttachObserver(this);
        if (AS_MediaManager* media = project->GetMediaManager())
            media->AttachObserver(this);
    }
    m_project = project;
}

// Selecting the first row, which is the project's in a tree that was empty before, runs
// OnSelectionChanged and so fills the right pane, the preview and the caption.
void TB_LeftTreeCtrl::CrtlSyncToRootNodes()
{
    CreateCtrl();
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void TB_LeftTreeCtrl::CreateCtrl()
{
    // An element with a project but no scene and no level stands for the project itself;
    // PopulateItem knows it by that and adds the scenes and loaded templates.
    m_projectItem = InsertTBItem(TB_ItemElem(m_project, AS_DopeSheetId(), AS_CommonLevelId()), nullptr, nullptr, true);
    for (TB_CatalogRootNode* root : TB_TemplateMgr::GetInstance().GetRoots())
        AddRootCatalog(root, nullptr);
}

// Takes the rows away one by one through RemoveTBItem, so that their elements leave the shared
// collection too. Clearing just the widget would leave those elements behind with pointers to
// deleted rows.
void TB_LeftTreeCtrl::ClearCtrl()
{
    while (topLevelItemCount() > 0) {
        auto* item = static_cast<TB_LeftTreeCtrlItem*>(topLevelItem(topLevelItemCount() - 1));
        RemoveTBItem(m_items.At(item->GetItemId()), item->GetItemId());
    }
    m_contextItem = nullptr;
    m_projectItem = nullptr;
}

bool TB_LeftTreeCtrl::IsSomethingModified() const
{
    const auto roots = TB_TemplateMgr::GetInstance().GetRoots();
    return std::any_of(roots.begin(), roots.end(),
                       [](const TB_CatalogRootNode* root) { return root->IsSomethingModified(); });
}

// Adds the element, its row and everything below it. Without a row to follow, the new one goes
// last among its siblings: with A and B present, previous becomes B and the row is third.
TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::InsertTBItem(const TB_ItemElem& element, TB_LeftTreeCtrlItem* parent,
                                                   TB_LeftTreeCtrlItem* after, bool isProjectItem)
{
    const TB_ItemId id = m_items.Add(element);
    QTreeWidgetItem* previous = after;
    if (!previous)
        previous = parent ? parent->LastChild() : LastChild();
    auto* item = parent ? new TB_LeftTreeCtrlItem(id, parent, previous) : new TB_LeftTreeCtrlItem(id, this, previous);
    // Set before the rows below are built, so that a notice arriving meanwhile finds the project
    // row.
    if (isProjectItem)
        m_projectItem = item;
    // The way back from element to row. ItemOf, FindAnimItem and GetItemFromGuid all depend on it,
    // and without it later notices could not reach the row.
    m_items.At(id).SetTreeItem(item);
    item->setup();
    PopulateItem(item);
    // The expand mark may depend on the children just added.
    item->setup();
    return item;
}

// Works from the deepest rows upwards and drops the element of each deleted row. The item itself
// and its element stay.
void TB_LeftTreeCtrl::DeleteAllChildren(TB_LeftTreeCtrlItem* item)
{
    if (!item)
        return;
    while (item->childCount() > 0) {
        auto* child = static_cast<TB_LeftTreeCtrlItem*>(item->child(item->childCount() - 1));
        DeleteAllChildren(child);
        // Copied, since the row holding it is deleted first. Erasing the element before the row
        // would make the row show the empty element while Qt takes it out.
        const TB_ItemId id = child->GetItemId();
        if (m_contextItem == child)
            m_contextItem = nullptr;
        delete child;
        m_items.RemoveItem(id);
    }
}

void TB_LeftTreeCtrl::RemoveTBItem(const TB_ItemElem& element, const TB_ItemId& id)
{
    // The element may lie in the collection itself, so it is read here, before RemoveItem destroys
    // it. An element without a row is still removed from the collection.
    TB_LeftTreeCtrlItem* item = element.GetTreeItem() ? element.GetTreeItem() : ItemOf(id);
    if (item) {
        DeleteAllChildren(item);
        if (m_contextItem == item)
            m_contextItem = nullptr;
        if (m_projectItem == item)
            m_projectItem = nullptr;
        delete item;
    }
    m_items.RemoveItem(id);
}

// Null for 0 and also for an id no longer held, since the empty element has no row.
TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::ItemOf(const TB_ItemId& id) const
{
    return id == TB_ItemId(0) ? nullptr : m_items.At(id).GetTreeItem();
}

// Goes on past elements of the same node that have no row here. The collection is shared, so the
// first match, which m_items.Find would return, need not belong to the tree.
TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::GetItemFromGuid(const UT_Id& guid) const
{
    for (auto it = m_items.Begin(); it != m_items.End(); ++it) {
        if (TB_EqualGUID(guid)(*it) && it->second.GetTreeItem())
            return it->second.GetTreeItem();
    }
    return nullptr;
}

TB_ItemId TB_LeftTreeCtrl::GetItemId(const TB_LeftTreeCtrlItem* item) const
{
    return item ? item->GetItemId() : TB_ItemId(0);
}

TB_ItemId TB_LeftTreeCtrl::GetSelectedItemId() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? TB_ItemId(0) : static_cast<TB_LeftTreeCtrlItem*>(selected.first())->GetItemId();
}

// More than a query: it also makes the selected row the context row, or clears that when nothing
// is selected, in which case the empty element is returned.
const TB_ItemElem& TB_LeftTreeCtrl::GetSelectedItemElem()
{
    const TB_ItemId id = GetSelectedItemId();
    m_contextItem = ItemOf(id);
    return m_items.At(id);
}

// Opens the way to the node from the root down, then makes the node's row current. For C in B in
// A, the calls climb to A first, then expand A, expand B and select C. A node without a row, such
// as a template, selects nothing, though its parents are still opened.
void TB_LeftTreeCtrl::SelectNode(const TB_Node* node, bool open)
{
    if (!node)
        return;
    if (node->GetParent())
        SelectNode(node->GetParent(), true);
    TB_LeftTreeCtrlItem* item = GetItemFromGuid(node->GetId());
    if (!item)
        return;
    if (open)
        item->setExpanded(true);
    else
        setCurrentItem(item);
}

TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::AddRootCatalog(TB_CatalogRootNode* root, TB_LeftTreeCtrlItem* after)
{
    return InsertTBItem(TB_ItemElem(root), nullptr, after, false);
}

// Gives rows to the sub-catalogs alone; other nodes are left to the right pane. Returns the number
// of direct children added, not counting deeper rows.
int TB_LeftTreeCtrl::AddCatalog(TB_LeftTreeCtrlItem* item, const TB_CatalogNode* catalog)
{
    // A counter and not a flag, because InsertTBItem comes back here for each sub-catalog. For A
    // holding B holding C it climbs to 3, and it is 0 again after the outermost call, when
    // OnSelectionChanged may notify the right pane once more.
    ++m_populateDepth;
    int inserted = 0;
    for (auto it = catalog->Begin(); it != catalog->End(); ++it) {
        if (dynamic_cast<const TB_CatalogNode*>(*it)) {
            InsertTBItem(TB_ItemElem(*it), item, nullptr, false);
            ++inserted;
        }
    }
    --m_populateDepth;
    return inserted;
}

void TB_LeftTreeCtrl::InsertAnimItem(TB_LeftTreeCtrlItem* parent, AS_DopeSheetId scene, AS_CommonLevelId level)
{
    InsertTBItem(TB_ItemElem(m_project, scene, level), parent, nullptr, false);
}

// With no level given, finds the row of a scene or loaded template. Node elements are passed over
// because they have no scene or level either and could match a search for none.
TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::FindAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level) const
{
    return ItemOf(m_items.FindIf(
        [&](const TB_ItemEntry& entry) { return !entry.second.HasNodeId() && TB_EqualLevelId(scene, level)(entry); }));
}

void TB_LeftTreeCtrl::RemoveAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level)
{
    if (TB_LeftTreeCtrlItem* item = FindAnimItem(scene, level))
        RemoveTBItem(m_items.At(item->GetItemId()), item->GetItemId());
}

void TB_LeftTreeCtrl::UpdateAnimItem(AS_DopeSheetId scene, AS_CommonLevelId level)
{
    if (TB_LeftTreeCtrlItem* item = FindAnimItem(scene, level))
        item->setup();
}

void TB_LeftTreeCtrl::AddAnimationScenes(TB_LeftTreeCtrlItem* item)
{
    if (!m_project)
        return;
    ++m_populateDepth;
    for (std::size_t i = 0; i < m_project->GetNumberOfDopeSheets(); ++i)
        InsertAnimItem(item, m_project->GetDopeSheetAt(i)->GetId(), AS_CommonLevelId());
    // Loaded templates follow the project's own scenes. Each keeps its media id, which later tells
    // it from a scene.
    if (AS_MediaManager* media = m_project->GetMediaManager()) {
        for (auto it = media->Begin(); it != media->End(); ++it) {
            if (*it)
                InsertTBItem(TB_ItemElem(m_project, (*it)->GetDopeSheetId(), (*it)->GetGuid()), item, nullptr, false);
        }
    }
    --m_populateDepth;
}

// A level may occur more than once in the composition order but gets one row, at its first place:
// D, E, D gives D, E. False when there is no scene or order, or when no row was added.
bool TB_LeftTreeCtrl::AddSceneLevels(TB_LeftTreeCtrlItem* item, const CDopeSheetObj* scene)
{
    if (!scene || !scene->GetSPCompositionOrder())
        return false;
    const AS_SPCompositionOrder& order = *scene->GetSPCompositionOrder();
    std::vector<AS_CommonLevelId> levels;
    for (int i = 0; i < order.GetSize(); ++i) {
        const AS_DopeSheetLevelObj* level = order.GetLevelPtr(static_cast<unsigned>(i));
        if (level && std::find(levels.begin(), levels.end(), level->GetCommonLevelId()) == levels.end())
            levels.push_back(level->GetCommonLevelId());
    }
    return InsertIfValid(item, scene, levels);
}

bool TB_LeftTreeCtrl::InsertIfValid(TB_LeftTreeCtrlItem* item, const CDopeSheetObj* scene,
                                    const std::vector<AS_CommonLevelId>& levels)
{
    bool added = false;
    // This reference outlives the insertions below, because a map does not move its entries when
    // it grows.
    const TB_ItemElem& parent = m_items.At(item->GetItemId());
    for (const AS_CommonLevelId& id : levels) {
        // Other kinds of level, and ids the scene does not know, get no row.
        if (dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevelPtr(id))) {
            InsertTBItem(TB_ItemElem(m_project, parent.GetSceneId(), id), item, nullptr, false);
            added = true;
        }
    }
    return added;
}

void TB_LeftTreeCtrl::FillMediaItem(TB_LeftTreeCtrlItem* item)
{
    // Looking never changes the library: the template is loaded, not opened for editing, and its node keeps its
    // modified state and version.
    AS_MediaObj* media = m_items.At(item->GetItemId()).GetMediaObj();
    // A template that cannot be loaded keeps its row, with no levels below it.
    if (!media || !media->Load())
        return;
    AddSceneLevels(item, media->GetDopeSheet());
}

// Chooses the children by the kind of element: sub-catalogs for a library node, levels for a
// template or scene, scenes and templates for the project. A level fits none of the cases and
// stays without children, which ends the recursion.
void TB_LeftTreeCtrl::PopulateItem(TB_LeftTreeCtrlItem* item)
{
    const TB_ItemElem& element = m_items.At(item->GetItemId());
    if (element.HasNodeId()) {
        if (const TB_CatalogNode* catalog = element.GetCatalogNode())
            AddCatalog(item, catalog);
        return;
    }
    if (!element.GetProject())
        return;
    if (element.IsMedia()) {
        FillMediaItem(item);
    } else if (element.IsDopeSheet()) {
        AddSceneLevels(item, element.GetDopeSheet());
    } else if (element.GetSceneId().IsNone()) {
        AddAnimationScenes(item);
    }
}

// --- looks ---

UT_String TB_LeftTreeCtrl::GetItemText(const TB_LeftTreeCtrlItem* item) const
{
    const TB_ItemElem& element = m_items.At(GetItemId(item));
    // An element whose object has gone gives an empty text in each of these cases.
    if (element.HasNodeId()) {
        const TB_Node* node = element.GetNode();
        return node ? node->GetName() : UT_String();
    }
    if (element.IsMedia()) {
        AS_MediaObj* media = element.GetMediaObj();
        return media ? media->GetName() : UT_String();
    }
    if (element.GetDrawingId() == -1 && !element.GetLevelId().IsNone()) {
        const AS_DopeSheetLevelObj* level = element.GetLevel();
        return level ? level->GetLevelName() : UT_String();
    }
    if (element.IsDopeSheet()) {
        const CDopeSheetObj* scene = element.GetDopeSheet();
        return scene ? scene->GetName() : UT_String();
    }
    // What remains is the project row, which carries a fixed label instead of the project's name.
    return TB_LeftTreeCtrlDetail::Text("IDS_TB_ANIMATION_LABEL");
}

QIcon TB_LeftTreeCtrl::GetItemPixmap(const TB_LeftTreeCtrlItem* item) const
{
    const TB_ItemId id = GetItemId(item);
    // Open here means selected, not expanded. The offset 0 picks the open picture and 1 the closed
    // one that follows it.
    const int open = id == GetSelectedItemId() ? 0 : 1;
    const TB_ItemElem& element = m_items.At(id);
    if (element.HasNodeId()) {
        const auto* root = dynamic_cast<const TB_CatalogRootNode*>(element.GetNode());
        // A catalog below a root lands here, and so does a node that can no longer be found.
        if (!root)
            return m_icons[kCatalogOpen + open];
        if (!root->IsGlobal())
            return m_icons[kLocalOpen + open];
        return m_icons[(root->IsLocked() ? kGlobalOpenLocked : kGlobalOpen) + open];
    }
    if (element.GetDrawingId() == -1 && !element.GetLevelId().IsNone())
        return m_icons[kElementOpen + open];
    if (element.IsMedia() || element.IsDopeSheet())
        return m_icons[kSceneOpen + open];
    return m_icons[kAnimationOpen + open];
}

// Project, scene and template rows carry the mark even with nothing below them; level rows do not.
// A catalog answers for itself, and one that has gone has no mark.
bool TB_LeftTreeCtrl::IsItemExpandable(const TB_LeftTreeCtrlItem* item) const
{
    const TB_ItemElem& element = m_items.At(GetItemId(item));
    if (element.HasNodeId()) {
        const TB_CatalogNode* catalog = element.GetCatalogNode();
        return catalog && catalog->HasChildren();
    }
    return element.GetLevelId().IsNone();
}

// Project, scene, template and level rows have no node, so they cannot be renamed in the tree.
bool TB_LeftTreeCtrl::IsItemRenameEnabled(const TB_LeftTreeCtrlItem* item) const
{
    const TB_ItemElem& element = m_items.At(GetItemId(item));
    return element.GetNode() && !element.IsLocked();
}

TB_LeftTreeCtrlItem* TB_LeftTreeCtrl::LastChild() const
{
    const int count = topLevelItemCount();
    return count == 0 ? nullptr : static_cast<TB_LeftTreeCtrlItem*>(topLevelItem(count - 1));
}

// --- selection and caption ---

void TB_LeftTreeCtrl::OnSelectionChanged()
{
    const TB_ItemId id = GetSelectedItemId();
    // The open and closed icons follow the selection.
    viewport()->update();
    const TB_ItemElem& element = m_items.At(id);
    // With nothing usable selected, the right pane, the preview and the caption keep what they
    // showed.
    if (id == TB_ItemId(0) || (!element.HasNodeId() && !element.GetProject()))
        return;
    // While rows are being added, Qt may move the selection; the right pane is spared those steps,
    // but the preview and caption follow.
    if (m_populateDepth == 0)
        NotifyRight();
    SetParentName(id);
}

// Reads the selection afresh, so it serves both a new selection and changed contents of the level
// already selected.
void TB_LeftTreeCtrl::NotifyRight()
{
    GetRightPane()->Update(GetSelectedItemId());
}

// Points the preview at the element and builds the window caption from its path.
void TB_LeftTreeCtrl::SetParentName(const TB_ItemId& id)
{
    if (m_preview)
        m_preview->SelectItem(id);
    const TB_ItemElem& element = m_items.At(id);
    UT_String caption = TB_LeftTreeCtrlDetail::Text("IDS_TB_LIBRARY_LABEL");
    if (element.HasNodeId()) {
        const TB_Node* node = element.GetNode();
        std::vector<UT_String> names;
        // Collected from the node upwards and then read backwards: for C in B in A the list is C,
        // B, A and the caption ends in A\B\C.
        for (const TB_Node* at = node; at; at = at->GetParent())
            names.push_back(at->GetName());
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            caption += *it;
            if (it + 1 != names.rend())
                caption += u"\\";
        }
    } else {
        caption += TB_LeftTreeCtrlDetail::Text("IDS_TB_ANIMATION_LABEL");
        // A scene adds its name after a colon, and a level adds its own after that.
        if (const CDopeSheetObj* scene = element.GetDopeSheet()) {
            caption += u" : ";
            caption += scene->GetName();
            if (const AS_DopeSheetLevelObj* level = element.GetLevel()) {
                caption += u" : ";
                caption += level->GetLevelName();
            }
        }
    }
    emit ChangeParentName(caption.ToQString());
}

void TB_LeftTreeCtrl::OnContextMenuRequested(const QPoint& point)
{
    // Qt gives the point in viewport coordinates for a scroll area, hence the mapping. The empty
    // menu made when no menu was loaded is not opened.
    if (m_contextMenu && !m_contextMenu->isEmpty())
        m_contextMenu->exec(viewport()->mapToGlobal(point));
}

// --- scene and media notices ---

bool TB_LeftTreeCtrl::IsSelectedLevel(const AS_DopeSheetLevelObj* level) const
{
    if (!level)
        return false;
    // With no selection this is the empty element, whose missing level id makes the answer false.
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    return !selected.HasNodeId() && !selected.GetLevelId().IsNone() &&
           selected.GetLevelId() == level->GetCommonLevelId();
}

// Refreshes the right pane when a notice about drawings or timing concerns the level it shows;
// other kinds are ignored.
void TB_LeftTreeCtrl::NotifyRightIfSelectedLevel(const AS_DopeSheetUpdateData& data)
{
    const AS_DopeSheetLevelObj* level = nullptr;
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kDrawingRenamed:
    case AS_DopeSheetUpdateData::kDrawingsCleared:
    case AS_DopeSheetUpdateData::kDrawingContentRestored:
        level = data.m_level;
        break;
    case AS_DopeSheetUpdateData::kTimingChanged:
    case AS_DopeSheetUpdateData::kCellsRemoved:
        // These notices name their level through the cells they cover, not through m_level.
        level = data.m_cells.GetCurrentLevelPtr();
        break;
    default:
        return;
    }
    if (IsSelectedLevel(level))
        NotifyRight();
}

void TB_LeftTreeCtrl::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    const AS_DopeSheetId scene = data.m_dopeSheet ? data.m_dopeSheet->GetId() : AS_DopeSheetId();
    switch (data.m_category) {
    // A scene gets a row only if it has none yet, so a repeated notice does not show it twice. New
    // names and properties just refresh the existing row.
    case AS_DopeSheetUpdateData::kSceneCategory:
        if (data.m_kind == AS_DopeSheetUpdateData::kSceneAdded && m_projectItem && data.m_dopeSheet &&
            !FindAnimItem(scene, AS_CommonLevelId()))
            InsertAnimItem(m_projectItem, scene, AS_CommonLevelId());
        else if (data.m_kind == AS_DopeSheetUpdateData::kSceneAboutToBeDeleted ||
                 data.m_kind == AS_DopeSheetUpdateData::kSceneDeleted)
            RemoveAnimItem(scene, AS_CommonLevelId());
        else if (data.m_kind == AS_DopeSheetUpdateData::kSceneRenamed ||
                 data.m_kind == AS_DopeSheetUpdateData::kScenePropertiesChanged)
            UpdateAnimItem(scene, AS_CommonLevelId());
        break;
    case AS_DopeSheetUpdateData::kLevelCategory:
        if (data.m_kind == AS_DopeSheetUpdateData::kLevelsAdded ||
            data.m_kind == AS_DopeSheetUpdateData::kLevelsCreated) {
            TB_LeftTreeCtrlItem* item = FindAnimItem(scene, AS_CommonLevelId());
            if (item && data.m_dopeSheet) {
                // The notice may name levels that already have rows, so those are left out before
                // inserting.
                std::vector<AS_CommonLevelId> fresh;
                for (const AS_CommonLevelId& id : TB_LeftTreeCtrlDetail::NamedLevels(data)) {
                    if (!FindAnimItem(scene, id))
                        fresh.push_back(id);
                }
                InsertIfValid(item, data.m_dopeSheet, fresh);
            }
        } else if (data.m_kind == AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved) {
            // Done at the notice before the removal, while the levels can still be asked for their
            // ids.
            for (const AS_CommonLevelId& id : TB_LeftTreeCtrlDetail::NamedLevels(data))
                RemoveAnimItem(scene, id);
        } else if (data.m_kind == AS_DopeSheetUpdateData::kLevelRenamed && data.m_level) {
            UpdateAnimItem(scene, data.m_level->GetCommonLevelId());
            if (IsSelectedLevel(data.m_level))
                NotifyRight();
        }
        break;
    case AS_DopeSheetUpdateData::kDrawingCategory:
    case AS_DopeSheetUpdateData::kTimingCategory:
        // Drawings and timing have no rows in the tree, so this concerns the right pane alone.
        NotifyRightIfSelectedLevel(data);
        break;
    default:
        break;
    }
}

void TB_LeftTreeCtrl::OnUpdateMediaManager(const AS_MediaManagerUpdateData& data)
{
    if (!data.m_media)
        return;
    const AS_DopeSheetId scene = data.m_media->GetDopeSheetId();
    // Templates are found by their scene id. kNodeRemoved passes both tests: the old row goes, and
    // if the project row still has others below it, a new one for the same template is added at
    // the end.
    if (data.m_operation == AS_MediaManagerUpdateData::kRemoved ||
        data.m_operation == AS_MediaManagerUpdateData::kNodeRemoved)
        RemoveAnimItem(scene, AS_CommonLevelId());
    if ((data.m_operation == AS_MediaManagerUpdateData::kAdded ||
         data.m_operation == AS_MediaManagerUpdateData::kNodeRemoved) &&
        m_projectItem && m_projectItem->childCount() > 0)
        InsertTBItem(TB_ItemElem(m_project, scene, data.m_media->GetGuid()), m_projectItem, nullptr, false);
}

// --- catalog edits ---

void TB_LeftTreeCtrl::InsertCatalogItemFor(TB_CatalogNode& parent, TB_Node& node)
{
    // Templates and other plain nodes have no row in the tree.
    if (!dynamic_cast<TB_CatalogNode*>(&node))
        return;
    if (TB_LeftTreeCtrlItem* parentItem = GetItemFromGuid(parent.GetId())) {
        InsertTBItem(TB_ItemElem(&node), parentItem, nullptr, false);
        // The parent may have had no sub-catalog before, so its expand mark is worked out again.
        parentItem->setup();
    }
}

void TB_LeftTreeCtrl::RemoveItemFor(const TB_Node& node)
{
    if (TB_LeftTreeCtrlItem* item = GetItemFromGuid(node.GetId())) {
        // Fetched before the row is deleted, since its expand mark may have to go. A library root
        // has no parent row to refresh.
        QTreeWidgetItem* parentItem = item->parent();
        RemoveTBItem(m_items.At(item->GetItemId()), item->GetItemId());
        if (parentItem)
            static_cast<TB_LeftTreeCtrlItem*>(parentItem)->setup();
    }
}

// The tree goes first, so a new catalog already has its element when the right pane is told. The
// parent id is 0 if the parent has no element.
void TB_LeftTreeCtrl::NodeAdded(TB_CatalogNode& parent, TB_Node& node)
{
    InsertCatalogItemFor(parent, node);
    GetRightPane()->RefreshForAdd(m_items.Find(parent.GetId()), node);
}

// Has to run while the node still exists, since its id and type are read here. A catalog takes its
// whole branch of rows with it; for another node the right pane is told which item to drop.
void TB_LeftTreeCtrl::NodeAboutToGo(TB_CatalogNode& parent, TB_Node& node)
{
    if (dynamic_cast<TB_CatalogNode*>(&node))
        RemoveItemFor(node);
    else
        GetRightPane()->RefreshForRemove(m_items.Find(parent.GetId()), m_items.Find(node.GetId()));
}

void TB_LeftTreeCtrl::NodeRenamed(TB_CatalogNode* parent, TB_Node& node)
{
    if (dynamic_cast<TB_CatalogNode*>(&node)) {
        if (TB_LeftTreeCtrlItem* item = GetItemFromGuid(node.GetId())) {
            item->setup();
            // Library roots keep the manager's order; catalogs are sorted by name among their siblings.
            if (parent && item->parent())
                item->parent()->sortChildren(0, Qt::AscendingOrder);
        }
    }
    // A renamed library root comes without a parent, and then the right pane is not told.
    if (parent)
        GetRightPane()->RefreshForRename(m_items.Find(parent->GetId()), m_items.Find(node.GetId()));
}

// A moved catalog loses its rows and gets new ones under the target, with new element ids and
// closed again. The right pane then hears of the removal and the addition separately, as either
// folder may be the one it shows.
void TB_LeftTreeCtrl::NodeMoved(TB_CatalogNode& from, TB_CatalogNode& to, TB_Node& node)
{
    if (dynamic_cast<TB_CatalogNode*>(&node)) {
        RemoveItemFor(node);
        InsertCatalogItemFor(to, node);
    }
    GetRightPane()->RefreshForRemove(m_items.Find(from.GetId()), m_items.Find(node.GetId()));
    GetRightPane()->RefreshForAdd(m_items.Find(to.GetId()), node);
}

void TB_LeftTreeCtrl::UpdateUI()
{
    // An edit may have given or taken a folder's last sub-folder: the expand marks follow.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        static_cast<TB_LeftTreeCtrlItem*>(*it)->setup();
    // Icons are looked up while painting, so a changed lock state shows after this.
    viewport()->update();
    GetRightPane()->TriggerUpdate();
}
