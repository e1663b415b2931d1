// Windows stay where the user left them: under a window manager that frames them, each window's frame comes back at
// the same place and size at every start and after File > New, as the X server itself reports it. At the first
// start every window shows whole and apart from the others, on any screen.
#include "JourneyApp.h"
#include "WindowManagerSupport.h"
#include "app/views/CScrollDrawView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace window_manager_support;

// Waits for the window manager to have framed and placed every shown window, then names what is still wrong.
void ExpectWholeAndApart(char const* when)
{
    std::map<QString, QWidget*> const windows = ShownWindows();
    std::vector<std::string> faults;
    JourneyApp::Settle([&] { return (faults = PlaceFaults(windows)).empty(); });
    for (std::string const& fault : faults)
        ADD_FAILURE() << when << ": " << fault;
}

} // namespace

TEST_F(Journey, TheFirstStartShowsEveryWindowWholeAndApartOnEveryScreen)
{
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    std::map<QString, QWidget*> const windows = ShownWindows();
    // The main window, the panels of the first layout and the two floating tool bars.
    for (char const* name :
         {"Main Window", "TimeLine", "DopeSheetView", "PropertyBar", "drawing_toolbar", "scene_toolbar"})
        ASSERT_TRUE(windows.count(QString::fromLatin1(name))) << name << " does not show";
    ExpectWholeAndApart("at the first start");

    // Full screen and back puts every window back in its own place.
    app.Activate(app.Canvas());
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        CScrollDrawView* editor = app.EditorWindow();
        return editor && editor->isWindow() && editor->isFullScreen() && editor->isActiveWindow();
    })) << "the drawing view did not go full screen";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        CScrollDrawView* editor = app.EditorWindow();
        return editor && !editor->isWindow();
    })) << "the drawing view stayed full screen";
    ExpectWholeAndApart("after full screen");
}

TEST_F(Journey, WindowsComeBackWithTheirFramesWhereTheyWereAtEveryStart)
{
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    std::map<QString, QWidget*> windows = ShownWindows();
    ASSERT_TRUE(windows.count(app.MainWindow()->objectName()));
    ASSERT_GE(windows.size(), 2u) << "the panels do not show";
    // Framed, and the program knows its frames as the server does.
    std::map<QString, QRect> first;
    for (auto const& [name, shownWindow] : windows) {
        QWidget* const window = shownWindow; // a lambda captures a variable, not a structured binding
        EXPECT_TRUE(JourneyApp::Settle([&] { return IsFramedAsBelieved(window); }))
            << name.toStdString() << " is not framed as the program believes";
        first[name] = FrameFromTheServer(window->winId());
    }

    auto const expectTheSameFrames = [&](char const* when) {
        std::map<QString, QWidget*> const shown = ShownWindows();
        for (auto const& [name, firstFrame] : first) {
            QRect const frame = firstFrame;
            auto const found = shown.find(name);
            ASSERT_NE(found, shown.end()) << name.toStdString() << " does not show " << when;
            QRect now;
            EXPECT_TRUE(JourneyApp::Settle([&] { return (now = FrameFromTheServer(found->second->winId())) == frame; }))
                << name.toStdString() << " " << when << ": " << Describe(now) << " instead of " << Describe(frame);
        }
    };
    for (char const* when : {"at the second start", "at the third start"}) {
        app.ChooseMenu({"File", "Quit"});
        app.Stop();
        app.Start();
        expectTheSameFrames(when);
    }
    app.ChooseMenu({"File", "New"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }));
    expectTheSameFrames("after File > New");
}
