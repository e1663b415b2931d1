/*
 * Runs the program from start-up to exit: it builds the main window, menus and recent-project
 * list, opens and closes the one working project, and keeps the title, status bar and show/hide
 * items in step with it. Start() builds things in a fixed order, and ReleaseWindowsAndHooks()
 * undoes them both after a failed start and at the end of the destructor. Opening a file or making
 * a new project first closes the old one in CloseWorkingDoc, then hands a fresh document to
 * InstallNewDocument; m_workingDoc is the state these steps share. OnNewDocument and
 * OnCloseDocument build and tear down the environments, panels and tool bars around that document.
 */
#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_Text.h"

#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/media/MMX_QtAudioOutput.h"
#include "app/shell/QDSDocument.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_AcceleratorHandler.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_LayoutArea.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_PanelStates.h"
#include "app/shell/QDS_RecentFileList.h"
#include "app/shell/QDT_AboutDlg.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "document/media/MMX_SoftRenderOptions.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/config/config.h"
#include "foundation/files/PL_FileName.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_TimeUnits.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/imagecodec/QT_Init.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_MessageHandler.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/settings/PR_PreferencesDlg.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/widgets/UI_ColorPickerService.h"
#include "uikit/widgets/UI_QtKeyboardStateProvider.h"
#include "uikit/widgets/UI_WidgetFactory.h"
#include "uikit/windows/UI_WindowState.h"
#include "uikit/windows/UI_WindowsOnScreen.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QWhatsThis>

#include <clocale>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// The one name put in the list of localisations, and the value m_language is compared with when
// SetUpLocalization decides whether the menu bar needs its translator.
constexpr char kEnglish[] = "English";
constexpr int kRecentCapacity = 10;
constexpr char kRecentPattern[] = "File%d";
// Names and minimum widths run in parallel, and SetupStatusBar walks both with a fixed count of
// three. Index 0 is the long message, 1 and 2 the short ones; the setters below rely on these
// positions.
constexpr char const* kStatusLabelNames[] = {"long message", "short message 1", "short message 2"};
constexpr int kStatusLabelWidths[] = {300, 80, 80};
// The recent-projects submenu is the menu holding the item of this id.
constexpr int kRecentMenuItemId = 1;

// A text that names the program, its name taken from the one place that holds it.
UT_String ProductText(char const* key)
{
    return UT_FormatMessage(QDS_Text(key), config::GetProductFamily());
}

// The menu bar's stock texts in a language other than English.
class MenuBarTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(char const* context, char const* sourceText, char const* disambiguation, int n) const override
    {
        (void)disambiguation, (void)n;
        if (qstrcmp(context, "QMenuBar") != 0)
            return QString();
        for (char const* key : {"Preference", "About", "Exit"}) {
            if (qstrcmp(sourceText, key) == 0)
                return ProductText(key).ToQString();
        }
        // A null string tells Qt that this translator has no answer, so it tries the next one and
        // in the end shows the source text.
        return QString();
    }
    // The base class calls a translator without a loaded file empty, and installTranslator() then
    // returns false and sends no language change event. The texts here come from code, so the
    // answer must be overridden.
    bool isEmpty() const override { return false; }
};

