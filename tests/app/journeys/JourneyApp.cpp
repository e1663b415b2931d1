/*
 * Runs the program inside the test process and works it as a user does: mouse and key events go in
 * through Qt's window layer, modal dialogs are answered from a queue, and pictures of widgets come
 * back to be counted pixel by pixel. The journey and the program share the GUI thread, so waiting
 * means pumping events in Settle or Wait, and a timer that ticks in those loops, and in a modal
 * dialog's own loop, finds the dialogs. Answers therefore have to be queued before the step that
 * opens their dialog, and are used first in, first out. Start hands the settings over through the
 * disk; Stop takes the program down, loads them again and reports answers left over.
 */
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <dlfcn.h>
#include <link.h>

namespace {

// The painter renderer, as a new user starts with.
constexpr int kPainterRenderer = 13;
// Milliseconds between two looks for a modal dialog. kUnansweredTicks counts in this unit, so
// changing the interval changes that timeout too: 60 ticks of 50 ms make the three seconds.
constexpr int kWatchInterval = 50;
// How long a dialog nobody answers stays before it is dismissed (in watch ticks: three seconds).
constexpr int kUnansweredTicks = 60;
// Milliseconds StillShows lets pass with events handled, so that a late repaint has its chance to
// spoil the picture before it is taken.
constexpr int kStillMilliseconds = 400;
// How long a journey holds a grouped tool button before its menu opens when it chooses a tool from the menu.
constexpr int kToolMenuHoldMilliseconds = 60;

// The program's style, with a short hold before a tool button's menu opens while a journey presses and holds the
// button to choose from its menu, as a user does (the style's own hold is most of a second, and the journey waits
// for the menu to open by itself). Every other press keeps the style's hold, so that a click is never taken for a
// hold by a machine too loaded to deliver its release in time.
class JourneyStyle : public UI_QuenDalaStyle
{
public:
    int styleHint(StyleHint hint, QStyleOption const* option, QWidget const* widget,
                  QStyleHintReturn* returned) const override
    {
        // The test for null matters because widget may be null as well: without it, a hint asked
        // for no widget while no hold is active would compare null with null and get the short
        // delay.
        if (hint == SH_ToolButton_PopupDelay && s_briefHold && widget == s_briefHold)
            return kToolMenuHoldMilliseconds;
        return UI_QuenDalaStyle::styleHint(hint, option, widget, returned);
    }

    // The button takes the short hold until the object goes; a tool button reads its hold when told its style changed.
    class BriefHold
    {
    public:
        // Tell sends its event to m_button, so it runs in the body, once the member is set. The
        // destructor clears the holder and sends the event again, which makes the button read the
        // ordinary delay back.
        explicit BriefHold(QWidget* button) : m_button(button) { Tell(button); }
        ~BriefHold() { Tell(nullptr); }
        // Not copyable: the first of two copies to go would end the hold while the other still
        // stood for it.
        BriefHold(BriefHold const&) = delete;
        BriefHold& operator=(BriefHold const&) = delete;

