/*
 * Runs the exposure-sheet window as a thin shell around a controller that it creates, owns and
 * deletes. Command slots mainly forward to the controller, while their update twins read its state
 * and set the action's enabled state, check mark or label. The current column, frame and selection
 * live in the global cell iterator, which level stepping changes and then announces to its
 * observers. Scene functions read the current project afresh on each call and keep no scene
 * pointer. Selection updates are collected and run once from the event loop.
 */
#include "app/dopesheet/CDopeSheetView.h"

#include "app/dopesheet/DS_AdvancedColumnateDlg.h"
#include "app/dopesheet/DS_CellDialogs.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_ElementDialogs.h"
#include "app/dopesheet/DS_SLTListBox.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

#include <memory>

namespace {

int DopeSheetViewLoadFlag(const char* section)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(section), UT_String(""), 0);
}

// Writes the flag as 1 or 0 under the same section and key that DopeSheetViewLoadFlag reads, so
// the two must change together.
void DopeSheetViewStoreFlag(const char* section, bool value)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String(section), UT_String(""), value ? 1 : 0);
}

} // namespace

CDopeSheetView::CDopeSheetView(QWidget* parent) : QMainWindow(parent, Qt::Window), m_impl(new DS_DopeSheetViewImpl())
{
    // Set before RegisterTarget, because the window serves the sheet's actions as a target known
    // by its name.
    setObjectName(QString::fromLatin1(s_objectName));
    UpdateTitle();
    // Only the button bar docks, at the top, where it stays; the window offers no menu of its bars.
    setDockOptions(QMainWindow::AnimatedDocks);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The controller learns its window here and its two layout flags below, all before
    // CreateDopeSheetView, so that the view is built with the stored layout instead of being
    // changed afterwards.
    m_impl->SetView(this);
    GUT_ActionTargetList::RegisterTarget(this);
    connect(m_impl->GetRefreshTimer(), &QTimer::timeout, this, &CDopeSheetView::OnTimer);
    m_impl->SetShowElementList(DopeSheetViewLoadFlag(s_elementListSection) != 0);
    m_impl->SetShowLightTable(DopeSheetViewLoadFlag(s_lightTableSection) != 0);
    m_impl->CreateDopeSheetView();
}

CDopeSheetView::~CDopeSheetView()
{
    // The controller goes first, so that none of its callbacks reaches a window half destroyed.
    delete m_impl;
    // Methods that test m_impl take null as having no controller, so a call that still arrives
    // during the rest of the teardown returns quietly instead of using the deleted object.
    m_impl = nullptr;
    GUT_ActionTargetList::UnregisterTarget(this);
}

// --- entry points of the shell ---

void CDopeSheetView::UpdateTitle()
{
    // With no project or no current scene the name stays empty, and the caption is still set from
    // the same format.
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    const UT_String name = scene ? scene->GetName() : UT_String();
    setWindowTitle(
        UT_FormatMessage(UT_LoadString(UT_String("IDS_QDT_DOPESHEET_TITLE"), "Localizable"), name).ToQString());
}

void CDopeSheetView::NextLevel()
{
    StepLevel(true);
}

void CDopeSheetView::PreviousLevel()
{
    StepLevel(false);
}

// Steps on a copy of the global iterator. When there is no further level the function returns
// before the copy is written back, so the global selection stays as it was and no observer is
// called.
void CDopeSheetView::StepLevel(bool next)
{
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const bool moved = next ? cells.NextLevelUnbounded() : cells.PreviousLevelUnbounded();
    if (!moved)
        return;
    cells.SetSelection(cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup));
    AS_GlobalCellIteratorObservable.CopySelection(cells);
    // Comes after CopySelection, so that observers who read the global iterator find the new
    // column selected.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

// Frames run down the grid's rows, so Down steps forward and Up steps back.
void CDopeSheetView::NextFrame()
{
    SendKeyToGrid(Qt::Key_Down);
}

void CDopeSheetView::PrevFrame()
{
    SendKeyToGrid(Qt::Key_Up);
}

// Lets the grid handle the step just as it handles a real arrow key, with no second copy of its
// navigation rules here. sendEvent returns only after delivery, which is why the event can live on
// the stack.
void CDopeSheetView::SendKeyToGrid(int key)
{
    if (!m_impl || !m_impl->GetGrid())
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(m_impl->GetGrid(), &press);
}

