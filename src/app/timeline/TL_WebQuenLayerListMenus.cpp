// The context menus of the timeline's layer list. Their entries are application actions: choosing one runs the
// action, which reaches the timeline's command handler (or, for imports, the exposure sheet, which works on the
// same current element).
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/toolkit/TL_MenuSeparator.h"
#include "foundation/strings/UT_LoadString.h"

#include <initializer_list>

namespace TL_WebQuenLayerListMenus {

// A null entry stands for a separator.
using Entries = std::initializer_list<const char*>;

// Most titles come from the timeline's own string table. The two import submenus name another
// table, so the table is a parameter.
UT_String Title(const char* key, const char* table = "TL_Strings")
{
    return UT_LoadString(UT_String(key), table);
}

} // namespace TL_WebQuenLayerListMenus

// The submenus are built once, with the list itself. The Fill methods later only hand them out, so
// they must be complete before the first context menu is requested.
TL_WebQuenLayerList::TL_WebQuenLayerList()
{
    BuildMenus();
}

// Creates the entry for an action on first use and returns the same object from then on. The list
// owns the entries through m_menuItems, so the returned reference stays good as long as that entry
// is kept.
const TL_SimpleMenuItem& TL_WebQuenLayerList::Item(const char* action)
{
    // The lookup inserts a null pointer for a new action, and the reference lets the assignment
    // below fill that slot directly. As the item lives behind a unique_ptr, its address does not
    // change when other actions are added, and the menu code can work with pointers to several
    // items at once.
    std::unique_ptr<TL_SimpleMenuItem>& item = m_menuItems[action];
    if (!item)
        item = std::make_unique<TL_SimpleMenuItem>(UT_String(action));
    return *item;
}

void TL_WebQuenLayerList::BuildMenus()
{
    namespace menus = TL_WebQuenLayerListMenus;
    const auto fill = [this](TL_Menu& menu, const UT_String& title, menus::Entries entries) {
        // Assigning a fresh menu drops earlier entries, so filling a menu a second time would not
        // double them.
        menu = TL_Menu(title);
        // Entries appear in the order listed, with a null turned into the shared separator. The
        // cast to the base type is needed because the two branches of the conditional are
        // different item classes.
        for (const char* action : entries)
            menu.AddItem(action ? static_cast<const TL_MenuItem&>(Item(action))
                                : TL_MenuSeparator::GetGlobalInstance());
    };
    // This submenu is offered when no layer is selected. Its last entry, set apart by a separator,
    // follows the entries for single kinds of element.
    fill(m_newMenu, menus::Title("IDS_TL_NEW"),
         {"timelineAddVectorElement", "timelineAddImageElement", "timelineAddSoundElement", "timelineAddMediaElement",
          nullptr, "addCameraElement", "addPegElement", nullptr, "addColorFxElement", "addClipFxElement", nullptr,
          "dopesheetAddElement"});
    fill(m_arrangeMenu, menus::Title("IDS_TL_ARRANGE"),
         {"elementBringToFront", "elementBringForward", "elementSendBackward", "elementSendToBack", nullptr,
          "collapseexpand", "selectchildren", nullptr, "arrangeAttachtonextobject", "arrangeDetachfromparent"});
    fill(m_selectMenu, menus::Title("IDS_TL_SELECT"),
         {"timelineSelectParent", "timelineSelectChild", "timelineSelectPreviousChild", "timelineSelectNextChild",
          nullptr, "timelineSelectChilds", nullptr, "timelineCenterOnSelected"});
    fill(m_displayMenu, menus::Title("IDS_TL_DISPLAY"),
         {"showHideSP", "showAllSP", "hideAllOthersSP", nullptr, "showeffectparameters", "showalleffectsparameters",
          "hidealleffectsparameters"});
    // Three submenus carry the same display title: this one, m_displayMenu and
    // m_effectParametersMenu. They do not meet, as each goes into a different context menu:
    // tracks, selected layers and an empty selection. Putting two of them into one menu would show
    // the title twice.
    fill(m_colorMenu, menus::Title("IDS_TL_DISPLAY"),
         {"changeElementColor", "changeElementBkcolor", "defaultElementColor"});
    fill(m_lockMenu, menus::Title("IDS_TL_LOCK"),
         {"lockLock", "lockUnlock", "lockLockAll", "lockUnlockAll", "lockLockAllOthers"});
    // Repeats the last two actions of m_displayMenu, for the menu shown when no layer is selected.
    fill(m_effectParametersMenu, menus::Title("IDS_TL_DISPLAY"),
         {"showalleffectsparameters", "hidealleffectsparameters"});
    // The two import submenus are alternatives: FillMenuForTrackSelection picks this one for
    // bitmap layers and the vectorizing one for other element layers. Scanner selection is offered
    // in both.
    fill(m_importImagesMenu, menus::Title("IDS_SUBMENU_IMPORT_IMAGES", "Localizable"),
         {"dopesheetImportImageFiles", nullptr, "dopesheetScan", "dopesheetSelectScanner"});
    fill(m_importAndVectorizeMenu, menus::Title("IDS_SUBMENU_IMPORT_AND_VECTORIZE", "Localizable"),
         {"dopesheetImportVectorize", nullptr, "dopesheetScanVectorize", "dopesheetSelectScanner"});
}

