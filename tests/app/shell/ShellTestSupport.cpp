/*
 * Runs a whole QDSApplication inside a test and takes it down again without leaving traces for the
 * next one. Start builds the argument array and the application, Settle pumps the event loop until
 * a condition holds, and the project and gesture helpers build on an application already started.
 * The gesture helpers come as a pair: BeginDrawingGesture leaves a press in progress and
 * EndDrawingGesture sends the release.
 */
#include "ShellTestSupport.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/views/CCanvasView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>

bool ScriptedMessages::Shown(UT_String const& piece) const
{
    for (Message const& message : GetMessages()) {
        if (message.text.ToQString().contains(piece.ToQString()))
            return true;
    }
    return false;
}

PanelCreatorsKept::PanelCreatorsKept()
{
    for (char const* name :
         {QDS_PanelCreators::s_propertyBar, QDS_PanelCreators::s_sceneList, QDS_PanelCreators::s_templateBrowser,
          QDS_PanelCreators::s_functionEditor, QDS_PanelCreators::s_exposureSheet, QDS_PanelCreators::s_timeline}) {
        // Install answers the maker it replaces: read it, and put it straight back.
        QDS_PanelCreators::Creator creator = QDS_PanelCreators::Install(UT_String(name), {});
        // The creator goes in as an lvalue, so it is still whole when it is moved into m_kept
        // below. Between the two calls the panel has an empty creator.
        QDS_PanelCreators::Install(UT_String(name), creator);
        m_kept.emplace_back(name, std::move(creator));
    }
}

PanelCreatorsKept::~PanelCreatorsKept()
{
    for (auto const& [name, creator] : m_kept)
        QDS_PanelCreators::Install(UT_String(name), creator);
}

void FakeTemplateLibrary::SaveTemplates(bool globalsOnly, bool ask)
{
    (void)globalsOnly, (void)ask;
    ++m_saves;
    if (m_failSave)
        CDatabaseManager::GetSaveLog()->SetAborted();
}

void FakeTemplateLibrary::LoadPreferedGlobals()
{
    if (m_throwOnLoad)
        throw std::runtime_error("template library unreadable");
}

ShellTest::ShellTest()
{
    PR_Preferences::ClearInstance();
}

ShellTest::~ShellTest()
{
    // The application goes first, while the preferences, the scratch home and the message handler
    // it may still use are alive.
    Stop();
    PR_Preferences::ClearInstance();
}

QDSApplication& ShellTest::Start(std::vector<std::string> const& arguments)
{
    m_arguments = {"quendala"};
    m_arguments.insert(m_arguments.end(), arguments.begin(), arguments.end());
    // m_argv points into the strings of m_arguments, so that list must be complete before the
    // pointers are taken and must not change while they are in use.
    m_argv.clear();
    for (std::string& argument : m_arguments)
        m_argv.push_back(argument.data());
    // The closing null is not counted: Start() without arguments gives a count of 1 and an array
    // of the program name and null.
    m_argv.push_back(nullptr);
    m_argc = static_cast<int>(m_arguments.size());
    m_application = std::make_unique<QDSApplication>(m_argc, m_argv.data());
    return *m_application;
}

void ShellTest::Stop()
{
    m_application.reset();
}

bool ShellTest::Settle(std::function<bool()> const& condition)
{
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // One more pass handles events queued as the condition came true. They may undo it, so it is
    // asked again for the answer.
    QCoreApplication::processEvents();
    return condition();
}

QDSDocument& ShellTest::StartWithNewProject()
{
    Start();
    EXPECT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));
    return *m_application->GetWorkingDoc();
}

PL_FileSpec ShellTest::SaveSampleProject(QDSDocument& document, std::string const& folderName)
{
    CAnimationSetObj* project = document.GetAnimationSet();
    auto* scene = new CDopeSheetObj();
    scene->Initialize(project->GetNextDopeSheetId(), UT_String("Second"), project->GetMainPaletteList());
    scene->AddDefaultLevelsForNewScene(640, 480);
    project->AddDopeSheet(scene, -1);
    project->SettingsChanged(24, 640, 480);
    project->SetModified(true);
    PL_FileSpec const folder = m_home.At(folderName);
    EXPECT_TRUE(document.SaveAsFolder(folder));
    return folder;
}

namespace {

void SendDrawingMessage(QDSApplication& application, DT_ToolManager::DrawingViewToolMessage message)
{
    QDSEditorEnvironment* drawing = application.GetEditorEnvironment(QDS_DocumentViews::kDrawing);
    // A failed assertion leaves this helper but not its caller, which is why BeginDrawingGesture
    // checks ToolInUse itself after the press.
    ASSERT_NE(drawing, nullptr);
    // Press and release share this point, so the gesture contains no movement.
    UT_Point const point(20, 20);
    float pressure = 1.0f;
    drawing->GetDrawingToolManager()->HandleToolMessage(message, PL_Keyboard::Flags(), &point, &pressure, 1,
                                                        drawing->GetCanvasView()->GetWindow());
}

} // namespace

void ShellTest::BeginDrawingGesture()
{
    auto* tools = dynamic_cast<DT_DrawingToolManager*>(
        m_application->GetEditorEnvironment(QDS_DocumentViews::kDrawing)->GetDrawingToolManager());
    ASSERT_NE(tools, nullptr);
    tools->OnGrabberTool();
    ASSERT_NE(tools->GetDrawingTool(), nullptr);
    SendDrawingMessage(*m_application, DT_ToolManager::LeftButtonDown);
    ASSERT_NE(tools->ToolInUse(), nullptr);
}

void ShellTest::EndDrawingGesture()
{
    SendDrawingMessage(*m_application, DT_ToolManager::LeftButtonUp);
}
