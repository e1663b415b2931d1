/*
 * Runs the colour panel: it lists the palettes, styles and swatches of the open project, edits
 * them with undo, and keeps the colour picker and the global pen style in step. SetWorkingDoc
 * binds a project and InitNewPalettes its palette list; user actions then change the palette, hand
 * a reverse command to File and refresh the widgets. Changes made elsewhere, undo among them,
 * arrive through the observer methods and end in the same refresh helpers. The current palette and
 * colour are held as ids and looked up at each use, while m_displayedPaletteId tells which palette
 * the swatch list has loaded.
 */
#include "app/color/CUI_ColorDlg.h"

#include "app/color/CUI_ColorListBox.h"
#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/color/CUI_PaletteTinter.h"
#include "app/color/CUI_TexturePropertiesDlg.h"
#include "app/color/CUI_TintOffsetDlg.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/signalBlocker.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/CUI_AddColorCommand.h"
#include "graphics/color/CUI_AddPaletteCommand.h"
#include "graphics/color/CUI_ClonePaletteCommand.h"
#include "graphics/color/CUI_EditColorCommand.h"
#include "graphics/color/CUI_RemoveColorCommand.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"
#include "graphics/color/CUI_RenameFlavourCommand.h"
#include "graphics/color/CUI_RenamePaletteCommand.h"
#include "graphics/color/CUI_TypeChangePaletteCommand.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/imagefile/BM_System.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_ModalDialogs.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/resources/RM_GetResource.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <exception>
#include <initializer_list>

namespace CUI_ColorDlgDetail {

UT_String CuiText(char const* key)
{
    return UT_LoadString(UT_String(key), "CUI_Strings");
}

// Gives null when the form has no child of that name and type, which is why the panel's widget
// members are tested before use.
template <class T> T* FindChild(QWidget* panel, char const* name)
{
    return panel->findChild<T*>(QString::fromLatin1(name));
}

// The tab widget that shows the panel as one of its pages, if any.
QTabWidget* EnclosingTabs(QWidget* panel)
{
    for (QWidget* up = panel->parentWidget(); up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs;
        // A QTabWidget keeps its pages in an inner QStackedWidget, so a page's parents are the
        // stack and then the tab widget. A parent of another kind means the panel is not itself a
        // page, and the search ends with null.
        if (!qobject_cast<QStackedWidget*>(up))
            return nullptr;
    }
    return nullptr;
}

// Packs red into the lowest byte and blue into the third, the reverse of Qt's own QRgb order: red
// 0x12, green 0x34, blue 0x56 gives 0x563412. Alpha is dropped.
unsigned int ToBgr(QColor const& colour)
{
    return static_cast<unsigned int>(colour.red()) | (static_cast<unsigned int>(colour.green()) << 8) |
           (static_cast<unsigned int>(colour.blue()) << 16);
}

// The parent for dialogs that should sit over the whole application: the main window, or the
// fallback's own top-level window when there is none.
QWidget* MainWidget(QWidget* fallback)
{
    QMainWindow* main = DT_ToolHost::Get().GetMainWindow();
    return main ? static_cast<QWidget*>(main) : fallback->window();
}

} // namespace CUI_ColorDlgDetail

CUI_ColorDlg::CUI_ColorDlg(QWidget* parent, char const*)
    : GUT_BasePanelDlg(parent, s_targetName), m_currentPaletteId(0), m_displayedPaletteId(-1), m_currentColorId(0)
{
    GUT_ActionTargetList::RegisterTarget(this);
}

CUI_ColorDlg::~CUI_ColorDlg()
{
    // Detaches from the observables and the picker first, since they hold plain pointers to this
    // panel.
    Unbind();
    GUT_ActionTargetList::UnregisterTarget(this);
}

// Second stage of construction, for when the form's children exist: finds them by name, sets the
// icons and builds the menu. The panel stays disabled until SetWorkingDoc brings a project.
void CUI_ColorDlg::FinishCreate()
{
    // The form gives the panel its own object name; actions reach it under the fixed one.
    GUT_ActionTargetList::UnregisterTarget(this);
    setObjectName(QString::fromLatin1(s_targetName));
    GUT_ActionTargetList::RegisterTarget(this);

    UI_DialogController::LoadToolTips(this);
    m_paletteNameList = CUI_ColorDlgDetail::FindChild<QComboBox>(this, "paletteNameList");
    m_styleList = CUI_ColorDlgDetail::FindChild<QComboBox>(this, "paletteStyleList");
    m_contextMenuButton = CUI_ColorDlgDetail::FindChild<QToolButton>(this, "contextMenuButton");
    m_colorList = CUI_ColorDlgDetail::FindChild<CUI_ColorListBox>(this, "colorListBox");
    m_addColorButton = CUI_ColorDlgDetail::FindChild<QAbstractButton>(this, "addColorButton");
    m_removeColorButton = CUI_ColorDlgDetail::FindChild<QAbstractButton>(this, "removeColorButton");
    m_showHideButton = CUI_ColorDlgDetail::FindChild<QAbstractButton>(this, "showHideColorText");
    unsigned int const background = CUI_ColorDlgDetail::ToBgr(palette().color(QPalette::Button));
    BuildContextMenu(background);
    if (auto* picker = CUI_ColorDlgDetail::FindChild<QAbstractButton>(this, "showColorPickerButton"))
        picker->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/Show_Picker.png"), background));
    if (m_addColorButton)
        m_addColorButton->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/add.png"), background));
    if (m_removeColorButton)
        m_removeColorButton->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/delete.png"), background));
    if (m_showHideButton)
        m_showHideButton->setIcon(RM_LoadFadeToggleWhiteIconSet(UT_String("icons/hide_color_text.png"),
                                                                UT_String("icons/show_color_text.png"), background));
    UI_DialogController::CorrectCustomFont(this);
    setEnabled(false);
    OnUpdateButtonUI();
}

