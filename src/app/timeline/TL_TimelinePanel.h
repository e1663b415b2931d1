#pragma once

#include "app/timeline/TL_WebQuenTimeline.h"
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "app/views/CLevelNavigator.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AS_CellIteratorObservable;
class CAnimationSetObj;
class DT_ScenePlanningToolManagerInterface;
class SPO_SettingsMgr;
class TL_DockWindow;
class TL_QTDockWnd;

// The timeline as a window of its own: the timeline frame over the open project, with the handler its panes send
// their commands to, inside the dock window that receives the application's Edit commands while the timeline has
// the focus. The application's next and previous element commands step its rows.
class TL_TimelinePanel : public QWidget, public CLevelNavigator
{
public:
    static constexpr char s_objectName[] = "TimeLine";

    explicit TL_TimelinePanel(QWidget* parent, TL_CommandHandlerQT* handler = nullptr);
    ~TL_TimelinePanel() override;

    void ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator, SPO_SettingsMgr* settings);
    TL_WebQuenTimeline& GetTimeline() { return *m_timeline; }
    TL_WebQuenLayerList& GetLayerList() { return *m_timeline->GetInternalLayerList(); }
    TL_CommandHandlerQT& GetCommandHandler() { return *m_handler; }
    // The native splitter holding the three panes.
    QWidget* GetPanes() const;
    // The dock window around the panes.
    TL_QTDockWnd* GetDockWindow() const;

    // Pairs the timeline with the scene-planning tools: the list's keyframe commands ask the manager's tool, and the
    // manager sends its select all, deselect and delete here. Undone when the panel goes.
    void SetSPToolManager(DT_ScenePlanningToolManagerInterface* manager);

    void NextLevel() override;
    void PreviousLevel() override;

private:
    TL_CommandHandlerQT* m_handler;
    TL_WebQuenTimeline* m_timeline;
    std::unique_ptr<TL_DockWindow> m_dock;
    QPointer<DT_ScenePlanningToolManagerInterface> m_toolManager;
};