    private:
        void Tell(QWidget const* holder)
        {
            // Set before the event goes out. sendEvent delivers at once, and the button asks
            // styleHint while it handles the event, so the other order would give it the old
            // delay.
            s_briefHold = holder;
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(m_button, &styleChange);
        }
        QWidget* m_button;
    };

private:
    // Static, so that BriefHold needs no pointer to the style object, which Qt owns. It names one
    // button at a time: a second hold inside the first would clear both when it ended.
    static inline QWidget const* s_briefHold = nullptr;
};

// Mouse takes these as a plain int, and its default branch treats a value other than press,
// release and double click as a move.
enum MouseKind
{
    kPress,
    kDoubleClick,
    kRelease,
    kMove
};

// A text as a user reads it in a menu or on a button: no mnemonic, no trailing ellipsis, no shortcut.
QString Plain(QString text)
{
    // "&Save As...\tCtrl+S" becomes "Save As": the mnemonic mark goes, the part before the tab is
    // kept, then the ellipsis is cut. Texts being compared go through here on both sides, so
    // neither has to be written in a special way.
    text.remove(QLatin1Char('&'));
    text = text.section(QLatin1Char('\t'), 0, 0).trimmed();
    // An ellipsis is written either as three dots or as the one character U+2026. The trim at the
    // end drops a space that stood before it.
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// The item of that text; else the one whose text goes on from it, as "Undo" names "Undo Brush Stroke".
QAction* ItemNamed(QWidget const& menu, QString const& text)
{
    QString const wanted = Plain(text);
    // The exact pass goes through the whole menu before a longer text counts, so "Save" finds
    // "Save" even when "Save As" is listed above it. The space added in the second pass keeps
    // "Undo" from matching a longer word that merely begins with it.
    for (bool exact : {true, false}) {
        for (QAction* action : menu.actions()) {
            QString const shown = Plain(action->text());
            if (!action->isSeparator() && (exact ? shown == wanted : shown.startsWith(wanted + QLatin1Char(' '))))
                return action;
        }
    }
    return nullptr;
}

// The leak check runs when the journeys end. An OpenGL driver unloaded before then, as at the end of a run that
// drew with OpenGL, leaves the blocks only its globals held looking leaked, with stacks nobody can name: the driver
// libraries stay loaded instead.
void JourneyKeepOpenGLDriversLoaded()
{
    // Called by dl_iterate_phdr for each loaded object; a return value other than 0 would end the
    // walk early.
    auto const pin = [](dl_phdr_info* library, std::size_t, void*) {
        std::string_view const path = library->dlpi_name ? library->dlpi_name : "";
        // With no slash in the path find_last_of gives npos, and npos + 1 wraps to 0, so the whole
        // path is taken as the name.
        std::string_view const name = path.substr(path.find_last_of('/') + 1);
        bool const driver = path.find("/dri/") != std::string_view::npos || name.starts_with("libGLX_mesa") ||
                            name.starts_with("libgallium") || name.starts_with("libglapi");
        // RTLD_NOLOAD finds the library without loading it anew, and RTLD_NODELETE keeps it mapped
        // even after its last dlclose. The handle is dropped on purpose, as nothing here closes it
        // again.
        if (driver)
            dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
    };
    dl_iterate_phdr(pin, nullptr);
}

QString JourneyName()
{
    ::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // googletest gives null here when no test is running, hence the fallback name.
    return info ? QString::fromUtf8(info->name()) : QStringLiteral("journey");
}

} // namespace

JourneyApp::JourneyApp()
{
    // Done at construction, so that a journey can change Preferences() before Start, which writes
    // them to disk.
    PinSettings();
}

JourneyApp::~JourneyApp()
{
    // The program goes first, while a preferences instance still exists for it to use as it
    // closes.
    Stop();
    // Stop leaves a freshly loaded instance behind, or the one from PinSettings if the program did
    // not run; it is dropped so that the next journey does not inherit it.
    PR_Preferences::ClearInstance();
}

// ---- Starting and ending ----

void JourneyApp::PinSettings()
{
    // An instance left from before is dropped so that the load starts afresh. The renderer is set
    // after the load, so that the loaded value does not replace it.
    PR_Preferences::ClearInstance();
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    preferences->LoadAllPreferences();
    preferences->SetRendererType(kPainterRenderer);
}

PR_Preferences& JourneyApp::Preferences()
{
    // Start and Stop both call ClearInstance, so fetch the preferences again after either of them
    // instead of keeping the reference.
    return *PR_Preferences::GetInstance();
}

// A failed ASSERT in here returns from Start alone: the test body goes on unless it checks for a
// fatal failure itself.
void JourneyApp::Start(std::vector<std::string> const& arguments)
{
    ASSERT_FALSE(IsRunning()) << "the program runs already";
    // What the journey set is on disk, and the program reads it as at any start.
    PR_Preferences::GetInstance()->StoreAllPreferences();
    // Dropped after the store, so that the program builds its own instance from the disk and not
    // from what the journey holds in memory.
    PR_Preferences::ClearInstance();

    m_arguments = {"quendala"};
    m_arguments.insert(m_arguments.end(), arguments.begin(), arguments.end());
    // Qt needs argc and argv to stay valid as long as the application object lives, so the strings
    // and the pointers to them are members. The pointers are taken once m_arguments is complete,
    // because a later insertion could move the strings and leave the pointers dangling.
    m_argv.clear();
    for (std::string& argument : m_arguments)
        m_argv.push_back(argument.data());
    // The closing null, as main receives it, is not counted in argc: with one project path m_argc
    // is 2 and m_argv holds 3 entries.
    m_argv.push_back(nullptr);
    m_argc = static_cast<int>(m_arguments.size());
    // Qt takes ownership of the style and deletes it with the application, so each start needs a
    // new one.
    QApplication::setStyle(new JourneyStyle);
    m_application = std::make_unique<QDSApplication>(m_argc, m_argv.data());
    // After the application, which a QTimer needs in order to tick, and before the wait below, so
    // that a dialog raised during the start is watched too.
    WatchDialogs();

    bool const shown = Settle([this] {
        QWidget* canvas = Canvas(kDrawing);
        return m_application->GetWorkingDoc() && canvas && canvas->isVisible();
    });
    ASSERT_TRUE(shown) << "no project in the drawing view after the start";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow()));
    JourneyKeepOpenGLDriversLoaded();
    Activate(Canvas(kDrawing));
}

void JourneyApp::Stop()
{
    if (!m_application)
        return;
    // Menus are closed while the program can still handle it. Then the watch goes, so that no tick
    // runs while the application is being taken down; a dialog raised from here on would find
    // nobody to answer it.
    CloseMenus();
    m_dialogWatch.reset();
    m_application.reset();
    // The next start reads the settings this run stored, as a new process would; what the journey changes before
    // that start goes on top of them.
    PR_Preferences::ClearInstance();
    PR_Preferences::GetInstance()->LoadAllPreferences();
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued dialog answers were never used";
    // Cleared after the report, so that a leftover does not go to the first dialog of the next
    // run.
    m_answers.clear();
}

QDSApplication& JourneyApp::Application() const
{
    // An exception and not an ASSERT, since googletest's ASSERT macros need a function that
    // returns void and this one returns a reference.
    if (!m_application)
        throw std::logic_error("the journey has not started the program");
    return *m_application;
}

void JourneyApp::ArrangePenColour(std::size_t paletteIndex)
{
    QDSDocument* document = Application().GetWorkingDoc();
    ASSERT_NE(document, nullptr) << "no project is open";
    CM_PaletteList const* palettes = document->GetAnimationSet()->GetCurrentPaletteList();
    ASSERT_NE(palettes, nullptr);
    CM_Palette const* palette = palettes->GetPalette(static_cast<std::size_t>(palettes->GetCurrentPalette()));
    ASSERT_LT(paletteIndex, palette->GetColorCount());
    constexpr std::int32_t kColourChanged = 2;
    GR_PenStyleObservable& pen = GR_GlobalPenStyleObservable();
    // The style is changed in place and its observers are told by a separate call, which has to
    // come second for them to read the new colour.
    pen.GetPenStyle().SetColorID(palette->GetColor(paletteIndex)->GetColorID());
    pen.NotifyPenChanged(kColourChanged);
}