void CUI_ColorDlg::BuildContextMenu(unsigned int iconBackground)
{
    m_contextMenu = new QMenu(this);
    UI_Accelerators* const accelerators = DT_ToolHost::Get().GetAccelerators();
    // A null id stands for a separator. An id without a registered action is skipped, so without
    // accelerators the submenus come up with no actions in them.
    auto addActions = [accelerators](QMenu* menu, std::initializer_list<char const*> ids) {
        for (char const* id : ids) {
            if (id == nullptr)
                menu->addSeparator();
            else if (GUT_Action* action = accelerators ? accelerators->GetAction(QString::fromLatin1(id)) : nullptr)
                action->addTo(menu, false);
        }
    };
    auto submenu = [this](char const* key) {
        return m_contextMenu->addMenu(UT_LoadString(UT_String(key), nullptr).ToQString());
    };
    addActions(submenu("Palette"), {"addPalette", "copyPalette", "renamePalette", "deletePalette"});
    addActions(submenu("Style"),
               {"cloneStyle", "renameStyle", "deleteStyle", nullptr, "tintPalette", "tintBlendPalette"});
    addActions(submenu("Color"), {"addColor", "editColor", "removeColor", "addTexture"});
    m_contextMenu->addSeparator();
    addActions(m_contextMenu, {"colorShowHideNames"});
    if (m_contextMenuButton) {
        m_contextMenuButton->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/context.png"), iconBackground));
    }
}

void CUI_ColorDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
}

void CUI_ColorDlg::OnShowContextMenu()
{
    if (m_contextMenu)
        m_contextMenu->exec(QCursor::pos());
}

// ---- Binding ----

void CUI_ColorDlg::SetWorkingDoc(CAnimationSetObj* project)
{
    // With no project the panel is emptied and disabled. A change of project unbinds the old one
    // first, because Unbind needs the old m_project to detach from its notification proxy.
    Guarded([&] {
        if (!project) {
            Unbind();
            setEnabled(false);
            OnUpdateButtonUI();
            return;
        }
        if (project != m_project)
            Unbind();
        m_project = project;
        GR_GlobalPenStyleObservable().AttachObserver(this);
        if (AS_DopeSheetNotifProxy* proxy = project->GetDopeSheetNotifProxy())
            proxy->AttachObserver(this);
        m_history = project->GetUndoRedoManager();
        // The swatch list gets the history too, beside the panel's own use of it in File.
        if (m_colorList)
            m_colorList->SetUndoManager(m_history);
        setEnabled(true);
        // Comes last, because filling the panel already notifies the pen style and the picker, and
        // SceneId reads m_project.
        InitNewPalettes(project->GetCurrentPaletteList());
    });
}

// Undoes SetWorkingDoc and InitNewPalettes, and does no harm when nothing is bound. Clearing
// m_palettes at the end also matters for the next binding: InitNewPalettes returns early when it
// is given the list it already has.
void CUI_ColorDlg::Unbind()
{
    if (m_colorList) {
        m_colorList->SetPalette(nullptr, CM_ColorId_t(-1));
        m_colorList->SetUndoManager(nullptr);
    }
    if (m_project) {
        GR_GlobalPenStyleObservable().DetachObserver(this);
        if (AS_DopeSheetNotifProxy* proxy = m_project->GetDopeSheetNotifProxy())
            proxy->DetachObserver(this);
    }
    if (m_palettes)
        m_palettes->DetachObserver(this);
    // A panel that was never bound does not ask for the picker at all. The listener is cleared
    // only if it is this panel, so that another listener keeps its place.
    if (m_project || m_palettes) {
        CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
        if (picker->GetListener() == this)
            picker->SetListener(nullptr, false);
    }
    m_palettes = nullptr;
    m_project = nullptr;
    m_history = nullptr;
    // The id -1 marks that no palette is loaded in the swatch list.
    m_displayedPaletteId = CM_ColorId_t(-1);
}

// Moves the panel to another palette list, as on a change of project or scene. The same list again
// is left alone, which keeps the user's selection when two scenes share one list.
void CUI_ColorDlg::InitNewPalettes(CM_PaletteList* list)
{
    if (list == m_palettes)
        return;
    if (m_palettes) {
        // Stores the shown palette's index in the list being left, so that coming back to it opens
        // the same palette. The panel has detached before this, so a notice from the old list
        // cannot reach it halfway through the switch.
        m_palettes->DetachObserver(this);
        if (m_paletteNameList)
            m_palettes->SetCurrentPalette(m_paletteNameList->currentIndex());
    }
    m_palettes = list;
    if (!m_palettes) {
        if (m_colorList)
            m_colorList->SetPalette(nullptr, CM_ColorId_t(-1));
        return;
    }
    m_palettes->AttachObserver(this);
    std::int32_t const stored = m_palettes->GetCurrentPalette();
    std::size_t const count = m_palettes->GetPaletteCount();
    if (count > 0) {
        // The stored index can be negative or past the end, and then the first palette is taken:
        // with 3 palettes, 2 is kept but 3 and -1 become 0. The unsigned index selects the
        // GetPalette that goes by position; a CM_ColorId_t selects the one that goes by id.
        std::size_t const index = stored >= 0 && static_cast<std::size_t>(stored) < count ? stored : 0;
        m_currentPaletteId = m_palettes->GetPalette(index)->GetPaletteID();
    } else {
        m_currentPaletteId = CM_ColorId_t(0);
    }
    // Zero differs from the id of the palette being shown, so UpdatePalette loads the swatch list
    // afresh.
    m_displayedPaletteId = CM_ColorId_t(0);
    if (m_colorList)
        m_colorList->SetPalette(m_palettes, m_currentPaletteId);
    UpdatePalette();
    UpdateType();
    SetFirstPaletteColor();
    SetCurSel(false);
    NotifyPenStyle(false);
    NotifyPicker();
    OnUpdateButtonUI();
}

// ---- Helpers ----

void CUI_ColorDlg::Guarded(std::function<void()> const& action)
{
    try {
        action();
    } catch (std::exception const& error) {
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), UT_String(error.what()));
    }
}

// Hands the undo history the command that takes the finished change back. Where that command must
// know the old state, callers build it before the change and file it after. Without a history the
// command is dropped and the change simply cannot be undone.
void CUI_ColorDlg::File(std::unique_ptr<UT_Command> reverse, char const* labelKey)
{
    if (m_history && reverse)
        m_history->AddUndo(std::move(reverse), CUI_ColorDlgDetail::CuiText(labelKey));
}

// The scene that undo commands are filed for: the project's current one, else the one the palette
// list names, else a default id.
AS_DopeSheetId CUI_ColorDlg::SceneId() const
{
    CDopeSheetObj* const scene = m_project ? m_project->GetCurrentDopeSheet() : nullptr;
    if (scene)
        return scene->GetId();
    return m_palettes ? m_palettes->GetCurrentSceneId() : AS_DopeSheetId();
}

// Looked up by id at each call and never kept, so a palette that was removed in the meantime gives
// null instead of a dangling pointer. Callers test for that.
CM_Palette* CUI_ColorDlg::CurrentPalette() const
{
    return m_palettes ? m_palettes->GetPalette(m_currentPaletteId) : nullptr;
}