// Requests add up until the timer fires: calls with false, true and false in one turn of the event
// loop give a single update that scrolls.
void CDopeSheetView::UpdateSelection_deferred(bool scroll)
{
    m_selectionUpdateScroll = m_selectionUpdateScroll || scroll;
    // One timer shot is already queued and will read the scroll flag when it runs, so a second one
    // is not needed.
    if (m_selectionUpdatePending)
        return;
    m_selectionUpdatePending = true;
    QTimer::singleShot(0, this, &CDopeSheetView::DoUpdateSelection_deferred);
}

void CDopeSheetView::DoUpdateSelection_deferred()
{
    // Cleared before the update runs, so that a request made from inside UpdateSelection queues a
    // new pass instead of being taken as already covered.
    m_selectionUpdatePending = false;
    if (m_impl)
        m_impl->UpdateSelection(m_selectionUpdateScroll);
    m_selectionUpdateScroll = false;
}

void CDopeSheetView::Register()
{
    if (m_impl)
        m_impl->Register();
}

void CDopeSheetView::UnRegister()
{
    if (m_impl)
        m_impl->UnRegister();
}

void CDopeSheetView::SetLightTableCtrl(DS_StaticLightTableControl* control)
{
    m_impl->SetLightTableCtrl(control);
}

// Without a strip the request is dropped, and the key is not kept for later.
void CDopeSheetView::Add2Slt(const AS_DrawingKey& key)
{
    if (DS_SLTListBox* strip = m_impl->GetLightTableList())
        strip->AddDrawing(key);
}

bool CDopeSheetView::IsDoDrag() const
{
    return m_impl && m_impl->IsDoDrag();
}

int CDopeSheetView::GetGrabberControl() const
{
    return m_impl ? m_impl->GetGrabberControl() : 0;
}

// --- the scene list ---

int CDopeSheetView::GetNumberOfScenes() const
{
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    return project ? static_cast<int>(project->GetNumberOfDopeSheets()) : 0;
}

// The range test also covers a missing project: the count is then 0, every index fails, and the
// project pointer below is not touched.
QString CDopeSheetView::GetSceneName(int index) const
{
    if (index < 0 || index >= GetNumberOfScenes())
        return {};
    return CAnimationSetObj::s_pAS->GetDopeSheetAt(static_cast<std::size_t>(index))->GetName().ToQString();
}

// With three scenes the results 0 to 2 are positions and 3 means no match. That value equals no
// valid index, so BuildSceneMenu checks no item and SetCurrentScene accepts any scene. Without a
// project the result is 0.
int CDopeSheetView::GetCurrentScene() const
{
    const int count = GetNumberOfScenes();
    for (int index = 0; index < count; ++index)
        if (CAnimationSetObj::s_pAS->GetDopeSheetAt(static_cast<std::size_t>(index)) ==
            CAnimationSetObj::s_pAS->GetCurrentDopeSheet())
            return index;
    return count;
}

// Choosing the scene that is already current does nothing, which spares the receivers a change
// notice without a change.
void CDopeSheetView::SetCurrentScene(int index)
{
    if (index < 0 || index >= GetNumberOfScenes() || index == GetCurrentScene())
        return;
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = project->GetDopeSheetAt(static_cast<std::size_t>(index));
    project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
    // Sent after the project has switched, so that receivers who ask for the current scene get the
    // new one.
    project->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged, *scene);
}

// The menu belongs to the given parent as a Qt child. A caller that needs it only briefly deletes
// it sooner, as OnShowSceneList does; otherwise menus pile up until the parent goes.
QMenu* CDopeSheetView::BuildSceneMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    const int current = GetCurrentScene();
    for (int index = 0; index < GetNumberOfScenes(); ++index) {
        QAction* item = menu->addAction(GetSceneName(index));
        item->setData(index);
        item->setCheckable(true);
        item->setChecked(index == current);
    }
    return menu;
}

// --- slots ---

void CDopeSheetView::OnTimer()
{
    if (m_impl)
        m_impl->UpdateRandomThumbnail();
}

// Called after changes that can bring other cells into view: the two layout toggles and a resize.
// It passes no particular colour, since the reason for the refresh is the layout.
void CDopeSheetView::QueueVisibleThumbnails()
{
    if (m_impl)
        m_impl->UpdateRefreshList(DS_DopeSheetViewImpl::kRefreshRebuilt, CM_kNoColorId);
}

// Reads the state from the controller, inverts it, applies it and then stores it, so that the
// constructor of the next window finds the user's choice.
void CDopeSheetView::OnHideQDTListBox()
{
    const bool show = !m_impl->GetShowElementList();
    m_impl->SetShowElementList(show);
    DopeSheetViewStoreFlag(s_elementListSection, show);
    QueueVisibleThumbnails();
}

