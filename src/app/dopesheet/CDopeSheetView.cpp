#include "app/dopesheet/CDopeSheetView.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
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

#include <memory>

namespace {

int DopeSheetViewLoadFlag(const char* section)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(section), UT_String(""), 0);
}

void DopeSheetViewStoreFlag(const char* section, bool value)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String(section), UT_String(""), value ? 1 : 0);
}

} // namespace

CDopeSheetView::CDopeSheetView(QWidget* parent) : QMainWindow(parent, Qt::Window), m_impl(new DS_DopeSheetViewImpl())
{
    setObjectName(QString::fromLatin1(s_objectName));
    UpdateTitle();
    // Only the button bar docks, at the top, where it stays; the window offers no menu of its bars.
    setDockOptions(QMainWindow::AnimatedDocks);
    setContextMenuPolicy(Qt::PreventContextMenu);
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
    m_impl = nullptr;
    GUT_ActionTargetList::UnregisterTarget(this);
}

// --- entry points of the shell ---

void CDopeSheetView::UpdateTitle()
{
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

void CDopeSheetView::StepLevel(bool next)
{
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const bool moved = next ? cells.NextLevelUnbounded() : cells.PreviousLevelUnbounded();
    if (!moved)
        return;
    cells.SetSelection(cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup));
    AS_GlobalCellIteratorObservable.CopySelection(cells);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

void CDopeSheetView::NextFrame()
{
    SendKeyToGrid(Qt::Key_Down);
}

void CDopeSheetView::PrevFrame()
{
    SendKeyToGrid(Qt::Key_Up);
}

void CDopeSheetView::SendKeyToGrid(int key)
{
    if (!m_impl || !m_impl->GetGrid())
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(m_impl->GetGrid(), &press);
}

void CDopeSheetView::UpdateSelection_deferred(bool scroll)
{
    m_selectionUpdateScroll = m_selectionUpdateScroll || scroll;
    if (m_selectionUpdatePending)
        return;
    m_selectionUpdatePending = true;
    QTimer::singleShot(0, this, &CDopeSheetView::DoUpdateSelection_deferred);
}

void CDopeSheetView::DoUpdateSelection_deferred()
{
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

QString CDopeSheetView::GetSceneName(int index) const
{
    if (index < 0 || index >= GetNumberOfScenes())
        return {};
    return CAnimationSetObj::s_pAS->GetDopeSheetAt(static_cast<std::size_t>(index))->GetName().ToQString();
}

int CDopeSheetView::GetCurrentScene() const
{
    const int count = GetNumberOfScenes();
    for (int index = 0; index < count; ++index)
        if (CAnimationSetObj::s_pAS->GetDopeSheetAt(static_cast<std::size_t>(index)) ==
            CAnimationSetObj::s_pAS->GetCurrentDopeSheet())
            return index;
    return count;
}

void CDopeSheetView::SetCurrentScene(int index)
{
    if (index < 0 || index >= GetNumberOfScenes() || index == GetCurrentScene())
        return;
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = project->GetDopeSheetAt(static_cast<std::size_t>(index));
    project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
    project->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged, *scene);
}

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

void CDopeSheetView::QueueVisibleThumbnails()
{
    if (m_impl)
        m_impl->UpdateRefreshList(DS_DopeSheetViewImpl::kRefreshRebuilt, CM_kNoColorId);
}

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

void CDopeSheetView::OnShowSceneList()
{
    std::unique_ptr<QMenu> menu(BuildSceneMenu(this));
    const QAction* chosen = menu->exec(QCursor::pos());
    if (chosen)
        SetCurrentScene(chosen->data().toInt());
}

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
    if (m_impl && m_impl->GetGrid())
        m_impl->GetGrid()->setFocus();
}

void CDopeSheetView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    QueueVisibleThumbnails();
}
