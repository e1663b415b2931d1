// The main window's title as a user reads it: it marks unsaved changes as soon as there are some, and loses the mark
// when the project is saved, saved under another name, undone back to what was saved, or opened again.
#include "JourneyApp.h"

#include <QMainWindow>
#include <QWindow>

namespace {

// The title the window system shows: Qt puts the mark in place of the title's placeholder.
QString ShownTitle(JourneyApp const& app)
{
    QWindow const* window = app.MainWindow()->windowHandle();
    return window ? window->title() : QString();
}

bool ShowsTheMark(JourneyApp const& app)
{
    return app.MainWindow()->isWindowModified() && ShownTitle(app).endsWith(QLatin1Char('*'));
}

bool ShowsNoMark(JourneyApp const& app)
{
    return !app.MainWindow()->isWindowModified() && !ShownTitle(app).contains(QLatin1Char('*')) &&
           !ShownTitle(app).contains(QStringLiteral("[*]"));
}

} // namespace

TEST_F(Journey, TheTitleMarksUnsavedChangesUntilSavedUndoneOrOpenedAgain)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    auto const marked = [&](char const* when) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return ShowsTheMark(app); }))
            << "no mark " << when << ": " << ShownTitle(app).toStdString();
    };
    auto const unmarked = [&](char const* when) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return ShowsNoMark(app); }))
            << "a mark " << when << ": " << ShownTitle(app).toStdString();
    };
    auto const stroke = [&](double y) {
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.3, y), JourneyApp::At(canvas, 0.7, y)));
    };
    unmarked("on a new project");
    EXPECT_TRUE(ShownTitle(app).endsWith(QStringLiteral(" - Untitled"))) << ShownTitle(app).toStdString();

    app.ChooseTool("brushTool");
    stroke(0.4);
    marked("after a stroke");

    app.AnswerFileDialog(app.HomeFile("Marked"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    unmarked("after Save As");
    EXPECT_TRUE(ShownTitle(app).endsWith(QStringLiteral(" - Marked"))) << ShownTitle(app).toStdString();

    stroke(0.6);
    marked("after a stroke on the saved project");
    app.ChooseMenu({"Edit", "Undo"});
    unmarked("after undoing back to what was saved");
    app.ChooseMenu({"Edit", "Redo"});
    marked("after a redo");
    app.ChooseMenu({"File", "Save"});
    unmarked("after Save");
    app.ChooseMenu({"Edit", "Undo"});
    marked("after undoing past what was saved");
    app.ChooseMenu({"Edit", "Redo"});
    unmarked("after redoing back to what was saved");

    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";
    app.AnswerFileDialog(app.HomeFile("Marked.qdpd/Marked.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    canvas = app.Canvas();
    unmarked("after opening");
    app.ChooseTool("brushTool");
    stroke(0.5);
    marked("after a stroke on the opened project");
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