void CDopeSheetView::OnUpdateHideQDTListBox(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowElementList(), true);
}

// Follows the same steps as OnHideQDTListBox, with its own preference section.
void CDopeSheetView::OnHideStaticLigthTable()
{
    const bool show = !m_impl->GetShowLightTable();
    m_impl->SetShowLightTable(show);
    DopeSheetViewStoreFlag(s_lightTableSection, show);
    QueueVisibleThumbnails();
}

void CDopeSheetView::OnUpdateHideStaticLigthTable(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowLightTable(), true);
}

void CDopeSheetView::OnDopeSheetShowBmp()
{
    m_impl->DopeSheetShowBmp();
}

void CDopeSheetView::OnUpdateDopeSheetShowBmp(GUT_CmdUI* cmdUI)
{
    cmdUI->SetCheck(m_impl->GetShowThumbnails(), true);
}

void CDopeSheetView::OnUpdateallthumbnails()
{
    m_impl->UpdateAllunSynchronizedThumbnails();
}

void CDopeSheetView::OnUpdateUpdateallthumbnails(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->GetShowThumbnails() && m_impl->GetGrid() != nullptr);
}

void CDopeSheetView::OnShowSceneList()
{
    // The chosen action belongs to this menu, so its data must be read before the menu is
    // destroyed at the end of the function. exec blocks until the menu closes and returns null
    // when it is dismissed, which leaves the scene unchanged.
    std::unique_ptr<QMenu> menu(BuildSceneMenu(this));
    const QAction* chosen = menu->exec(QCursor::pos());
    if (chosen)
        SetCurrentScene(chosen->data().toInt());
}

// Shows the grid's own menu at the pointer. Unlike the scene menu, it is not deleted here.
void CDopeSheetView::OnShowContextMenu()
{
    if (!m_impl || !m_impl->GetGrid())
        return;
    if (QMenu* menu = m_impl->GetGrid()->GetElementMenu())
        menu->exec(QCursor::pos());
}

// --- events ---

void CDopeSheetView::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    // Passes the keyboard focus on to the grid, so that keys act on the cells as soon as the
    // window is focused.
    if (m_impl && m_impl->GetGrid())
        m_impl->GetGrid()->setFocus();
}

void CDopeSheetView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    QueueVisibleThumbnails();
}

// --- element commands ---

namespace CDopeSheetViewCommands {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

// The level shown in the global cell iterator's current column.
AS_DopeSheetLevelObj* CurrentLevel()
{
    return AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
}

} // namespace CDopeSheetViewCommands

// Asks a temporary copy of the global iterator, so the query leaves the shared position alone. The
// update slots treat a negative result as no current column.
int CDopeSheetView::CurrentColumn() const
{
    return AS_DopeSheetCellIterator(AS_GlobalCellIteratorObservable)
        .GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup)
        .GetIndex();
}

// Offers the next free name, a count of 1 and the vector kind as defaults. Any dialog result other
// than 1 leaves the scene unchanged.
void CDopeSheetView::OnDopeSheetAddElement()
{
    UT_String name;
    m_impl->BuildNextLevelName(name);
    CAddLevelDlg dialog(this);
    dialog.SetName(name);
    dialog.SetNumber(1);
    dialog.SetType(CAddLevelDlg::kVector);
    dialog.Attach(m_impl->GetCurrentDopeSheet());
    if (dialog.Exec() != 1)
        return;
    const int kind = dialog.GetType();
    const unsigned count = unsigned(dialog.GetNumber());
    // Tested after the dialog, because the kind is known only then. A media link is refused while
    // the current scene is a template.
    if (kind == CAddLevelDlg::kMediaLink && CAnimationSetObj::s_pAS && CAnimationSetObj::s_pAS->IsCurrDSaTemplate()) {
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), CDopeSheetViewCommands::Text("IDS_NO_TEMPLATE_EDIT"));
        return;
    }
    // The range test relies on the order of the dialog's kinds: whatever lies from kVector to
    // kMediaLink becomes an ordinary level. A kind added between the two takes this path too, and
    // one that matches neither branch adds nothing.
    if (kind >= CAddLevelDlg::kVector && kind <= CAddLevelDlg::kMediaLink)
        m_impl->DopeSheetAddLevel(count, dialog.GetName(), kind, 20);
    else if (kind == CAddLevelDlg::kColorTransform || kind == CAddLevelDlg::kClip)
        m_impl->DopeSheetAddFxLevel(count, dialog.GetName(), kind, 20);
}