// The menu that holds the item of the id, searched through every submenu.
QMenu* MenuHoldingItem(QWidget const& menu, int id)
{
    for (QAction* action : menu.actions()) {
        // An item without data would read as 0 through toInt(), so unset data is ruled out before
        // the comparison. Separators and entries that open a submenu are skipped too, so the
        // result is the menu that directly contains the item.
        if (!action->isSeparator() && !action->menu() && action->data().isValid() && action->data().toInt() == id)
            return qobject_cast<QMenu*>(const_cast<QWidget*>(&menu));
        if (QMenu* submenu = action->menu()) {
            if (QMenu* found = MenuHoldingItem(*submenu, id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

// Reads the application's members afresh at each call, so it reports the current language without
// being told of changes. It holds a bare reference and must not be used after the application;
// ReleaseWindowsAndHooks takes it out of the hook first.
class QDSApplication::LanguageSource : public config::LocalizationSource
{
public:
    explicit LanguageSource(QDSApplication const& application) : m_application(application) {}
    std::string Localization() const override { return m_application.m_language; }
    std::vector<std::string> LanguageList() const override
    {
        std::vector<std::string> languages;
        for (UT_String const& name : m_application.m_localizations)
            languages.push_back(name.ToQString().toStdString());
        return languages;
    }

private:
    QDSApplication const& m_application;
};

QDSApplication::QDSApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application object took the C library's locale from the environment. Our own code reads and writes numbers
    // in the C form whatever the locale, but the libraries below it (the scanner backends reading their settings, the
    // image and sound libraries) use printf and strtod: under a decimal comma they would misread "0.5".
    std::setlocale(LC_NUMERIC, "C");
    try {
        Start(argc, argv);
    } catch (...) {
        // No destructor runs for a half-built application: what start-up made goes here.
        ReleaseWindowsAndHooks();
        throw;
    }
}

// The steps depend on each other. The preferences are loaded before the canvas back end and the
// time units read them, InitWindowsApplication makes the menu bar that LoadActions and BuildMenus
// fill, and the recent-file list must exist when BuildMenus connects it. RegisterArguments only
// notes what to open; the opening itself waits for the timers at the end.
void QDSApplication::Start(int argc, char** argv)
{
    AddWidgetFactory();
    UI_WindowsOnScreen::Install();
    SetUpLocalization();
    RegisterArguments(argc, argv);
    processEvents();

    // A local object, so an exception from a later step also takes the splash screen down.
    QSplashScreen splash(QPixmap::fromImage(RM_LoadImage(UT_String("qds_splash.png"))));
    splash.show();

    CheckMediaSupport();
    PR_Preferences::GetInstance()->LoadAllPreferences();
    setWindowIcon(QIcon(RM_GetResourcePath(UT_String("app/quendala.svg")).ToQString()));
    QDir::addSearchPath(QStringLiteral("help"), RM_GetResourcePath(UT_String("help/context-sensitive")).ToQString());
    InitWindowsApplication();
    ChooseCanvasBackEnd();

    // OnShowPreferences reads the same preference with the same arguments after its dialog closes;
    // change the two together, or the units will differ between a restart and a settings change.
    int const numbering =
        PR_Preferences::GetInstance()->LoadUserPref(UT_String("UIColors"), UT_String("timeMeasurementUnit"), 1);
    UT_TimeUnits::GetInstance()->SetNumberingSystem(static_cast<UT_TimeUnits::eTimeUnits>(numbering));

    m_recentFiles =
        new QDS_RecentFileList(UT_String(s_recentSection), UT_String(kRecentPattern), kRecentCapacity, this);
    m_recentFiles->ReadList();
    connect(m_recentFiles, &QDS_RecentFileList::FileSelected, this, &QDSApplication::OpenRecent);

    LoadActions(UT_String(s_actionsFile));
    m_accelerators.LoadSettings();
    // A filter on the application object sees the events of every object in this thread before the
    // object itself does. eventFilter needs that reach to catch the Escape key whichever widget
    // has the focus.
    installEventFilter(this);
    BuildMenus();
    BuildPredefinedLayouts();
    DT_ToolHost::Hook().Install(this);
    CLightTableHost::Hook().Install(this);
    // An earlier application object of this process took the colour picker with it.
    CUI_ColorPickerCtrl::Install();

    // A file named on the command line wins over the request for a new project. The zero timers
    // fire only once the event loop runs, so the project is opened by a fully built application
    // and a failed open does not unwind start-up.
    if (m_fileToOpen.IsValid())
        QTimer::singleShot(0, this, &QDSApplication::OnFileOpenRegistered);
    else if (m_openNewRequest)
        QTimer::singleShot(0, this, &QDSApplication::OnFileNew);
    m_startupFinished = true;
    splash.close();
}

QDSApplication::~QDSApplication()
{
    // What the program keeps of this run goes to the settings file in one write.
    UserSettings::Batch const batch;
    PR_Preferences::GetInstance()->StoreAllPreferences();
    m_accelerators.SaveSettings();
    if (m_recentFiles)
        m_recentFiles->WriteList();

    // The project goes before the windows that show it.
    delete m_workingDoc.data();
    for (auto& [name, panel] : m_panels)
        delete panel.data();
    m_panels.clear();
    QDS_DocumentViews::DeleteEditorWindows(m_editorWindows);
    QDS_DocumentViews::DeleteEnvironments(m_environments);
    ReleaseWindowsAndHooks();
}

// Called from the destructor and from the constructor's catch block, so each step has to cope with
// a start that stopped before its object was made.
void QDSApplication::ReleaseWindowsAndHooks()
{
    // A hook is emptied only while it still holds this object; one that something else has
    // installed since is left alone.
    if (DT_ToolHost::Hook().Get() == this)
        DT_ToolHost::Hook().Install(nullptr);
    if (CLightTableHost::Hook().Get() == this)
        CLightTableHost::Hook().Install(nullptr);
    if (GUT_MessageHandler::MainWindowHook().Get() == m_mainWindow)
        GUT_MessageHandler::MainWindowHook().Install(nullptr);
    if (UI_WindowState::ReferenceAreaHook().Get() == m_layoutArea)
        UI_WindowState::ReferenceAreaHook().Install(nullptr);
    // The notice captures this application and reads m_statusBar, so it is withdrawn before the
    // status bar is deleted with the main window.
    MMX_QtAudioOutput::SetNoDeviceNotice({});
    delete m_mainWindow;
    // The menu bar, workspace and status bar are children of the main window and have just been
    // deleted with it. Their pointers are cleared with it because other methods, such as
    // SetupMainWindowTitle, test them before use.
    m_mainWindow = nullptr;
    m_menuBar = nullptr;
    m_workspace = nullptr;
    m_statusBar = nullptr;
    QDS_ViewWiring::DestroyCommonGLContext();
    // The picker's window must go while the application object still stands.
    UI_ColorPickerService::Destroy();
    if (m_localizationSource && config::LocalizationHook().Get() == m_localizationSource.get())
        config::LocalizationHook().Install(nullptr);
    VS_Framework::m_pInst = VS_Framework::GetNullFramework();
}

QDSApplication* QDSApplication::Instance()
{
    // The cast gives null when no application object exists or when it is of another class, so
    // callers must be ready for null.
    return qobject_cast<QDSApplication*>(QCoreApplication::instance());
}

void QDSApplication::AddWidgetFactory()
{
    UI_WidgetFactory::AddWidgetFactory();
}

void QDSApplication::SetUpLocalization()
{
    // The bundle carries one localisation.
    m_localizations.clear();
    m_localizations.push_back(UT_String(kEnglish));
    QStringList const preferred = QLocale::system().uiLanguages();
    // English anywhere in the user's list is enough, not just in first place. With French first
    // and British English second the second pass sets m_language; with French alone m_language
    // keeps the value it had and, if that is not English, the translator is installed below.
    for (QString const& language : preferred) {
        if (QLocale(language).language() == QLocale::English) {
            m_language = kEnglish;
            break;
        }
    }
    m_localizationSource = std::make_unique<LanguageSource>(*this);
    config::LocalizationHook().Install(m_localizationSource.get());
    if (m_language != kEnglish)
        installTranslator(new MenuBarTranslator(this));
}

// Uses the first argument that is neither empty nor an option and ignores the ones after it; with
// no such argument a new project is requested.
void QDSApplication::RegisterArguments(int argc, char** argv)
{
    // Qt has taken its own options out of argv by now. Qt's own decoding of the rest would lose the bytes of a name
    // that is not UTF-8.
    for (int i = 1; i < argc; ++i) {
        // Dropping empty arguments here also ensures that the front() call below has a character
        // to look at.
        if (argv[i] == nullptr || argv[i][0] == '-' || argv[i][0] == '\0')
            continue;
        UT_String path = PL_FileName::FromBytes(argv[i]);
        std::error_code noFolder;
        // A relative name is joined to the working folder: started in /home/work, "a/b" becomes
        // "/home/work/a/b". The error code form of current_path() returns an empty path on failure
        // instead of throwing, and the name is then taken from the root.
        if (path.front() != u'/')
            path = PL_FileName::FromBytes(std::filesystem::current_path(noFolder).native()) + UT_String(u"/") + path;
        // cleanPath() works on the text alone: it folds "." and ".." parts and doubled slashes,
        // but does not touch the disk or resolve symbolic links.
        RegisterOpenFile(PL_FileSpec(UT_String(QDir::cleanPath(path.ToQString()))));
        return;
    }
    RegisterOpenNew();
}

void QDSApplication::CheckMediaSupport()
{
    // The tests run in order and stop at the first failure, so BM_System is initialised only when
    // both checks before it pass. The pointer ends up naming the message for the failed step, or
    // stays null when all succeed.
    char const* missing = nullptr;
    if (QT_Init::InitQTML() != 0)
        missing = "ID_QUICKTIME_NOT_INSTALLED";
    else if (!QT_Init::CheckForImageCompresionMgr() || !BM_System::Initialize())
        missing = "ID_QUICKTIME_NOT_FULL";
    if (!missing)
        return;
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), ProductText(missing));
    // The user has seen the message by now. The exception leaves Start(), and the constructor
    // releases what was made so far and passes it on, so the program does not go on without its
    // image support.
    throw std::runtime_error("no quicktime");
}

void QDSApplication::ChooseCanvasBackEnd()
{
    // Without the canvas renderer as the drawing contexts' default the editors would draw no drawing at all.
    GR_InstallCanvasRenderers();
    // Thumbnails and exports anti-alias textures within the texture memory budget of the preferences.
    SR_BitMapRenderer::TextureAntialiasingHook().Install(&MMX_SoftRenderOptions_TextureUseAA);
    // The renderer type comes from the preferences, so LoadAllPreferences must have run before
    // this.
    QDS_ViewWiring::SetUseOpenGL(
        QDSCanvasImplementation::SelectRenderingFramework(PR_Preferences::GetInstance()->RendererType()));
}

void QDSApplication::InitWindowsApplication()
{
    GUT_NullTarget::Init();
    m_mainWindow = new QDSMainWindow;
    m_mainWindow->setObjectName(QString::fromLatin1(s_mainWindowSection));
    // Start() has set the application's icon just before this call; setting it later would leave
    // the main window with the old one.
    m_mainWindow->setWindowIcon(windowIcon());
    m_menuBar = m_mainWindow->menuBar();
    m_statusBar = m_mainWindow->statusBar();
    m_workspace = new QMdiArea(m_mainWindow);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mainWindow->setCentralWidget(m_workspace);
    SetupStatusBar();
    // Sound plays on silently without a device; the status bar says why, once.
    MMX_QtAudioOutput::SetNoDeviceNotice([this] {
        if (m_statusBar)
            m_statusBar->showMessage(UT_LoadString("IDS_MMX_NO_SOUND_DEVICE\0MMX_Strings").ToQString());
    });
    GUT_MessageHandler::MainWindowHook().Install(m_mainWindow);
    // The tool bars come and go with the project while this area is made once at start-up, so it
    // gets a callback that looks them up by name instead of pointers that would go stale.
    m_layoutArea = new QDS_LayoutArea(
        [] {
            return std::vector<UI_CarbonFloatingToolBar const*>{
                FloatingToolBar(UI_CarbonFloatingToolBar::kDrawingToolBarName),
                FloatingToolBar(QDS_PanelStates::s_sceneOperationBarName)};
        },
        this);
    UI_WindowState::ReferenceAreaHook().Install(m_layoutArea);
    PlaceMainWindow(UT_String(), false);
    m_mainWindow->show();
    connect(m_workspace, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { TopLevelWindowActivated(window); });
    // The slot is named by text, so renaming RefreshModifiedMark without changing this line still
    // compiles and fails only at run time.
    GUT_IdleTimeValidator::GetInstance()->ConnectItem(this, SLOT(RefreshModifiedMark()));
    SetupMainWindowTitle();
}

void QDSApplication::SetupStatusBar()
{
    if (!m_statusBar)
        return;
    for (int i = 0; i < 3; ++i) {
        m_statusLabels[i] = new QLabel(m_statusBar);
        m_statusLabels[i]->setObjectName(QString::fromLatin1(kStatusLabelNames[i]));
        m_statusLabels[i]->setMinimumWidth(kStatusLabelWidths[i]);
        // Permanent widgets are not covered by showMessage(), so the notice about a missing sound
        // device leaves these three labels visible.
        m_statusBar->addPermanentWidget(m_statusLabels[i], 0);
    }
}

QMainWindow* QDSApplication::GetMainWindow()
{
    return m_mainWindow;
}

QWidget* QDSApplication::GetWorkspace() const
{
    return m_workspace;
}

// --- focus, tool managers, titles, status bar ---

bool QDSApplication::WindowIsActive(QWidget* widget) const
{
    return widget && widget->isActiveWindow();
}

bool QDSApplication::DrawingViewInFocus() const
{
    return QDS_ViewWiring::DrawingViewInFocus(m_environments, m_editorWindows);
}

bool QDSApplication::XSheetInFocus() const
{
    QWidget* sheet = GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet));
    return sheet && sheet->isActiveWindow();
}

