/*
 * Carries out the commands that change or inspect what the list shows: rename, delete, import,
 * template editing, copy and paste, and properties. Handlers named OnUpdate set the text and
 * enabled state of an action, and several of the handlers that act test their own conditions
 * again. Changes to nodes and drawings go through command objects, so that the project's undo
 * manager can take them back. Scene switches set the project's current scene first and notify its
 * listeners afterwards. EditMediaNode stores the project scene it leaves in m_returnScene, where
 * the return action later looks it up.
 */
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PropertyDialog.h"
#include "app/library/TB_RightListCtrl.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/library/TB_CatalogNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_Utilities.h"
#include "document/media/MMX_Util.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileChecks.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QTreeWidget>

namespace TB_RightListCtrlEditingDetail {

UT_String Text(const char* key, const char* table = "TB_Strings")
{
    return UT_LoadString(UT_String(key), table);
}

// A node id alone is not enough, because the node behind it must also be found. A row can fail
// both this test and IsDrawingRow, so callers cannot treat one as the opposite of the other.
bool IsNodeRow(const TB_ItemElem& element)
{
    return element.HasNodeId() && element.GetNode() != nullptr;
}

bool IsDrawingRow(const TB_ItemElem& element)
{
    return !element.HasNodeId() && element.GetDrawingId() != -1 && element.GetDrawingObj() != nullptr;
}

// A name the library can keep: a valid file name with a base of at least one character.
bool IsValidBaseName(const UT_String& base)
{
    return !base.empty() && ValidateQDSName(base);
}

// A template file that is not one (no signature, no known version) would only fail later, at every drop.
bool IsUsable(const TB_Node& node)
{
    // Nodes of other kinds pass without a check; a template of this type needs a store version
    // above 0.
    const auto* quenDala = dynamic_cast<const TB_QuenDalaTemplate*>(&node);
    return !quenDala || quenDala->GetStoreVersion() > 0;
}

// Cuts at the last dot: "walk.old.tpl" gives "walk.old", ".tpl" gives an empty base, and a name
// without a dot comes back whole.
UT_String BaseNameOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return UT_String(dot < 0 ? name : name.left(dot));
}

} // namespace TB_RightListCtrlEditingDetail

using TB_RightListCtrlEditingDetail::IsDrawingRow;
using TB_RightListCtrlEditingDetail::IsNodeRow;

// Takes the scene from the global current project, not from m_project, and gives a default id when
// there is no project or no current scene.
AS_DopeSheetId TB_RightListCtrl::CurrentSceneId() const
{
    const CAnimationSetObj* current = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = current ? current->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

void TB_RightListCtrl::SwitchToScene(AS_DopeSheetId scene)
{
    // Listeners are told only after the project has accepted the scene, so they find the new one
    // as current.
    if (!m_project || !m_project->SetCurrentDopeSheet(scene))
        return;
    if (AS_DopeSheetNotifProxy* proxy = m_project->GetDopeSheetNotifProxy())
        proxy->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                               *m_project->GetCurrentDopeSheet());
}

// --- update routines ---

void TB_RightListCtrl::UpdateGenericParentNode(GUT_CmdUI* cmdUI)
{
    // The container being shown decides, not the selected row, so imports stay available in an
    // empty catalog and are off in a locked one.
    const TB_ItemElem& shown = m_items.At(m_shownItem);
    cmdUI->SetEnabled(shown.GetNode() != nullptr && !shown.IsLocked());
}

// With checkLock false, a locked node keeps the action; the properties action uses this, as it
// merely displays the node.
void TB_RightListCtrl::UpdateGenericNodeSelected(GUT_CmdUI* cmdUI, bool checkLock)
{
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    cmdUI->SetEnabled(IsNodeRow(selected) && (!checkLock || !selected.IsLocked()));
}

// --- rename ---

