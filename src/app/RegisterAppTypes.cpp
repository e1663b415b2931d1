#include "app/RegisterAppTypes.h"

#include "app/QDS_ExportServicesAdapter.h"
#include "app/QDS_MovieServicesAdapter.h"
#include "app/QDS_TemplateLibraryAdapter.h"
#include "app/color/CUI_ColorDlg.h"
#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/color/FXUI_ColorTransform.h"
#include "app/color/RegisterColorEditorWidgets.h"
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_ElementInfoTabDlg.h"
#include "app/drawtools/RegisterDrawingTools.h"
#include "app/functioneditor/CFunctionEditor2.h"
#include "app/library/TB_Frame.h"
#include "app/media/LipSyncDetection.h"
#include "app/media/MMX_QtAudioOutput.h"
#include "app/scenemanager/SQ_SceneListDlg.h"
#include "app/scenepanels/RegisterScenePanels.h"
#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "app/sceneplanning/RegisterScenePlanning.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/shell/CPropertyBar.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundEditingServices.h"
#include "app/text/FUI_FontTabDlg.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CDrawingView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"

namespace {

// The colour-transform panel follows the open project and its scene-planning settings.
void BindColorTransformPanel(GUT_BasePanelDlg& panel, CAnimationSetObj* project)
{
    auto* transform = dynamic_cast<FXUI_ColorTransform*>(&panel);
    if (transform == nullptr)
        return;
    QDSApplication* application = QDSApplication::Instance();
    QDSDocument* document = application != nullptr ? application->GetWorkingDoc() : nullptr;
    transform->SetWorkingDoc(project, project != nullptr && document != nullptr ? document->GetSettingsMgr() : nullptr);
}

// The colour panel follows the open project's current palette list.
void BindColorPanel(GUT_BasePanelDlg& panel, CAnimationSetObj* project)
{
    if (auto* colors = dynamic_cast<CUI_ColorDlg*>(&panel))
        colors->SetWorkingDoc(project);
}

// The timeline of the open project, following the application's current frame and selection.
QWidget* CreateTimelinePanel(QWidget* parent)
{
    auto* panel = new TL_TimelinePanel(parent);
    QDSApplication* application = QDSApplication::Instance();
    QDSDocument* document = application != nullptr ? application->GetWorkingDoc() : nullptr;
    if (document != nullptr && document->GetAnimationSet() != nullptr)
        panel->ConnectToDataSet(document->GetAnimationSet(), &AS_GlobalCellIteratorObservable,
                                document->GetSettingsMgr());
    if (application != nullptr)
        panel->SetSPToolManager(application->ScenePlanningToolManager());
    if (DT_ToolHost::Hook().Get() != nullptr)
        DT_ToolHost::Get().UpdateTimelineTitle();
    return panel;
}

// The template browser of the open project.
QWidget* CreateTemplateBrowser(QWidget* parent)
{
    auto* browser = new TB_Frame(parent);
    QDSApplication* application = QDSApplication::Instance();
    QDSDocument* document = application != nullptr ? application->GetWorkingDoc() : nullptr;
    if (document != nullptr && document->GetAnimationSet() != nullptr)
        browser->ConnectToAnimationSet(document->GetAnimationSet());
    return browser;
}

// The scene manager of the open project: the panel is its window, which takes the manager with it when it goes.
QWidget* CreateSceneManager(QWidget* parent)
{
    auto* manager = new SQ_SceneListDlg(parent);
    QDSApplication* application = QDSApplication::Instance();
    QDSDocument* document = application != nullptr ? application->GetWorkingDoc() : nullptr;
    manager->SetAnimationSet(document != nullptr ? document->GetAnimationSet() : nullptr);
    return manager->Dialog();
}

// The exposure sheet's light table strip shows what the drawing view's light table holds.
QWidget* CreateExposureSheet(QWidget* parent)
{
    auto* sheet = new CDopeSheetView(parent);
    const QDSApplication* application = QDSApplication::Instance();
    const QDSEditorEnvironment* drawing =
        application ? application->GetEditorEnvironment(QDS_DocumentViews::kDrawing) : nullptr;
    if (auto* view = drawing ? dynamic_cast<CDrawingView*>(drawing->GetCanvasView()) : nullptr)
        sheet->SetLightTableCtrl(&view->GetStaticLightTableControl());
    return sheet;
}

// The function editor of the open project, following the current peg or camera until the panel goes.
QWidget* CreateFunctionEditor(QWidget* parent)
{
    QDSApplication* application = QDSApplication::Instance();
    QDSDocument* document = application != nullptr ? application->GetWorkingDoc() : nullptr;
    CAnimationSetObj* project = document != nullptr ? document->GetAnimationSet() : nullptr;
    auto* editor = new CFunctionEditor2(project, document != nullptr ? document->GetSettingsMgr() : nullptr, parent);
    editor->AddObservers();
    return editor;
}

} // namespace

