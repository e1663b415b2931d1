// Small things a user meets around sound and the library: the sound level editor and the template browser open
// whole on the screen, whatever its size; the editor's volume slider shows its value and its clip fields say when
// they wait for a clip; the sheet's sound cells keep the extension of a name too long for them, so that sounds of
// the same name in different files do not look alike.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "WindowManagerSupport.h"

#include "app/library/TB_LeftTreeCtrl.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace whole_window_journey {

// The screen's area a window may take, under its centre.
QRect AreaUnder(QWidget const* window)
{
    QScreen const* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Whether the X server's frame of the window is a window manager's frame around it.
bool IsFramed(QWidget const* window, QRect const& frame)
{
    return frame.width() > window->width() || frame.height() > window->height();
}

// Who must see the frame whole: the X server alone (a dialog the program only shows), or the program too (a window
// it fits to its frame once it knows it).
enum class Seen
{
    kByTheServer,
    kByTheProgramToo,
};

// Waits until the window manager has framed the window and its frame, as the X server has it, lies whole in the
// screen's area. The program learns a new window's frame from the server in steps, and a dialog that the manager
// frames without moving it may never be told: for a while, or for good, it may believe the frame at the window's
// own place, or no frame at all. Only what the server has says where the frame is.
::testing::AssertionResult FramedWholeSoon(QWidget* window, Seen seen)
{
    QRect frame;
    if (JourneyApp::Settle([&] {
            frame = window_manager_support::FrameFromTheServer(window->winId());
            bool const believed = seen == Seen::kByTheServer || window_manager_support::IsFramedAsBelieved(window);
            return IsFramed(window, frame) && believed && AreaUnder(window).contains(frame);
        }))
        return ::testing::AssertionSuccess();
    using window_manager_support::Describe;
    return ::testing::AssertionFailure() << Describe(frame) << " is not inside " << Describe(AreaUnder(window))
                                         << "; the window " << Describe(window->geometry())
                                         << ", its frame as the program believes " << Describe(window->frameGeometry());
}

// A second of a tone made by sox under the name; false when sox is missing.
bool MakeTone(JourneyApp& app, char const* name, PL_FileSpec& file)
{
    file = app.HomeFile(name);
    return QProcess::execute(QStringLiteral("sox"),
                             {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(file.GetUTF8Path()),
                              "synth", "1", "sine", "440"}) == 0;
}

} // namespace whole_window_journey

TEST_F(Journey, TheSoundLevelEditorAndTheTemplateBrowserOpenWholeOnEveryScreen)
{
    using namespace whole_window_journey;
    using namespace window_manager_support;
    PL_FileSpec wav;
    if (!MakeTone(app, "tone.wav", wav))
        GTEST_SKIP() << "sox makes the sound";
    // Framed by a window manager, as a user sees them: windows are placed once more when their frame is known.
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);

    bool answered = false;
    app.AnswerDialog([&](QWidget* dialog) {
        answered = true;
        EXPECT_TRUE(FramedWholeSoon(dialog, Seen::kByTheServer));
        auto* value = dialog->findChild<QLabel*>(QStringLiteral("volumeValue"));
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("soundVolume"));
        ASSERT_TRUE(value && slider) << "the volume shows no value";
        EXPECT_TRUE(value->isVisible());
        EXPECT_EQ(value->text(), QStringLiteral("100 %"));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp);
        EXPECT_NE(value->text(), QStringLiteral("100 %")) << "the value does not follow the slider";
        auto* properties = dialog->findChild<QLabel*>(QStringLiteral("soundProperties"));
        ASSERT_NE(properties, nullptr);
        EXPECT_TRUE(properties->text().contains(QStringLiteral("22.050 kHz"))) << properties->text().toStdString();
        // The editor opens on its clip: its fields are ready and need no hint.
        auto* hint = dialog->findChild<QLabel*>(QStringLiteral("clipHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(answered) << "the sound level editor did not open";

    QStringList const command = app.MenuPathOf("showTemplates");
    ASSERT_FALSE(command.isEmpty());
    auto* tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    if (!tree || !tree->isVisible())
        app.ChooseMenu({command.front(), QStringLiteral("Show Template Browser")});
    tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->isVisible(); })) << "the browser did not show";
    QWidget* browser = tree->window();
    // Once framed, and placed as the program means it to be, as the server has it.
    EXPECT_TRUE(FramedWholeSoon(browser, Seen::kByTheProgramToo))
        << "its least size " << browser->minimumWidth() << "x" << browser->minimumHeight() << ", state "
        << static_cast<int>(browser->windowState());
}

