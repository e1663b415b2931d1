#pragma once

// Journeys: the program as a user meets it.
//
// Each journey starts the real application (QDSApplication, its main window, its views, tool bars and menus) on a
// virtual X server (tests/run-under-xvfb), drives it only through what a user touches, and checks what the screen
// shows. It never reads the model: a stroke is there when its pixels are.
//
// Adding a journey
// ----------------
// Write a .cpp file in tests/app/journeys (picked up by the folder's glob; re-run the cmake configure) with
//
//     #include "JourneyApp.h"
//
//     TEST_F(Journey, BrushStrokeStaysAfterZoom)
//     {
//         app.Start();                                   // a new project, the drawing view on screen
//         QWidget* canvas = app.Canvas();                // the drawing view's canvas widget
//         app.ChooseTool("brushTool");                   // the action id of actions.xml, through its tool button
//         app.Drag(canvas, JourneyApp::Line({100, 100}, {200, 100}));
//         app.ChooseMenu({"View", "Zoom In"});           // menu texts as shown, without '&' or "..."
//         EXPECT_TRUE(app.ShowsSoon(canvas, [](QImage const& shot) {
//             return JourneyApp::Count(shot, QRect(...), JourneyApp::IsInk) > 0;
//         }));
//     }
//
// - Everything a user does goes through JourneyApp: tool buttons (a click, or press-hold-release on a button's menu
//   entry), menus by their texts, shortcuts (PressKeys, to the window that has the focus), mouse drags and clicks
//   on any widget, and the answers to dialogs, queued before the command that opens them (AnswerFileDialog,
//   AnswerMessage, AnswerDialog). A modal dialog or message box nobody queued an answer for is dismissed after a
//   few seconds and fails the journey, so no journey hangs.
// - What the screen shows comes from Shot (the screen's pixels in a widget's rectangle, after the pending events:
//   a view that forgot to repaint shows its old picture) and Rendered (the widget painted anew). Probe with Count
//   and the colour tests; ShowsSoon waits for a picture that is expected to come, StillShows checks one that must
//   stay a moment later.
// - Each journey gets a scratch home with pinned settings (the painter renderer, default window places); change
//   them with Preferences() before Start. Files a journey makes go under Home().
// - Keep a journey quick: a few seconds. Set QD_JOURNEY_SHOTS to a folder to keep every picture a failing probe saw.
// - Journeys run under CTest in a few shards, each on its own virtual server (1280 by 1024); those whose names end in
//   "OnEveryScreen" run again on 1280 by 800, 1920 by 1080 and 2560 by 1440 screens. Run one by hand with
//   tests/run-under-xvfb build/ci/tests/app/journeys/journeys --gtest_filter='Journey.BrushStroke*'.

#include "app/shell/QDSApplication.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/dialogs/GUT_MessageHandler.h"

#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CScrollDrawView;
class PR_Preferences;
class QAction;
class QFileDialog;
class QFileInfo;
class QMainWindow;
class QMenu;
class QTabBar;
class QWidget;
class UI_BevelToolButton;

class JourneyApp
{
public:
    // The editors, as QDS_DocumentViews numbers them.
    static constexpr std::size_t kDrawing = 0;
    static constexpr std::size_t kCamera = 1;
    static constexpr std::size_t kTop = 2;
    static constexpr std::size_t kSide = 3;

    // A scratch home with pinned settings and the program's own message handler; nothing runs yet.
    JourneyApp();
    // Ends the program without asking (as Stop).
    ~JourneyApp();
    JourneyApp(JourneyApp const&) = delete;
    JourneyApp& operator=(JourneyApp const&) = delete;

    // ---- Starting and ending ----
    // Starts the program as its main does, with the arguments (a project file or folder to open, options), and waits
    // until the main window shows a project in the drawing view. Fails the journey when it does not.
    void Start(std::vector<std::string> const& arguments = {});
    // Ends the program at once, asking nothing; the next Start begins a new run with the same home and settings.
    void Stop();
    bool IsRunning() const { return m_application != nullptr; }
    QDSApplication& Application() const;
    // The settings the next Start reads (stored when it starts).
    PR_Preferences& Preferences();
    ScratchHome const& Home() const { return m_home; }
    PL_FileSpec HomeFile(std::string const& relative) const { return m_home.At(relative); }
    // A copy of a project of tests/data/projects (a folder, copied whole) under the home, with the given name.
    PL_FileSpec CopyProject(std::string const& fixture, std::string const& as) const;

