// Projects on disk as a user meets them: save as, close, open again by argument and through File > Open, the same
// picture every time and nothing to save; quitting with unsaved changes asks first.
#include "JourneyApp.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QWidget>

namespace {

// The least ink that counts as a visible stroke. The same bar serves the stroke just drawn and the
// one read back from disk.
constexpr int kSavedStrokeShown = 150;

// The ends are given relative to the canvas, so the path can be worked out afresh for the canvas
// of a reopened project.
std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5), JourneyApp::At(canvas, 0.7, 0.5));
}

// Makes the check that ShowsSoon runs on its shots; it holds its own copy of the path and does not
// depend on the caller's vector.
auto ShowsStroke(std::vector<QPoint> const& path)
{
    return [path](QImage const& shot) { return JourneyApp::InkAround(shot, path) >= kSavedStrokeShown; };
}

// Nothing to save: Save is disabled; a project just opened has nothing to undo either.
void ExpectUnmodified(JourneyApp& app, char const* when, bool justOpened = true)
{
    EXPECT_FALSE(app.MenuItemEnabled({"File", "Save"})) << "Save enabled " << when;
    // After Save As in the same session the stroke may still be undone, so that caller passes
    // false.
    if (justOpened) {
        EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Undo"})) << "something to undo " << when;
    }
}

} // namespace

TEST_F(Journey, ASavedProjectOpensAgainShowingTheSamePictureUnmodified)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    std::vector<QPoint> const stroke = Stroke(canvas);
    app.ChooseTool("brushTool");
    app.Drag(canvas, stroke);
    // Fatal, since without a stroke on screen the later comparisons would say nothing about
    // saving.
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsStroke(stroke)));

    // The answer is queued before the command that opens the dialog; AllAnswersUsed then shows
    // that the dialog did come up.
    app.AnswerFileDialog(app.HomeFile("Film"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.MainWindow()->windowTitle().contains(QStringLiteral("Film")); }))
        << app.MainWindow()->windowTitle().toStdString();
    ExpectUnmodified(app, "after Save As", false);

    // Closing asks nothing: the project is saved.
    app.ChooseMenu({"File", "Close"});
    // A null canvas is the sign that the project is closed. From here on the old pointer is not
    // used; each check asks for the canvas again.
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();

    // Through File > Open, choosing the project file in its folder.
    app.AnswerFileDialog(app.HomeFile("Film.qdpd/Film.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsStroke(Stroke(app.Canvas())))) << "the stroke after File > Open";
    ExpectUnmodified(app, "after File > Open");
    app.Stop();

    // By argument, as from a file manager.
    app.Start({app.HomeFile("Film.qdpd").GetUTF8Path()});
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsStroke(Stroke(app.Canvas())))) << "the stroke after a start";
    ExpectUnmodified(app, "after opening by argument");
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, QuittingWithUnsavedChangesAsksFirst)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));

    app.AnswerMessage(QStringLiteral("Cancel"));
    app.ChooseMenu({"File", "Quit"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "quitting did not ask";
    ASSERT_EQ(app.Messages().size(), 1);
    // Cancelled: the program and the drawing stay.
    JourneyApp::Wait(200);
    // That nothing happens cannot be waited for with a condition, hence the fixed pause before
    // this check: a quit that went ahead late would have time to show.
    ASSERT_NE(app.Canvas(), nullptr);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsStroke(Stroke(canvas))));
}

namespace {

// The drawing view's grid: the mid-grey of its lines.
bool IsGridLine(QColor const& colour)
{
    // The limits are exclusive and the channels must nearly agree: (150, 150, 150) passes, (150,
    // 165, 150) fails with a difference of 15, and white and black fall outside the range.
    return colour.red() > 110 && colour.red() < 200 && std::abs(colour.red() - colour.green()) < 12 &&
           std::abs(colour.red() - colour.blue()) < 12;
}

QStringList ProjectFilesIn(PL_FileSpec const& folder)
{
    // QDir matches name filters without regard to case by default, so a stray file differing only
    // in case would be listed too.
    return QDir(folder.GetFilePath().ToQString()).entryList({QStringLiteral("*.qdp")}, QDir::Files, QDir::Name);
}

} // namespace

TEST_F(Journey, AFolderProjectOpensShowingItsViewAndSavesIntoItsOwnProjectFile)
{
    // The folder's name and its project file's name differ in case, as after a copy by hand.
    PL_FileSpec const folder = app.CopyProject("Film.qdpd", "film.qdpd");
    app.Start({folder.GetUTF8Path()});
    QWidget* canvas = app.Canvas();
    EXPECT_TRUE(app.ShowsSoon(canvas, [](QImage const& shot) {
        // More than four full rows' worth of grey: a shot 800 pixels wide needs over 3200, which a
        // few stray grey pixels cannot reach.
        return JourneyApp::Count(shot, shot.rect(), IsGridLine) > shot.width() * 4;
    })) << "the drawing view shows its paper and grid at once";
    ExpectUnmodified(app, "after opening a project by argument");

    std::vector<QPoint> const stroke = Stroke(canvas);
    app.ChooseTool("brushTool");
    app.Drag(canvas, stroke);
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsStroke(stroke)));
    // A key press goes to the focused window, so the canvas is activated before the shortcut.
    app.Activate(canvas);
    app.PressKeys(QKeySequence::Save);
    EXPECT_TRUE(JourneyApp::Settle([&] { return !app.MenuItemEnabled({"File", "Save"}); })) << "Save stays enabled";
    // Exactly one file, under its old spelling: a second project file named after the folder would
    // lengthen the list.
    EXPECT_EQ(ProjectFilesIn(folder), QStringList{QStringLiteral("Film.qdp")});

    app.ChooseMenu({"File", "Close"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; }));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
    app.Stop();
    app.Start({folder.GetUTF8Path()});
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsStroke(Stroke(app.Canvas())))) << "the stroke after opening again";
    ExpectUnmodified(app, "after opening the project with its new drawing");
}

TEST_F(Journey, AFolderOfTwoProjectsNamedOtherwiseAsksWhichToOpen)
{
    PL_FileSpec const folder = app.CopyProject("Film.qdpd", "Reel.qdpd");
    QString const path = folder.GetFilePath().ToQString();
    // Now neither Film nor Take2 matches the folder's name, Reel. QFile::copy returns false if the
    // target already exists.
    ASSERT_TRUE(QFile::copy(path + QStringLiteral("/Film.qdp"), path + QStringLiteral("/Take2.qdp")));
    // Queued before Start because the question comes while the program is starting.
    app.AnswerFileDialog(PL_FileSpec(UT_String(path + QStringLiteral("/Take2.qdp"))));
    app.Start({folder.GetUTF8Path()});
    EXPECT_TRUE(app.AllAnswersUsed()) << "the program did not ask which project to open";
    // Qt keeps the [*] placeholder of the modified mark in windowTitle(), so it belongs to the
    // expected text.
    EXPECT_TRUE(app.MainWindow()->windowTitle().endsWith(QStringLiteral("Take2[*]")))
        << app.MainWindow()->windowTitle().toStdString();
}