// Finds the colour in any palette of the list and falls back to the entry for CM_kNoColorId. That
// suits display and copying; edits go through LiveCurrentColor, which has no such fallback.
CM_BaseColorObj* CUI_ColorDlg::LookUpColor(CM_ColorId_t const& id) const
{
    if (!m_palettes)
        return nullptr;
    if (CM_BaseColorObj* const color = m_palettes->FindColor(id))
        return color;
    return m_palettes->FindColor(CM_ColorId_t(CM_kNoColorId));
}

CM_BaseColorObj* CUI_ColorDlg::LiveCurrentColor() const
{
    CM_Palette* const palette = CurrentPalette();
    if (!palette)
        return nullptr;
    // An index at or past the colour count means that the current palette does not hold the
    // colour, even if another palette does.
    std::size_t const index = palette->Find(m_currentColorId);
    return index < palette->GetColorCount() ? palette->GetColor(index) : nullptr;
}

bool CUI_ColorDlg::HasPalettes() const
{
    return m_palettes && m_palettes->GetPaletteCount() > 0;
}

int CUI_ColorDlg::SwatchRow() const
{
    return m_colorList ? m_colorList->currentRow() : -1;
}

int CUI_ColorDlg::SwatchCount() const
{
    return m_colorList ? m_colorList->count() : 0;
}

// ---- Display and notification ----

void CUI_ColorDlg::UpdatePalette()
{
    CM_Palette* const current = CurrentPalette();
    int selected = -1;
    if (m_paletteNameList) {
        // Clearing and filling a combo box changes its index, and with its signals on that would
        // look like a choice by the user.
        auto const blocked = signalBlocker(m_paletteNameList);
        m_paletteNameList->clear();
        if (current)
            for (std::size_t i = 0; i < m_palettes->GetPaletteCount(); ++i) {
                CM_Palette* const palette = m_palettes->GetPalette(i);
                m_paletteNameList->addItem(palette->GetName().ToQString());
                // Compared by pointer and not by name, so the right entry is selected even if two
                // palettes read alike. Without a current palette the list stays empty and the
                // index -1.
                if (palette == current)
                    selected = static_cast<int>(i);
            }
    }
    if (m_colorList) {
        if (!current)
            m_colorList->SetPalette(m_palettes, CM_ColorId_t(-1));
        else if (m_currentPaletteId != m_displayedPaletteId)
            m_colorList->SetPalette(m_palettes, m_currentPaletteId);
    }
    m_displayedPaletteId = m_currentPaletteId;
    if (m_paletteNameList) {
        auto const blocked = signalBlocker(m_paletteNameList);
        m_paletteNameList->setCurrentIndex(selected);
    }
}

// Refills the style names in the palette's own order, so a row of the box is also the style index
// that OnSelchangePaletteTypeName and OnDeleteStyle use.
void CUI_ColorDlg::UpdateType()
{
    if (!m_styleList)
        return;
    auto const blocked = signalBlocker(m_styleList);
    m_styleList->clear();
    CM_Palette* const palette = HasPalettes() ? CurrentPalette() : nullptr;
    if (!palette)
        return;
    for (std::size_t i = 0; i < palette->GetStyleCount(); ++i)
        m_styleList->addItem(palette->GetStyle(i).m_name.ToQString());
    m_styleList->setCurrentIndex(static_cast<int>(palette->GetCurrentType()));
}

void CUI_ColorDlg::SetFirstPaletteColor()
{
    CM_Palette* const palette = CurrentPalette();
    // An empty palette leaves the current colour id as it was.
    if (palette && palette->GetColorCount() > 0)
        m_currentColorId = palette->GetColor(0)->GetColorID();
}

// Selects the swatch of the current colour and makes the palette that holds it the current one. It
// does not load that palette into the list, so UpdatePalette has to come first. With showPage the
// panel's tab is also brought to the front, even if the colour is then not found.
void CUI_ColorDlg::SetCurSel(bool showPage)
{
    if (showPage)
        if (QTabWidget* tabs = CUI_ColorDlgDetail::EnclosingTabs(this); tabs && tabs->indexOf(this) >= 0)
            tabs->setCurrentWidget(this);
    CM_Palette* palette = nullptr;
    int index = -1;
    if (!m_palettes || !m_palettes->WhereIsColor(m_currentColorId, palette, index))
        return;
    m_currentPaletteId = palette->GetPaletteID();
    // The list can have fewer rows than the palette, for instance after its colours were unloaded,
    // and then there is no row to select.
    if (!m_colorList || index >= m_colorList->count())
        return;
    // Selecting from code must not run OnSelChange, which would apply the colour to the selected
    // drawing as if the user had picked it.
    auto const blocked = signalBlocker<CUI_ColorListBox>(m_colorList);
    m_colorList->setCurrentRow(index);
    m_colorList->item(index)->setSelected(true);
}