DT_ToolManager* QDSApplication::GetCurrentToolManager()
{
    return QDS_ViewWiring::CurrentToolManager(m_environments, DrawingViewInFocus());
}

void QDSApplication::SetupMainWindowTitle()
{
    if (!m_mainWindow)
        return;
    UT_String title = config::GetProductName();
    // m_workingDoc is assigned before InitDocument() has run, so a document can be present without
    // an animation set. The title is then the product name alone; otherwise it reads product name,
    // " - ", project name.
    if (m_workingDoc && m_workingDoc->GetAnimationSet())
        title += UT_String(" - ") + PL_FileName::Readable(m_workingDoc->GetAnimationSet()->Get_AnimationSet_Name());
    // Qt shows the mark of unsaved changes in place of the placeholder.
    m_mainWindow->setWindowTitle(title.ToQString() + QStringLiteral("[*]"));
    RefreshModifiedMark();
}

void QDSApplication::RefreshModifiedMark()
{
    if (!m_mainWindow)
        return;
    // Runs on every idle pass, thousands a second while a play polls the sound; Qt sets the window's title on the
    // platform window at every call, changed or not, and a window manager redraws its frame for each.
    bool const modified = m_workingDoc && m_workingDoc->IsDocumentDirty();
    if (m_mainWindow->isWindowModified() != modified)
        m_mainWindow->setWindowModified(modified);
}