void CDopeSheetView::OnUpdateDopeSheetAddElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->GetCurrentDopeSheet() != nullptr);
}

void CDopeSheetView::OnDopeSheetRenameElement()
{
    m_impl->DopeSheetRenameLevel();
}

void CDopeSheetView::OnUpdateDopeSheetRenameElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->GetVisibleNumber() > 0);
}

void CDopeSheetView::OnDopeSheetDeleteElement()
{
    m_impl->DopeSheetDeleteElement();
}

// The scene decides, asked with a list that holds just the current level. The two pointer tests
// come first, so the question is put only when both exist.
void CDopeSheetView::OnUpdateDopeSheetDeleteElement(GUT_CmdUI* cmdUI)
{
    const AS_DopeSheetLevelObj* level = CDopeSheetViewCommands::CurrentLevel();
    const CDopeSheetObj* scene = m_impl->GetCurrentDopeSheet();
    cmdUI->SetEnabled(level && scene && scene->CanDeleteLevelList({level->GetLevelId()}));
}

void CDopeSheetView::OnCloneColumn()
{
    m_impl->CloneColumn();
}

void CDopeSheetView::OnUpdateCloneColumn(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsClonable());
}

void CDopeSheetView::OnInsertLevelAnnotation()
{
    m_impl->InsertLevelAnnotation();
}

// Sets only the label, which offers an update when the level already has a note. The enabled state
// is not touched here.
void CDopeSheetView::OnUpdateInsertLevelAnnotation(GUT_CmdUI* cmdUI)
{
    cmdUI->SetText(
        CDopeSheetViewCommands::Text(m_impl->GetLevelAnnotation().empty() ? "IDS_INSERT_ANNOT" : "IDS_UPDATE_ANNOT"));
}

void CDopeSheetView::OnHideThisElement()
{
    m_impl->HideCurrent();
}

// Needs more than one visible element, so that hiding this one leaves at least one column in the
// sheet.
void CDopeSheetView::OnUpdateHideThisElement(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CurrentColumn() != -1 && m_impl->GetVisibleNumber() > 1);
}

void CDopeSheetView::OnHideAllOthers()
{
    m_impl->HideAllOthers();
}

void CDopeSheetView::OnUpdateHideAllOthers(GUT_CmdUI* cmdUI)
{
    OnUpdateHideThisElement(cmdUI);
}

void CDopeSheetView::OnShowAllElements()
{
    m_impl->ShowAll();
}

// With 5 elements of which 3 are visible the command is enabled; with all 5 visible there is
// nothing to bring back.
void CDopeSheetView::OnUpdateShowAllElements(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->GetVisibleNumber() != m_impl->GetNumberOfElements());
}

// The window's arrange commands say where the element goes; the controller's are named the other way round.
void CDopeSheetView::OnElementBringToFront()
{
    m_impl->ElementSendToBack();
}

// The front is the end of the column order, so the last element cannot go further.
// OnUpdateElementBringForward shares this rule, since a single step forward has the same limit.
void CDopeSheetView::OnUpdateElementBringToFront(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CurrentColumn() >= 0 && !m_impl->IsLastElement());
}

void CDopeSheetView::OnElementSendToBack()
{
    m_impl->ElementBringToFront();
}

// Column 0 is already at the back and a negative column means none, so both fail the same test.
// OnUpdateElementSendBackward shares it.
void CDopeSheetView::OnUpdateElementSendToBack(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CurrentColumn() > 0);
}

void CDopeSheetView::OnElementBringForward()
{
    m_impl->ElementSendBackward();
}

void CDopeSheetView::OnUpdateElementBringForward(GUT_CmdUI* cmdUI)
{
    OnUpdateElementBringToFront(cmdUI);
}

void CDopeSheetView::OnElementSendBackward()
{
    m_impl->ElementBringForward();
}

void CDopeSheetView::OnUpdateElementSendBackward(GUT_CmdUI* cmdUI)
{
    OnUpdateElementSendToBack(cmdUI);
}

void CDopeSheetView::OnChangeElementColor()
{
    m_impl->ChangeColorUI();
}

void CDopeSheetView::OnDefaultElementColor()
{
    m_impl->DefaultElementColor();
}

void CDopeSheetView::OnUpdateDefaultElementColor(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CDopeSheetViewCommands::CurrentLevel() != nullptr);
}