// Makes the panel the picker's listener and gives it the selected swatch. The row decides what is
// shown, so SetCurSel has to come first. For a texture, or a row without a plain colour, the
// picker keeps what it had.
void CUI_ColorDlg::NotifyPicker()
{
    if (!m_colorList || !m_palettes)
        return;
    CM_BaseColorObj* const current = LookUpColor(m_currentColorId);
    if (!current || current->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return;
    auto const* shown = dynamic_cast<CM_Color const*>(m_colorList->ColorOfRow(m_colorList->currentRow()));
    if (!shown)
        return;
    CUI_ColorPickerCtrl::GetInstance()->SetListener(this, *shown, true);
    // Remembered for OnColorPickerChange, which takes the picker's whole gradient or its single
    // colour accordingly.
    m_gradient = shown->GetColorType() != CM_Color::kSolid;
}

// Makes the current colour the pen's colour and tells the pen style observers. The flag apply asks
// for the selection to be recoloured as well: it is true when the user picks or adds a colour and
// false when the panel only follows a change.
void CUI_ColorDlg::NotifyPenStyle(bool apply)
{
    if (!m_palettes)
        return;
    GR_GlobalPenStyleObservable().GetPenStyle().SetColorID(m_currentColorId);
    OB_PenStyleUpdateData data;
    // The same kind of update that OnUpdatePenstyleEditor listens for when it comes from others.
    data.m_updateType = 2;
    data.m_applyToSelection = apply ? 1 : 0;
    data.m_status = OB_PenStyleUpdateData::Complete;
    data.m_penListMode = 1;
    GR_GlobalPenStyleObservable().UpdateAllObserver(this, data);
}

// Announces the pen's colour id and not m_currentColorId. To announce a newly chosen colour, call
// NotifyPenStyle first, as CommonTail does.
void CUI_ColorDlg::NotifyColorEdit()
{
    CM_ColorUpdateData data(GR_GlobalPenStyleObservable().GetPenStyle().GetColorID());
    CM_GlobalColorEditorObservable.UpdateAllObserver(nullptr, data);
}

// Repaints the swatches without reloading the list, which is enough when values changed but no
// colour was added, removed or moved.
void CUI_ColorDlg::Update1ColorSwatch(bool notify)
{
    if (m_colorList)
        m_colorList->viewport()->update();
    if (notify)
        NotifyColorEdit();
}

void CUI_ColorDlg::OnUpdateButtonUI()
{
    if (m_addColorButton)
        m_addColorButton->setEnabled(HasPalettes());
    // Removal needs a selected swatch and a second one to remain: with one swatch the button is
    // off.
    if (m_removeColorButton)
        m_removeColorButton->setEnabled(SwatchRow() >= 0 && SwatchCount() > 1);
}

// The full refresh after a change of palette or style. The order counts: the list is loaded before
// a row is selected, the row is selected before the picker reads it, and the pen has its colour
// before the edit is announced.
void CUI_ColorDlg::CommonTail()
{
    UpdatePalette();
    UpdateType();
    SetFirstPaletteColor();
    SetCurSel(true);
    NotifyPicker();
    NotifyPenStyle(false);
    NotifyColorEdit();
    OnUpdateButtonUI();
}

// ---- Notices ----

void CUI_ColorDlg::OnUpdatePaletteList(CM_PaletteListData const& data)
{
    Guarded([&] {
        // While a tint dialog is open its own changes come back here. A repaint is enough for
        // them; the full refresh would jump to the first colour and raise the page at each step.
        if (m_tinting && data.m_kind == CM_PaletteListData::kPaletteTinted) {
            Update1ColorSwatch(true);
            NotifyPicker();
            return;
        }
        // Forces the next UpdatePalette to reload the swatch list, since its contents may have
        // changed although the palette id did not.
        m_displayedPaletteId = CM_ColorId_t(0);
        switch (data.m_kind) {
        case CM_PaletteListData::kColorMoved:
            DroppedFromUndo(data.m_index, data.m_paletteId);
            return;
        case CM_PaletteListData::kColorRenamed:
            RenameColorFromUndo(data.m_paletteId, data.m_colorId);
            return;
        case CM_PaletteListData::kColorModified:
            EditColorFromUndo(data.m_paletteId, data.m_colorId);
            return;
        case CM_PaletteListData::kColorRemoved:
            RemoveColorFromUndo(data.m_paletteId, data.m_colorId);
            return;
        case CM_PaletteListData::kPaletteRemoving:
            // Sent ahead of the removal: the swatch list lets go of its colours, and the rest
            // waits for kPaletteRemoved.
            if (m_colorList)
                m_colorList->UnloadColor();
            return;
        case CM_PaletteListData::kPaletteRemoved:
            if (m_colorList)
                m_colorList->UnloadColor();
            // If the shown palette is the one that went, the first remaining one takes its place,
            // or id 0 when none is left. The explicit size_t picks the lookup by position.
            if (data.m_paletteId == m_currentPaletteId || !CurrentPalette())
                m_currentPaletteId =
                    HasPalettes() ? m_palettes->GetPalette(std::size_t(0))->GetPaletteID() : CM_ColorId_t(0);
            break;
        case CM_PaletteListData::kPaletteRenamed:
        case CM_PaletteListData::kColorsAdded:
        case CM_PaletteListData::kPaletteAdded:
        case CM_PaletteListData::kStyleRenamed:
        case CM_PaletteListData::kStyleRemoved:
        case CM_PaletteListData::kCurrentStyleChanged:
        case CM_PaletteListData::kPaletteTinted:
            // The panel turns to the palette that changed, provided this list holds it.
            if (m_palettes && m_palettes->GetPalette(data.m_paletteId))
                m_currentPaletteId = data.m_paletteId;
            break;
        default:
            break;
        }
        CommonTail();
    });
}

// Follows a moved colour: the one now at the given position becomes current. A position out of
// range leaves the current colour as it was.
void CUI_ColorDlg::DroppedFromUndo(int index, CM_ColorId_t const& paletteId)
{
    m_currentPaletteId = paletteId;
    UpdatePalette();
    CM_Palette* const palette = CurrentPalette();
    if (palette && index >= 0 && static_cast<std::size_t>(index) < palette->GetColorCount())
        m_currentColorId = palette->GetColor(static_cast<std::size_t>(index))->GetColorID();
    SetCurSel(true);
    NotifyPicker();
    NotifyPenStyle(false);
}

void CUI_ColorDlg::RenameColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId)
{
    m_currentColorId = colorId;
    // A colour that is in none of the palettes leaves the display alone.
    if (!m_palettes || !m_palettes->GetPaletteForColor(colorId))
        return;
    m_currentPaletteId = paletteId;
    UpdatePalette();
    UpdateType();
    SetCurSel(true);
    NotifyPicker();
    NotifyPenStyle(false);
    Update1ColorSwatch(false);
}

void CUI_ColorDlg::EditColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId)
{
    m_currentPaletteId = paletteId;
    m_currentColorId = colorId;
    UpdatePalette();
    SetCurSel(true);
    NotifyPicker();
    NotifyPenStyle(false);
    NotifyColorEdit();
    // The next picker change must file an undo step of its own, starting from the colour as it now
    // stands.
    m_editPending = true;
}

// The command has taken the colour out already: the panel only follows.
void CUI_ColorDlg::RemoveColorFromUndo(CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId)
{
    // Read before UnloadColor empties the list, because the row decides which neighbour is
    // selected next. If the list no longer has the colour, the selected row stands in for it.
    int const removedRow = m_colorList ? m_colorList->RowOfColor(colorId) : -1;
    int const position = removedRow >= 0 ? removedRow : SwatchRow();
    m_currentPaletteId = paletteId;
    m_currentColorId = colorId;
    if (m_colorList)
        m_colorList->UnloadColor();
    CM_Palette* const palette = CurrentPalette();
    if (palette && palette->GetColorCount() > 0) {
        std::size_t const count = palette->GetColorCount();
        // The colour that moved up into the gap is taken, or the last one if there is none. Of 5
        // colours, removing row 2 leaves 4 and selects row 2 again; removing row 4 selects row 3.
        // An unknown row, -1, also gives the last.
        std::size_t const at = position >= 0 && static_cast<std::size_t>(position) < count ? position : count - 1;
        m_currentColorId = palette->GetColor(at)->GetColorID();
    }
    UpdatePalette();
    SetCurSel(true);
    NotifyPicker();
    NotifyColorEdit();
    NotifyPenStyle(false);
    OnUpdateButtonUI();
}