void QDSApplication::ClearStatusBar()
{
    for (QLabel* label : m_statusLabels) {
        if (label)
            label->clear();
    }
}

void QDSApplication::SetStatusBarLongMessage(QString const& text)
{
    if (m_statusLabels[0])
        m_statusLabels[0]->setText(text);
}

void QDSApplication::SetStatusBarFirstShortMessage(QString const& text)
{
    if (m_statusLabels[1])
        m_statusLabels[1]->setText(text);
}

void QDSApplication::SetStatusBarSecondShortMessage(QString const& text)
{
    if (m_statusLabels[2])
        m_statusLabels[2]->setText(text);
}

void QDSApplication::RefreshStatusBar()
{
    // The text stays empty when there is no current level or the selection type is not one of
    // those below, and setting it then clears the long label. For a peg selection on a level
    // called "Arm" the label shows the text for a peg, " : " and "Arm". The short labels are
    // emptied in each case.
    UT_String message;
    if (AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) {
        char const* word = nullptr;
        switch (AS_GlobalCellIteratorObservable.GetSelectionType()) {
        case AS_CellIterator::kDrawingSelection:
            word = "IDS_QDT_DRAWING";
            break;
        case AS_CellIterator::kPegSelection:
            word = "IDS_QDT_PEG";
            break;
        case AS_CellIterator::kCameraSelection:
            word = "IDS_QDT_CAMERA";
            break;
        case AS_CellIterator::kSoundSelection:
            word = "IDS_QDT_SOUND";
            break;
        case AS_CellIterator::kMediaLinkSelection:
            word = "IDS_QDT_MEDIA";
            break;
        default:
            break;
        }
        if (word)
            message =
                UT_FormatMessage(u"%S : %S", QDS_Text(word), AS_GlobalCellIteratorObservable.GetCurrentLevelName());
    }
    SetStatusBarLongMessage(message.ToQString());
    SetStatusBarFirstShortMessage(QString());
    SetStatusBarSecondShortMessage(QString());
}

void QDSApplication::OnInteractivePlaybackStart()
{
    if (!m_workingDoc)
        return;
    m_playing = true;
    QDS_ViewWiring::TellPlayback(m_environments, true);
    // The timeline plays the scene's sound along.
    if (auto* timeline = dynamic_cast<TL_TimelinePanel*>(GetPanel(UT_String(QDS_PanelCreators::s_timeline))))
        timeline->GetTimeline().OnPlayForward();
}