PL_FileSpec JourneyApp::CopyProject(std::string const& fixture, std::string const& as) const
{
    QDir const source(QStringLiteral(QD_TEST_DATA_DIR "/projects/") + QString::fromStdString(fixture));
    PL_FileSpec const copy = m_home.At(as);
    QString const target = copy.GetFilePath().ToQString();
    // Hidden is asked for by name, because AllEntries alone leaves out dot files, and a project
    // folder may hold some.
    QDirIterator entries(source.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    QDir().mkpath(target);
    while (entries.hasNext()) {
        QString const path = entries.next();
        // The path below the fixture is kept: "<fixture>/a/b.png" goes to "<target>/a/b.png".
        QString const destination = target + QLatin1Char('/') + source.relativeFilePath(path);
        // mkpath is content with a folder that exists, but QFile::copy does not overwrite, so
        // copying a fixture twice under one name fails the expectation below.
        if (entries.fileInfo().isDir())
            QDir().mkpath(destination);
        else
            EXPECT_TRUE(QFile::copy(path, destination)) << destination.toStdString();
    }
    return copy;
}

// ---- What the window holds ----

QMainWindow* JourneyApp::MainWindow() const
{
    return Application().GetMainWindow();
}

CScrollDrawView* JourneyApp::EditorWindow(std::size_t which) const
{
    QDSEditorEnvironment* environment = Application().GetEditorEnvironment(which);
    return environment ? environment->GetEditorWindow() : nullptr;
}

// Null as long as the environment, its window or its canvas is not there yet, which lets Start ask
// again and again while the program comes up.
QWidget* JourneyApp::Canvas(std::size_t which) const
{
    CScrollDrawView* window = EditorWindow(which);
    return window && window->GetCanvasImplementation() ? window->GetCanvasImplementation()->GetWidget() : nullptr;
}

UI_BevelToolButton* JourneyApp::ToolButton(char const* action) const
{
    GUT_Action const* wanted = Application().GetAccelerators()->GetAction(QString::fromUtf8(action));
    if (!wanted)
        return nullptr;
    for (UI_CarbonFloatingToolBar* bar : {Application().GetDrawingToolBar(), Application().GetSceneToolBar()}) {
        if (!bar)
            continue;
        for (UI_BevelToolButton* button : bar->Buttons()) {
            std::vector<GUT_Action*> const& group = button->Group();
            // A button may stand for a group of tools while showing one of them, so the button
            // found can be showing another tool; ChooseTool then goes through its menu.
            if (button->CurrentAction() == wanted || std::find(group.begin(), group.end(), wanted) != group.end())
                return button;
        }
    }
    return nullptr;
}

QWidget* JourneyApp::ViewToolButton(char const* item, std::size_t which) const
{
    CScrollDrawView* window = EditorWindow(which);
    UI_CarbonToolBar* bar = window ? window->GetToolBar() : nullptr;
    TToolbarItem* shown = bar ? bar->FindShownItem(item) : nullptr;
    return shown ? shown->Widget() : nullptr;
}

QAction* JourneyApp::Action(char const* action) const
{
    GUT_Action* found = Application().GetAccelerators()->GetAction(QString::fromUtf8(action));
    return found ? found->GetQAction() : nullptr;
}

std::vector<QWidget*> JourneyApp::ToolBarWindows() const
{
    std::vector<QWidget*> windows;
    for (UI_CarbonFloatingToolBar* bar : {Application().GetDrawingToolBar(), Application().GetSceneToolBar()}) {
        if (bar && bar->Window())
            windows.push_back(bar->Window());
    }
    return windows;
}

QWidget* JourneyApp::PropertyBar() const
{
    return Application().GetPanel(UT_String(QDS_PanelCreators::s_propertyBar));
}

QWidget* JourneyApp::Find(QString const& objectName, QWidget* inside)
{
    // The widget itself counts before its descendants. With no widget given, each top-level window
    // is searched by a second call that has one.
    if (inside) {
        if (inside->objectName() == objectName)
            return inside;
        return inside->findChild<QWidget*>(objectName);
    }
    // Qt promises no order for this list. Where two windows hold the same object name, pass the
    // widget to search in, or either may be found.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QWidget* found = Find(objectName, top))
            return found;
    }
    return nullptr;
}

// ---- What a user does ----

void JourneyApp::Mouse(QWidget* widget, int kind, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(widget, nullptr);
    // Events go to the native window and not straight to the widget, so that Qt itself picks the
    // receiver and popups, mouse grabs and enter events work as with a real mouse.
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the widget's window is not shown";
    // From the widget to its window by way of the screen: a widget at (100, 50) in its window with
    // at = (5, 5) gives (105, 55).
    QPoint const local = window->mapFromGlobal(widget->mapToGlobal(at));
    switch (kind) {
    case kPress:
        QTest::mousePress(window, button, modifiers, local);
        break;
    case kRelease:
        QTest::mouseRelease(window, button, modifiers, local);
        break;
    case kDoubleClick:
        QTest::mouseDClick(window, button, modifiers, local);
        break;
    default:
        // Button and modifiers are not used for a move. QTest remembers a button pressed earlier,
        // so a move between press and release still counts as a drag.
        QTest::mouseMove(window, local);
        break;
    }
}

void JourneyApp::Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The move comes first so that the widget has the mouse over it, with its hover state set,
    // before the press arrives.
    Mouse(widget, kMove, at, Qt::NoButton, modifiers);
    Mouse(widget, kPress, at, button, modifiers);
    Mouse(widget, kRelease, at, button, modifiers);
    QCoreApplication::processEvents();
}