void TL_WebQuenLayerList::FillMenuForLayerSelection(TL_Menu& menu)
{
    const TL_MenuSeparator& separator = TL_MenuSeparator::GetGlobalInstance();
    // Without a selection there is nothing to arrange, rename or delete, so only creating elements
    // and showing or hiding effect parameters are offered.
    if (m_selection.GetNumberOfLayers() == 0) {
        menu.AddItem(m_newMenu);
        menu.AddItem(separator);
        menu.AddItem(m_effectParametersMenu);
        return;
    }
    // The list holds pointers since an initializer_list cannot hold references, and its order is
    // the order on screen. Submenus, single actions and the separator share the base type
    // TL_MenuItem, and the same separator object is added several times.
    for (const TL_MenuItem* entry : std::initializer_list<const TL_MenuItem*>{&m_arrangeMenu,
                                                                              &separator,
                                                                              &m_selectMenu,
                                                                              &separator,
                                                                              &m_displayMenu,
                                                                              &separator,
                                                                              &m_lockMenu,
                                                                              &separator,
                                                                              &Item("cloneColumn"),
                                                                              &Item("duplicateElementSP"),
                                                                              &separator,
                                                                              &Item("dopesheetDeleteElement"),
                                                                              &Item("dopesheetRenameElement"),
                                                                              &separator,
                                                                              &Item("addPegReparent"),
                                                                              &Item("clearPegsSP"),
                                                                              &Item("ToggleConstantZ"),
                                                                              &Item("timelineConstantKeyframe"),
                                                                              &Item("timelineNonConstantKeyframe"),
                                                                              &separator,
                                                                              &Item("insertElementAnnotation"),
                                                                              &Item("editSound")})
        menu.AddItem(*entry);
}

// The first selected layer alone decides which entries appear, even if layers of other kinds are
// selected with it. A layer that fits none of the tested kinds leaves the menu as it was.
void TL_WebQuenLayerList::FillMenuForTrackSelection(TL_Menu& menu)
{
    // The index -1 stands for an empty selection, which keeps GetLayerIndex(0) from being asked
    // without a layer. When no layer is found, nothing is added.
    const TL_Layer* layer = GetInternalLayer(m_selection.GetNumberOfLayers() > 0 ? m_selection.GetLayerIndex(0) : -1);
    if (!layer)
        return;
    const TL_MenuSeparator& separator = TL_MenuSeparator::GetGlobalInstance();
    const auto add = [&menu](std::initializer_list<const TL_MenuItem*> entries) {
        for (const TL_MenuItem* entry : entries)
            menu.AddItem(*entry);
    };
    // The pointer is kept because the import submenu needs it further down. Media layers enter the
    // same branch with a null element.
    const auto* element = dynamic_cast<const TL_ElementLayer*>(layer);
    if (element || dynamic_cast<const TL_MediaLayer*>(layer)) {
        add({&Item("changeStartFrame"),
             &m_colorMenu,
             &separator,
             &Item("dopesheetAddNamedCells"),
             &separator,
             &Item("addExposure"),
             &Item("removeExposure"),
             &Item("insertBlankFrame"),
             &Item("removeBlankFrame"),
             &separator,
             &Item("dopesheetSetExposure1"),
             &Item("dopesheetSetExposure2"),
             &Item("dopesheetSetExposure3"),
             &Item("dopesheetSetExposureCustom"),
             &Item("extendExposure"),
             &separator,
             &Item("createCycle"),
             &Item("advancedCreateCycle"),
             &Item("duplicateDrawingSP"),
             &Item("timelineUpdateFromTemplate")});
        // Media layers get no import submenu: for them the element is null, and this test also
        // guards the call to IsBitmapLayer.
        if (element)
            add({&separator, element->IsBitmapLayer() ? &m_importImagesMenu : &m_importAndVectorizeMenu});
        // Cut, copy and paste are members of the list, whereas delete is an ordinary action entry
        // from Item.
        add({&separator, &m_trackCutItem, &m_trackCopyItem, &m_trackPasteItem, &Item("editDelete")});
    } else if (dynamic_cast<const TL_SoundLayer*>(layer)) {
        // Sound layers get the start frame, color, named cells and clipboard entries, but none of
        // the exposure, cycle or import entries of drawing layers.
        add({&Item("changeStartFrame"), &m_colorMenu, &separator, &Item("dopesheetAddNamedCells"), &separator,
             &m_trackCutItem, &m_trackCopyItem, &m_trackPasteItem, &Item("editDelete")});
    } else if (dynamic_cast<const TL_PegLayer*>(layer) || dynamic_cast<const TL_EffectLayer*>(layer)) {
        // Pegs and effects are edited through keyframes, so keyframe, duration and loop entries
        // take the place of the cell and clipboard ones.
        add({&Item("extendExposure"), &separator, &Item("changeStartFrame"), &Item("changeDuration"),
             &Item("changeLoops"), &separator, &Item("insertKeyframe"), &Item("removeKeyframe"),
             &Item("timelineAddDefaultKeyframe"), &Item("timelineUniformLeftKeyframe"),
             &Item("timelineUniformRightKeyframe"), &separator, &m_colorMenu});
    } else if (dynamic_cast<const TL_CameraLayer*>(layer)) {
        // Unlike pegs, the camera is offered neither loops nor keyframe entries here.
        add({&Item("changeStartFrame"), &Item("changeDuration"), &separator, &m_colorMenu});
    } else if (dynamic_cast<const TL_EffectPrmLayer*>(layer)) {
        add({&m_colorMenu});
    }
}

void TL_WebQuenLayerList::FillTracksViewMenu(TL_Menu& menu)
{
    // The check mark is copied from the current setting each time the menu is filled, and before
    // the item is added. Otherwise a menu opened after the setting changed could show the old
    // state.
    m_showSoundWaveformsItem.m_checked = m_drawSoundWaveforms;
    menu.AddItem(m_showSoundWaveformsItem);
}