void CUI_ColorDlg::OnUpdatePenstyleEditor(OB_PenStyleUpdateData const& data)
{
    if (data.m_updateType != 2 && data.m_updateType != 3)
        return;
    Guarded([&] {
        m_currentColorId = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID();
        // When no palette holds the pen's colour, the current palette stays.
        if (CM_Palette* const palette = m_palettes ? m_palettes->GetPaletteForColor(m_currentColorId) : nullptr)
            m_currentPaletteId = palette->GetPaletteID();
        UpdatePalette();
        UpdateType();
        // The pen's colour follows the text being typed and the edits being undone: the panel shows it without
        // taking the property window's page from the one the user is working in.
        SetCurSel(false);
        NotifyPicker();
    });
}

void CUI_ColorDlg::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    if (data.m_category != AS_DopeSheetUpdateData::kSceneCategory ||
        data.m_kind != AS_DopeSheetUpdateData::kCurrentSceneChanged)
        return;
    Guarded([&] {
        CDopeSheetObj* const scene = m_project ? m_project->GetCurrentDopeSheet() : nullptr;
        // A scene without a palette list leaves the panel on the list it has.
        if (scene && scene->GetPalList())
            InitNewPalettes(scene->GetPalList());
    });
}

// ---- Palette and style actions ----

void CUI_ColorDlg::OnSelchangePaletteName(int index)
{
    Guarded([&] {
        if (!m_palettes || index < 0 || static_cast<std::size_t>(index) >= m_palettes->GetPaletteCount())
            return;
        // A new choice ends the running colour edit, so that the next picker change files its own
        // undo step.
        m_editPending = true;
        m_currentPaletteId = m_palettes->GetPalette(static_cast<std::size_t>(index))->GetPaletteID();
        // Choosing the palette already shown keeps its selected colour; another one starts at its
        // first colour.
        if (m_currentPaletteId != m_displayedPaletteId) {
            UpdatePalette();
            SetFirstPaletteColor();
        }
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyPenStyle(false);
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnSelchangePaletteTypeName(int index)
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        // Choosing the current style again is ignored, so it leaves no undo step that changes
        // nothing.
        if (!palette || index < 0 || static_cast<std::size_t>(index) >= palette->GetStyleCount() ||
            static_cast<std::uint32_t>(index) == palette->GetCurrentType())
            return;
        // The command is not told the old style, so it is built while the palette still has it.
        auto reverse = std::make_unique<CUI_TypeChangePaletteCommand>(m_palettes, m_currentPaletteId, SceneId());
        palette->SetCurrentType(static_cast<std::uint32_t>(index));
        File(std::move(reverse), "IDS_CUI_STYLE_CHANGE");
        Update1ColorSwatch(false);
        NotifyPicker();
        NotifyColorEdit();
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnAddPalette()
{
    Guarded([&] {
        if (!m_palettes)
            return;
        UT_String const name = m_palettes->GetUniqueName(
            UT_FormatMessage(CUI_ColorDlgDetail::CuiText("IDS_CUI_NEW_COLOR").c_str(), m_paletteCounter));
        UT_String const defaultName = CUI_ColorDlgDetail::CuiText("IDS_CUI_DEFAULT");
        CM_Palette* const palette = m_palettes->CreateNewPalette(name, defaultName);
        m_currentPaletteId = palette->GetPaletteID();
        auto* color = new CM_Color(defaultName, CM_Color::kSolid, 0, false);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 0, 255)));
        // The swatch list is set to the new, still empty palette, and AddColorData then appends
        // the first colour to it. Marking the palette as displayed keeps UpdatePalette from
        // loading it a second time.
        m_colorList->SetPalette(m_palettes, m_currentPaletteId);
        m_displayedPaletteId = m_currentPaletteId;
        AddColorData(color);
        UpdatePalette();
        ++m_paletteCounter;
        // Undoing an addition needs only the id, so this command is built after the change. Its
        // false flag takes out the whole palette; OnDuplicateStyle passes true to take out a
        // style.
        File(std::make_unique<CUI_RemovePaletteCommand>(m_palettes, m_currentPaletteId, false, SceneId()),
             "IDS_CUI_ADD_PALETTE");
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyPenStyle(false);
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnDuplicatePalette()
{
    Guarded([&] {
        CM_Palette* const source = CurrentPalette();
        if (!source)
            return;
        CM_Palette* const copy = m_palettes->CreateCopy(*source);
        m_currentPaletteId = copy->GetPaletteID();
        SetFirstPaletteColor();
        UpdatePalette();
        ++m_paletteCounter;
        File(std::make_unique<CUI_RemovePaletteCommand>(m_palettes, m_currentPaletteId, false, SceneId()),
             "IDS_CUI_DUPLICATE_PALETTE");
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyPenStyle(false);
        OnUpdateButtonUI();
    });
}

// Asks until the name is acceptable or the user cancels. An empty or taken name gets a warning and
// the question returns with the rejected text in it. The name argument changes only when the
// result is true.
bool CUI_ColorDlg::AskForName(char const* captionKey, char const* labelKey, UT_String& name,
                              std::function<bool(UT_String const&)> const& taken)
{
    UT_String answer = name;
    for (;;) {
        if (!GUT_ModalDialogs::AskForOneString(CUI_ColorDlgDetail::MainWidget(this),
                                               CUI_ColorDlgDetail::CuiText(captionKey),
                                               CUI_ColorDlgDetail::CuiText(labelKey), answer, nullptr))
            return false;
        if (answer.empty()) {
            UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), CUI_ColorDlgDetail::CuiText("IDS_NAME_EMPTY"));
            continue;
        }
        if (taken(answer)) {
            UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), CUI_ColorDlgDetail::CuiText("IDS_NAME_EXIST"));
            continue;
        }
        name = answer;
        return true;
    }
}