void QDSApplication::OnInteractivePlaybackStop()
{
    if (!m_workingDoc)
        return;
    m_playing = false;
    QDS_ViewWiring::TellPlayback(m_environments, false);
    // The cast gives null both when the panel does not exist and when it is of another class, so
    // playback stops in the environments even without a timeline.
    if (auto* timeline = dynamic_cast<TL_TimelinePanel*>(GetPanel(UT_String(QDS_PanelCreators::s_timeline))))
        timeline->GetTimeline().OnStopPlayback();
}

int QDSApplication::PlaybackSoundFrame() const
{
    auto* timeline = dynamic_cast<TL_TimelinePanel*>(GetPanel(UT_String(QDS_PanelCreators::s_timeline)));
    // -1 tells the caller that there is no timeline panel to ask.
    return timeline ? timeline->GetTimeline().PlaybackSoundFrame() : -1;
}

void QDSApplication::OnUpdateCellIterator(AS_CellIteratorObserverData const& data)
{
    if (m_workingDoc && data.m_code == 1)
        RefreshStatusBar();
}

void QDSApplication::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    if (!m_workingDoc)
        return;
    switch (data.m_kind) {
    case 2:
    case 3:
    case 5:
    case 7:
        RefreshStatusBar();
        SetupMainWindowTitle();
        break;
    default:
        break;
    }
    // Kind 28 counts only within the scene planning category, while the kinds in the switch above
    // refresh the display whatever their category.
    if (data.m_category == AS_DopeSheetUpdateData::kScenePlanningCategory && data.m_kind == 28)
        RefreshStatusBar();
}

void QDSApplication::editorWindowDestroyed(CScrollDrawView* window)
{
    // The window is already being destroyed, so its pointer is only compared, not followed. It has
    // to leave the list before the next call, which is given that list to keep an editor active.
    std::erase(m_editorWindows, window);
    QDS_ViewWiring::KeepAnActiveEditorWindow(m_environments, m_editorWindows);
}

void QDSApplication::TopLevelWindowActivated(QWidget* window)
{
    // The editor the user turned to takes the view commands, and keeps them while the focus goes to a tool bar.
    auto* frame = qobject_cast<QMdiSubWindow*>(window);
    // Qt also sends this signal with null when no subwindow is active, and other windows in the
    // workspace may not hold an editor. In both cases the editor chosen last stays the active one.
    if (auto* editor = frame ? qobject_cast<CScrollDrawView*>(frame->widget()) : nullptr)
        QDS_ViewWiring::MakeActiveEditorWindow(editor);
}

// --- panels ---

QWidget* QDSApplication::GetPanel(UT_String const& name) const
{
    auto const found = m_panels.find(name);
    return found == m_panels.end() ? nullptr : found->second.data();
}

QWidget* QDSApplication::CreatePanel(UT_String const& name)
{
    // Asking for a panel that exists returns that same one, so each name has one panel at most and
    // callers need not check first.
    if (QWidget* existing = GetPanel(name))
        return existing;
    QWidget* panel = QDS_PanelCreators::Create(name, m_workspace);
    // A name for which nothing could be created gets no entry, so a later call tries again.
    if (panel)
        m_panels[name] = panel;
    return panel;
}

void QDSApplication::DeletePanel(UT_String const& name)
{
    auto const found = m_panels.find(name);
    if (found == m_panels.end())
        return;
    delete found->second.data();
    m_panels.erase(found);
}

QWidget* QDSApplication::GetTemplateBrowser() const
{
    return GetPanel(UT_String(QDS_PanelCreators::s_templateBrowser));
}

void QDSApplication::ShowHide(QWidget* panel)
{
    if (!panel)
        return;
    // A minimised panel counts as hidden here: the command brings it back to its normal size and
    // raises it instead of hiding it.
    if (panel->isHidden() || panel->isMinimized()) {
        panel->showNormal();
        panel->raise();
    } else {
        panel->hide();
    }
}

void QDSApplication::UpdateShowHide(GUT_CmdUI* cmdUI, QWidget* panel, UT_String const& displayName, bool inFullScreen)
{
    UT_String const show = UT_FormatMessage(QDS_Text("IDS_COMMON_SHOWHIDE_SHOW"), displayName);
    // The item is greyed out when its panel does not exist, and in full screen also when it exists
    // but inFullScreen is false. It shows the "show" wording then, so that no text from an earlier
    // state remains.
    if (!panel || (m_fullScreen && !inFullScreen)) {
        cmdUI->SetEnabled(false);
        cmdUI->SetText(show);
        return;
    }
    bool const visible = panel->isVisible();
    cmdUI->SetEnabled(true);
    cmdUI->SetCheck(visible, false);
    cmdUI->SetText(visible ? UT_FormatMessage(QDS_Text("IDS_COMMON_SHOWHIDE_HIDE"), displayName) : show);
}

// --- actions and menus ---

void QDSApplication::LoadActions(UT_String const& file)
{
    RM_LoadActions(file, m_accelerators, m_menuBar);
    m_acceleratorHandler = new QDS_AcceleratorHandler(m_mainWindow, this);
}

