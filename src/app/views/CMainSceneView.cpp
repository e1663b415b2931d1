/*
 * Sets up the camera view's grid, onion skin and two pop-up menus, then answers context-menu
 * requests and two toggle commands. The menus are loaded once, in the constructor, and stay null
 * when loading fails or the application has no actions to offer. Neither toggle keeps its state
 * here: one lives in the preferences, the other in the drawing tool manager, and each command does
 * nothing when that owner is missing.
 */
#include "app/views/CMainSceneView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/CGridControl.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>

#include <map>
#include <stdexcept>

namespace {

// Width of the 12-field frame and side of the pixel grid, in world units; with a line every 50
// units the pixel grid is 100 squares across.
int const kSceneGridWorldSize = 5000;

} // namespace

CMainSceneView::CMainSceneView(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, bool sceneBackground,
                               char const* name)
    : CSceneView(animationSet, settings, sceneBackground, name)
{
    InitGridControl();
    if (CGridControl* grid = GetGridControl())
        grid->SetWorldSize(kSceneGridWorldSize);
    InitOnionSkinControl();
    LoadPopupMenus();
}

CMainSceneView::~CMainSceneView()
{
    // A QPointer reads null once its menu is destroyed, so a menu that went with its parent is not
    // deleted twice.
    delete m_cameraMenu.data();
    delete m_drawingMenu.data();
}

void CMainSceneView::LoadPopupMenus()
{
    DT_ToolHost& host = DT_ToolHost::Get();
    UI_Accelerators* accelerators = host.GetAccelerators();
    // Without the application's actions the menus would have nothing to show.
    if (!accelerators)
        return;
    std::map<UT_String, tMenuBarElem> menus;
    try {
        RM_LoadMenus(UT_String(u"canvas_popup_menus.xml"), *accelerators, host.GetMainWindow(), &menus);
    } catch (std::exception const& error) {
        // After a failed load the loop below still runs over whatever reached the map; a menu not
        // found there stays null.
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), UT_String(QString::fromUtf8(error.what())));
    }
    // Two of the loaded menus are kept. Another one is deleted here when it has no parent to free
    // it, and is otherwise left to that parent.
    for (auto& [name, element] : menus) {
        if (name == UT_String(u"camera"))
            m_cameraMenu = element.menu;
        else if (name == UT_String(u"drawing"))
            m_drawingMenu = element.menu;
        else if (!element.menu->parent())
            delete element.menu;
    }
}

void CMainSceneView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when there is no menu to show, so that Qt does not pass the event on to the
    // parent widget.
    event->accept();
    QMenu* menu = IsValidDrawingContext() ? m_drawingMenu.data() : m_cameraMenu.data();
    if (menu)
        menu->popup(event->globalPos());
}

void CMainSceneView::OnShowSceneBGColor()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    if (!preferences)
        return;
    preferences->m_useSceneBGColorInSV = !preferences->m_useSceneBGColorInSV;
    // The flag flips even without a project; the notification goes out through the project's
    // proxy, so it is skipped when there is none.
    if (CAnimationSetObj* project = GetAnimationSet())
        if (AS_DopeSheetNotifProxy* proxy = project->GetDopeSheetNotifProxy())
            proxy->NotifyPreferences(nullptr);
}

void CMainSceneView::OnUpdateShowSceneBGColor(GUT_CmdUI* i_cmdUI)
{
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    if (!i_cmdUI || !preferences)
        return;
    bool const sceneColourShown = !preferences->m_useSceneBGColorInSV;
    i_cmdUI->SetCheck(sceneColourShown, false);
    UT_String const format =
        UT_LoadString(UT_String(sceneColourShown ? u"IDS_COMMON_SHOWHIDE_HIDE" : u"IDS_COMMON_SHOWHIDE_SHOW"), nullptr);
    i_cmdUI->SetText(UT_FormatMessage(format, UT_LoadString(UT_String(u"IDS_VIEWOPTIONS_BGCOLOR_SHOWHIDE"), nullptr)));
}

void CMainSceneView::OnShowCurrentDrawingOnTop()
{
    DT_DrawingToolManagerInterface* tools = GetEnvironment() ? GetEnvironment()->GetDrawingToolManager() : nullptr;
    if (!tools)
        return;
    tools->SetDrawOnTop(!tools->GetDrawOnTop());
    InvalidateCanvas();
}

void CMainSceneView::OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI* i_cmdUI)
{
    DT_DrawingToolManagerInterface* tools = GetEnvironment() ? GetEnvironment()->GetDrawingToolManager() : nullptr;
    if (tools && i_cmdUI)
        i_cmdUI->SetCheck(tools->GetDrawOnTop(), true);
}