void CUI_ColorDlg::OnRenamePalette()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        if (!palette)
            return;
        UT_String name = palette->GetName();
        CM_PaletteList* const list = m_palettes;
        if (!AskForName("IDS_CUI_RENAME_PALETTE", "IDS_CUI_PALETTE_NAME", name,
                        [list](UT_String const& text) { return list->DoesNameExist(text); }))
            return;
        // The palette may have gone while the question was open.
        CM_Palette* const renamed = CurrentPalette();
        if (!renamed)
            return;
        // Built before SetName, as the command gets no old name and has to find it in the palette.
        auto reverse = std::make_unique<CUI_RenamePaletteCommand>(m_palettes, m_currentPaletteId, SceneId());
        renamed->SetName(name);
        File(std::move(reverse), "IDS_CUI_RENAME_PALETTE");
        m_displayedPaletteId = CM_ColorId_t(0);
        UpdatePalette();
        SetCurSel(false);
    });
}

void CUI_ColorDlg::OnRenameStyle()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        if (!palette || palette->GetStyleCount() == 0)
            return;
        UT_String name = palette->GetStyle(palette->GetCurrentType()).m_name;
        CM_PaletteList* const list = m_palettes;
        CM_ColorId_t const paletteId = m_currentPaletteId;
        // Checks by palette id at each attempt, because the palette may go while the question is
        // open.
        if (!AskForName("IDS_CUI_RENAME_STYLE", "IDS_CUI_STYLE_NAME", name, [list, paletteId](UT_String const& text) {
                CM_Palette const* const asked = list->GetPalette(paletteId);
                return asked && asked->DoesStyleExist(text);
            }))
            return;
        CM_Palette* const renamed = CurrentPalette();
        if (!renamed)
            return;
        auto reverse = std::make_unique<CUI_RenameFlavourCommand>(m_palettes, m_currentPaletteId, SceneId());
        renamed->SetStyleName(name);
        File(std::move(reverse), "IDS_CUI_RENAME_STYLE");
        UpdateType();
    });
}

void CUI_ColorDlg::OnDeletePalette()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        // The last palette stays, however the command was reached.
        if (!palette || m_palettes->GetPaletteCount() < 2)
            return;
        int const answer = UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                                         CUI_ColorDlgDetail::CuiText("IDS_CUI_DELETE_PALETTE_WARN"), UT_String("Yes"),
                                         UT_String("No"));
        // Only Yes, answer 1, deletes. The message box lets other events run, so the palette and
        // the count are tested again before anything is removed.
        if (answer == 1 && CurrentPalette() == palette && m_palettes->GetPaletteCount() >= 2) {
            auto reverse = std::make_unique<CUI_AddPaletteCommand>(m_palettes, m_currentPaletteId, SceneId());
            if (m_colorList)
                m_colorList->UnloadColor();
            // RemovePalette goes by position, so the id has to be turned into one. The loop is
            // sure to end, since the test above has just found this palette in the list.
            std::size_t position = 0;
            while (m_palettes->GetPalette(position) != palette)
                ++position;
            std::size_t next = m_palettes->RemovePalette(position);
            File(std::move(reverse), "IDS_CUI_DELETE_PALETTE");
            // Keeps the index inside the shortened list: if the last of 3 palettes goes and next
            // is 2, index 1 is shown.
            if (next >= m_palettes->GetPaletteCount())
                next = m_palettes->GetPaletteCount() - 1;
            m_currentPaletteId = m_palettes->GetPalette(next)->GetPaletteID();
            SetFirstPaletteColor();
            UpdatePalette();
            NotifyColorEdit();
        }
        // Also runs after No, and then just restores the display.
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyPenStyle(false);
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnDuplicateStyle()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        if (!palette)
            return;
        palette->Clone(UT_FormatMessage(CUI_ColorDlgDetail::CuiText("IDS_CUI_NEW_STYLE").c_str(), m_styleCounter));
        ++m_styleCounter;
        // The true flag makes the undo remove the style and keep the palette.
        File(std::make_unique<CUI_RemovePaletteCommand>(m_palettes, m_currentPaletteId, true, SceneId()),
             "IDS_CUI_DUPLICATE_STYLE");
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyColorEdit();
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnDeleteStyle()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        // The last style stays, however the command was reached.
        if (!palette || palette->GetStyleCount() < 2 || !m_styleList)
            return;
        // The box lists the styles in palette order, so its index is the style's index.
        int const style = m_styleList->currentIndex();
        if (style < 0 || static_cast<std::size_t>(style) >= palette->GetStyleCount())
            return;
        auto reverse = std::make_unique<CUI_ClonePaletteCommand>(m_palettes, m_currentPaletteId, SceneId());
        palette->RemoveClone(static_cast<std::uint32_t>(style));
        File(std::move(reverse), "IDS_CUI_DELETE_STYLE");
        Update1ColorSwatch(false);
        UpdateType();
        SetCurSel(true);
        NotifyPicker();
        NotifyColorEdit();
        OnUpdateButtonUI();
    });
}

// ---- Tints ----

void CUI_ColorDlg::OnTintOffsetDlg()
{
    RunTintDialog([this](CM_Palette* palette) {
        // The panel implements the interfaces of both tint dialogs, and the cast chooses which one
        // this dialog works through: here OnTintOffset is called back, in OnTintBlendDlg it is
        // OnTintBlend.
        CUI_TintOffsetDlg dialog(this, static_cast<CUI_TintOffsetDlgInterface*>(this), palette);
        dialog.Exec();
    });
}

void CUI_ColorDlg::OnTintBlendDlg()
{
    RunTintDialog([this](CM_Palette* palette) {
        CUI_TintOffsetDlg dialog(this, static_cast<CUI_TintBlendDlgInterface*>(this), palette);
        dialog.Exec();
    });
}

// Runs a tint dialog with m_tinting set, which makes OnUpdatePaletteList answer tint notices with
// a light repaint.
void CUI_ColorDlg::RunTintDialog(std::function<void(CM_Palette*)> const& run)
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        if (!palette)
            return;
        m_tinting = true;
        try {
            run(palette);
        } catch (...) {
            // Reset on failure as well, or later tint notices, such as those from an undo, would
            // miss the full refresh. The exception goes on to Guarded, which reports it.
            m_tinting = false;
            throw;
        }
        m_tinting = false;
        Update1ColorSwatch(true);
        NotifyPicker();
    });
}