void TB_RightListCtrl::OnUpdateContextRename(GUT_CmdUI* cmdUI)
{
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    if (IsDrawingRow(selected)) {
        cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_RENAME_DRAWING"));
        cmdUI->SetEnabled(true);
        return;
    }
    cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_RENAME_TEMPLATE"));
    cmdUI->SetEnabled(IsNodeRow(selected) && !selected.IsLocked());
}

void TB_RightListCtrl::OnContextRename()
{
    TB_RightListCtrlItem* row = GetSelectedRow();
    if (!row)
        return;
    const TB_ItemElem& element = m_items.At(row->GetItemId());
    // Repeats the rule of the update handler, since RefuseRename calls this method directly to
    // open the editor again.
    if (!IsDrawingRow(element) && (!IsNodeRow(element) || element.IsLocked()))
        return;
    activateWindow();
    row->rename(kNameColumn);
}

void TB_RightListCtrl::RefuseRename(TB_RightListCtrlItem* row, const char* table, const char* key)
{
    UT_MessageBox(UT_MessageHandler::kWarning, TB_RightListCtrlEditingDetail::Text("IDS_TB_RENAME_ERROR_TITLE"),
                  TB_RightListCtrlEditingDetail::Text(key, table));
    // The stored name goes back into the row first, so the reopened editor starts from it and not
    // from the refused text.
    SetItemText(row);
    OnContextRename();
}

void TB_RightListCtrl::OnItemRenamed(UI_MultipleListViewItem* item, int, const QString& text)
{
    auto* row = static_cast<TB_RightListCtrlItem*>(item);
    if (!row || UT_String(text) == GetItemText(row))
        return;
    if (text.isEmpty()) {
        RefuseRename(row, "TB_Strings", "IDS_TB_RENAME_EMPTY_ERROR");
        return;
    }
    const TB_ItemElem element = m_items.At(row->GetItemId());
    // A row that is no node is passed on only with a level, because RenameDrawing uses the level
    // without testing it.
    if (IsNodeRow(element))
        RenameNode(row, *element.GetNode(), text);
    else if (element.GetDrawingLevel())
        RenameDrawing(row, element, text);
}

void TB_RightListCtrl::RenameNode(TB_RightListCtrlItem* row, TB_Node& node, const QString& text)
{
    UT_String name(text);
    UT_String base = TB_RightListCtrlEditingDetail::BaseNameOf(text);
    // Text without a dot keeps the node's extension: "walk" on a "tpl" node becomes "walk.tpl"
    // with base "walk". Text with a dot is taken as typed, so "walk.old" keeps that ending and its
    // base is "walk".
    if (!text.contains(QLatin1Char('.'))) {
        base = name;
        name += u".";
        name += node.GetExtension();
    }
    // An empty base would become a file named by its extension alone.
    if (!TB_RightListCtrlEditingDetail::IsValidBaseName(base)) {
        RefuseRename(row, "DS_Strings", "IDS_INVALID_CHAR");
        return;
    }
    // The parent is asked about its own children; a node without a parent has no siblings to clash
    // with.
    if (node.GetParent() && node.GetParent()->IsDuplicateName(name)) {
        RefuseRename(row, "TB_Strings", "IDS_TB_RENAME_ALREADY_EXIST_ERROR");
        return;
    }
    TB_RenameNodeCommand command(node.GetId(), name, m_tree, CurrentSceneId());
    // Executed directly, so the rename happens even without a project; the inverse is then simply
    // destroyed instead of going to the undo manager.
    std::unique_ptr<UT_Command> inverse(command.Execute());
    if (m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->AddUndo(std::move(inverse),
                                                 TB_RightListCtrlEditingDetail::Text("IDS_TB_RENAME_COMMAND_LABEL"));
    sort();
}

void TB_RightListCtrl::RenameDrawing(TB_RightListCtrlItem*, const TB_ItemElem& element, const QString& text)
{
    const UT_String name(text);
    if (!ValidateQDSName(name)) {
        UT_MessageBox(UT_MessageHandler::kWarning, TB_RightListCtrlEditingDetail::Text("IDS_TB_RENAME_ERROR_TITLE"),
                      TB_RightListCtrlEditingDetail::Text("IDS_INVALID_CHAR", "DS_Strings"));
        OnContextRename();
        return;
    }
    AS_DrawingLevelObj* level = element.GetDrawingLevel();
    const AS_DopeSheetDrawingObj* other = level->GetDrawing(name);
    // Finding the drawing itself is no clash. If drawing 7 is being renamed and the level finds
    // the name on drawing 5, the rename stops; if it finds 7, it goes on.
    if (other && other->GetDrawingId() != element.GetDrawingId()) {
        UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                      UT_FormatMessage(TB_RightListCtrlEditingDetail::Text("IDS_CONTAIN_DRAWING", "DS_Strings"), name));
        return;
    }
    if (!m_project || !m_project->GetUndoRedoManager())
        return;
    DC_RenameDrawingCommand command(m_project, true, element.GetSceneId(), level->GetLevelId(), element.GetDrawingId(),
                                    name, AS_GlobalCellIteratorObservable, CurrentSceneId());
    m_project->GetUndoRedoManager()->ExecuteCommand(
        &command, TB_RightListCtrlEditingDetail::Text("IDS_RENAME_DRAWING", "DS_Strings"));
}

