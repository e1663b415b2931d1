/*
 * Keeps a list window in step with the scenes of an animation set and turns user actions into
 * commands for the set's undo manager; only the current scene is set directly. Row n stands for
 * scene n, so handlers reach a scene from the selected row through SceneAtRow. Changes come back
 * as notices to OnUpdateDopeSheetObj, which rebuilds or repaints the list, while the add, erase
 * and reorder handlers also adjust it themselves. The set may be null, and it is observed from
 * SetAnimationSet until it is replaced or the window ends.
 */
#include "app/scenemanager/SQ_SceneListDlg.h"

#include "app/scenemanager/SQ_PropertiesDlg.h"
#include "app/scenemanager/SQ_SceneListItem.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/commands/DC_SceneCommands.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileChecks.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/settings/PR_DialogWidgets.h"
#include "uikit/widgets/UI_DragListBox.h"

#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>

#include <map>
#include <memory>
#include <stdexcept>

namespace SQ_SceneListDlgDetail {

constexpr char kStrings[] = "SQ_Strings";

UT_String Text(char16_t const* key)
{
    return UT_LoadString(UT_String(key), kStrings);
}

void Warn(char16_t const* key)
{
    UT_MessageBox(UT_MessageHandler::kWarning, Text(u"IDS_SQ_ERROR"), Text(key), UT_String(), UT_String(), UT_String());
}

// The first name of the numbered series, from 2 on, that may name a new scene. Among as many distinct names as
// there are scenes plus one, one is always free, so the search ends there; a series that repeats itself or names
// nothing valid comes back empty.
UT_String FirstFreeName(CAnimationSetObj const& animationSet, UT_String const& format)
{
    // With 3 scenes the numbers 2 to 5 are tried: four names, of which three scenes can take at
    // most three.
    int const last = static_cast<int>(animationSet.GetNumberOfDopeSheets()) + 2;
    for (int n = 2; n <= last; ++n) {
        UT_String const name = UT_FormatMessage(format, n);
        if (animationSet.ValidateDopeSheetName(name))
            return name;
    }
    return UT_String();
}

// Throws instead of returning null, so a form that lacks a widget fails while the window is built
// and the code after it can use the pointers untested.
template <class Widget> Widget* FindChild(QDialog* form, char const* name)
{
    Widget* found = PR_FindWidget<Widget>(form, name);
    if (!found)
        throw std::runtime_error(std::string(SQ_SceneListDlg::s_formPath) + " has no " + name);
    return found;
}

} // namespace SQ_SceneListDlgDetail

SQ_SceneListDlg::SQ_SceneListDlg(QWidget* parent) : UI_DialogController(parent, s_targetName)
{
    // Must come first: the icons, menus, signals and list content below all use the form or the
    // widgets it finds.
    BuildWindow(parent);
    // Each row is given the address of this member, so the pixmap has to stay in place as long as
    // the list has rows.
    m_currentPixmap = QPixmap::fromImage(RM_LoadImage(UT_String(s_markerPath)));
    LoadButtonIcons();
    GUT_ActionTargetList::RegisterTarget(this);
    CreateMenus();
    ConnectSignals();
    RefreshContent();
}

SQ_SceneListDlg::~SQ_SceneListDlg()
{
    // The base deletes the form: that must not call back into what is being taken down.
    if (QDialog* form = Dialog())
        disconnect(form, nullptr, this, nullptr);
    // Does nothing if FormDestroyed has already run, since m_observing is then false.
    Observe(false);
    GUT_ActionTargetList::UnregisterTarget(this);
}

void SQ_SceneListDlg::BuildWindow(QWidget* parent)
{
    // Built without a parent and then made the parent's window: a dialog built inside the workspace would be taken
    // in as one of its frames, which the reparenting leaves empty.
    LoadDialog(s_formPath, nullptr, true);
    QDialog* form = Dialog();
    form->setParent(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->move(0, 0);
    form->setWindowTitle(UT_LoadString(UT_String(u"IDS_WINDOWNAME_SCENELIST"), "Localizable").ToQString());
    // The window looks the same whether it is active or not.
    QPalette palette = form->palette();
    // Copies the active brush of every colour role to the inactive group.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        auto const colourRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, colourRole, palette.brush(QPalette::Active, colourRole));
    }
    form->setPalette(palette);

    m_addButton = SQ_SceneListDlgDetail::FindChild<QToolButton>(form, "m_addButton");
    m_eraseButton = SQ_SceneListDlgDetail::FindChild<QToolButton>(form, "m_eraseButton");
    m_contextButton = SQ_SceneListDlgDetail::FindChild<QToolButton>(form, "m_contextButton");
    m_sceneList = SQ_SceneListDlgDetail::FindChild<UI_DragListBox>(form, "m_sceneList");
    m_sceneList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sceneList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sceneList->setItemDelegate(new SQ_SceneListItemDelegate(m_sceneList));
    m_sceneList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of an item view arrive at its viewport, not at the list, so the filter has to
    // sit there for eventFilter to see clicks on the visibility mark.
    m_sceneList->viewport()->installEventFilter(this);
    // The shell deletes the window; the controller goes with it.
    connect(form, &QObject::destroyed, this, [this] { FormDestroyed(); });
}