void QDSApplication::BuildMenus()
{
    // The menus are loaded on the first call only; later calls reuse the entries in m_menus.
    if (m_menus.empty()) {
        RM_LoadMenus(UT_String(s_menusFile), m_accelerators, m_menuBar, &m_menus);
        // emplace() leaves an entry alone if the file supplied that menu and adds a placeholder
        // without a menu if it did not, so every name in s_menuNames has an entry in the loop
        // below.
        for (char const* name : s_menuNames)
            m_menus.emplace(UT_String(name), tMenuBarElem{-1, nullptr});
        m_menuBar->clear();
    }
    // Numbers follow the order of s_menuNames, starting at 0. A name without a menu still takes
    // its number and appears as a disabled title, so the numbers of the titles after it do not
    // depend on which menus were loaded.
    int index = 0;
    for (char const* name : s_menuNames) {
        tMenuBarElem& entry = m_menus[UT_String(name)];
        QString const title = QDS_Text(name).ToQString();
        if (entry.menu) {
            entry.menu->setTitle(title);
            QAction* item = m_menuBar->addMenu(entry.menu);
            item->setData(index);
        } else {
            QAction* item = m_menuBar->addAction(title);
            item->setData(index);
            item->setEnabled(false);
        }
        entry.itemId = index++;
    }
    for (auto const& [name, entry] : m_menus) {
        if (!entry.menu)
            continue;
        // The search looks at the items inside each menu, not at those of the bar. The second bar
        // item, whose data was set to 1 above, therefore cannot be mistaken for the item with id
        // 1.
        if (QMenu* recent = MenuHoldingItem(*entry.menu, kRecentMenuItemId)) {
            m_recentFiles->ConnectToMenu(recent);
            break;
        }
    }
}

// --- the document ---

void QDSApplication::OnNewDocument()
{
    // Observers are built first, then environments, then panels and tool bars. TearDownViews
    // removes the panels and tool bars before the environments and the observers last, which is
    // why it also serves a build that stopped part-way.
    GUT_NullTarget::SetActiveDocument(m_workingDoc);
    try {
        BuildPlaybackAndObservers();
        QDS_DocumentViews::BuildEnvironments(m_workingDoc->GetAnimationSet(), m_workingDoc->GetSettingsMgr(),
                                             m_environments);
        BuildPanelsAndToolBars();
    } catch (...) {
        // No half-built set of editors outlives a failed build; the caller reports the failure.
        TearDownViews();
        GUT_NullTarget::SetActiveDocument(nullptr);
        throw;
    }
    SetupMainWindowTitle();
}

void QDSApplication::OnCloseDocument()
{
    if (!m_workingDoc)
        return;
    // The places stored are those of the normal layout, never the full-screen one.
    if (m_fullScreen)
        LeaveFullScreen();
    UserSettings::Batch const batch;
    // The states are saved while the widgets they describe still exist, so these calls must stay
    // ahead of the deletions below. The drawing bar and the exposure sheet are saved only if they
    // were made.
    SavePropertyBarState(UT_String());
    SaveTemplateBrowserState(UT_String());
    if (m_drawingToolBar)
        SaveDrawingBarState(UT_String());
    if (GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet)))
        SaveDopeSheetState(UT_String());
    DeletePanel(UT_String(QDS_PanelCreators::s_exposureSheet));
    StoreClosedEditorStates();
    QDS_DocumentViews::DeleteEditorWindows(m_editorWindows);
    SaveAndDeletePanels();
    TearDownViews();
    UI_ColorPickerService::GetInstance()->Hide();
    GUT_NullTarget::SetActiveDocument(nullptr);
    ClearStatusBar();
}

void QDSApplication::TearDownViews()
{
    QDS_DocumentViews::DeleteEditorWindows(m_editorWindows);
    for (auto& [name, panel] : m_panels)
        delete panel.data();
    m_panels.clear();
    delete m_drawingToolBar;
    // Cleared because OnCloseDocument tests this pointer before saving the bar's state, and
    // because a second teardown would otherwise delete the bar again.
    m_drawingToolBar = nullptr;
    delete m_sceneToolBar;
    m_sceneToolBar = nullptr;
    QDS_DocumentViews::DeleteEnvironments(m_environments);
    DeletePlaybackAndObservers();
}

bool QDSApplication::CloseWorkingDoc(bool quitting)
{
    // True means that no project is open afterwards, which includes the case that none was open to
    // begin with. False means that the document declined to close and everything stays as it was.
    if (!m_workingDoc)
        return true;
    if (!m_workingDoc->CanCloseDocument(quitting))
        return false;
    delete m_workingDoc.data();
    // Cleared only after the delete, so methods here that test m_workingDoc still find the project
    // while the document's own destructor runs.
    m_workingDoc = nullptr;
    SetupMainWindowTitle();
    return true;
}

bool QDSApplication::IsBlockedByModalOrPopup()
{
    // Quit, preferences and the about box ask this first and do nothing while it is true, so that
    // they never start on top of an open dialog or menu.
    return QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

bool QDSApplication::InstallNewDocument(std::unique_ptr<QDSDocument> document, PL_FileSpec const* file)
{
    // Set before InitDocument() because OnNewDocument and the title code reach the project through
    // this member. Ownership stays with the unique_ptr until loading has succeeded.
    m_workingDoc = document.get();
    try {
        if (file)
            document->InitDocument(*file);
        else
            document->InitDocument();
    } catch (std::exception const& exception) {
        // Cleared before the failed document is destroyed, so nothing called from its destructor
        // takes it for the working project. This is the reverse of the order in CloseWorkingDoc.
        m_workingDoc = nullptr;
        document.reset();
        SetupMainWindowTitle();
        // A project that is missing or does not load has been reported by the loader already.
        if (std::string(exception.what()) != "cannot open file") {
            UT_String const what = UT_String(exception.what());
            UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                          file ? UT_FormatMessage(QDS_Text("IDS_QDS_OPEN_FAILED"), file->GetDisplayFilePath(), what)
                               : UT_FormatMessage(QDS_Text("IDS_QDS_NEW_FAILED"), what));
        }
        return false;
    }
    // From here on m_workingDoc is the only handle on the document, and CloseWorkingDoc or the
    // application's destructor deletes it.
    document.release();
    SetupMainWindowTitle();
    return true;
}

