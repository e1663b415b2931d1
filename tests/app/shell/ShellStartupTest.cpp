/*
 * Starts and stops the application and checks what that leaves in place: project, windows, hooks,
 * menus, shortcuts, preferences and panels. Tests that need stored preferences or their own
 * definition files prepare them before Start, which reads them. What the application does later in
 * its event loop, such as opening a project named as an argument, is awaited with Settle. Answers
 * to questions are queued in m_messages, and a modal script works the file dialog. Where the exit
 * matters, a test calls Stop and reads the preferences afresh.
 */
#include "ShellTestSupport.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_RecentFileList.h"
#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/media/MMX_SoftRenderOptions.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/support/ModalScript.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <fstream>

namespace {

// Points the bundle at a scratch folder for the test's life, so a test brings its own definition files.
class ResourceFolder
{
public:
    // Has to be made before Start, which reads the definition files.
    explicit ResourceFolder(PL_FileSpec const& folder) { qputenv(kResourceDirVariable, folder.GetUTF8Path().c_str()); }
    // Unsets the variable instead of putting an earlier value back, so two of these must not
    // overlap.
    ~ResourceFolder() { qunsetenv(kResourceDirVariable); }
};

// Reads the bar's actions in their order on screen, so a title without a submenu is listed too.
QStringList MenuTitles(QMenuBar const& bar)
{
    QStringList titles;
    for (QAction* action : bar.actions())
        titles << action->text();
    return titles;
}

} // namespace

