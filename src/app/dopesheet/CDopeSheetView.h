#pragma once

#include "app/views/CLevelNavigator.h"

#include <QMainWindow>

class DS_DopeSheetViewImpl;
class GUT_CmdUI;
class QMenu;

// The exposure-sheet window: the grid in a splitter under its button bar. The controller does the work; the
// window is the named target of the sheet's actions, keeps the two layout preferences, relays the thumbnail
// timer and folds the many selection updates of one user action into one.
class CDopeSheetView : public QMainWindow, public CLevelNavigator
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "DopeSheetView";
    static constexpr char s_elementListSection[] = "ShowElementList";
    static constexpr char s_lightTableSection[] = "ShowSLT";

    explicit CDopeSheetView(QWidget* parent);
    ~CDopeSheetView() override;

    DS_DopeSheetViewImpl* GetImpl() const { return m_impl; }
    // The caption names the current scene.
    void UpdateTitle();

    void NextLevel() override;
    void PreviousLevel() override;
    void NextFrame();
    void PrevFrame();
    // Asks for one selection update at the next turn of the event loop; scrolling when any request asked for it.
    void UpdateSelection_deferred(bool scroll);
    void Register();
    void UnRegister();
    bool IsDoDrag() const;
    int GetGrabberControl() const;

    // The scenes of the current project, in their order.
    int GetNumberOfScenes() const;
    QString GetSceneName(int index) const;
    // The scene count when the current scene is none of them.
    int GetCurrentScene() const;
    void SetCurrentScene(int index);
    // The scene menu as it would pop up: one checkable item per scene, its data the scene's position.
    QMenu* BuildSceneMenu(QWidget* parent) const;

public slots:
    void OnTimer();
    void DoUpdateSelection_deferred();
    void OnHideQDTListBox();
    void OnUpdateHideQDTListBox(GUT_CmdUI* cmdUI);
    void OnHideStaticLigthTable();
    void OnUpdateHideStaticLigthTable(GUT_CmdUI* cmdUI);
    void OnDopeSheetShowBmp();
    void OnUpdateDopeSheetShowBmp(GUT_CmdUI* cmdUI);
    void OnUpdateallthumbnails();
    void OnShowSceneList();
    void OnShowContextMenu();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StepLevel(bool next);
    void SendKeyToGrid(int key);
    void QueueVisibleThumbnails();

    DS_DopeSheetViewImpl* m_impl = nullptr;
    bool m_selectionUpdatePending = false;
    bool m_selectionUpdateScroll = false;
};