void QDSApplication::OnFileNew()
{
    // The work waits for the next turn of the event loop, because closing the old project deletes
    // windows that may still be handling the click or key press that led here.
    QTimer::singleShot(0, this, &QDSApplication::OnFileNewIndirect);
}

void QDSApplication::OnFileNewIndirect()
{
    if (!CloseWorkingDoc(false))
        return;
    InstallNewDocument(std::make_unique<QDSDocument>(this), nullptr);
}

void QDSApplication::OnFileOpen()
{
    QTimer::singleShot(0, this, &QDSApplication::OnFileOpenIndirect);
}

void QDSApplication::OnFileOpenIndirect()
{
    PL_FileSpec documents;
    documents.InitUserDocumentsFolder();
    std::vector<PL_FileSpec> const chosen = GUT_FileDialog::GetOpenFileName(
        false, documents, ProductText("IDS_QDS_DOCUMENT_FILTER"), m_mainWindow, "OpenSaveDoc", UT_String());
    // A cancelled dialog gives an empty list, and the open project is not touched.
    if (!chosen.empty())
        fileOpen(chosen.front());
}

bool QDSApplication::fileOpen(PL_FileSpec const& file)
{
    // Which project file is known before the open project goes: a cancelled choice leaves it open.
    PL_FileSpec toOpen = file;
    if (file.IsFolder() && file.HasExtension(config::GetProjectDirExtension())) {
        toOpen = ProjectFileInFolder(file);
        if (!toOpen.IsValid())
            return false;
    }
    if (ReplaceWorkingDoc(toOpen) != OpenResult::kOpened)
        return false;
    // The list gets the project file that was found, not the folder that may have been passed in.
    // An open that was refused or failed adds nothing.
    m_recentFiles->Add(toOpen);
    return true;
}

QDSApplication::OpenResult QDSApplication::ReplaceWorkingDoc(PL_FileSpec const& file)
{
    // The three results tell the caller what became of the old project. kKept means it is still
    // open, because the new one is in use elsewhere or the old one declined to close; kFailed
    // means the old one has gone and the new one did not load; kOpened means the switch is
    // complete.
    QDS_ProjectLock lock;
    // The order of the two tests matters: the lock is tried first, so a project that is in use
    // elsewhere is turned down while the current one is still open.
    if (!TakeLockBeforeClosing(file, lock) || !CloseWorkingDoc(false))
        return OpenResult::kKept;
    auto document = std::make_unique<QDSDocument>(this);
    // The document takes over the lock before InstallNewDocument starts loading, so the project
    // stays locked without a gap.
    document->AdoptProjectLock(std::move(lock));
    return InstallNewDocument(std::move(document), &file) ? OpenResult::kOpened : OpenResult::kFailed;
}

bool QDSApplication::TakeLockBeforeClosing(PL_FileSpec const& file, QDS_ProjectLock& lock)
{
    // The lock belongs to the folder that holds the project file: for /work/Show/main it is taken
    // on /work/Show. Only the result kInUse stops the open; any other outcome of Take() lets it go
    // ahead.
    PL_FileSpec folder = file;
    folder.Up();
    // A missing project file is reported by the open; the open project's own folder is taken again as it closes.
    if (!file.IsFile() || QDS_ProjectLock::IsHeldHere(folder) || lock.Take(folder) != QDS_ProjectLock::Result::kInUse)
        return true;
    UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                  QDS_ProjectLock::InUseMessage("IDS_QDT_PROJECT_IN_USE", folder));
    return false;
}

PL_FileSpec QDSApplication::ProjectFileInFolder(PL_FileSpec const& folder)
{
    UT_String const folderName = folder.GetName(false);
    std::vector<PL_FileSpec> const projectFiles = QDSDocument::ListProjectFiles(folder);
    // The one named like the folder, exactly or else but for case.
    for (bool exact : {true, false}) {
        for (PL_FileSpec const& candidate : projectFiles) {
            UT_String const name = candidate.GetName(false);
            if (exact ? name == folderName : UT_CompareNoCase(name, folderName) == 0)
                return candidate;
        }
    }
    // A single project file is taken whatever its name, for instance after the folder alone was
    // renamed.
    if (projectFiles.size() == 1)
        return projectFiles.front();
    if (projectFiles.empty()) {
        // The open reports the missing project file under the name it expected.
        PL_FileSpec expected = folder;
        // For a folder named "Show" this gives the file "Show" plus the project extension inside
        // that folder.
        expected.Add(folderName + UT_String(".") + config::GetProjectExtension());
        return expected;
    }
    // Several, none named like the folder: the user chooses, starting in that folder.
    constexpr char kChooser[] = "ProjectFileInFolder";
    GUT_SetUserFilePath(kChooser, folder);
    std::vector<PL_FileSpec> const chosen =
        GUT_FileDialog::GetOpenFileName(false, folder, ProductText("IDS_QDS_DOCUMENT_FILTER"), m_mainWindow, kChooser,
                                        UT_FormatMessage(QDS_Text("IDS_QDS_CHOOSE_PROJECT_FILE"), folderName));
    // An invalid file stands for a cancelled choice; fileOpen checks for it before closing
    // anything.
    return chosen.empty() ? PL_FileSpec() : chosen.front();
}