// --- delete ---

void TB_RightListCtrl::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    if (GetSelectedItemId() == TB_ItemId(0)) {
        cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_DELETE"));
        cmdUI->SetEnabled(false);
        return;
    }
    // With a row selected, the container decides the wording and the lock: a row shown under a
    // node is deleted as a template, anything else as a drawing.
    const TB_ItemElem& shown = m_items.At(m_shownItem);
    if (shown.GetNode()) {
        cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_DELETE_TEMPLATE"));
        cmdUI->SetEnabled(!shown.IsLocked());
        return;
    }
    cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_DELETE_DRAWING"));
    cmdUI->SetEnabled(true);
}

void TB_RightListCtrl::OnClear()
{
    DeleteSelection();
}

void TB_RightListCtrl::DeleteSelection()
{
    TB_RightListCtrlItem* row = GetSelectedRow();
    if (!row)
        return;
    // The position is noted before the delete, since row may be gone afterwards. With five rows,
    // deleting the one at 2 selects the row that moves up into 2; deleting the last, at 4, selects
    // the one at 3. A single row gives -1, and the null test below covers the list left without
    // rows.
    int position = index(row);
    if (position == count() - 1)
        --position;
    const TB_ItemElem element = m_items.At(row->GetItemId());
    if (IsNodeRow(element))
        DeleteNodeRow(*element.GetNode());
    else if (IsDrawingRow(element))
        DeleteDrawingRow(element);
    if (UI_MultipleListViewItem* next = itemAt(position))
        setSelected(next, true);
}

void TB_RightListCtrl::DeleteNodeRow(TB_Node& node)
{
    // A template whose scene is open for editing: the project goes back to its first scene first.
    if (const auto* quenDala = dynamic_cast<const TB_QuenDalaTemplate*>(&node)) {
        const AS_MediaObj* media = quenDala->GetMediaObj(false, false);
        if (media && m_project && m_project->GetCurrentDopeSheet() &&
            media->GetDopeSheet() == m_project->GetCurrentDopeSheet() && m_project->GetNumberOfDopeSheets() > 0)
            SwitchToScene(m_project->GetDopeSheetAt(0)->GetId());
    }
    // Built after the switch above, because CurrentSceneId is read at this point and must not name
    // the scene that is being deleted.
    TB_DeleteNodeCommand command(node, m_tree, CurrentSceneId());
    std::unique_ptr<UT_Command> inverse(command.Execute());
    if (m_project && m_project->GetUndoRedoManager())
        m_project->GetUndoRedoManager()->AddUndo(std::move(inverse),
                                                 TB_RightListCtrlEditingDetail::Text("IDS_TB_DELETE_COMMAND_LABEL"));
}