QDS_PanelCreators::Creator InstallTimelinePanelCreator()
{
    return QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_timeline), CreateTimelinePanel);
}

void InstallPanelCreators()
{
    // One window of each per open project.
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet), CreateExposureSheet);
    InstallTimelinePanelCreator();
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser), CreateTemplateBrowser);
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_sceneList), CreateSceneManager);
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_functionEditor), CreateFunctionEditor);
}

void RegisterAppTypes()
{
    RegisterDrawingTools();
    // The scene tools of the camera, top and side views, with the manager each project gets.
    RegisterScenePlanning();
    QDS_DocumentViews::ScenePlanningToolManagerCreatorHook().Install(
        [](CAnimationSetObj* project, SPO_SettingsMgr* settings) -> DT_ToolManager* {
            return new SP_ScenePlanningToolManager(project, settings);
        });
    // The pen style editor and the property bar.
    RegisterPenStyleEditorWidgets();
    RegisterPropertyBarCreator();
    InstallPanelCreators();
    // The text panel of the property bar.
    RegisterFontTabWidgets();
    // The colour panel with its swatch list, and the colour-transform panel.
    RegisterColorEditorWidgets();
    SE_ScrollerQt::RegisterWidget();
    CPropertyBar::RegisterPanelBinder(QStringLiteral("FXUI_ColorTransform"), BindColorTransformPanel);
    CPropertyBar::RegisterPanelBinder(QStringLiteral("CUI_ColorDlg"), BindColorPanel);
    // The process's colour picker, with its gradient editor; its window is built when first needed.
    CUI_ColorPickerCtrl::Install();
    // Sound levels detect lip-sync with a progress window.
    InstallLipSyncDetection();
    // Sound plays on the audio device, or silently in real time when there is none.
    MMX_QtAudioOutput::Install();
    // The project document opens, saves and closes the template libraries.
    InstallTemplateLibrary();
    // The shell's play, preview, export and import commands reach the exporters.
    InstallExportServices();
    // The playback dialog and the movie-clip import.
    InstallMovieServices();
    // The exposure sheet's and the timeline's sound level editor and lip-sync mapping dialog.
    InstallSoundEditingServices();
    // The property bar's element information tab, on the open project.
    DS_ElementInfoTabDlg::RegisterWidget();
    CPropertyBar::RegisterPanelBinder(QStringLiteral("DS_ElementInfoTabDlg"),
                                      [](GUT_BasePanelDlg& panel, CAnimationSetObj* project) {
                                          if (auto* info = dynamic_cast<DS_ElementInfoTabDlg*>(&panel))
                                              info->Initialize(project);
                                      });
    // The scene-planning tabs of the property bar, on the open project.
    RegisterScenePanelWidgets();
    for (const char* className : ScenePanelClassNames())
        CPropertyBar::RegisterPanelBinder(QString::fromLatin1(className), SP_ScenePanelDlg::Bind);
}