void CDopeSheetView::OnResetWidth()
{
    m_impl->ResetWidth();
}

void CDopeSheetView::OnUpdateResetWidth(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->GetCurrentDopeSheet() != nullptr);
}

// --- cell and exposure commands ---

bool CDopeSheetView::CellCommandsEnabled() const
{
    return m_impl->IsCellLevelColumn() && m_impl->SelectionWithCells();
}

// Only 1 counts as after; any other value inserts before. With the grid at row 4, after gives
// position 5 and before gives 4. A grid without a current index reports row -1, which is raised to
// 0, and a missing grid also gives 0.
void CDopeSheetView::OnDopeSheetAddFrame(int count, int after)
{
    const int row = m_impl->GetGrid() ? std::max(0, m_impl->GetGrid()->currentIndex().row()) : 0;
    m_impl->DopeSheetAddFrame(unsigned(count), row + (after == 1 ? 1 : 0), after == 1);
}

// The selection picks one of three ways: several columns get empty cells, several rows of one
// column get named cells, and a single cell opens a dialog that asks for the details. Both direct
// ways insert before the selection, one cell per selected row.
void CDopeSheetView::OnInsertCells()
{
    const DD_DropMode insert(DD_DropMode::eInsert);
    // Without a grid the zeros stand and read as a single cell, so the dialog is shown.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (m_impl->GetGrid())
        m_impl->GetGrid()->GetCellRange(top, left, bottom, right);
    // Both ends count: rows 3 to 7 give 5. The lower limit of 1 is applied before the conversion,
    // since a negative count would become a huge unsigned number.
    const unsigned rows = unsigned(std::max(1, bottom - top + 1));
    if (left != right) {
        m_impl->DopeSheetAddEmptyCell(insert, rows, true);
        return;
    }
    if (rows > 1) {
        // Puts the current frame on the first selected row before the cells are created, as it may
        // stand elsewhere in the selection.
        AS_GlobalCellIteratorObservable.SetCurrentFrame(top);
        m_impl->DopeSheetCreateNamedCell(insert, rows, true);
        return;
    }
    CCreateCellDialog dialog(m_impl->IsVectorColumn(), nullptr);
    dialog.SetBefore(true);
    dialog.SetNumber(1);
    if (dialog.Exec() != 1)
        return;
    // Inserting in all elements wins over the named choice, which is then ignored. The dialog's
    // flag says before while OnDopeSheetAddFrame takes after, hence the swapped 0 and 1.
    if (dialog.GetInAllElements())
        OnDopeSheetAddFrame(dialog.GetNumber(), dialog.GetBefore() ? 0 : 1);
    else if (dialog.GetNamed())
        m_impl->DopeSheetCreateNamedCell(insert, unsigned(dialog.GetNumber()), dialog.GetBefore());
    else
        m_impl->DopeSheetAddEmptyCell(insert, unsigned(dialog.GetNumber()), dialog.GetBefore());
}

// A single selected cell makes OnInsertCells open its dialog, so the label differs from the one
// used when it inserts at once.
void CDopeSheetView::OnUpdateInsertCells(GUT_CmdUI* cmdUI)
{
    cmdUI->SetText(CDopeSheetViewCommands::Text(m_impl->OnlyOneCellSelected() ? "IDS_INSERT_DOT" : "IDS_INSERT_NODOT"));
}

void CDopeSheetView::OnDopeSheetRenameCell()
{
    m_impl->DopeSheetRenameCell();
}

void CDopeSheetView::OnUpdateDopeSheetRenameCell(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->SelectionWithCells() && m_impl->OnlyOneCellSelected() && m_impl->HasDrawing());
    // A column that is neither vector nor bitmap gets no new text, so the action keeps the label
    // it had.
    if (m_impl->IsVectorColumn())
        cmdUI->SetText(CDopeSheetViewCommands::Text("IDS_DS_RENAME_DRAWING"));
    else if (m_impl->IsBitmapColumn())
        cmdUI->SetText(CDopeSheetViewCommands::Text("IDS_DS_RENAME_IMAGE"));
}

void CDopeSheetView::OnInsertCellAnnotation()
{
    m_impl->InsertCellAnnotation();
}