void TB_RightListCtrl::DeleteDrawingRow(const TB_ItemElem& element)
{
    if (!m_project || !m_project->GetUndoRedoManager())
        return;
    DC_DrawingSelection selection;
    selection.BuildSelectionFromDrawing(
        m_project, AS_DrawingKey(element.GetSceneId(), element.GetLevelId(), element.GetDrawingId()));
    // One exposed cell in any selected drawing is enough to bring up the question; an unused
    // drawing is deleted without asking.
    bool exposed = false;
    for (auto it = selection.BeginDrawing(); it != selection.EndDrawing(); ++it)
        exposed = exposed || it->BeginCell() != it->EndCell();
    if (exposed && UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                                 TB_RightListCtrlEditingDetail::Text("IDS_DRAWING_IS_EXPOSED"), UT_String(u"Yes"),
                                 UT_String(u"No")) == 0)
        return;
    const CDopeSheetObj* iteratorScene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    DC_RemoveDrawingCommand command(m_project, selection, true, AS_GlobalCellIteratorObservable,
                                    iteratorScene ? iteratorScene->GetId() : AS_DopeSheetId());
    m_project->GetUndoRedoManager()->ExecuteCommand(&command,
                                                    TB_RightListCtrlEditingDetail::Text("IDS_TB_DELETE_COMMAND_LABEL"));
}

// --- import ---

void TB_RightListCtrl::OnUpdateTbContextImportImage(GUT_CmdUI* cmdUI)
{
    UpdateGenericParentNode(cmdUI);
}

void TB_RightListCtrl::OnUpdateTbContextImportMovie(GUT_CmdUI* cmdUI)
{
    // The common rule runs first, as the test for the importer can only turn the action off.
    UpdateGenericParentNode(cmdUI);
    // Movies come in through the SWF importer; without it there is nothing to import them with.
    const DD_ImportServices::Swf* swf = DD_ImportServices::SwfHook().Get();
    if (!swf || !swf->IsInstalled())
        cmdUI->SetEnabled(false);
}

void TB_RightListCtrl::OnUpdateTbContextImportSound(GUT_CmdUI* cmdUI)
{
    UpdateGenericParentNode(cmdUI);
}

void TB_RightListCtrl::OnUpdateTbContextImportTemplate(GUT_CmdUI* cmdUI)
{
    UpdateGenericParentNode(cmdUI);
}

void TB_RightListCtrl::OnTbContextImportImage()
{
    // The image system has to be running before it can be asked for its file filter.
    if (!BM_System::Initialize())
        return;
    UT_String extension;
    UT_String filter;
    BM_System::GetExtensionAndFilterForImport(extension, filter);
    Import(filter, TB_RightListCtrlEditingDetail::Text("IDS_TB_IMPORT_IMAGE"));
}

void TB_RightListCtrl::OnTbContextImportMovie()
{
    const DD_ImportServices::Swf* swf = DD_ImportServices::SwfHook().Get();
    if (!swf || !swf->IsInstalled())
        return;
    Import(swf->GetFileFilter(), TB_RightListCtrlEditingDetail::Text("IDS_TB_IMPORT_MOVIE"));
}

void TB_RightListCtrl::OnTbContextImportSound()
{
    UT_String extension;
    UT_String filter;
    MMX_Util::MFCObtainDefaultExtensionAndFilterForImport(extension, filter);
    Import(filter, TB_RightListCtrlEditingDetail::Text("IDS_TB_IMPORT_SOUND"));
}

void TB_RightListCtrl::OnTbContextImportTemplate()
{
    Import(TB_RightListCtrlEditingDetail::Text("IDS_TB_TEMPLATE_FILTER"),
           TB_RightListCtrlEditingDetail::Text("IDS_TB_IMPORT_TEMPLATE"));
}

std::vector<PL_FileSpec> TB_RightListCtrl::AskImportFiles(const UT_String& filter)
{
    PL_FileSpec start;
    start.IFileSpec(PL_FileSpec::kUserFolder);
    return GUT_FileDialog::GetOpenFileName(true, start, filter, QApplication::activeWindow(), "LibraryImport",
                                           UT_String());
}

