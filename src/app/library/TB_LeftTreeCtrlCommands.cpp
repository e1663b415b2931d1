// The library commands of the tree: in-place rename, new and deleted catalogs (undoable catalog edits), and the
// whole-library actions (lock, new, open, close, reload, properties), which go to the template manager.
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_RightPane.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/resources/RM_GetResource.h"

#include <QApplication>
#include <QFileDialog>

namespace TB_LeftTreeCtrlCommandsDetail {

// The keys passed here are looked up in the "TB_Strings" table, so a new message for these
// commands needs its entry there.
UT_String TreeText(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

void Warn(const UT_String& caption, const UT_String& text)
{
    UT_MessageBox(UT_MessageHandler::kWarning, caption, text);
}

// Only a result of 1, the Yes button, counts as consent. With any other result the callers give up
// before they have changed anything.
bool AskYesNo(const char* key)
{
    return UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), TreeText(key), UT_String("Yes"),
                         UT_String("No")) == 1;
}

// Gives null for an element without a node, for a catalog inside a library and for a root that is
// not global. The lock and close commands can therefore decide everything with one null test.
TB_CatalogRootNode* GlobalRootOf(const TB_ItemElem& element)
{
    auto* root = dynamic_cast<TB_CatalogRootNode*>(element.GetNode());
    return root && root->IsGlobal() ? root : nullptr;
}

// Passed through RM_GetResourcePath, so it is relative to the resources and not to the working
// folder.
constexpr char kShippedCatalog[] = "Templates/Quen Dala Templates.qdc";

} // namespace TB_LeftTreeCtrlCommandsDetail

using TB_LeftTreeCtrlCommandsDetail::TreeText;

// Reads the application's current project, CAnimationSetObj::s_pAS, rather than m_project. Without
// a project or a current scene it yields a default id, and the catalog commands are still built
// with that.
AS_DopeSheetId TB_LeftTreeCtrl::CurrentSceneId() const
{
    const CAnimationSetObj* current = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = current ? current->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

// Moves the project off a template scene to its first ordinary scene. Delete, close and reload
// call it before they touch a library, because the template being shown may belong to the nodes
// that are about to go. It does nothing when the current scene is not a template or when there is
// no scene to move to.
void TB_LeftTreeCtrl::LeaveTemplateScene()
{
    if (!m_project || !m_project->IsCurrDSaTemplate() || m_project->GetNumberOfDopeSheets() == 0)
        return;
    // The scene count tested above is what makes index 0 valid. The switch comes before the
    // notice, so observers that ask for the current scene already get the new one.
    m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0)->GetId());
    if (AS_DopeSheetNotifProxy* proxy = AS_DopeSheetNotifProxy::GetInstance())
        proxy->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                               *m_project->GetCurrentDopeSheet());
}

// --- rename ---

void TB_LeftTreeCtrl::OnUpdateTbLeftContextRename(GUT_CmdUI* cmdUI)
{
    // Asking for the selected element also makes the selected row the context item. The rename
    // command depends on this side effect, since it edits m_contextItem.
    const TB_ItemElem& element = GetSelectedItemElem();
    cmdUI->SetEnabled(element.GetNode() && !element.IsLocked());
}

void TB_LeftTreeCtrl::OnTbLeftContextRename()
{
    const TB_ItemElem& element = GetSelectedItemElem();
    if (!element.GetNode())
        return;
    if (element.IsLocked()) {
        QApplication::beep();
        return;
    }
    if (m_contextItem)
        editItem(m_contextItem, 0);
}