void SQ_SceneListDlg::LoadButtonIcons()
{
    unsigned int const colour = Dialog()->palette().color(QPalette::Button).rgba();
    std::pair<QToolButton*, char const*> const buttons[] = {
        {m_addButton, "icons/add.png"}, {m_eraseButton, "icons/delete.png"}, {m_contextButton, "icons/context.png"}};
    for (auto const& [button, icon] : buttons) {
        button->setText(QString());
        button->setIcon(RM_LoadFadeWhiteIconSet(UT_String(icon), colour));
    }
}

void SQ_SceneListDlg::ConnectSignals()
{
    connect(m_sceneList, &QListWidget::itemDoubleClicked, this, &SQ_SceneListDlg::OnSceneListDoubleClicked);
    // The signal gives the position in viewport coordinates, which is what itemAt expects and why
    // the viewport does the mapping.
    connect(m_sceneList, &QWidget::customContextMenuRequested, this, [this](QPoint const& at) {
        OnContextMenuRequested(m_sceneList->itemAt(at), m_sceneList->viewport()->mapToGlobal(at));
    });
    connect(m_sceneList, &UI_DragListBox::ItemMoved, this, &SQ_SceneListDlg::OnSceneListItemMoved);
    connect(m_addButton, &QToolButton::clicked, this, &SQ_SceneListDlg::OnButtonAdd);
    connect(m_eraseButton, &QToolButton::clicked, this, &SQ_SceneListDlg::OnButtonErase);
    connect(m_contextButton, &QToolButton::clicked, this, &SQ_SceneListDlg::OnButtonContext);
}

// Every early return leaves the window without a context menu, which OnContextMenuRequested allows
// for by testing m_contextMenu.
void SQ_SceneListDlg::CreateMenus()
{
    DT_ToolHost* host = DT_ToolHost::Hook().Get();
    UI_Accelerators* accelerators = host ? host->GetAccelerators() : nullptr;
    if (!accelerators)
        return;
    std::map<UT_String, tMenuBarElem> menus;
    try {
        RM_LoadMenus(UT_String(s_menusFile), *accelerators, Dialog(), &menus);
    } catch (std::exception const& error) {
        // Without its menu file the window still works through its buttons; it offers no context menu.
        GUT_ReportCommandFailure(error.what());
        return;
    }
    auto const context = menus.find(UT_String("context"));
    m_contextMenu = context == menus.end() ? nullptr : context->second.menu;
}

// The form goes first, taking its children: what is left must neither hear the project nor be reached by actions.
void SQ_SceneListDlg::FormDestroyed()
{
    // Has to come before the set is cleared: Observe returns at once without a set, and the window
    // would stay attached to the proxy.
    Observe(false);
    m_animationSet = nullptr;
    GUT_ActionTargetList::UnregisterTarget(this);
    // Deferred because this runs inside the form's destroyed signal, and deleting the controller
    // directly would destroy the object whose handler is still running.
    deleteLater();
}

// m_observing makes repeated calls harmless to the count: each attach is matched by one detach.
// Detaching uses m_animationSet, so an observed set must stay alive until it is replaced or the
// window lets go of it.
void SQ_SceneListDlg::Observe(bool on)
{
    if (on == m_observing || !m_animationSet)
        return;
    if (on)
        m_animationSet->GetDopeSheetNotifProxy()->AttachObserver(this);
    else
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    m_observing = on;
}

// Detaches from the old set before the pointer changes, as Observe works on the current one. Null
// is allowed: nothing is attached and the list comes out empty.
void SQ_SceneListDlg::SetAnimationSet(CAnimationSetObj* animationSet)
{
    Observe(false);
    m_animationSet = animationSet;
    Observe(true);
    RefreshContent();
}

int SQ_SceneListDlg::SelectedRow() const
{
    return m_sceneList ? m_sceneList->currentRow() : -1;
}