void JourneyApp::DoubleClick(QWidget* widget, QPoint at)
{
    Mouse(widget, kMove, at, Qt::NoButton, Qt::NoModifier);
    // QTest's double click brings its own presses and releases, so none are sent around it.
    Mouse(widget, kDoubleClick, at, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::processEvents();
}

void JourneyApp::Drag(QWidget* widget, std::vector<QPoint> const& path, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers)
{
    ASSERT_FALSE(path.empty());
    // A path of one point makes a press and a release in the same place, which is a click.
    PressAndMove(widget, path, button, modifiers);
    Release(widget, path.back(), button, modifiers);
}

void JourneyApp::PressAndMove(QWidget* widget, std::vector<QPoint> const& path, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers)
{
    ASSERT_FALSE(path.empty());
    Mouse(widget, kMove, path.front(), Qt::NoButton, modifiers);
    Mouse(widget, kPress, path.front(), button, modifiers);
    // Starts at 1 because the first point was used for the press. Events are handled after each
    // point, so that the program sees the points one by one and not as a single jump to the last.
    for (std::size_t i = 1; i < path.size(); ++i) {
        Mouse(widget, kMove, path[i], Qt::NoButton, modifiers);
        QCoreApplication::processEvents();
    }
}

void JourneyApp::Release(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    Mouse(widget, kRelease, at, button, modifiers);
    QCoreApplication::processEvents();
}

bool JourneyApp::ShowPropertyTab(QString const& title)
{
    auto* tabBar = PropertyBar() ? PropertyBar()->findChild<QTabBar*>() : nullptr;
    if (tabBar == nullptr)
        return false;
    for (int i = 0; i < tabBar->count(); ++i)
        if (tabBar->tabText(i) == title) {
            // The rectangle of a tab that is scrolled away lies outside the bar, and a click at
            // its centre would miss it.
            ScrollTabIntoSight(*tabBar, i);
            Click(tabBar, tabBar->tabRect(i).center());
            // Asks the bar what it did with the click: a tab that cannot be chosen, such as a
            // disabled one, gives false.
            return tabBar->currentIndex() == i;
        }
    return false;
}

void JourneyApp::ScrollTabIntoSight(QTabBar& tabBar, int index)
{
    // Tabs that do not fit the bar scroll: the user steps them with the bar's arrows until the tab shows whole.
    auto* left = tabBar.findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
    auto* right = tabBar.findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    auto const seen = [&] {
        // The room for tabs ends at the leftmost visible arrow. In a bar 300 wide with arrows at
        // 260 and 280, end is 260: a tab whose last pixel is 259 shows whole, one reaching 260
        // does not.
        int end = tabBar.width();
        for (QToolButton const* arrow : {left, right})
            if (arrow && arrow->isVisible())
                end = std::min(end, arrow->x());
        // Only a tab that fits whole beside the arrows shows.
        QRect const tab = tabBar.tabRect(index);
        return tab.left() >= 0 && tab.right() < end;
    };
    // The bound of 20 steps ends the loop if the arrows do not bring the tab into sight, for
    // instance a tab wider than the room for it.
    for (int step = 0; step < 20 && !seen(); ++step) {
        QToolButton* arrow = tabBar.tabRect(index).left() < 0 ? left : right;
        // A disabled arrow has nothing further to scroll to, so more clicks would change nothing.
        if (!arrow || !arrow->isVisible() || !arrow->isEnabled())
            return;
        Click(arrow, arrow->rect().center());
    }
}

QString JourneyApp::ShownPropertyTab() const
{
    auto* tabBar = PropertyBar() ? PropertyBar()->findChild<QTabBar*>() : nullptr;
    return tabBar && tabBar->currentIndex() >= 0 ? tabBar->tabText(tabBar->currentIndex()) : QString();
}

void JourneyApp::Hover(QWidget* widget, QPoint at)
{
    Mouse(widget, kMove, at, Qt::NoButton, Qt::NoModifier);
}

void JourneyApp::Type(QWidget* field, QString const& text)
{
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible()) << field->objectName().toStdString() << " is not shown";
    Activate(field);
    Click(field, field->rect().center());
    // Keys go through the shortcuts of the window with the focus first: until the field's window has it (a busy
    // window manager activates late), Ctrl+A would select the drawing instead of the field's text.
    ASSERT_TRUE(Settle([field] { return HoldsTheFocus(*field); }))
        << field->objectName().toStdString() << " never took the focus";
    // Select all, then type, so that the new text replaces the old one and is not added to it;
    // Return commits the entry.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void JourneyApp::PressKeys(QKeySequence const& keys)
{
    // The keys go to a window and not to a widget, so shortcuts and the focus decide who takes
    // them. The main window stands in when no window has the focus.
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        window = MainWindow()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keySequence(window, keys);
    QCoreApplication::processEvents();
}

void JourneyApp::PressKeyIn(QWidget* widget, Qt::Key key)
{
    ASSERT_NE(widget, nullptr);
    Activate(widget);
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
}

bool JourneyApp::HoldsTheFocus(QWidget const& field)
{
    QWidget* const focus = QApplication::focusWidget();
    // The window is checked as well as the widget, because the window system gives a window the
    // focus later than Qt sets the focus widget. A child counts too, since the focus may sit in
    // the line edit inside a spin box.
    return QGuiApplication::focusWindow() == field.window()->windowHandle() &&
           (focus == &field || field.isAncestorOf(focus));
}

void JourneyApp::Activate(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    window->activateWindow();
    window->raise();
    // A window that does not become active still takes the focus below: the journey sees what that does.
    (void)QTest::qWaitForWindowActive(window, 2000);
    widget->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void JourneyApp::ChooseTool(char const* action)
{
    UI_BevelToolButton* button = ToolButton(action);
    ASSERT_NE(button, nullptr) << "no floating tool-bar button holds " << action;
    GUT_Action const* wanted = Application().GetAccelerators()->GetAction(QString::fromUtf8(action));
    // A button with a group goes through its menu even when it shows the wanted tool already.
    if (button->CurrentAction() == wanted && button->Group().empty()) {
        Click(button, button->rect().center());
        return;
    }
    // Press and hold: the button's menu opens by itself and runs until the release picks an entry.
    bool released = false;
    bool picked = false;
    QString failure;
    QTimer pick;
    pick.setInterval(20);
    // The open menu may run an event loop of its own, which holds up the code below until the menu
    // closes. The picking is done from a timer because that ticks inside such a loop too.
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Seen one tick after the release at the earliest, so the menu has had its chance to
        // close.
        if (released) {
            // A release that picked nothing leaves the menu open.
            failure = QStringLiteral("the menu stayed open after the release");
            menu->close();
            return;
        }
        QAction* item = ItemNamed(*menu, wanted->text());
        if (!item) {
            failure = QStringLiteral("no entry %1 in the button's menu").arg(wanted->text());
            menu->close();
            return;
        }
        // Noted but not ended here: the release below is still sent, so that the button pressed at
        // the start does not stay down.
        if (!item->isEnabled() || !menu->isEnabled())
            failure = QStringLiteral("the entry %1 is disabled").arg(wanted->text());
        QPoint const at = menu->actionGeometry(item).center();
        // The move makes the entry the menu's current one; the release then acts on it.
        Mouse(menu, kMove, at, Qt::NoButton, Qt::NoModifier);
        Mouse(menu, kRelease, at, Qt::LeftButton, Qt::NoModifier);
        released = true;
        picked = true;
    });
    pick.start();
    bool menuDone = false;
    {
        // Made before the press, since the button has to know the short delay when the press
        // starts the hold. It ends with this block, and later presses get the style's own delay.
        JourneyStyle::BriefHold const hold(button);
        Mouse(button, kMove, button->rect().center(), Qt::NoButton, Qt::NoModifier);
        Mouse(button, kPress, button->rect().center(), Qt::LeftButton, Qt::NoModifier);
        menuDone = Settle([&] { return picked && !qobject_cast<QMenu*>(QApplication::activePopupWidget()); });
    }
    pick.stop();
    if (!released) {
        // The menu never opened: the button is let go where it was pressed.
        Mouse(button, kRelease, button->rect().center(), Qt::LeftButton, Qt::NoModifier);
        ADD_FAILURE() << "the menu of the button holding " << action << " did not open";
        return;
    }
    EXPECT_TRUE(menuDone) << "the menu did not close";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    Wait(50);
}