TEST_F(ShellTest, PlainStartMakesANewProjectShowsTheMainWindowAndServesTheTools)
{
    QDSDocument& document = StartWithNewProject();
    EXPECT_TRUE(m_application->IsStartupFinished());
    EXPECT_EQ(document.GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Untitled"));
    EXPECT_EQ(CAnimationSetObj::s_pAS, document.GetAnimationSet());
    EXPECT_EQ(GUT_NullTarget::GetActiveDocument(), &document);
    ASSERT_NE(m_application->GetMainWindow(), nullptr);
    EXPECT_TRUE(m_application->GetMainWindow()->isVisible());
    // The [*] is Qt's placeholder for the mark of unsaved changes. windowTitle returns it as it
    // was set, so it is part of the text to compare.
    EXPECT_TRUE(m_application->GetMainWindow()->windowTitle().endsWith(QStringLiteral(" - Untitled[*]")));
    ASSERT_NE(m_application->GetWorkspace(), nullptr);
    EXPECT_EQ(m_application->GetWorkspace()->objectName(), QStringLiteral("workspace"));
    // While it runs, the application itself is the host that the tools talk to.
    EXPECT_EQ(&DT_ToolHost::Get(), m_application.get());
    // The drawing editor is the only window shown, so its tools are the ones served.
    ASSERT_NE(m_application->GetEditorEnvironment(0), nullptr);
    EXPECT_EQ(m_application->GetCurrentToolManager(), m_application->GetEditorEnvironment(0)->GetDrawingToolManager());

    Stop();
    EXPECT_NE(&DT_ToolHost::Get(), nullptr);
    // The project goes with the application, so a pointer kept past Stop would lead to a destroyed
    // object.
    EXPECT_EQ(CAnimationSetObj::s_pAS, nullptr);
}

// Types are registered before the application object exists (as main does): the space bar is still followed.
TEST_F(ShellTest, TheSpaceBarReadsAsHeldWhileItIsDown)
{
    StartWithNewProject();
    QWidget* window = m_application->GetMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(PL_Keyboard::IsKeyPressed(PL_Keyboard::s_spaceBarKeyCode));
    // QTest delivers the key to the window as an event, so the state read below comes from the
    // application following events and not from the real keyboard.
    QTest::keyPress(window, Qt::Key_Space);
    EXPECT_TRUE(PL_Keyboard::IsKeyPressed(PL_Keyboard::s_spaceBarKeyCode));
    QTest::keyRelease(window, Qt::Key_Space);
    EXPECT_FALSE(PL_Keyboard::IsKeyPressed(PL_Keyboard::s_spaceBarKeyCode));
}

TEST_F(ShellTest, SoftwareRenderingAntialiasesTexturesWithinThePreferencesBudget)
{
    Start();
    ASSERT_TRUE(SR_BitMapRenderer::TextureAntialiasingHook().IsInstalled());
    // The first pair of parentheses fetches the function from the hook, the second calls it.
    EXPECT_TRUE(SR_BitMapRenderer::TextureAntialiasingHook().Get()());
    // 48 << 20 is 50331648 bytes, or 48 MiB, a figure the test can recognise in the texture
    // manager.
    PR_Preferences::GetInstance()->SetTextureMemoryBufferSize(48 << 20);
    SR_BitMapRenderer budgeted{true, false, false, false, true, true, false};
    // The budget is taken from the preferences when an image begins, so it is read after this
    // call.
    budgeted.StartNewImage();
    EXPECT_EQ(budgeted.GetTextureManager().GetBudget(), 48ul << 20);

    // Turned off for the run, the budget is left alone.
    MMX_SoftRenderOptions_SetTextureUseAA(false);
    // A fresh renderer, since the first one has already been given the budget.
    SR_BitMapRenderer unbudgeted{true, false, false, false, true, true, false};
    unsigned long const before = unbudgeted.GetTextureManager().GetBudget();
    unbudgeted.StartNewImage();
    // The option is not tied to one renderer, so it is turned on again for whatever runs later in
    // this process.
    MMX_SoftRenderOptions_SetTextureUseAA(true);
    EXPECT_EQ(unbudgeted.GetTextureManager().GetBudget(), before);
}

TEST_F(ShellTest, TheUsersShortcutsAndRecentProjectsAreReadBeforeTheMenusAndWrittenAtExit)
{
    PL_FileSpec const project = m_home.MakeFile("Old.qdpd/Old.qdp");
    {
        PR_Preferences* preferences = PR_Preferences::GetInstance();
        preferences->StoreUserPref(UT_String("Shortcut"), UT_String("fileClose"), UT_String("Ctrl+Shift+K"));
        preferences->StoreUserPathPref(UT_String("Recent Files List"), UT_String("File0"), project);
        // Drops the instance in memory, so the start-up has to find both values in the stored
        // preferences.
        PR_Preferences::ClearInstance();
    }
    QDSApplication& application = Start();
    EXPECT_EQ(application.GetAccelerators()->GetAction(QStringLiteral("fileClose"))->accel(),
              QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    ASSERT_EQ(application.GetRecentFileList()->GetSize(), 1u);
    EXPECT_EQ(application.GetRecentFileList()->GetFileSpec(0), project);
    // The menus are built after the list is read: the recent-projects submenu is attached.
    ASSERT_NE(application.GetRecentFileList()->GetMenu(), nullptr);

    application.GetRecentFileList()->Remove(0);
    application.GetAccelerators()->GetAction(QStringLiteral("fileClose"))->setAccel(QKeySequence("Ctrl+Alt+W"));
    Stop();
    // Cleared again, so that the checks below see what the exit wrote and not values still held in
    // memory.
    PR_Preferences::ClearInstance();
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    // The default passed in is an invalid path, so an invalid answer means that no entry is stored
    // any more.
    EXPECT_FALSE(
        preferences->LoadUserPathPref(UT_String("Recent Files List"), UT_String("File0"), PL_FileSpec()).IsValid());
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Shortcut"), UT_String("fileClose"), UT_String()),
              UT_String("Ctrl+Alt+W"));
}

// The definition file puts Help first, has no Play menu and adds one called Extra, so the expected
// bar cannot come from simply following the file's order.
TEST_F(ShellTest, MenusComeInTheFixedOrderAndAMissingOneIsADisabledTitle)
{
    PL_FileSpec const resources = m_home.MakeFolder("bundle");
    m_home.MakeFile("bundle/default_menu_bar.xml", R"xml(<?xml version="1.0"?>
<menu-def>
  <menu text="Help"><element action="about"/></menu>
  <menu text="File">
    <element action="fileNew"/>
    <menu text="IDS_MENU_OPEN_RECENT"><element text="IDS_RECENT_CLEARMENU" slot="OnFileNew()" target="qApp" id="1"/></menu>
  </menu>
  <menu text="Edit"><element action="undo"/></menu>
  <menu text="View"><element action="fileClose"/></menu>
  <menu text="Element"><element action="fileClose"/></menu>
  <menu text="Tools"><element action="fileClose"/></menu>
  <menu text="Window"><element action="fileClose"/></menu>
  <menu text="Extra"><element action="fileClose"/></menu>
</menu-def>
)xml");
    ResourceFolder const bundle(resources);
    QDSApplication& application = Start();
    QMenuBar const* bar = application.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MenuTitles(*bar), (QStringList{"File", "Edit", "View", "Play", "Element", "Tools", "Window", "Help"}));
    // Index 3 is Play, after File, Edit and View. It keeps its place as a bare title with no menu
    // behind it.
    QAction const* play = bar->actions().at(3);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->menu(), nullptr);
    // A menu outside the fixed order is still built and can be found by name, though it gets no
    // title on the bar.
    EXPECT_EQ(application.GetMenus().count(UT_String("Extra")), 1u);
    ASSERT_NE(application.GetRecentFileList()->GetMenu(), nullptr);
    EXPECT_EQ(application.GetRecentFileList()->GetMenu()->title(), QStringLiteral("Open Recent"));
}