// Gives null for no set, no selection (row -1) or a row past the last scene. The sign is tested
// before the cast, which would turn -1 into a huge index.
CDopeSheetObj* SQ_SceneListDlg::SceneAtRow(int row) const
{
    if (!m_animationSet || row < 0 || static_cast<std::size_t>(row) >= m_animationSet->GetNumberOfDopeSheets())
        return nullptr;
    return m_animationSet->GetDopeSheetAt(static_cast<std::size_t>(row));
}

// Rows out of range are ignored, so callers may pass -1 or 0 for an empty list.
void SQ_SceneListDlg::SelectRow(int row)
{
    if (row >= 0 && row < m_sceneList->count())
        m_sceneList->setCurrentRow(row);
}

void SQ_SceneListDlg::UpdateEraseButton()
{
    m_eraseButton->setEnabled(m_sceneList->count() > 1);
}

// Rebuilds all rows from the set and then restores a selection. The selected row is read first
// because clear() deletes the items and the current row with them.
void SQ_SceneListDlg::RefreshContent()
{
    if (!m_sceneList)
        return;
    int const selected = SelectedRow();
    CDopeSheetObj const* remembered = SceneAtRow(selected);
    m_sceneList->clear();
    int toSelect = selected;
    if (m_animationSet) {
        for (std::size_t i = 0; i < m_animationSet->GetNumberOfDopeSheets(); ++i) {
            CDopeSheetObj* scene = m_animationSet->GetDopeSheetAt(i);
            // The list takes ownership of the item through the parent argument, so the pointer is
            // not kept; clear() deletes it.
            new SQ_SceneListItem(m_sceneList, m_animationSet, scene, &m_currentPixmap);
            if (remembered && scene == remembered)
                toSelect = static_cast<int>(i);
        }
    }
    // Falls back to the last row when nothing was selected or the row is gone: with row 4 selected
    // and 3 scenes left, row 2 is chosen. An empty list gives 0, which SelectRow ignores.
    if (selected < 0 || toSelect >= m_sceneList->count())
        toSelect = std::max(m_sceneList->count() - 1, 0);
    SelectRow(toSelect);
    UpdateEraseButton();
}

// Notices outside the scene category are ignored. Those that can change the rows or what they show
// rebuild the list.
void SQ_SceneListDlg::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    if (data.m_category != AS_DopeSheetUpdateData::kSceneCategory)
        return;
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kSceneAdded:
    case AS_DopeSheetUpdateData::kSceneDeleted:
    case AS_DopeSheetUpdateData::kSceneRenamed:
    case AS_DopeSheetUpdateData::kSceneOrderChanged:
    case AS_DopeSheetUpdateData::kSceneVisibilityToggled:
    case AS_DopeSheetUpdateData::kScenePropertiesChanged:
        RefreshContent();
        break;
    // The rows stay the same and only the marker moves, so a repaint is enough and the selection
    // and scroll position are kept.
    case AS_DopeSheetUpdateData::kCurrentSceneChanged:
        if (m_sceneList)
            m_sceneList->viewport()->update();
        break;
    default:
        break;
    }
}

// Uses m_animationSet without a test, so callers check it first. The label is a key into the
// string table, not the text itself.
void SQ_SceneListDlg::Execute(UT_Command& command, char16_t const* label)
{
    m_animationSet->GetUndoRedoManager()->ExecuteCommand(&command, SQ_SceneListDlgDetail::Text(label));
}

UT_String SQ_SceneListDlg::NewSceneName(CAnimationSetObj const& animationSet)
{
    return NewSceneName(animationSet, SQ_SceneListDlgDetail::Text(u"IDS_SQ_SCENE"));
}

// Tries the given format first and then the plain English one, in case the first yields no usable
// name. There, if "Scene 2" is refused, "Scene 3" is next; the result is empty only if both series
// fail.
UT_String SQ_SceneListDlg::NewSceneName(CAnimationSetObj const& animationSet, UT_String const& format)
{
    UT_String name = SQ_SceneListDlgDetail::FirstFreeName(animationSet, format);
    if (name.empty())
        name = SQ_SceneListDlgDetail::FirstFreeName(animationSet, UT_String("Scene %d"));
    return name;
}