void TB_RightListCtrl::Import(const UT_String& filter, const UT_String& label)
{
    const std::vector<PL_FileSpec> files = AskImportFiles(filter);
    // Looked up after the dialog has closed, so the files go to the catalog that is selected at
    // that moment.
    TB_CatalogNode* catalog = SelectedTreeElem().GetCatalogNode();
    if (!catalog || files.empty() || !m_project || !m_project->GetUndoRedoManager())
        return;
    UT_UndoRedoManager& undo = *m_project->GetUndoRedoManager();
    // One group spans the loop, so a single undo takes back the whole import. Of three files with
    // a damaged second one, two nodes are added in one step and the second path is reported at the
    // end.
    UT_UndoMarkGuard mark(undo);
    UT_String skipped;
    for (const PL_FileSpec& file : files) {
        const int format = TB_Utilities::GetFileFormat(file.GetExtension());
        std::unique_ptr<TB_Node> node(format == TB_Node::kNotUsable ? nullptr
                                                                    : catalog->CreateNodeFromFile(file, format));
        if (!node || !TB_RightListCtrlEditingDetail::IsUsable(*node)) {
            skipped += u"\n";
            skipped += file.GetDisplayFilePath();
            continue;
        }
        TB_NewNodeCommand command(node.get(), m_tree, catalog->GetId(), node->GetName(), CurrentSceneId());
        // The node is destroyed before the command runs, so the command can rely only on what its
        // constructor took from it.
        node.reset();
        undo.ExecuteCommand(&command, label);
    }
    // Closed before the warning below, so the undo group is not held open while the user reads it.
    mark.Close(label);
    // A damaged template or a file of no kind the library holds is left out, and the user learns which.
    if (!skipped.empty())
        UT_MessageBox(UT_MessageHandler::kWarning, TB_RightListCtrlEditingDetail::Text("IDS_TB_ERROR_LABEL"),
                      UT_FormatMessage(TB_RightListCtrlEditingDetail::Text("IDS_TB_IMPORT_SKIPPED"), skipped));
}

// --- editing a template's scene ---

void TB_RightListCtrl::OnUpdateContextEdit(GUT_CmdUI* cmdUI)
{
    const TB_ItemElem& selected = m_items.At(GetSelectedItemId());
    cmdUI->SetEnabled(IsNodeRow(selected) && !selected.IsLocked() &&
                      selected.GetNode()->GetFileType() == TB_Node::kTemplate);
}

void TB_RightListCtrl::OnContextEdit()
{
    EditMediaNode(GetSelectedItemId());
}

// Opens a template's scene in place of the current one: the media is loaded, the scene gets its
// default levels, the way back is noted, and then the project switches and notifies its listeners.
// A node that is no template, or one that fails to load, leaves the current scene as it was.
void TB_RightListCtrl::EditMediaNode(const TB_ItemId& id)
{
    auto* node = dynamic_cast<TB_QuenDalaTemplate*>(m_items.At(id).GetNode());
    if (!node || node->GetFileType() != TB_Node::kTemplate || !m_project)
        return;
    AS_MediaObj* media = node->GetMediaObj(true, true);
    if (!media || !media->Load() || !media->GetDopeSheet())
        return;
    // The node counts as modified from the moment it is opened, whether or not the user changes
    // anything.
    node->SetModif(true);
    node->UpdateVersionId();
    media->GetDopeSheet()->AddDefaultLevels(m_project->GetCameraWidth(), m_project->GetCameraHeight());
    media->Edit();
    // Must run before the switch, and remembers project scenes only. Going from a scene to one
    // template and on to a second keeps the scene, so the return action leads there and not to the
    // first template.
    if (m_project->IsCurrDSaScene() && m_project->GetCurrentDopeSheet())
        m_returnScene = m_project->GetCurrentDopeSheet()->GetId();
    m_project->SetCurrentDopeSheet(media->GetDopeSheet(), CAnimationSetObj::kTemplateScene);
    if (AS_DopeSheetNotifProxy* proxy = m_project->GetDopeSheetNotifProxy())
        proxy->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                               *m_project->GetCurrentDopeSheet());
}