TEST_F(ShellTest, AFailingStartUpStepThrowsAndLeavesNoWindowOrHookBehind)
{
    PL_FileSpec const resources = m_home.MakeFolder("broken");
    // The text breaks off with both elements still open, so it cannot be read as XML.
    m_home.MakeFile("broken/actions.xml", "<action-def><mode id=\"global\">");
    ResourceFolder const bundle(resources);
    EXPECT_THROW(Start(), std::runtime_error);
    // The exception must not leave a half-started application in the fixture.
    EXPECT_EQ(m_application, nullptr);
    EXPECT_FALSE(DT_ToolHost::Hook().IsInstalled());
}

// Runs the application twice: the first run saves a sample project, the second gets its folder as
// an argument.
TEST_F(ShellTest, AProjectFolderArgumentIsOpenedInsteadOfANewProject)
{
    PL_FileSpec folder;
    {
        QDSDocument& document = StartWithNewProject();
        folder = SaveSampleProject(document);
        // The document belongs to the run that ends here, which is why the reference to it is
        // confined to this block; only the folder is carried over.
        Stop();
    }
    Start({folder.GetUTF8Path()});
    ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));
    CAnimationSetObj const* project = m_application->GetWorkingDoc()->GetAnimationSet();
    EXPECT_EQ(project->Get_AnimationSet_Name(), UT_String("Film"));
    // Reopened as saved.
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_EQ(project->GetCameraWidth(), 640);
    EXPECT_EQ(project->GetCameraHeight(), 480);
    ASSERT_EQ(project->GetNumberOfDopeSheets(), 2u);
    EXPECT_EQ(project->GetDopeSheetAt(1)->GetName(), UT_String("Second"));
    // Loading fills in the project's values, and that must not count as a change to be saved.
    EXPECT_FALSE(m_application->GetWorkingDoc()->IsDocumentDirty());
}

TEST_F(ShellTest, AnArgumentThatCannotBeOpenedIsReportedAndNoProjectIsMade)
{
    Start({m_home.At("Missing.qdpd").GetUTF8Path()});
    // The result is not checked here: if no message comes in time, the check for its text below
    // fails.
    Settle([this] { return !m_messages.GetMessages().empty(); });
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    EXPECT_TRUE(m_messages.Shown(UT_String("cannot be found")));
}

TEST_F(ShellTest, TheStatusBarHasItsThreeLabelsInOrder)
{
    QDSApplication& application = Start();
    QStatusBar const* bar = application.GetMainWindow()->statusBar();
    QStringList names;
    // Restricted to direct children, so labels nested inside other widgets of the bar would not be
    // counted.
    for (QLabel const* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        names << label->objectName();
    EXPECT_EQ(names, (QStringList{"long message", "short message 1", "short message 2"}));
    // Set through the tool host, the way a drawing tool reaches the status bar.
    DT_ToolHost::Get().SetStatusBarFirstShortMessage(QStringLiteral("12"));
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("short message 1"))->text(), QStringLiteral("12"));
    DT_ToolHost::Get().ClearStatusBar();
    EXPECT_TRUE(bar->findChild<QLabel*>(QStringLiteral("short message 1"))->text().isEmpty());
}

TEST_F(ShellTest, APanelWithoutAMakerIsNeverMadeAndItsCommandIsDisabled)
{
    QDSApplication& application = Start();
    UT_String const timeline(QDS_PanelCreators::s_timeline);
    EXPECT_EQ(application.CreatePanel(timeline), nullptr);
    GUT_CmdUI missing;
    // GetPanel has nothing to give here, and without a maker there is nothing to create either, so
    // the command is off while its text still offers to show the panel.
    application.UpdateShowHide(&missing, application.GetPanel(timeline), UT_String("Timeline"), false);
    EXPECT_FALSE(missing.IsEnabled());
    EXPECT_EQ(missing.GetText(), UT_String("Show Timeline"));

    QDS_PanelCreators::Install(timeline, [](QWidget* parent) { return new QWidget(parent); });
    QWidget* panel = application.CreatePanel(timeline);
    // The maker goes as soon as it has been used. The panel already made is kept, so the next
    // CreatePanel must answer the same pointer without needing a maker.
    QDS_PanelCreators::Install(timeline, {});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(application.CreatePanel(timeline), panel);
    // The panel was not yet visible, so this call shows it; the command is then on and its text
    // changes from Show to Hide.
    application.ShowHide(panel);
    GUT_CmdUI shown;
    application.UpdateShowHide(&shown, panel, UT_String("Timeline"), false);
    EXPECT_TRUE(shown.IsEnabled());
    EXPECT_TRUE(shown.IsOn());
    EXPECT_EQ(shown.GetText(), UT_String("Hide Timeline"));
    application.DeletePanel(timeline);
    EXPECT_EQ(application.GetPanel(timeline), nullptr);
}