void SQ_SceneListDlg::OnButtonAdd()
{
    if (!m_animationSet)
        return;
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Initialize(m_animationSet->GetNextDopeSheetId(), NewSceneName(*m_animationSet),
                      m_animationSet->GetMainPaletteList());
    scene->AddDefaultLevelsForNewScene(m_animationSet->GetCameraWidth(), m_animationSet->GetCameraHeight());
    // Passing this window as the last argument keeps the command's notice from coming back to it,
    // which is why the row is added by hand below.
    DC_AddSceneCommand command(m_animationSet, s_appendPosition, scene.get(), this);
    Execute(command, u"IDS_SQ_ADD_SCENE");
    // The local scene is gone from here on, so the row below must take its scene from the set and
    // not from this pointer.
    scene.reset();
    // The command's notice skipped this window: the new last scene gets its row here.
    std::size_t const scenes = m_animationSet->GetNumberOfDopeSheets();
    // The comparison keeps a second row from being added if the list already shows every scene.
    if (scenes > static_cast<std::size_t>(m_sceneList->count()))
        new SQ_SceneListItem(m_sceneList, m_animationSet, m_animationSet->GetDopeSheetAt(scenes - 1), &m_currentPixmap);
    UpdateEraseButton();
}

void SQ_SceneListDlg::OnNewScene()
{
    OnButtonAdd();
}

void SQ_SceneListDlg::OnButtonErase()
{
    // Read before the command runs, because the new selection is worked out from this number: it
    // is kept if the list still has such a row, otherwise the last row is taken.
    int const row = SelectedRow();
    CDopeSheetObj* scene = SceneAtRow(row);
    // Nothing here deletes the only scene.
    if (!scene || m_animationSet->GetNumberOfDopeSheets() < 2)
        return;
    DC_DeleteSceneCommand command(m_animationSet, scene->GetId(), true, this);
    Execute(command, u"IDS_SQ_DELETE_SCENE");
    SelectRow(row < m_sceneList->count() ? row : m_sceneList->count() - 1);
    UpdateEraseButton();
}

void SQ_SceneListDlg::OnDeleteScene()
{
    OnButtonErase();
}

// Applies the same limit as OnButtonErase, so the action is disabled when the handler would do
// nothing.
void SQ_SceneListDlg::OnUpdateDeleteScene(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_animationSet && m_animationSet->GetNumberOfDopeSheets() >= 2);
}

// Called from eventFilter for every button released over the list. A release over empty space
// gives a null row, for which the cast gives null and nothing happens.
void SQ_SceneListDlg::OnSceneListClicked(int button, QListWidgetItem* row, QPoint const& globalPoint)
{
    auto* sceneRow = dynamic_cast<SQ_SceneListItem*>(row);
    if (sceneRow && button == Qt::LeftButton && sceneRow->OnVisibilityPixmap(globalPoint))
        ToggleVisibility(sceneRow->GetDopeSheet());
}

void SQ_SceneListDlg::ToggleVisibility(CDopeSheetObj* scene)
{
    if (!m_animationSet || !scene)
        return;
    DC_ToggleSceneVisibility command(m_animationSet, scene->GetId());
    // The label is chosen before the command runs, so it goes by the old state: a scene that is
    // still visible gets the "hide" text.
    Execute(command, scene->IsVisible() ? u"IDS_SQ_HIDE_SCENE" : u"IDS_SQ_SHOW_SCENE");
}

// The kind arrives as an int and is cast back, so it must be one of the enNotifKind values. The
// set must not be null.
void SQ_SceneListDlg::NotifyScene(CDopeSheetObj& scene, int kind)
{
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(
        nullptr, static_cast<AS_DopeSheetUpdateData::enNotifKind>(kind), scene);
}

// Changes the set directly and not through Execute, so this method adds no undo step. The notice
// goes out after the change, so that observers who redraw find the new current scene.
void SQ_SceneListDlg::MakeCurrent(CDopeSheetObj* scene)
{
    if (!m_animationSet || !scene)
        return;
    m_animationSet->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
    NotifyScene(*scene, AS_DopeSheetUpdateData::kCurrentSceneChanged);
}

void SQ_SceneListDlg::OnSceneListDoubleClicked(QListWidgetItem* row)
{
    if (auto* sceneRow = dynamic_cast<SQ_SceneListItem*>(row))
        MakeCurrent(sceneRow->GetDopeSheet());
}

void SQ_SceneListDlg::OnMakeCurrent()
{
    MakeCurrent(SceneAtRow(SelectedRow()));
}

// Disabled when the selected scene is already the current one; without a selected scene the state
// is left as it was.
void SQ_SceneListDlg::OnUpdateMakeCurrent(GUT_CmdUI* cmdUI)
{
    if (CDopeSheetObj const* scene = SceneAtRow(SelectedRow()))
        cmdUI->SetEnabled(scene != m_animationSet->GetCurrentDopeSheet());
}