// Opens the menus along the path by clicking and leaves them open for the caller to close or click
// in. Normally the last name is an item, handed back in *item without being clicked: {"File",
// "Save As"} opens File and finds Save As. With allMenus each name is a menu to open, and *item
// stays null. Null is returned when a step fails.
QMenu* JourneyApp::OpenMenus(QStringList const& path, QAction** item, bool allMenus)
{
    *item = nullptr;
    QMenuBar* bar = MainWindow()->menuBar();
    if (path.isEmpty() || !bar)
        return nullptr;
    QAction* title = ItemNamed(*bar, path.front());
    if (!title || !title->menu()) {
        ADD_FAILURE() << "no menu " << path.front().toStdString() << " in the menu bar";
        return nullptr;
    }
    Activate(MainWindow());
    Click(bar, bar->actionGeometry(title).center());
    QMenu* menu = title->menu();
    if (!Settle([menu] { return menu->isVisible(); })) {
        ADD_FAILURE() << "the menu " << path.front().toStdString() << " did not open";
        return nullptr;
    }
    for (qsizetype i = 1; i < path.size(); ++i) {
        // Looked up only now that the menu is visible, as a program may change its items and their
        // texts when a menu is about to show.
        QAction* entry = ItemNamed(*menu, path[i]);
        if (!entry) {
            ADD_FAILURE() << "no item " << path[i].toStdString() << " in the menu " << path[i - 1].toStdString();
            CloseMenus();
            return nullptr;
        }
        if (i + 1 == path.size() && !allMenus) {
            *item = entry;
            return menu;
        }
        QMenu* submenu = entry->menu();
        if (!submenu) {
            ADD_FAILURE() << path[i].toStdString() << " opens no menu";
            CloseMenus();
            return nullptr;
        }
        Hover(menu, menu->actionGeometry(entry).center());
        Click(menu, menu->actionGeometry(entry).center());
        if (!Settle([submenu] { return submenu->isVisible(); })) {
            ADD_FAILURE() << "the menu " << path[i].toStdString() << " did not open";
            CloseMenus();
            return nullptr;
        }
        menu = submenu;
    }
    return menu;
}

void JourneyApp::ChooseMenu(QStringList const& path)
{
    QAction* item = nullptr;
    QMenu* menu = OpenMenus(path, &item);
    if (!menu || !item) {
        CloseMenus();
        return;
    }
    // Reported instead of clicked, as a click on a disabled item does nothing and leaves the menu
    // open.
    if (!item->isEnabled()) {
        ADD_FAILURE() << "the menu item " << path.join(QStringLiteral(" > ")).toStdString() << " is disabled";
        CloseMenus();
        return;
    }
    QPoint const at = menu->actionGeometry(item).center();
    Hover(menu, at);
    // If the item opens a modal dialog, this call may not return until the dialog has gone. It is
    // the watch that answers it meanwhile, so the answer has to be in the queue already.
    Click(menu, at);
    Wait(20);
}

bool JourneyApp::MenuItemEnabled(QStringList const& path)
{
    QAction* item = nullptr;
    OpenMenus(path, &item);
    // Read while the menu is open, when its state is up to date. An item that was not found reads
    // as disabled, as it reads as unchecked in MenuItemChecked.
    bool const enabled = item && item->isEnabled();
    CloseMenus();
    return enabled;
}

bool JourneyApp::MenuItemChecked(QStringList const& path)
{
    QAction* item = nullptr;
    OpenMenus(path, &item);
    bool const checked = item && item->isChecked();
    CloseMenus();
    return checked;
}