void CDopeSheetView::OnUpdateInsertCellAnnotation(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->OnlyOneCellSelected() && (m_impl->IsBitmapColumn() || m_impl->IsVectorColumn()) &&
                      m_impl->SelectionWithCells());
    // The note is looked up at the current column and frame, and it chooses the label even when
    // the command is disabled.
    const bool noted =
        !m_impl->GetCellAnnotation(CurrentColumn(), AS_GlobalCellIteratorObservable.GetCurrentFrame()).empty();
    cmdUI->SetText(CDopeSheetViewCommands::Text(noted ? "IDS_UPDATE_CELL_ANNOT" : "IDS_INSERT_CELL_ANNOT"));
}

void CDopeSheetView::OnLockDrawing()
{
    m_impl->LockDrawing();
}

// CheckLockSelection reports through its argument whether the cells are locked, and through its
// result whether they agree. A mixed selection disables the command; a locked one turns the label
// into the unlock text.
void CDopeSheetView::OnUpdateLockDrawing(GUT_CmdUI* cmdUI)
{
    bool locked = false;
    const bool uniform = m_impl->CheckLockSelection(locked);
    cmdUI->SetEnabled(uniform && !m_impl->IsEmpty() && m_impl->IsVectorColumn());
    cmdUI->SetText(CDopeSheetViewCommands::Text(locked ? "IDS_DS_UNLOCK" : "IDS_DS_LOCK"));
}

void CDopeSheetView::OnSetExposureTo1()
{
    m_impl->DopeSheetAddExposure(1);
}

void CDopeSheetView::OnSetExposureTo2()
{
    m_impl->DopeSheetAddExposure(2);
}

void CDopeSheetView::OnSetExposureTo3()
{
    m_impl->DopeSheetAddExposure(3);
}

// Passes -1, which cannot be an exposure length, where the three commands above pass their fixed
// 1, 2 or 3.
void CDopeSheetView::OnSetExposure()
{
    m_impl->DopeSheetAddExposure(-1);
}

void CDopeSheetView::OnUpdateSetExposure(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CellCommandsEnabled());
}

void CDopeSheetView::OnExtendExposure()
{
    m_impl->SetExposureTo();
}

// The controller fills both flags: one enables the command, the other selects the label for the
// case that needs more data from the user.
void CDopeSheetView::OnUpdateExtendExposure(GUT_CmdUI* cmdUI)
{
    bool available = false;
    bool asks = false;
    m_impl->UpdateSetExposureTo(available, asks);
    cmdUI->SetEnabled(available);
    cmdUI->SetText(CDopeSheetViewCommands::Text(asks ? "IDS_EXTEND_EXPOSURE_MORE_DATA" : "IDS_EXTEND_EXPOSURE_NODOT"));
}

void CDopeSheetView::OnAddExposure()
{
    m_impl->AddExposure();
}

void CDopeSheetView::OnUpdateAddExposure(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CellCommandsEnabled());
}

void CDopeSheetView::OnRemoveExposure()
{
    m_impl->RemoveExposure();
}

// The exposure is asked for only once CellCommandsEnabled holds, so a disabled command leaves the
// global position where it was. An exposure of 2 can be shortened; one of 1 cannot.
void CDopeSheetView::OnUpdateRemoveExposure(GUT_CmdUI* cmdUI)
{
    // Asking for the exposure moves the global position to the selection's top-left cell, as the command does.
    cmdUI->SetEnabled(CellCommandsEnabled() && m_impl->GetCurrentExposure() > 1);
}

void CDopeSheetView::OnCreateCycle()
{
    DS_CreateCycleDlg dialog(this);
    if (dialog.Exec() == 1)
        m_impl->CreateCycle(dialog.GetCycle());
}

void CDopeSheetView::OnUpdateCreateCycle(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CellCommandsEnabled());
}

// The dialog works on the global iterator and the project it is given, so its result is not read
// and nothing is passed to the controller, unlike in OnCreateCycle.
void CDopeSheetView::OnCreateAdvancedCycle()
{
    DS_AdvancedColumnateDlg dialog(AS_GlobalCellIteratorObservable, CAnimationSetObj::s_pAS, this);
    dialog.Exec();
}

// Asks for less than the simple cycle does: a column of cells is enough, even if the selection
// holds none.
void CDopeSheetView::OnUpdateCreateAdvancedCycle(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->IsCellLevelColumn());
}

void CDopeSheetView::OnMediaExtend()
{
    m_impl->MediaExtend();
}

void CDopeSheetView::OnUpdateMediaExtend(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_impl->CanExtendMedia());
}

void CDopeSheetView::OnUpdateDrawingsFromTemplate()
{
    m_impl->UpdateDrawingsFromTemplate();
}

void CDopeSheetView::OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}