// A dialog opens centred over the main window; over a window in the screen's lower right corner it would reach past
// the corner, and it is drawn back flush with the screen's edges before the window manager has framed it. Framed, it
// is whole on the screen, its frame's border and handle included.
TEST_F(Journey, TheSoundLevelEditorOverAWindowInTheScreensCornerOpensWholeOnEveryScreen)
{
    using namespace whole_window_journey;
    using namespace window_manager_support;
    PL_FileSpec wav;
    if (!MakeTone(app, "tone.wav", wav))
        GTEST_SKIP() << "sox makes the sound";
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);

    // The user makes the main window small and puts it in the screen's lower right corner.
    QWidget* window = app.MainWindow();
    ASSERT_NE(window, nullptr);
    window->showNormal();
    QRect const area = AreaUnder(window);
    constexpr int kSmallWidth = 600;
    constexpr int kSmallHeight = 400;
    QRect corner(QPoint(), QSize(kSmallWidth, kSmallHeight));
    corner.moveBottomRight(area.bottomRight());
    window->setGeometry(corner);
    QRect frame;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        frame = FrameFromTheServer(window->winId());
        return IsFramed(window, frame) && frame.center().x() > area.center().x() &&
               frame.center().y() > area.center().y();
    })) << "the main window is not in the corner: "
        << Describe(frame);

    bool answered = false;
    app.AnswerDialog([&](QWidget* dialog) {
        answered = true;
        // Centred over the window it would reach past the screen's bottom.
        ASSERT_GT(dialog->height() / 2, area.bottom() - frame.center().y());
        EXPECT_TRUE(FramedWholeSoon(dialog, Seen::kByTheServer));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(answered) << "the sound level editor did not open";
}

TEST_F(Journey, SoundCellsKeepTheExtensionOfALongName)
{
    using namespace whole_window_journey;
    PL_FileSpec wav;
    PL_FileSpec aiff;
    if (!MakeTone(app, "interview-take.wav", wav) || !MakeTone(app, "interview-take.aiff", aiff))
        GTEST_SKIP() << "sox makes the sounds";
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int first = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(first, 0);
    int const second = exposure_sheet_support::AddSoundColumnWithFile(app, grid, aiff);
    ASSERT_GE(second, 0);
    // A new column goes in at the current one, pushing the first sound's column right.
    if (second <= first)
        ++first;

    // The sheet's Show Thumbnails shows whether it is on.
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    auto* bar = sheet ? sheet->findChild<QToolBar*>() : nullptr;
    ASSERT_NE(bar, nullptr);
    QAction* thumbnails = app.Action("dopesheetShowBmp");
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(thumbnails));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(thumbnails->isCheckable());
    bool const was = thumbnails->isChecked();
    app.Click(button, button->rect().center());
    EXPECT_TRUE(JourneyApp::Settle([&] { return thumbnails->isChecked() != was && button->isChecked() != was; }))
        << "Show Thumbnails does not show it changed";
    app.Click(button, button->rect().center());
    EXPECT_TRUE(JourneyApp::Settle([&] { return thumbnails->isChecked() == was; }));

    // Both names start alike and are too long for a cell: their cells differ all the same. The selection goes to an
    // empty cell below, so that both are drawn alike but for their text.
    app.Activate(grid);
    grid->scrollToTop();
    app.Click(grid->viewport(), exposure_sheet_support::CellRect(grid, 20, first).center());
    JourneyApp::Wait(200);
    QImage const shot = app.Shot(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    QRect const wavCell = exposure_sheet_support::CellRect(grid, 0, first).translated(offset).adjusted(6, 1, -1, -1);
    QRect const aiffCell = exposure_sheet_support::CellRect(grid, 0, second).translated(offset).adjusted(6, 1, -1, -1);
    ASSERT_EQ(wavCell.size(), aiffCell.size());
    QImage const wavText = shot.copy(wavCell);
    QImage const aiffText = shot.copy(aiffCell);
    EXPECT_GT(JourneyApp::Count(wavText, wavText.rect(), [](QColor const& c) { return c.lightness() < 100; }), 10)
        << "the cell shows no name";
    EXPECT_NE(wavText, aiffText) << (JourneyApp::Keep(shot, QStringLiteral("sound-names")),
                                     "the two sounds' cells look the same");
}