void QDSApplication::OnFileOpenRegistered()
{
    // Taken out of the member before the open starts, because a dialog shown on the way runs its
    // own event loop and a second call from there must not open the same file again.
    PL_FileSpec const file = m_fileToOpen;
    m_fileToOpen = PL_FileSpec();
    if (file.IsValid())
        fileOpen(file);
}

void QDSApplication::OnFileClose()
{
    // True means that the command has been queued to run again, so this call has to stop here.
    if (LeaveFullScreenFirst(&QDSApplication::OnFileClose))
        return;
    CloseWorkingDoc(false);
}

bool QDSApplication::LeaveFullScreenFirst(void (QDSApplication::*command)())
{
    if (!m_fullScreen)
        return false;
    // Closing the document puts the full-screen window back into the workspace, which must not happen inside the
    // key press (a shortcut) that Qt is still delivering to that window: the command runs again in the next turn.
    QTimer::singleShot(0, this, [this, command] {
        // Full screen may have ended by the time the timer fires, so the flag is tested again. The
        // command then comes back through LeaveFullScreenFirst, which lets it pass once
        // m_fullScreen is clear.
        if (m_fullScreen)
            LeaveFullScreen();
        (this->*command)();
    });
    return true;
}

void QDSApplication::OpenRecent(int index)
{
    // Must come before the casts below, which would turn -1 into a huge position.
    if (index < 0)
        return;
    PL_FileSpec const file = m_recentFiles->GetFileSpec(static_cast<std::size_t>(index));
    // An entry that fails the access test stays in the list and the current project stays open, so
    // a file on a drive that is not mounted can be picked again later.
    if (!file.IsValid() || file.TestAccess(false) != 0)
        return;
    switch (ReplaceWorkingDoc(file)) {
    case OpenResult::kOpened:
        m_recentFiles->Add(file);
        break;
    case OpenResult::kFailed:
        // The index still names the same entry, since an open that failed has added nothing to the
        // list. A project that was merely in use, or an old one that declined to close, keeps its
        // entry through kKept.
        m_recentFiles->Remove(static_cast<std::size_t>(index));
        break;
    case OpenResult::kKept:
        break;
    }
}

void QDSApplication::SaveMainWindowState()
{
    if (m_mainWindow)
        UI_WindowState::Get()->SaveState(UT_String(s_mainWindowSection), m_mainWindow);
}

void QDSApplication::OnQuit()
{
    // The tests run left to right, so a quit that arrives under a dialog or menu is dropped
    // without touching full screen. Otherwise full screen is left first and the quit runs again
    // from the timer.
    if (IsBlockedByModalOrPopup() || LeaveFullScreenFirst(&QDSApplication::OnQuit))
        return;
    if (!CloseWorkingDoc(true))
        return;
    // Saved only once the project has agreed to close, and while the main window still exists; the
    // destructor does not store its place.
    SaveMainWindowState();
    quit();
}

void QDSApplication::OnShowPreferences()
{
    if (IsBlockedByModalOrPopup())
        return;
    PR_PreferencesDlg dialog(PR_Preferences::GetInstance(), &m_accelerators, m_mainWindow, nullptr);
    // Any other result leaves the time units as they are and tells no observer.
    if (dialog.Exec() != 1)
        return;
    int const numbering =
        PR_Preferences::GetInstance()->LoadUserPref(UT_String("UIColors"), UT_String("timeMeasurementUnit"), 1);
    UT_TimeUnits::GetInstance()->SetNumberingSystem(static_cast<UT_TimeUnits::eTimeUnits>(numbering));
    if (m_workingDoc && m_workingDoc->GetAnimationSet()) {
        AS_DopeSheetUpdateData const data(AS_DopeSheetUpdateData::kSettingsChanged,
                                          AS_DopeSheetUpdateData::kPreferencesCategory);
        m_workingDoc->GetAnimationSet()->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
    }
}

void QDSApplication::OnAppAbout()
{
    if (IsBlockedByModalOrPopup())
        return;
    QDT_AboutDlg about(nullptr);
    about.Exec();
}

void QDSApplication::OnContextHelp()
{
    QWhatsThis::enterWhatsThisMode();
}

bool QDSApplication::notify(QObject* receiver, QEvent* event)
{
    // Each event passes through here before event filters and the receiver see it, so code that
    // asks for the keyboard state while handling a key already gets the new one.
    if (event)
        UI_QtKeyboardStateProvider::GetInstance().FollowEvent(*event);
    return QApplication::notify(receiver, event);
}

bool QDSApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Its outcome is not used, so the event goes on to the tests below and to its receiver either
    // way.
    LeaveFullScreenOnEscape(watched, event);
    // Only a close event sent to the application object itself is caught, not one sent to a
    // window. It is swallowed, and OnQuit runs from a timer, where it can still ask about the open
    // project and call the quit off.
    if (watched == this && event->type() == QEvent::Close) {
        QTimer::singleShot(1, this, &QDSApplication::OnQuit);
        return true;
    }
    return QApplication::eventFilter(watched, event);
}