void SQ_SceneListDlg::OnSceneListItemMoved(int from, int to)
{
    if (!m_animationSet || from < 0 || to < 0)
        return;
    // Read before RefreshContent empties the list, which would lose the scroll position; both
    // values are put back once the rows exist again.
    int const x = m_sceneList->horizontalScrollBar()->value();
    int const y = m_sceneList->verticalScrollBar()->value();
    DC_ReorderScene command(m_animationSet, static_cast<unsigned>(from), static_cast<unsigned>(to), this);
    Execute(command, u"IDS_SQ_REORDER_SCENE");
    RefreshContent();
    m_sceneList->horizontalScrollBar()->setValue(x);
    m_sceneList->verticalScrollBar()->setValue(y);
}

// Acts on the current row rather than on the one under the pointer, which is over the button;
// without a current row no menu appears.
void SQ_SceneListDlg::OnButtonContext()
{
    OnContextMenuRequested(m_sceneList->currentItem(), QCursor::pos());
}

void SQ_SceneListDlg::OnContextMenuRequested(QListWidgetItem* row, QPoint const& globalPoint)
{
    // popup() returns at once, so the chosen action runs later and finds its scene through the
    // selected row, not through the row passed here.
    if (row && m_contextMenu)
        m_contextMenu->popup(globalPoint);
}

void SQ_SceneListDlg::OnProperties()
{
    CDopeSheetObj* scene = SceneAtRow(SelectedRow());
    if (!scene)
        return;
    SQ_PropertiesDlg dialog(Dialog(), "SQ_PropertiesDlg");
    dialog.SetDope(scene);
    // The old values are kept to tell later whether anything was really changed.
    UT_String const oldName = scene->GetName();
    VS_RGBA const background = scene->GetBackgroundColor();
    QColor const oldColour(background.r, background.g, background.b);
    dialog.SetName(oldName);
    dialog.SetBackgroundColor(oldColour);

    bool accepted = false;
    bool colourChanged = false;
    bool nameChanged = false;
    // A refused name shows a warning and runs the same dialog again, with the user's entries still
    // in its widgets. Any result other than 1 ends the loop with accepted false, and the entries
    // are dropped.
    while (dialog.Exec() == 1) {
        colourChanged = colourChanged || dialog.GetBackgroundColor() != oldColour;
        UT_String const name = dialog.GetName();
        if (!ValidateQDSName(name)) {
            SQ_SceneListDlgDetail::Warn(u"IDS_SQ_INVALID_CHAR");
            continue;
        }
        // The unchanged name is let through before the set is asked, since the scene itself
        // already bears it and the set could report it as taken.
        if (name == oldName || m_animationSet->ValidateDopeSheetName(name)) {
            nameChanged = name != oldName;
            accepted = true;
            break;
        }
        SQ_SceneListDlgDetail::Warn(u"IDS_SQ_NAME_ALREADY_EXIST");
    }
    // Accepting without a change runs no command, so no empty step lands in the undo list.
    if (accepted && (colourChanged || nameChanged)) {
        QColor const colour = dialog.GetBackgroundColor();
        // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
        // QColor's own rgb() has red and blue the other way round and cannot be used instead.
        unsigned long const value = (static_cast<unsigned long>(colour.blue()) << 16) |
                                    (static_cast<unsigned long>(colour.green()) << 8) |
                                    static_cast<unsigned long>(colour.red());
        DC_ChangeSceneProperties command(m_animationSet, scene->GetId(), dialog.GetName(), value);
        Execute(command, u"IDS_SQ_CHANGE_PROPERTIES");
    }
    // Sent however the loop ended, cancel included.
    NotifyScene(*scene, AS_DopeSheetUpdateData::kScenePropertiesChanged);
}

// Watches mouse releases on the list's viewport to catch clicks on the visibility mark. The event
// is not consumed: it goes on to the base class, whose answer decides whether the list handles it
// too.
bool SQ_SceneListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the list's pointer is not to be read while the form takes its children down.
    if (event->type() == QEvent::MouseButtonRelease && m_sceneList && watched == m_sceneList->viewport()) {
        auto const* mouse = static_cast<QMouseEvent*>(event);
        QPoint const at = mouse->position().toPoint();
        // The row is found in viewport coordinates, but OnSceneListClicked takes a global point,
        // hence the mapping.
        OnSceneListClicked(static_cast<int>(mouse->button()), m_sceneList->itemAt(at),
                           m_sceneList->viewport()->mapToGlobal(at));
    }
    return UI_DialogController::eventFilter(watched, event);
}