void TB_RightListCtrl::OnUpdateTbReturnToScene(GUT_CmdUI* cmdUI)
{
    if (!m_project || !m_project->IsCurrDSaTemplate()) {
        cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_RETURN_TO_SCENE_DISABLED"));
        cmdUI->SetEnabled(false);
        return;
    }
    // The remembered scene may never have been set or may be gone, in which case the first scene
    // is named. OnTbReturnToScene looks it up the same way, so the action leads where its text
    // says.
    const CDopeSheetObj* back = m_project->GetDopeSheet(m_returnScene);
    if (!back && m_project->GetNumberOfDopeSheets() > 0)
        back = m_project->GetDopeSheetAt(0);
    cmdUI->SetText(UT_FormatMessage(TB_RightListCtrlEditingDetail::Text("IDS_RETURN_TO_SCENE"),
                                    back ? back->GetName() : UT_String()));
    cmdUI->SetEnabled(true);
}

void TB_RightListCtrl::OnTbReturnToScene()
{
    if (!m_project || !m_project->IsCurrDSaTemplate())
        return;
    const CDopeSheetObj* back = m_project->GetDopeSheet(m_returnScene);
    if (!back && m_project->GetNumberOfDopeSheets() > 0)
        back = m_project->GetDopeSheetAt(0);
    if (back)
        SwitchToScene(back->GetId());
}

// --- copy and paste, through the tree ---

void TB_RightListCtrl::copy()
{
    if (m_tree && GetSelectedItemId() != TB_ItemId(0))
        m_tree->CopyToClipboard(m_items.At(GetSelectedItemId()));
}

void TB_RightListCtrl::updateCopy(GUT_CmdUI* cmdUI)
{
    cmdUI->SetText(TB_RightListCtrlEditingDetail::Text("IDS_TB_COPY_TEMPLATE"));
    if (GetSelectedItemId() != TB_ItemId(0))
        cmdUI->SetEnabled(IsNodeRow(m_items.At(GetSelectedItemId())));
}

void TB_RightListCtrl::paste()
{
    if (m_tree)
        m_tree->paste();
}

void TB_RightListCtrl::updatePaste(GUT_CmdUI* cmdUI)
{
    if (m_tree)
        m_tree->updatePaste(cmdUI);
}

// --- properties ---

void TB_RightListCtrl::OnUpdateTbContextProperties(GUT_CmdUI* cmdUI)
{
    UpdateGenericNodeSelected(cmdUI, false);
}

void TB_RightListCtrl::OnTbContextProperties()
{
    m_properties->Show();
    FillProperties(m_items.At(GetSelectedItemId()));
}

namespace TB_RightListCtrlEditingDetail {

// The template's levels, indented two spaces per depth below the first, with the frames of all their runs.
void FillDetails(QTreeWidget& details, const TB_QuenDalaTemplate& node)
{
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    // A template that cannot be read leaves the list empty instead of stopping the dialog.
    try {
        if (!node.GetDragLevelList(levels, descriptors, version))
            return;
    } catch (const std::exception&) {
        return;
    }
    if (!levels || !descriptors)
        return;
    for (unsigned i = 0; i < descriptors->CountObjectDescriptor(); ++i) {
        const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors->GetObjectDescriptor(i));
        if (!descriptor)
            continue;
        // Sums lengths and ignores starts, so gaps do not count: runs of 4 and 3 frames give 7,
        // wherever they begin.
        long frames = 0;
        for (unsigned run = 0; run < descriptor->CountSequences(); ++run) {
            long start = 0;
            long length = 0;
            descriptor->GetSequence(run, start, length);
            frames += length;
        }
        // Depth 1 gives no indent and depth 3 gives four spaces; the max keeps a depth of 0 from
        // producing a negative count.
        const QString indent(2 * std::max(0, descriptor->GetDepth() - 1), QLatin1Char(' '));
        // The tree widget owns the row, and the clear in FillProperties deletes it.
        auto* row = new QTreeWidgetItem(&details);
        row->setText(0, indent + TB_Utilities::GetLevelTypeAsString(descriptor).ToQString());
        row->setText(1, QString::number(frames));
        row->setTextAlignment(1, Qt::AlignRight);
    }
}

} // namespace TB_RightListCtrlEditingDetail

