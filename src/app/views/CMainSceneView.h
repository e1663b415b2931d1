#pragma once

#include "app/views/CSceneView.h"

#include <QMenu>
#include <QPointer>

class GUT_CmdUI;
class QContextMenuEvent;

// The camera view: a scene view that also lets the drawing tools draw on the current drawing in its place in the
// scene, with a grid and onion skin for them, a choice of two pop-up menus and two view commands.
class CMainSceneView : public CSceneView
{
    Q_OBJECT

public:
    CMainSceneView(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, bool sceneBackground, char const* name);
    ~CMainSceneView() override;

    // The drawing menu while the drawing tools can draw here, else the camera menu; none when it was not loaded.
    void contextMenuEvent(QContextMenuEvent* event) override;

    QMenu* GetCameraPopupMenu() const { return m_cameraMenu; }
    QMenu* GetDrawingPopupMenu() const { return m_drawingMenu; }

public slots:
    void OnShowSceneBGColor();
    void OnUpdateShowSceneBGColor(GUT_CmdUI* i_cmdUI);
    void OnShowCurrentDrawingOnTop();
    void OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI* i_cmdUI);

private:
    void LoadPopupMenus();

    // The main window may own and delete the menus first.
    QPointer<QMenu> m_cameraMenu;
    QPointer<QMenu> m_drawingMenu;
};