TEST_F(ShellTest, ClosingTheMainWindowAsksAboutTheProjectAndCancelKeepsEverything)
{
    QDSDocument& document = StartWithNewProject();
    // Without a change there would be nothing to ask about when the window closes.
    document.GetAnimationSet()->SetModified(true);
    QMainWindow* window = m_application->GetMainWindow();
    // As the checks show, answer 0 cancels the close and answer 2, queued further down, lets it go
    // on without the project.
    m_messages.QueueSaveAnswers({0});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_application->GetWorkingDoc(), &document);
    ASSERT_EQ(m_messages.GetSaveQuestions().size(), 1u);
    EXPECT_TRUE(m_messages.GetSaveQuestions()[0].quitting);
    // -1 is the default passed in, so getting it back means that the window's size has not been
    // stored. A cancelled close must leave it so; the completed one below must store a value.
    EXPECT_EQ(PR_Preferences::GetInstance()->LoadUserPref(UT_String("Main Window"), UT_String("AreaWidth"), -1), -1);

    m_messages.QueueSaveAnswers({2});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    EXPECT_NE(PR_Preferences::GetInstance()->LoadUserPref(UT_String("Main Window"), UT_String("AreaWidth"), -1), -1);
}

// A global library folder the settings name but that is gone is named to the user, who may choose another: the
// library then lives there and the settings keep it; declining leaves the library in the default folder and the
// settings as they were.
TEST_F(ShellTest, AGlobalLibraryFolderThatIsGoneIsNamedAndAnotherCanBeChosen)
{
    struct Case
    {
        char const* name;
        bool choose;
    };
    m_home.MakeFolder("Documents");
    for (Case const& c : {Case{"choose", true}, Case{"decline", false}}) {
        SCOPED_TRACE(c.name);
        // The case's name is part of both folder names, so the second case does not meet folders
        // left by the first.
        PL_FileSpec const gone = m_home.MakeFolder(std::string("Gone ") + c.name);
        PL_FileSpec const chosen = m_home.MakeFolder(std::string("Chosen ") + c.name);
        {
            PR_Preferences* preferences = PR_Preferences::GetInstance();
            preferences->StoreUserPathPref(UT_String("Template"), UT_String("globaltemplatepath"), gone);
            PR_Preferences::ClearInstance();
        }
        // The folder existed when it was stored in the preferences and disappears before the
        // start, as when a disk or share is gone.
        ASSERT_TRUE(QDir(gone.GetFilePath().ToQString()).removeRecursively());
        m_messages.Clear();
        // 1 accepts the offer to choose another folder and 0 declines it. Queued before Start, so
        // the answer is ready whenever the question comes.
        m_messages.QueueAnswer(c.choose ? 1 : 0);
        // The new project is made once the application runs its events: the script's timer needs the application.
        Start();
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(chosen.GetFilePath().ToQString());
            QTest::keyClick(edit, Qt::Key_Return);
        }});

        ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));

        ASSERT_EQ(m_messages.GetMessages().size(), 1u);
        EXPECT_NE(m_messages.GetMessages().front().text.find(gone.GetDisplayFilePath()), UT_String::npos)
            << m_messages.GetMessages().front().text.utf8();
        // Declining brings up no file dialog, so the script's one step is left over.
        EXPECT_EQ(script.Pending(), c.choose ? 0u : 1u);
        PR_Preferences* preferences = PR_Preferences::GetInstance();
        PL_FileSpec const expected = c.choose ? chosen : preferences->m_defaultGlobalTemplatePath;
        EXPECT_EQ(preferences->m_globalTemplatePath, expected);
        PL_FileSpec folder;
        ASSERT_TRUE(TB_TemplateMgr::GetTemplateFolder(folder, false));
        // GetTemplateFolder answers a folder inside the library's own, so one step up gives the
        // folder to compare with the preference.
        EXPECT_EQ(folder.Up(), 0);
        EXPECT_EQ(folder, expected) << "the global library is not in " << expected.GetUTF8Path();
        Stop();
        // Back again, the folder is the library's once more unless another was chosen.
        ASSERT_TRUE(QDir().mkpath(gone.GetFilePath().ToQString()));
        // Forces the path to be read from the stored preferences. After declining they must still
        // name the folder that was gone, not the default that was used in the meantime.
        PR_Preferences::ClearInstance();
        PL_FileSpec const stored = PR_Preferences::GetInstance()->LoadUserPathPref(
            UT_String("Template"), UT_String("globaltemplatepath"), PL_FileSpec());
        EXPECT_EQ(stored, c.choose ? chosen : gone);
    }
}