    // ---- What the window holds ----
    QMainWindow* MainWindow() const;
    // The window showing the editor (kDrawing, kCamera, kTop, kSide), null when none shows it.
    CScrollDrawView* EditorWindow(std::size_t which = kDrawing) const;
    // The canvas widget of the editor's window, null when none shows it.
    QWidget* Canvas(std::size_t which = kDrawing) const;
    // The button of a floating tool bar that holds the action (an id of actions.xml), null when none does.
    UI_BevelToolButton* ToolButton(char const* action) const;
    // The button of the editor window's own tool bar showing the item (an action id, or a group id such as
    // "rotation"), null when the bar does not show it.
    QWidget* ViewToolButton(char const* item, std::size_t which = kDrawing) const;
    // The window's Qt action of an action id, as the menus and shortcuts use it; null when there is none.
    QAction* Action(char const* action) const;
    // The floating tool bars' windows (drawing, then scene), and the property bar.
    std::vector<QWidget*> ToolBarWindows() const;
    QWidget* PropertyBar() const;
    // The widget with the object name inside the window (any window when null); null when there is none.
    static QWidget* Find(QString const& objectName, QWidget* inside = nullptr);

    // ---- What a user does ----
    // Chooses a tool through its floating tool-bar button: a click when the tool is the button's current one, else
    // press, hold until the button's menu opens, and release on the tool's entry.
    void ChooseTool(char const* action);
    void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Two clicks in a row at the point, as a double-click.
    void DoubleClick(QWidget* widget, QPoint at);
    // Press at the first point, moves through the others, release at the last.
    void Drag(QWidget* widget, std::vector<QPoint> const& path, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A drag held: press at the first point and moves through the others, the button still down until Release.
    void PressAndMove(QWidget* widget, std::vector<QPoint> const& path, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The mouse over the point, no button down.
    void Hover(QWidget* widget, QPoint at);
    // Clicks into the field, selects what it holds, types the text and presses Return, as a user edits a value.
    void Type(QWidget* field, QString const& text);
    // Keys to the window that has the keyboard focus (the main window when none has), as typed.
    void PressKeys(QKeySequence const& keys);
    // A key to the widget itself, its window made active first: a window just shown (a dialog, the property bar) may
    // not be the active one yet, and a key sent to the focus window would land elsewhere.
    void PressKeyIn(QWidget* widget, Qt::Key key);
    // Opens the menus of the menu bar by their texts and clicks the last one's item. Texts are compared without
    // '&', a trailing "..." and the shortcut; a text that matches no item whole names the item that goes on from it
    // ("Undo" is "Undo Brush Stroke"). Fails the journey when an item is missing or disabled.
    void ChooseMenu(QStringList const& path);
    // Whether the menu item shows enabled (checked) when its menu opens; the menus close again. Fails the journey
    // when the item is missing.
    bool MenuItemEnabled(QStringList const& path);
    bool MenuItemChecked(QStringList const& path);
    // The same for the menu item of an action id, wherever the menus hold it (its text may change as it validates).
    bool MenuItemEnabled(char const* action);
    // The texts that lead to the action's menu item; empty when no menu holds it.
    QStringList MenuPathOf(char const* action) const;
    // Makes the widget's window the active one and gives the widget the focus.
    void Activate(QWidget* widget);
    // Clicks the property bar's tab of that title, its arrows first when the tabs scroll; whether the tab then
    // shows.
    bool ShowPropertyTab(QString const& title);
    // Clicks the tab bar's arrows until the tab stands in sight.
    void ScrollTabIntoSight(QTabBar& tabBar, int index);
    // The title of the property bar's tab that shows; empty without one.
    QString ShownPropertyTab() const;

    // ---- Arranging what no window offers yet ----
    // Makes the colour at that place in the current palette the pen's, as choosing it in a palette panel will.
    // Only to arrange a picture; what the journey proves still goes through the window.
    void ArrangePenColour(std::size_t paletteIndex);

    // ---- Dialogs: queue the answer, then do what opens the dialog ----
    // The next file dialog gets the path typed into its file name field and accepted; or is cancelled.
    void AnswerFileDialog(PL_FileSpec const& file);
    void CancelFileDialog();
    // The next message box is answered by its button with that text (without '&').
    void AnswerMessage(QString const& button);
    // The next modal dialog of any kind is handed to the answer, which must close it. Answers run in a turn of the
    // event loop of their own, so an answer may press a button that opens another dialog (answered in its turn).
    void AnswerDialog(std::function<void(QWidget* dialog)> answer);
    // Clicks the button with that text (without '&') inside the widget, as a user does; false when there is none
    // or it is disabled. For use in AnswerDialog answers too.
    static bool PressButton(QWidget* inside, QString const& text);
    // Whether every queued answer was used.
    bool AllAnswersUsed() const { return m_answers.empty(); }
    // The texts of every message box shown so far, answered or not.
    QStringList const& Messages() const { return m_messages; }
    // The titles of every progress window shown so far. A progress window asks nothing: it closes itself when its
    // work ends, so it is never taken for a dialog waiting for an answer, however long the work lasts.
    QStringList const& ProgressWindows() const { return m_progressWindows; }

    // ---- What the screen shows ----
    // The screen's pixels in the widget's rectangle once the pending events are handled (the widget painted anew on
    // a platform that has no screen to read).
    QImage Shot(QWidget* widget);
    // The widget painted anew, whatever the screen shows.
    static QImage Rendered(QWidget* widget);
    // Waits a few seconds at most until the shot meets the condition; the last shot goes to `last` when given, and
    // to QD_JOURNEY_SHOTS when the condition is never met.
    bool ShowsSoon(QWidget* widget, std::function<bool(QImage const&)> const& condition, QImage* last = nullptr);
    // Lets the program settle a moment, then whether the shot meets the condition.
    bool StillShows(QWidget* widget, std::function<bool(QImage const&)> const& condition, QImage* last = nullptr);
    // Keeps the picture under QD_JOURNEY_SHOTS (when set) with the journey's name and the label.
    static void Keep(QImage const& shot, QString const& label);

    // The pixels of the area (clipped to the picture) that match.
    static int Count(QImage const& shot, QRect const& area, std::function<bool(QColor const&)> const& match);
    // A stroke of the default pen: dark and unsaturated.
    static bool IsInk(QColor const& colour);
    // A stroke of the default pen, selected or not. A selection lays a half-transparent tint along the edges of its
    // strokes, which covers the whole of a stroke as thin as a small view draws it; the paper, the grid and the
    // selection's box and handles are all lighter.
    static bool IsInkSelectedOrNot(QColor const& colour);
    // Near the colour, each channel within the tolerance.
    static bool IsNear(QColor const& colour, QColor const& target, int tolerance = 24);
    // The path's bounding rectangle grown by the margin on every side.
    static QRect Around(std::vector<QPoint> const& path, int margin);
    // The ink pixels within the margin around the path.
    static int InkAround(QImage const& shot, std::vector<QPoint> const& path, int margin = 10);
    // The point at the fractions of the widget's width and height.
    static QPoint At(QWidget const* widget, double x, double y);
    // A straight path from one point to the other in even steps, ends included.
    static std::vector<QPoint> Line(QPoint from, QPoint to, int steps = 16);
    // A closed path around the rectangle's edges.
    static std::vector<QPoint> Loop(QRect const& rectangle, int stepsPerSide = 8);

    // ---- Time ----
    // Runs the event loop until the condition holds; the answer is the condition's. The limit is generous: a
    // passing journey never waits it out, and a sanitised program on a crowded machine can take seconds to repaint.
    static bool Settle(std::function<bool()> const& condition, int milliseconds = 20000);
    // Runs the event loop for that long.
    static void Wait(int milliseconds);

private:
    struct Answer
    {
        enum Kind
        {
            kFile,
            kCancelFile,
            kMessage,
            kDialog
        } kind;
        QString text;
        std::function<void(QWidget*)> dialog;
    };

    void PinSettings();
    void WatchDialogs();
    void Reply(QWidget* dialog, Answer const& answer);
    // Opens the menus of the path and finds its last item; with allMenus every text of the path names a menu, and
    // the deepest one opened is the answer.
    QMenu* OpenMenus(QStringList const& path, QAction** item, bool allMenus = false);
    static void CloseMenus();
    static QWidget* TopModal();
    // Whether the file dialog shows the chosen file's folder and lists every chosen file that exists.
    static bool ListsFiles(QFileDialog const& dialog, QFileInfo const& chosen);
    // Whether the field, or a widget inside it, has the focus in the window that has the focus.
    static bool HoldsTheFocus(QWidget const& field);
    void Mouse(QWidget* widget, int kind, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    ScratchHome m_home;
    GUT_MessageHandler m_messageHandler;
    UT_MsgHandlerSetter m_handlerSetter{&m_messageHandler};
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<QDSApplication> m_application;
    std::unique_ptr<QTimer> m_dialogWatch;
    std::deque<Answer> m_answers;
    QStringList m_messages;
    QStringList m_progressWindows;
    QPointer<QWidget> m_progressShown;
    QPointer<QWidget> m_unanswered;
    // The dialog whose answer is on its way, and the last message box whose text was kept.
    QPointer<QWidget> m_replying;
    QPointer<QWidget> m_recorded;
    int m_unansweredTicks = 0;
};

// The fixture of every journey: `app` is the program, started by the journey.
class Journey : public ::testing::Test
{
protected:
    JourneyApp app;
};
