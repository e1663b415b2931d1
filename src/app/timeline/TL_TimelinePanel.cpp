#include "app/timeline/TL_TimelinePanel.h"

#include "app/timeline/TL_TimelineCommandQT.h"
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"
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
    auto* splitter = new TL_SplitterWindowQT(m_handler);
    splitter->SetParentNativeWindow(this);
    m_timeline = new TL_WebQuenTimeline(splitter);
    m_timeline->Create();
    if (auto* commands = qobject_cast<TL_TimelineCommandQT*>(m_handler))
        commands->SetTimeline(m_timeline);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GetPanes());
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