// Receives the edited text of a row and turns it into an undoable rename. The catalog is changed
// only by the command further down; until then the new name exists only as text in the row.
void TB_LeftTreeCtrl::OnItemRenamed(QTreeWidgetItem* changed, int column)
{
    auto* item = static_cast<TB_LeftTreeCtrlItem*>(changed);
    // Only editing changes the text of an editable item; every other change is the tree's own.
    if (!(item->flags() & Qt::ItemIsEditable))
        return;
    const UT_String text(item->text(column));
    // Text that equals the tree's own name for the row is no rename. Opening the editor on "Walk"
    // and confirming "Walk" ends here, without a command or an undo entry.
    if (column != 0 || text == GetItemText(item))
        return;
    const TB_ItemElem& element = m_items.At(item->GetItemId());
    TB_Node* node = element.GetNode();
    if (!node) {
        item->setup();
        return;
    }
    // The empty name is tested first, then a clash within the same parent. A node without a
    // parent, such as a library root, skips the second test.
    const char* problem = nullptr;
    if (text.empty())
        problem = "IDS_TB_RENAME_EMPTY_ERROR";
    else if (node->GetParent() && node->GetParent()->IsDuplicateName(text))
        problem = "IDS_TB_RENAME_ALREADY_EXIST_ERROR";
    // The refused text is replaced by the node's real name before the editor opens again, so the
    // row does not keep a name that its catalog lacks. The next attempt passes through this slot
    // anew.
    if (problem) {
        TB_LeftTreeCtrlCommandsDetail::Warn(TreeText("IDS_TB_RENAME_ERROR_TITLE"), TreeText(problem));
        item->setup();
        editItem(item, 0);
        m_contextItem = nullptr;
        return;
    }
    // The command is executed directly and its inverse goes to the undo manager. Without an undo
    // manager the rename still takes effect and the inverse is simply destroyed. CreateNewCatalog
    // differs: it does nothing in that case.
    TB_RenameNodeCommand command(node->GetId(), text, this, CurrentSceneId());
    std::unique_ptr<UT_Command> inverse(command.Execute());
    if (m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->AddUndo(std::move(inverse), TreeText("IDS_TB_RENAME_COMMAND_LABEL"));
    item->setup();
    m_contextItem = nullptr;
}

// --- new catalog ---

void TB_LeftTreeCtrl::OnUpdateTbLeftContextNewCatalog(GUT_CmdUI* cmdUI)
{
    // The menu is shown for the selected item, which the context item follows.
    if (!m_contextItem)
        GetSelectedItemElem();
    const TB_ItemElem& element = m_items.At(GetItemId(m_contextItem));
    cmdUI->SetEnabled(element.GetNode() && !element.IsLocked());
}

// The selection is read only for its side effect: it replaces a context item left from an earlier
// command, which the slot would otherwise prefer to the selection.
void TB_LeftTreeCtrl::CreateNewCatalog()
{
    GetSelectedItemElem();
    OnTbLeftContextNewCatalog();
}

void TB_LeftTreeCtrl::OnTbLeftContextNewCatalog()
{
    if (!m_contextItem)
        GetSelectedItemElem();
    // The row is kept in a local because m_contextItem is cleared on every path, while the row is
    // still needed for expanding after the command has run.
    TB_LeftTreeCtrlItem* context = m_contextItem;
    const TB_ItemElem& element = m_items.At(GetItemId(context));
    TB_CatalogNode* catalog = element.GetCatalogNode();
    m_contextItem = nullptr;
    if (!catalog)
        return;
    if (element.IsLocked()) {
        QApplication::beep();
        return;
    }
    // The default name is made unique within the catalog first, so the new node does not start
    // with a name that OnItemRenamed would refuse as a duplicate.
    const UT_String name = catalog->GetUniqName(TreeText("IDS_TB_DEFAULT_CATALOG_NAME"));
    // This node lives only until the method returns. The steps after the command use nothing of it
    // but its id.
    const std::unique_ptr<TB_CatalogNode> fresh = std::make_unique<TB_CatalogNode>(catalog, name, true);
    TB_NewNodeCommand command(fresh.get(), this, catalog->GetId(), name, CurrentSceneId());
    // Here the undo manager itself executes the command, so without a project or an undo manager
    // no catalog is created.
    if (!m_project || !m_project->GetUndoRedoManager() ||
        !m_project->GetUndoRedoManager()->ExecuteCommand(&command, TreeText("IDS_TB_NEW_CATALOG_LABEL")))
        return;
    context->setExpanded(true);
    // The new row is found through the id of the fresh node, and editing starts at once. A name
    // typed here is handled by OnItemRenamed and so becomes an undo entry of its own: the first
    // undo takes back the name, the second the catalog.
    if (TB_LeftTreeCtrlItem* item = GetItemFromGuid(fresh->GetId())) {
        setCurrentItem(item);
        editItem(item, 0);
    }
}

// --- delete ---

void TB_LeftTreeCtrl::UpdateContextDelete(GUT_CmdUI* cmdUI)
{
    const TB_ItemElem& element = GetSelectedItemElem();
    const TB_Node* node = element.GetNode();
    // The same conditions guard DeleteCatalog, so keep the two in step. An unlocked catalog gets
    // the catalog wording; a library root, a locked catalog or a project row gets the general
    // wording, disabled.
    const bool enabled = node && !element.IsLocked() && !dynamic_cast<const TB_CatalogRootNode*>(node);
    cmdUI->SetEnabled(enabled);
    cmdUI->SetText(TreeText(enabled ? "IDS_TB_DELETE_CATALOG" : "IDS_TB_DELETE"));
}

void TB_LeftTreeCtrl::OnUpdateTbLeftContextDelete(GUT_CmdUI* cmdUI)
{
    UpdateContextDelete(cmdUI);
}

void TB_LeftTreeCtrl::OnTbLeftContextDelete()
{
    DeleteCatalog();
}

void TB_LeftTreeCtrl::DeleteCatalog()
{
    const TB_ItemElem& element = GetSelectedItemElem();
    TB_Node* node = element.GetNode();
    // Reading the selection has just set the context item to the row that may be deleted. Clearing
    // it keeps the member from pointing to a row that no longer exists.
    m_contextItem = nullptr;
    // A library leaves the tree only by being closed.
    if (!node || dynamic_cast<TB_CatalogRootNode*>(node))
        return;
    if (element.IsLocked()) {
        QApplication::beep();
        return;
    }
    // Must precede the command: the scene id handed to it is read afterwards, and should be that
    // of the scene the project has moved to.
    LeaveTemplateScene();
    TB_DeleteNodeCommand command(*node, this, CurrentSceneId());
    std::unique_ptr<UT_Command> inverse(command.Execute());
    if (m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->AddUndo(std::move(inverse), TreeText("IDS_TB_DELETE_CATALOG_LABEL"));
}

// --- lock ---

void TB_LeftTreeCtrl::OnUpdateLock(GUT_CmdUI* cmdUI)
{
    TB_CatalogRootNode* root = TB_LeftTreeCtrlCommandsDetail::GlobalRootOf(GetSelectedItemElem());
    cmdUI->SetEnabled(root != nullptr);
    // The check mark stands for "unlocked": it is on while the library can be edited and off when
    // it is locked or no global library is selected.
    cmdUI->SetCheck(root && !root->IsLocked(), true);
}

// Toggles the lock in three steps: lock or unlock the root, reload the library, then apply the
// same state to the reloaded root. If the first step fails, the library is not reloaded.
void TB_LeftTreeCtrl::OnLock()
{
    TB_CatalogRootNode* root = TB_LeftTreeCtrlCommandsDetail::GlobalRootOf(GetSelectedItemElem());
    if (!root)
        return;
    const bool locking = !root->IsLocked();
    if (locking) {
        // The question comes before the undo history is cleared, so answering No leaves both the
        // history and the library as they were. Unlocking asks nothing.
        if (root->IsSomethingModified() &&
            !TB_LeftTreeCtrlCommandsDetail::AskYesNo("IDS_TB_CANT_LOCK_MODIFIED_CATALOG"))
            return;
        if (CAnimationSetObj::s_pAS && CAnimationSetObj::s_pAS->GetUndoRedoManager())
            CAnimationSetObj::s_pAS->GetUndoRedoManager()->ClearAll();
    }
    if (!root->Lock(locking)) {
        TB_LeftTreeCtrlCommandsDetail::Warn(UT_String(), TreeText("IDS_TB_CANT_LOCK_CATALOG"));
        return;
    }
    // The reload works from the selection and may replace the root, so the old pointer must not be
    // used from here on.
    TB_CatalogRootNode* reloaded = ReloadRoot();
    if (reloaded && !reloaded->Lock(locking))
        TB_LeftTreeCtrlCommandsDetail::Warn(UT_String(), TreeText("IDS_TB_CANT_LOCK_CATALOG"));
    // ReloadRoot set up this row before the second Lock call, so the row has to be set up once
    // more to follow the final state.
    if (reloaded)
        if (TB_LeftTreeCtrlItem* item = GetItemFromGuid(reloaded->GetId()))
            item->setup();
    viewport()->update();
}

// --- new, open, close, reload ---

PL_FileSpec TB_LeftTreeCtrl::AskLibraryFolder(const PL_FileSpec& start, const UT_String& caption)
{
    // A cancelled dialog returns an empty string, which becomes an invalid file spec. The callers
    // take that as the end of the command.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, caption.ToQString(), start.GetFilePath().ToQString());
    return chosen.isEmpty() ? PL_FileSpec() : PL_FileSpec(UT_String(chosen));
}

PL_FileSpec TB_LeftTreeCtrl::AskCatalogFile()
{
    PL_FileSpec documents;
    documents.IFileSpec(PL_FileSpec::kUserDocumentsFolder);
    const std::vector<PL_FileSpec> files =
        GUT_FileDialog::GetOpenFileName(false, documents, UT_String("Template Library(*.qdc)"),
                                        QApplication::activeWindow(), "OpenLibrary", UT_String());
    return files.empty() ? PL_FileSpec() : files.front();
}

void TB_LeftTreeCtrl::OnNewLibrary()
{
    // The dialog starts in the template export folder unless a library root is selected. Then it
    // starts one level above that library's folder, provided it can be accessed: for a library in
    // "Shared/Walks" it opens "Shared". The tests run in this order because Up() changes the
    // folder that TestAccess checks.
    PL_FileSpec start = PR_Preferences::GetInstance()->GetTemplateExportDir();
    PL_FileSpec folder;
    if (const auto* root = dynamic_cast<const TB_CatalogRootNode*>(GetSelectedItemElem().GetNode());
        root && root->GetTemplateFolder(folder) && folder.Up() == 0 && folder.TestAccess(false) == 0)
        start = folder;
    const UT_String caption = TreeText("IDS_TB_CREATE_LIBRARY_TITLE");
    // Cancelling or an invalid choice leaves the loop. An unusable name or a library that is
    // already loaded asks for another folder.
    for (;;) {
        const PL_FileSpec chosen = AskLibraryFolder(start, caption);
        if (!chosen.IsValid() || !chosen.IsFolder())
            return;
        const UT_String name = chosen.GetName(true);
        if (name.empty())
            continue;
        PL_FileSpec catalog = chosen;
        // The catalog file is named after its folder and lies inside it: choosing "Walks" gives a
        // file "Walks" with the catalog extension in that folder. A result of 0 means that the
        // name was added.
        if (catalog.Add(name + u"." + UT_String(TB_TemplateMgr::CATALOG_EXTENSION)) != 0)
            continue;
        TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
        if (manager.IsTemplateLoaded(catalog)) {
            TB_LeftTreeCtrlCommandsDetail::Warn(UT_String(), TreeText("IDS_TB_DUPLICATE_CATALOG_CREATE"));
            continue;
        }
        if (TB_CatalogRootNode* root = manager.NewGlobalRootNode(catalog, name)) {
            AddRootCatalog(root, nullptr);
            // A new library counts as modified from the start, before anything has been put into
            // it.
            root->SetModif(true);
        }
        return;
    }
}

// Asks again after a duplicate or a file that cannot be opened, and ends only when a library has
// been opened or the dialog is cancelled.
void TB_LeftTreeCtrl::OnOpenLibrary()
{
    for (;;) {
        const PL_FileSpec file = AskCatalogFile();
        if (!file.IsValid())
            return;
        TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
        if (manager.IsTemplateLoaded(file)) {
            TB_LeftTreeCtrlCommandsDetail::Warn(UT_String(), TreeText("IDS_TB_DUPLICATE_CATALOG_OPEN"));
            continue;
        }
        if (TB_CatalogRootNode* root = manager.OpenGlobalRootNode(file, true)) {
            AddRootCatalog(root, nullptr);
            return;
        }
        TB_LeftTreeCtrlCommandsDetail::Warn(
            UT_String(), UT_FormatMessage(TreeText("IDS_TB_CANT_OPEN_CATALOG"), file.GetDisplayFilePath()));
    }
}

void TB_LeftTreeCtrl::OnUpdateCloseLibrary(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(TB_LeftTreeCtrlCommandsDetail::GlobalRootOf(GetSelectedItemElem()) != nullptr);
}

void TB_LeftTreeCtrl::OnCloseLibrary()
{
    // A copy, not a reference as in the other commands, because RemoveTBItem takes the element out
    // of the collection while it is still being used.
    const TB_ItemElem element = GetSelectedItemElem();
    TB_CatalogRootNode* root = TB_LeftTreeCtrlCommandsDetail::GlobalRootOf(element);
    if (!root)
        return;
    // Closing never saves: "Yes" drops the changes.
    if (root->IsSomethingModified() && !TB_LeftTreeCtrlCommandsDetail::AskYesNo("IDS_TB_CLOSE_MODIFIED_LIBRARY"))
        return;
    LeaveTemplateScene();
    // Undo entries may refer to nodes of this library, so the history is dropped before the nodes
    // are.
    if (m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->ClearAll();
    // The row goes before the root node is deleted, so the tree has no row left for a node that is
    // gone. The context item is the library's row here, set when the selection was read.
    RemoveTBItem(element, GetItemId(m_contextItem));
    TB_TemplateMgr::GetInstance().DeleteRootNode(root);
    GetRightPane()->ClearListCtrl();
}

void TB_LeftTreeCtrl::OnUpdateRefresh(GUT_CmdUI* cmdUI)
{
    const TB_ItemElem& element = GetSelectedItemElem();
    // Reloading is offered for locked elements only; OnLock calls ReloadRoot directly and is not
    // bound by this.
    cmdUI->SetEnabled(element.GetNode() && element.IsLocked());
}

void TB_LeftTreeCtrl::OnRefresh()
{
    ReloadRoot();
}

// Rebuilds the selected node's whole library and returns its root, or null when the selection is
// not in a global library. Pointers to the library's old nodes and rows must not be kept across
// this call.
TB_CatalogRootNode* TB_LeftTreeCtrl::ReloadRoot()
{
    const TB_Node* node = GetSelectedItemElem().GetNode();
    if (!node)
        return nullptr;
    // The path is taken as text while the node still exists. After the reload it is the only way
    // to find the same catalog among the new nodes.
    const UT_String path = node->GetFullDisplayName();
    TB_CatalogRootNode* root = const_cast<TB_Node*>(node)->GetRoot();
    if (!root || !root->IsGlobal())
        return nullptr;
    const TB_ItemId rootKey = m_items.Find(root->GetId());
    LeaveTemplateScene();
    if (root->IsSomethingModified() && m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->ClearAll();
    TB_LeftTreeCtrlItem* rootItem = ItemOf(rootKey);
    // The neighbour has to be read before the row is removed; it marks the place where the
    // reloaded library is put back.
    TB_LeftTreeCtrlItem* sibling = rootItem ? rootItem->PreviousSibling() : nullptr;
    RemoveTBItem(m_items.At(rootKey), rootKey);
    // If the reload yields nothing, the old root stays in use and its row is built again, so the
    // library does not vanish from the tree.
    if (TB_CatalogRootNode* reloaded = TB_TemplateMgr::GetInstance().ReloadRootNode(root))
        root = reloaded;
    TB_LeftTreeCtrlItem* item = sibling ? AddRootCatalog(root, sibling) : nullptr;
    if (!sibling) {
        // The first item of the top level is the project's; a library never comes before it.
        const TB_ItemId id = m_items.Add(TB_ItemElem(root));
        item = new TB_LeftTreeCtrlItem(id, this, nullptr);
        insertTopLevelItem(0, takeTopLevelItem(indexOfTopLevelItem(item)));
        // The collection entry is linked to its row before the row is set up and filled. The
        // second setup follows the filling, so the row's state is taken again once its children
        // are there.
        m_items.At(id).SetTreeItem(item);
        item->setup();
        PopulateItem(item);
        item->setup();
    }
    // A catalog that no longer exists under its old path cannot be found, and the library root is
    // selected instead.
    const TB_Node* target = root->Find(path);
    SelectNode(target ? target : root, false);
    return root;
}

// --- properties and the shipped catalog ---

void TB_LeftTreeCtrl::OnUpdateProperty(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(GetSelectedItemElem().GetNode() != nullptr);
}

void TB_LeftTreeCtrl::OnProperty()
{
    const TB_Node* node = GetSelectedItemElem().GetNode();
    if (!node)
        return;
    // The message describes the library that contains the selected node, so a nested catalog shows
    // the name and file of its library.
    const TB_CatalogRootNode* root = node->GetRoot();
    const PL_FileSpec file = root ? root->GetFileName() : PL_FileSpec();
    const UT_String where = file.IsValid() ? file.GetDisplayFilePath() : TreeText("IDS_TB_UNKNOWN_CATALOG_PATH");
    UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                  UT_FormatMessage(TreeText("IDS_TB_CATALOG_PROPERTY"), root ? root->GetName() : UT_String(), where));
}

void TB_LeftTreeCtrl::OpenTemplateLibrary()
{
    // The manager's resource catalog has priority; the shipped one is used only when that is not
    // valid.
    PL_FileSpec catalog = TB_TemplateMgr::GetResourceCatalog();
    if (!catalog.IsValid())
        catalog = PL_FileSpec(RM_GetResourcePath(UT_String(TB_LeftTreeCtrlCommandsDetail::kShippedCatalog)));
    TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
    // A library that is already loaded is left alone, so calling this again adds no second row.
    if (!catalog.IsValid() || manager.IsRootNodeLoaded(catalog.GetFilePath()))
        return;
    // Only an opened catalog changes the list of libraries, and then only the list needs writing.
    if (TB_CatalogRootNode* root = manager.OpenGlobalRootNode(catalog, true)) {
        AddRootCatalog(root, nullptr);
        manager.StorePreferenceList();
    }
}
