#include "app/timeline/TL_TimelinePanel.h"

#include "app/timeline/TL_TimelineCommandQT.h"
#include "app/timeline/toolkit/TL_DockWindow.h"
#include "app/timeline/toolkit/TL_DockWindowQT.h"
#include "app/timeline/toolkit/TL_QTDockWnd.h"
#include "app/timeline/toolkit/TL_SplitterWindowQT.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "foundation/strings/UT_String.h"

#include <QVBoxLayout>

TL_TimelinePanel::TL_TimelinePanel(QWidget* parent, TL_CommandHandlerQT* handler)
    : QWidget(parent, Qt::Window), m_handler(handler ? handler : new TL_TimelineCommandQT())
{
    setObjectName(QString::fromLatin1(s_objectName));
    setWindowTitle(QStringLiteral("Timeline"));
    m_handler->setParent(this);
    m_timeline = new TL_WebQuenTimeline(new TL_SplitterWindowQT(m_handler));
    if (auto* commands = qobject_cast<TL_TimelineCommandQT*>(m_handler))
        commands->SetTimeline(m_timeline);
    // The dock window holds the panes: on the chain of command from any of them, it takes the Edit commands for
    // the timeline, so that they never fall through to an editor behind it.
    m_dock = std::make_unique<TL_DockWindow>(new TL_DockWindowQT(m_handler, this));
    m_dock->SetReference(m_timeline);
    m_dock->Create();
    // A main window is a window of its own; here it fills the panel.
    GetDockWindow()->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GetDockWindow());
    resize(800, 300);
}

TL_TimelinePanel::~TL_TimelinePanel()
{
    SetSPToolManager(nullptr);
    // The handler, a child of the panel, outlives the frame: it must not reach the frame once it is gone.
    if (auto* commands = qobject_cast<TL_TimelineCommandQT*>(m_handler))
        commands->SetTimeline(nullptr);
    // The frame leaves the project's observers and deletes its panes before the widgets under them go.
    delete m_timeline;
    m_timeline = nullptr;
    // Qt deletes the splitter and the panes' widgets with the dock window.
    m_dock.reset();
}

TL_QTDockWnd* TL_TimelinePanel::GetDockWindow() const
{
    return static_cast<TL_QTDockWnd*>(static_cast<QWidget*>(m_dock->GetImplementation()->GetNativeWindow()));
}

QWidget* TL_TimelinePanel::GetPanes() const
{
    return static_cast<QWidget*>(m_timeline->GetImplementation()->GetNativeWindow());
}

void TL_TimelinePanel::ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator,
                                        SPO_SettingsMgr* settings)
{
    m_timeline->ConnectToDataSet(project, iterator, settings);
}

void TL_TimelinePanel::SetSPToolManager(DT_ScenePlanningToolManagerInterface* manager)
{
    if (m_toolManager && m_toolManager->GetTimelineCommandHandler() == m_handler)
        m_toolManager->SetTimelineCommandHandler(nullptr);
    m_toolManager = manager;
    m_timeline->SetSPToolManager(manager);
    if (manager)
        manager->SetTimelineCommandHandler(m_handler);
}

void TL_TimelinePanel::NextLevel()
{
    GetLayerList().NextLevel();
}

void TL_TimelinePanel::PreviousLevel()
{
    GetLayerList().PreviousLevel();
}