// Called by the open dialog for previews and, with commit set, for the final values. The tinter
// receives the history and the undo label itself, so File is not used here.
void CUI_ColorDlg::OnTintOffset(CM_Palette* source, CM_TintOffsetParam& param, bool commit)
{
    CUI_PaletteTinter tinter(m_palettes, m_currentPaletteId, m_history,
                             CUI_ColorDlgDetail::CuiText("IDS_CUI_OFFSET_STYLE"));
    tinter.OnTintOffset(source, param, commit);
    Update1ColorSwatch(true);
    NotifyPicker();
}

void CUI_ColorDlg::OnTintBlend(CM_Palette* source, CM_Rgba const& tint, int percent, bool commit)
{
    CUI_PaletteTinter tinter(m_palettes, m_currentPaletteId, m_history,
                             CUI_ColorDlgDetail::CuiText("IDS_CUI_BLEND_STYLE"));
    tinter.OnTintBlend(source, tint, percent, commit);
    Update1ColorSwatch(true);
}

// ---- Enable rules ----

void CUI_ColorDlg::OnUpdateDuplicatePalette(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateRenamePalette(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateDuplicateStyle(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateRenameStyle(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateTintOffsetDlg(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateTintBlendDlg(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(HasPalettes());
}

void CUI_ColorDlg::OnUpdateDeletePalette(GUT_CmdUI* cmd)
{
    // The same limit as in OnDeletePalette, which checks again for itself.
    cmd->SetEnabled(m_palettes && m_palettes->GetPaletteCount() >= 2);
}

void CUI_ColorDlg::OnUpdateDeleteStyle(GUT_CmdUI* cmd)
{
    CM_Palette* const palette = CurrentPalette();
    cmd->SetEnabled(palette && palette->GetStyleCount() >= 2);
}

void CUI_ColorDlg::OnUpdateRemoveColor(GUT_CmdUI* cmd)
{
    cmd->SetEnabled(SwatchRow() >= 0 && SwatchCount() > 1);
}

void CUI_ColorDlg::OnUpdateShowHideColorName(GUT_CmdUI* cmd)
{
    cmd->SetCheck(m_colorList && m_colorList->IsTextShown(), true);
}

// ---- Colours, textures and the picker ----

void CUI_ColorDlg::AddColorData(CM_BaseColorObj* color)
{
    std::unique_ptr<CM_BaseColorObj> owned(color);
    CM_Palette* const palette = CurrentPalette();
    if (!palette)
        return;
    m_currentColorId = color->GetColorID();
    palette->AddColor(std::move(owned));
    if (m_colorList)
        m_colorList->Add(color);
    SetCurSel(true);
}

void CUI_ColorDlg::OnSelChange()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        int const row = SwatchRow();
        // Rows follow the order of the palette's colours; a row the palette does not have is
        // ignored.
        if (!palette || row < 0 || static_cast<std::size_t>(row) >= palette->GetColorCount())
            return;
        m_currentColorId = palette->GetColor(static_cast<std::size_t>(row))->GetColorID();
        SetCurSel(true);
        NotifyPicker();
        // A click on a swatch also recolours the selection, unlike the refreshes that only follow
        // a change.
        NotifyPenStyle(true);
        m_editPending = true;
        OnUpdateButtonUI();
    });
}

// The counter goes on past the names the palette's colours already have, so that no two swatches read alike.
UT_String CUI_ColorDlg::NextNewColourName(CM_Palette const& palette)
{
    UT_String const format = CUI_ColorDlgDetail::CuiText("IDS_CUI_NEW_COLOR");
    auto const taken = [&palette](UT_String const& name) {
        for (std::size_t k = 0; k < palette.GetColorCount(); ++k)
            if (palette.GetColor(k)->GetName() == name)
                return true;
        return false;
    };
    UT_String name;
    // The counter moves on after each try, the successful one included. If it stands at 3 and the
    // names for 3 and 4 are taken, the name for 5 is returned and the counter is left at 6.
    do {
        name = UT_FormatMessage(format.c_str(), m_colorCounter);
        ++m_colorCounter;
    } while (taken(name));
    return name;
}

void CUI_ColorDlg::OnAddColor()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        if (!palette)
            return;
        CM_BaseColorObj* const current = LookUpColor(m_currentColorId);
        UT_String const name = NextNewColourName(*palette);
        std::unique_ptr<CM_Color> added;
        // A new colour starts as a copy of the current one, gradient included. A texture cannot be
        // copied this way, so it gives an opaque mid-grey instead.
        if (auto const* solid = dynamic_cast<CM_Color const*>(current)) {
            added = std::make_unique<CM_Color>(name, solid->GetColorType(), 0, false);
            added->CopyValues(*solid);
        } else {
            added = std::make_unique<CM_Color>(name, CM_Color::kSolid, 0, false);
            added->AddColorMarker(CM_GradientData(0.0, CM_Rgba(128, 128, 128, 255)));
            // One call for each style after the first: a palette with 3 styles needs 2, so that
            // the colour has a value in every style.
            for (std::size_t style = 1; style < palette->GetStyleCount(); ++style)
                added->AddCurrent();
        }
        // Read now, because AddColorData takes the colour over and the undo command needs its id.
        CM_ColorId_t const id = added->GetColorID();
        AddColorData(added.release());
        File(std::make_unique<CUI_RemoveColorCommand>(m_palettes, m_currentPaletteId, id, SceneId()),
             "IDS_CUI_ADD_COLOR");
        NotifyPicker();
        NotifyPenStyle(true);
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnRemoveColor()
{
    Guarded([&] {
        CM_Palette* const palette = CurrentPalette();
        int const row = SwatchRow();
        // A palette keeps its last colour, however the command was reached.
        if (palette && row >= 0 && SwatchCount() > 1 && static_cast<std::size_t>(row) < palette->GetColorCount() &&
            palette->GetColorCount() > 1) {
            std::size_t const position = static_cast<std::size_t>(row);
            CM_BaseColorObj* const color = palette->GetColor(position);
            m_currentColorId = color->GetColorID();
            // Built while the palette still holds the colour, because undo has to put it back.
            auto reverse = std::make_unique<CUI_AddColorCommand>(m_palettes, m_currentPaletteId, color, SceneId());
            palette->RemoveColor(position);
            if (m_colorList)
                m_colorList->RemoveItem(row);
            File(std::move(reverse), "IDS_CUI_DELETE_COLOR");
            std::size_t const count = palette->GetColorCount();
            // Selects the colour that moved into the gap, or the new last one. At least one is
            // left, as the test above required more than one.
            m_currentColorId = palette->GetColor(position < count ? position : count - 1)->GetColorID();
            SetCurSel(true);
            NotifyPicker();
            NotifyColorEdit();
            NotifyPenStyle(false);
        }
        OnUpdateButtonUI();
    });
}

void CUI_ColorDlg::OnAddTexture()
{
    Guarded([&] {
        // Nothing is asked unless there is a palette to add to and the picture library is ready.
        if (!CurrentPalette() || !BM_System::Initialize())
            return;
        UT_String extension;
        UT_String filter;
        BM_System::GetExtensionAndFilterForImport(extension, filter);
        PL_FileSpec pictures;
        pictures.IFileSpec(PL_FileSpec::kUserPicturesFolder);
        std::vector<PL_FileSpec> const files = GUT_FileDialog::GetOpenFileName(
            true, pictures, filter, CUI_ColorDlgDetail::MainWidget(this), "TextureImport", UT_String());
        // Each file becomes its own texture and its own undo step, so undo takes several imported
        // files back one at a time. The palette is looked up again for each.
        for (PL_FileSpec const& file : files) {
            CM_Palette* const palette = CurrentPalette();
            if (!palette)
                return;
            // A file that gives no picture has been reported by the texture already; it adds nothing.
            auto texture = std::make_unique<CM_Texture>(CUI_ColorDlgDetail::CuiText("IDS_CUI_TEXTURE"), file, true);
            if (!texture->GetBitmap())
                continue;
            for (std::size_t style = 1; style < palette->GetStyleCount(); ++style)
                texture->AddCurrent();
            CM_ColorId_t const id = texture->GetColorID();
            AddColorData(texture.release());
            File(std::make_unique<CUI_RemoveColorCommand>(m_palettes, m_currentPaletteId, id, SceneId()),
                 "IDS_CUI_ADD_TEXTURE");
            NotifyPicker();
            NotifyPenStyle(true);
            OnUpdateButtonUI();
        }
    });
}

void CUI_ColorDlg::OnShowColorPicker()
{
    Guarded([&] {
        if (!m_palettes)
            return;
        // The pen's colour decides which editor opens: a texture gets its properties dialog, and
        // anything else gets the picker.
        CM_BaseColorObj* const pen = LookUpColor(GR_GlobalPenStyleObservable().GetPenStyle().GetColorID());
        if (pen && pen->GetKindOfColor() == CM_BaseColorObj::kTexture) {
            OnShowTextureEdit();
            return;
        }
        CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
        picker->SetListener(this, true);
        picker->Show();
    });
}

void CUI_ColorDlg::OnShowTextureEdit()
{
    auto* texture = dynamic_cast<CM_Texture*>(LiveCurrentColor());
    if (!texture)
        return;
    BM_Bitmap const* const bitmap = texture->GetBitmap();
    // A texture without a bitmap is shown with a size of 0 by 0.
    CUI_TexturePropertiesDlg dialog(this, texture->GetName(), bitmap ? bitmap->GetWidth() : 0,
                                    bitmap ? bitmap->GetHeight() : 0, texture->IsTile(), texture->GetDisplayBmp64x64());
    if (dialog.Exec() != 1)
        return;
    // Looked up again because the colour may have gone while the dialog was open.
    auto* edited = dynamic_cast<CM_Texture*>(LiveCurrentColor());
    if (!edited)
        return;
    // One command, built before the first change, covers name, picture and tiling, so a single
    // undo restores them together.
    auto reverse = std::make_unique<CUI_EditColorCommand>(m_palettes, edited, SceneId());
    edited->SetName(dialog.GetColorName());
    // The picture is replaced only when the dialog names a file; otherwise the present one stays.
    if (dialog.GetFile().IsFile())
        edited->ChangeTexture(dialog.GetFile());
    edited->SetTiling(dialog.IsTile());
    File(std::move(reverse), "IDS_CUI_EDIT_TEXTURE");
    Update1ColorSwatch(true);
}

void CUI_ColorDlg::OnShowHideColorName()
{
    Guarded([&] {
        if (m_colorList)
            m_colorList->ShowText(!m_colorList->IsTextShown());
        if (m_showHideButton && m_showHideButton->isCheckable() && m_colorList)
            m_showHideButton->setChecked(!m_colorList->IsTextShown());
        OnUpdateButtonUI();
    });
}

// Files one undo step for a whole run of picker changes. Dragging through 50 shades calls this 50
// times, but only the first call finds m_editPending set. It has to run before the colour is
// modified, so that the command is built from the old value.
void CUI_ColorDlg::FileColorEditOnce()
{
    if (!m_editPending)
        return;
    if (CM_BaseColorObj* const live = LiveCurrentColor())
        File(std::make_unique<CUI_EditColorCommand>(m_palettes, live, SceneId()), "IDS_CUI_EDIT_COLOR");
    m_editPending = false;
}

void CUI_ColorDlg::OnColorPickerChange(CM_Color const& color)
{
    Guarded([&] {
        // A texture or a missing colour ends here, before an undo step is filed.
        auto* live = dynamic_cast<CM_Color*>(LiveCurrentColor());
        if (!live)
            return;
        FileColorEditOnce();
        CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
        // For a gradient the picker is asked for its type and all its markers, and the colour
        // passed in supplies just the name. The type is set before the values.
        if (m_gradient) {
            live->ChangeColorType(picker->GetColorType());
            live->ModifyColor(picker->GetGradient());
        } else {
            live->ModifyColor(color);
        }
        live->SetName(color.GetName());
        Update1ColorSwatch(true);
    });
}

void CUI_ColorDlg::OnColorTypeChange(bool gradient)
{
    Guarded([&] {
        // Recorded even when there is no colour to change, so that later picker changes are read
        // in the right mode.
        m_gradient = gradient;
        auto* live = dynamic_cast<CM_Color*>(LiveCurrentColor());
        if (!live)
            return;
        FileColorEditOnce();
        CUI_ColorPickerCtrl* const picker = CUI_ColorPickerCtrl::GetInstance();
        if (gradient) {
            live->ChangeColorType(picker->GetColorType());
            live->ModifyColor(picker->GetGradient());
        } else {
            live->ChangeColorType(CM_Color::kSolid);
            // A solid colour is built with a single marker at position 0. It takes the marker
            // selected in the picker: one at 0.75 keeps its colour and is moved to 0.
            CM_Color solid(live->GetName(), CM_Color::kSolid, 0, false);
            CM_GradientData marker;
            picker->GetSelectedGradientData(marker);
            marker.m_position = 0.0;
            solid.AddColorMarker(marker);
            live->ModifyColor(solid);
        }
        Update1ColorSwatch(true);
    });
}