namespace {

// Searches depth first and uses path as a stack: a submenu's title goes on before the descent and
// comes off when the submenu does not hold the action. After false the path is as it was before
// the call.
bool FindPath(QWidget const& menu, QAction const* wanted, QStringList& path)
{
    for (QAction* item : menu.actions()) {
        if (item == wanted) {
            path.push_back(Plain(item->text()));
            return true;
        }
        if (QMenu* submenu = item->menu()) {
            path.push_back(Plain(item->text()));
            if (FindPath(*submenu, wanted, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

} // namespace

QStringList JourneyApp::MenuPathOf(char const* action) const
{
    QStringList path;
    QAction const* wanted = Action(action);
    QMenuBar const* bar = MainWindow()->menuBar();
    if (!wanted || !bar || !FindPath(*bar, wanted, path))
        return {};
    return path;
}

bool JourneyApp::MenuItemEnabled(char const* action)
{
    QStringList const path = MenuPathOf(action);
    if (path.isEmpty()) {
        ADD_FAILURE() << "no menu holds " << action;
        return false;
    }
    // The text shown once the menu opens may differ from the one before: the item is read by its action.
    QAction* item = nullptr;
    // Opens just the menus around the item: for {"Edit", "Undo"} the path is {"Edit"}, and
    // allMenus has that last name opened too.
    OpenMenus(path.mid(0, path.size() - 1), &item, true);
    bool const enabled = Action(action)->isEnabled();
    CloseMenus();
    return enabled;
}

void JourneyApp::CloseMenus()
{
    // Submenus are closed one a round, from the topmost down. The bound keeps a popup that refuses
    // to close from holding the journey here for good.
    for (int i = 0; i < 10; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
        QCoreApplication::processEvents();
    }
}

// ---- Dialogs ----

void JourneyApp::AnswerFileDialog(PL_FileSpec const& file)
{
    // The text is a path whose last part may be several names in double quotes; TypedNames takes
    // them apart.
    m_answers.push_back({Answer::kFile, file.GetFilePath().ToQString(), {}});
}

void JourneyApp::CancelFileDialog()
{
    m_answers.push_back({Answer::kCancelFile, QString(), {}});
}

void JourneyApp::AnswerMessage(QString const& button)
{
    m_answers.push_back({Answer::kMessage, button, {}});
}

void JourneyApp::AnswerDialog(std::function<void(QWidget* dialog)> answer)
{
    // The function has to close the dialog. One that leaves it open gives it back to the watch,
    // which hands it the next queued answer or, with none left, dismisses it with a failure.
    m_answers.push_back({Answer::kDialog, QString(), std::move(answer)});
}

bool JourneyApp::PressButton(QWidget* inside, QString const& text)
{
    if (!inside)
        return false;
    for (QAbstractButton* button : inside->findChildren<QAbstractButton*>()) {
        // Both texts go through Plain, so "OK" finds "&OK". A hidden or disabled button is passed
        // over, as a user could not press it.
        if (Plain(button->text()) == Plain(text) && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

namespace {

// The names of a file dialog's name field: one, or several each in double quotes.
QStringList TypedNames(QString const& field)
{
    if (!field.startsWith(QLatin1Char('"')))
        return {field};
    QStringList names;
    // Splitting at the quotes puts the names at the odd places: "a.png" "b.png" gives an empty
    // part, a.png, a space, b.png and an empty part.
    QStringList const parts = field.split(QLatin1Char('"'));
    for (qsizetype i = 1; i < parts.size(); i += 2)
        names.push_back(parts[i]);
    return names;
}

// Whether the dialog's chosen filter, "Pictures (*.png *.jpg)", lets the name be listed.
bool PassesFilter(QFileDialog const& dialog, QString const& name)
{
    if (name.startsWith(QLatin1Char('.')))
        return false;
    QString const filter = dialog.selectedNameFilter();
    // The last pair of brackets is taken, as the description may hold brackets too. In "Pictures
    // (*.png *.jpg)" they stand at 9 and 21, so the 11 characters from 10 on are the patterns. A
    // filter with no brackets is itself the pattern.
    qsizetype const open = filter.lastIndexOf(QLatin1Char('('));
    qsizetype const close = filter.lastIndexOf(QLatin1Char(')'));
    QString const patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    return patterns.trimmed().isEmpty() || QDir::match(patterns, name);
}

} // namespace

bool JourneyApp::ListsFiles(QFileDialog const& dialog, QFileInfo const& chosen)
{
    QString const folder = chosen.absolutePath();
    // Until the dialog has moved to the folder, its list is that of another one.
    if (QDir(dialog.directory()).absolutePath() != QDir(folder).absolutePath())
        return false;
    auto const* model = dialog.findChild<QFileSystemModel*>();
    // With no model to ask there is nothing to wait for, and the answer goes ahead.
    if (!model)
        return true;
    QModelIndex const root = model->index(folder);
    for (QString const& name : TypedNames(chosen.fileName())) {
        // A file still to be made (the name of a save), or one the dialog's filter hides, is not listed.
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name) || !PassesFilter(dialog, name))
            continue;
        bool listed = false;
        // The model's rows grow as its thread reads the folder, so a name not found now may be
        // there at the next call from Settle.
        for (int row = 0; row < model->rowCount(root) && !listed; ++row)
            listed = model->index(row, 0, root).data(QFileSystemModel::FileNameRole).toString() == name;
        if (!listed)
            return false;
    }
    return true;
}

QWidget* JourneyApp::TopModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

void JourneyApp::WatchDialogs()
{
    m_dialogWatch = std::make_unique<QTimer>();
    m_dialogWatch->setInterval(kWatchInterval);
    QObject::connect(m_dialogWatch.get(), &QTimer::timeout, [this] {
        QWidget* dialog = TopModal();
        if (!dialog) {
            m_unanswered = nullptr;
            return;
        }
        // The dialog being answered is left alone, also while Reply waits and the timer goes on
        // ticking. Another dialog opened on top of it is a different pointer and is handled below.
        if (dialog == m_replying)
            return;
        if (qobject_cast<QProgressDialog*>(dialog)) {
            // The title is recorded once for a window, though the timer sees the same window at
            // many ticks.
            if (dialog != m_progressShown) {
                m_progressShown = dialog;
                m_progressWindows.push_back(dialog->windowTitle());
            }
            // A message under a progress window waits for an answer the user cannot give: the journey fails, and
            // the message goes so that the journey ends.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible())
                    continue;
                ADD_FAILURE() << "a message is under the progress window \"" << dialog->windowTitle().toStdString()
                              << "\": " << box->text().toStdString();
                box->reject();
            }
            return;
        }
        // Recorded once for a box, as a box can stay up for several ticks. The trim drops the line
        // break when there is no informative text.
        if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box != m_recorded) {
            m_recorded = box;
            m_messages.push_back((box->text() + QLatin1Char('\n') + box->informativeText()).trimmed());
        }
        if (!m_answers.empty()) {
            // Copied, because pop_front destroys the entry and the answer runs later.
            Answer answer = m_answers.front();
            m_answers.pop_front();
            m_unanswered = nullptr;
            m_replying = dialog;
            // The answer runs in a turn of its own: a dialog it opens in its turn is watched and answered too.
            QTimer::singleShot(0, dialog, [this, dialog, answer] {
                Reply(dialog, answer);
                m_replying = nullptr;
            });
            return;
        }
        // The first sight of a dialog starts the count, and the tick that makes it 60 dismisses
        // it. Another dialog on top starts the count afresh.
        if (dialog != m_unanswered) {
            m_unanswered = dialog;
            m_unansweredTicks = 0;
            return;
        }
        if (++m_unansweredTicks < kUnansweredTicks)
            return;
        ADD_FAILURE() << "a dialog nobody answered was dismissed: " << dialog->metaObject()->className() << " \""
                      << dialog->windowTitle().toStdString() << "\" "
                      << (m_messages.isEmpty() ? std::string() : m_messages.back().toStdString());
        // reject ends a dialog's own event loop with the result a cancel gives; a modal window
        // that is no QDialog can merely be closed.
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
        else
            dialog->close();
        m_unanswered = nullptr;
    });
    m_dialogWatch->start();
}

void JourneyApp::Reply(QWidget* dialog, Answer const& answer)
{
    auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // A branch that has dealt with the dialog returns. Leaving the switch by break means the
    // answer did not fit, and the code below it reports that and dismisses the dialog, so that the
    // program does not hang in it.
    switch (answer.kind) {
    case Answer::kFile:
    case Answer::kCancelFile: {
        if (!fileDialog)
            break;
        if (answer.kind == Answer::kCancelFile) {
            fileDialog->reject();
            return;
        }
        // These are the object names inside Qt's own file dialog; a platform's native dialog has
        // no such children and cannot take the answer.
        auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = fileDialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!name || !buttons)
            break;
        // As a user does: to the folder first, then, once the folder's files are listed, the name typed into the
        // name field. The dialog lists a folder in a thread of its own; a name typed before the list holds it is
        // matched against a half-filled list, and whatever the list has chosen by then (a folder) is taken instead.
        QFileInfo const chosen(answer.text);
        fileDialog->setDirectory(chosen.absolutePath());
        if (!Settle([&] { return ListsFiles(*fileDialog, chosen); })) {
            ADD_FAILURE() << "the file dialog never listed " << answer.text.toStdString();
            break;
        }
        // Until the dialog's window is active the name field does not hold the focus, and the dialog writes the
        // names its list selects while the name is typed over the typed text.
        Activate(name);
        if (!Settle([name] { return HoldsTheFocus(*name); })) {
            ADD_FAILURE() << "the file dialog's name field never took the focus";
            break;
        }
        name->selectAll();
        QTest::keyClicks(name, chosen.fileName());
        // The standard button depends on the dialog's mode, so asking for the wrong one would give
        // null.
        QPushButton* accept = buttons->button(
            fileDialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        if (!accept || !accept->isEnabled())
            break;
        accept->click();
        // Accepting closes the dialog at once, or it kept the dialog open (a folder chosen instead of the file).
        if (!fileDialog->isVisible())
            return;
        ADD_FAILURE() << "the file dialog stayed open in " << fileDialog->directory().absolutePath().toStdString()
                      << " after the answer " << answer.text.toStdString();
        break;
    }
    case Answer::kMessage:
        if (box && PressButton(box, answer.text))
            return;
        break;
    case Answer::kDialog:
        answer.dialog(dialog);
        return;
    }
    ADD_FAILURE() << "the dialog " << dialog->metaObject()->className() << " \"" << dialog->windowTitle().toStdString()
                  << "\" could not take the queued answer " << answer.text.toStdString();
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->reject();
    else
        dialog->close();
}

// ---- What the screen shows ----

QImage JourneyApp::Shot(QWidget* widget)
{
    if (!widget)
        return QImage();
    // Two rounds, so that work posted while the first one runs, such as a repaint, has its turn
    // before the picture is taken.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QScreen* screen = widget->screen();
    // The offscreen platform has no real screen to photograph, so the widget paints itself
    // instead. A grab from the screen also shows whatever covers the widget; Rendered does not.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return Rendered(widget);
    // grabWindow counts from the corner of its screen. On a screen that begins at x = 1920, a
    // widget at global x = 2000 is taken from 80.
    QPoint const origin = widget->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
    return screen->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage JourneyApp::Rendered(QWidget* widget)
{
    return widget ? widget->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

bool JourneyApp::ShowsSoon(QWidget* widget, std::function<bool(QImage const&)> const& condition, QImage* last)
{
    QImage shot;
    // Settle may ask many times and asks once more at the end, so shot is the picture that the
    // result rests on, and the condition should not add anything up between calls.
    bool const shown = Settle([&] {
        shot = Shot(widget);
        return !shot.isNull() && condition(shot);
    });
    if (!shown)
        Keep(shot, QStringLiteral("never"));
    if (last)
        *last = shot;
    return shown;
}

bool JourneyApp::StillShows(QWidget* widget, std::function<bool(QImage const&)> const& condition, QImage* last)
{
    // Waits the full time and then looks once, unlike ShowsSoon, which is content with the first
    // picture that fits.
    Wait(kStillMilliseconds);
    QImage const shot = Shot(widget);
    bool const shown = !shot.isNull() && condition(shot);
    if (!shown)
        Keep(shot, QStringLiteral("not-still"));
    if (last)
        *last = shot;
    return shown;
}

void JourneyApp::Keep(QImage const& shot, QString const& label)
{
    QString const folder = qEnvironmentVariable("QD_JOURNEY_SHOTS");
    // Without the environment variable no pictures are written, so journeys can call this freely.
    if (folder.isEmpty() || shot.isNull())
        return;
    QDir().mkpath(folder);
    // Counts on through the whole run, so that two pictures with the same journey and label get
    // different names, such as "Name-never-7.png", and sort out in the order taken.
    static int s_serial = 0;
    shot.save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, JourneyName(), label).arg(++s_serial));
}

int JourneyApp::Count(QImage const& shot, QRect const& area, std::function<bool(QColor const&)> const& match)
{
    // Clipped to the picture, as pixelColor needs coordinates inside it. An area wholly outside
    // leaves nothing to walk and counts 0.
    QRect const inside = area.intersected(shot.rect());
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (match(shot.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

bool JourneyApp::IsInk(QColor const& colour)
{
    // Dark and close to grey: the brightest channel is under 110 and less than 40 above the
    // darkest. (100, 90, 80) is ink with a spread of 20; (100, 20, 20) is not, with 80.
    return std::max({colour.red(), colour.green(), colour.blue()}) < 110 &&
           std::max({colour.red(), colour.green(), colour.blue()}) -
                   std::min({colour.red(), colour.green(), colour.blue()}) <
               40;
}

bool JourneyApp::IsInkSelectedOrNot(QColor const& colour)
{
    // Brightness alone decides here, so a tinted dark line counts too: (20, 40, 120) passes,
    // though its spread of 100 keeps it out of IsInk.
    return std::max({colour.red(), colour.green(), colour.blue()}) <= 130;
}

bool JourneyApp::IsNear(QColor const& colour, QColor const& target, int tolerance)
{
    // Each channel is compared by itself and the limit is included: with a tolerance of 40, a red
    // of 60 is near a red of 20.
    return std::abs(colour.red() - target.red()) <= tolerance &&
           std::abs(colour.green() - target.green()) <= tolerance &&
           std::abs(colour.blue() - target.blue()) <= tolerance;
}

QRect JourneyApp::Around(std::vector<QPoint> const& path, int margin)
{
    QRect box;
    // A point goes in as a rectangle of one pixel, because united takes no notice of an empty one.
    // (10, 10) and (20, 15) with a margin of 3 give the corners (7, 7) and (23, 18).
    for (QPoint const& point : path)
        box = box.united(QRect(point, QSize(1, 1)));
    return box.adjusted(-margin, -margin, margin, margin);
}

int JourneyApp::InkAround(QImage const& shot, std::vector<QPoint> const& path, int margin)
{
    return Count(shot, Around(path, margin), IsInk);
}

QPoint JourneyApp::At(QWidget const* widget, double x, double y)
{
    // x and y are fractions of the size, cut down to whole pixels: 0.5 and 0.5 in a widget of 200
    // by 100 give (100, 50). A fraction of 1 gives the width itself, one past the last pixel.
    return widget ? QPoint(static_cast<int>(widget->width() * x), static_cast<int>(widget->height() * y)) : QPoint();
}

std::vector<QPoint> JourneyApp::Line(QPoint from, QPoint to, int steps)
{
    std::vector<QPoint> points;
    // At least one step, as the loop divides by it. The result has steps + 1 points, both ends
    // included: (0, 0) to (10, 5) in 4 steps gives (0, 0), (3, 1), (5, 3), (8, 4), (10, 5).
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        double const t = static_cast<double>(i) / steps;
        points.emplace_back(static_cast<int>(std::lround(from.x() + (to.x() - from.x()) * t)),
                            static_cast<int>(std::lround(from.y() + (to.y() - from.y()) * t)));
    }
    return points;
}

std::vector<QPoint> JourneyApp::Loop(QRect const& rectangle, int stepsPerSide)
{
    QPoint const corners[] = {rectangle.topLeft(), rectangle.topRight(), rectangle.bottomRight(),
                              rectangle.bottomLeft(), rectangle.topLeft()};
    std::vector<QPoint> points;
    for (int side = 0; side < 4; ++side) {
        std::vector<QPoint> const edge = Line(corners[side], corners[side + 1], stepsPerSide);
        // A side after the first leaves out its first point, which is the last one of the side
        // before. With 4 steps a side that makes 5 + 4 + 4 + 4 = 17 points, and the last equals
        // the first.
        points.insert(points.end(), side == 0 ? edge.begin() : edge.begin() + 1, edge.end());
    }
    return points;
}

// ---- Time ----

bool JourneyApp::Settle(std::function<bool()> const& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        // The 20 ms limit the handling of waiting events, not a single handler: one that runs a
        // modal dialog holds this call until the dialog closes, whatever time was given.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    // Asked again after a last round of events, so a condition met just after the time ran out
    // still counts, and one that held for a moment and was undone by those events does not.
    return condition();
}

void JourneyApp::Wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Handles events for the whole time, unlike a plain sleep, in which timers, repaints and the
    // dialog watch would stand still.
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