// Fills the dialog from one row, with a branch for nodes and one for everything else. The details
// list is emptied first, and a row that is no node gets its text fields blanked, so nothing of the
// previous row is left beside the new picture.
void TB_RightListCtrl::FillProperties(const TB_ItemElem& element)
{
    TB_PropertyDialog& dialog = *m_properties;
    dialog.GetDetailsListView()->clear();
    TB_Node* node = IsNodeRow(element) ? element.GetNode() : nullptr;
    if (!node) {
        for (auto setter :
             {&TB_PropertyDialog::SetArtistName, &TB_PropertyDialog::SetCopyright, &TB_PropertyDialog::SetFilename,
              &TB_PropertyDialog::SetType, &TB_PropertyDialog::SetVersion, &TB_PropertyDialog::SetModified,
              &TB_PropertyDialog::SetSource})
            (dialog.*setter)(QString());
        dialog.SetSize(0);
        AS_DopeSheetDrawingObj* drawing = IsDrawingRow(element) ? element.GetDrawingObj() : nullptr;
        const CDopeSheetObj* scene = element.GetDopeSheet();
        // CanvasPixmap takes the picture from the canvas just drawn on, so it follows directly
        // after a successful render; a failed one clears the picture.
        const bool rendered = drawing && scene && RenderDrawingThumbnail(drawing, scene->GetPalList(), true);
        dialog.SetPixmap(rendered ? CanvasPixmap() : QPixmap());
        return;
    }
    dialog.SetArtistName(node->GetArtistName().ToQString());
    dialog.SetCopyright(node->GetCopyright().ToQString());
    dialog.SetFilename(node->GetName().ToQString());
    dialog.SetSize(static_cast<long>(node->GetSize()));
    dialog.SetType(node->GetFileTypeAsString().ToQString());
    auto* file = dynamic_cast<TB_TemplateNode*>(node);
    // A value of -1 stands for an unknown time and shows as an empty field, as it does for a node
    // that is no TB_TemplateNode. A time of 86400 shows as 02/01/1970 where local time is UTC.
    const long modified = file ? file->GetModifTime() : -1;
    dialog.SetModified(modified == -1
                           ? QString()
                           : QDateTime::fromSecsSinceEpoch(modified).date().toString(QStringLiteral("dd/MM/yyyy")));
    const auto* quenDala = dynamic_cast<const TB_QuenDalaTemplate*>(node);
    dialog.SetVersion(quenDala ? QString::fromLocal8Bit(quenDala->GetVersion().c_str()) : QString());
    QString source;
    // Id 0 means no link and leaves the field empty. A link that resolves shows the full name of
    // its target, and one that does not, or a missing project, shows "unknown link".
    if (node->GetLinkSrcId() != UT_Id(0)) {
        const TB_NodeInterface* linked = m_project ? m_project->FindTemplateNode(node->GetLinkSrcId()) : nullptr;
        source = linked ? linked->GetFullDisplayName().ToQString() : QStringLiteral("unknown link");
    }
    dialog.SetSource(source);
    switch (node->GetFileType()) {
    case TB_Node::kSoundFile:
        dialog.SetPixmap(GetLargeSoundIcon());
        break;
    case TB_Node::kTemplate:
        // A template goes on into the next case, because it needs the thumbnail as well as its
        // level list.
        if (quenDala)
            TB_RightListCtrlEditingDetail::FillDetails(*dialog.GetDetailsListView(), *quenDala);
        [[fallthrough]];
    case TB_Node::kImageFile:
    case TB_Node::kMovieFile:
        dialog.SetPixmap(file && RenderTemplateThumbnail(file, true) ? CanvasPixmap() : QPixmap());
        break;
    default:
        break;
    }
}
