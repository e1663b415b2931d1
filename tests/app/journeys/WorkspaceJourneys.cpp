// The workspace as a user meets it: every tool of the floating tool bars within reach, full screen from each editor
// and back, view commands that work at once, a renderer change, the places of the bars and panels on small and large
// screens, tooltips, and the small messages that say why something cannot be done.
#include "JourneyApp.h"

#include "app/shell/QDSApplication.h"
#include "app/views/CScrollDrawView.h"
#include "foundation/config/config.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QToolTip>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kWorkspaceStrokeShown = 40;

// The tools that leave ink where they are dragged, and the stroke each is given.
bool DrawsInk(std::string const& tool)
{
    return tool == "brushTool" || tool == "pencilTool" || tool == "lineTool" || tool == "rectangleTool" ||
           tool == "ellipseTool";
}

// Makes the editor the one the user works in, as a click into its window does.
void TurnTo(JourneyApp& app, std::size_t which)
{
    app.Activate(app.Canvas(which));
    JourneyApp::Wait(100);
}

// Makes the editor the one the user works in by a click on its own tool bar's Zoom In button.
void TurnToByItsZoomButton(JourneyApp& app, std::size_t which)
{
    QWidget* zoomIn = app.ViewToolButton("zoomIn", which);
    ASSERT_NE(zoomIn, nullptr) << "editor " << which << " shows no Zoom In button";
    app.Click(zoomIn, zoomIn->rect().center());
    JourneyApp::Wait(100);
}

} // namespace

TEST_F(Journey, EveryEntryOfTheFloatingToolBarsIsChosenByPressHoldAndReleaseAndDraws)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    int row = 0;
    std::vector<UI_BevelToolButton*> buttons;
    for (UI_CarbonFloatingToolBar* bar : {app.Application().GetDrawingToolBar(), app.Application().GetSceneToolBar()}) {
        ASSERT_NE(bar, nullptr);
        buttons.insert(buttons.end(), bar->Buttons().begin(), bar->Buttons().end());
    }
    for (UI_BevelToolButton* button : buttons) {
        std::vector<GUT_Action*> entries = button->Group();
        if (entries.empty())
            entries.push_back(button->CurrentAction());
        for (GUT_Action* entry : entries) {
            std::string const tool = entry->objectName().toStdString();
            entry->validateAction();
            if (!entry->isEnabled())
                continue; // a tool this program does not have yet
            if (!entry->isToggleAction())
                continue; // a command such as a keyframe, not a tool to choose
            app.ChooseTool(tool.c_str());
            EXPECT_EQ(button->CurrentAction(), entry) << tool << " is not the button's tool";
            EXPECT_TRUE(JourneyApp::Settle([&] { return button->isChecked(); }, 2000))
                << "the button of " << tool << " does not show it chosen";
            if (!DrawsInk(tool))
                continue;
            // Each drawing tool on a row of its own.
            double const y = 0.1 + 0.08 * row++;
            std::vector<QPoint> const path =
                JourneyApp::Line(JourneyApp::At(canvas, 0.25, y), JourneyApp::At(canvas, 0.75, y + 0.04));
            app.Drag(canvas, path);
            EXPECT_TRUE(app.ShowsSoon(
                canvas,
                [&](QImage const& shot) { return JourneyApp::InkAround(shot, path, 6) >= kWorkspaceStrokeShown; }))
                << tool << " left no stroke";
        }
    }
    EXPECT_GE(row, 5);
}

namespace {

// Full screen on with Ctrl+F and off again with Ctrl+F or Escape, from the editor, the given number of times each.
void FullScreenOnAndOff(JourneyApp& app, std::size_t which, int times)
{
    ASSERT_NE(app.Canvas(which), nullptr) << "editor " << which << " is not shown";
    for (int round = 0; round < times; ++round) {
        for (bool escape : {false, true}) {
            // Turned to by a click on its canvas, or on a button of its tool bar.
            if (escape)
                TurnToByItsZoomButton(app, which);
            else
                TurnTo(app, which);
            app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
            ASSERT_TRUE(JourneyApp::Settle([&] {
                CScrollDrawView* window = app.EditorWindow(which);
                // Active too: the keys that follow go where a user's would, to the full-screen window.
                return window && window->isWindow() && window->isFullScreen() && window->isActiveWindow();
            })) << "editor "
                << which << " did not go full screen";
            // Only the editor turned to leaves the workspace.
            for (std::size_t other : {JourneyApp::kDrawing, JourneyApp::kCamera, JourneyApp::kTop, JourneyApp::kSide}) {
                CScrollDrawView* window = app.EditorWindow(other);
                EXPECT_TRUE(other == which || !window || !window->isWindow())
                    << "editor " << other << " went full screen for editor " << which;
            }
            app.PressKeys(escape ? QKeySequence(Qt::Key_Escape) : QKeySequence(Qt::CTRL | Qt::Key_F));
            ASSERT_TRUE(JourneyApp::Settle([&] {
                CScrollDrawView* window = app.EditorWindow(which);
                return window && !window->isWindow();
            })) << "editor "
                << which << " stayed full screen after " << (escape ? "Escape" : "Ctrl+F");
        }
    }
}

} // namespace

TEST_F(Journey, FullScreenComesAndGoesThreeTimesFromTheDrawingView)
{
    app.Start();
    FullScreenOnAndOff(app, JourneyApp::kDrawing, 3);
    // The drawing view still draws after all that.
    QWidget* canvas = app.Canvas();
    std::vector<QPoint> const path =
        JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5), JourneyApp::At(canvas, 0.7, 0.5));
    TurnTo(app, JourneyApp::kDrawing);
    app.ChooseTool("brushTool");
    app.Drag(canvas, path);
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, path) >= kWorkspaceStrokeShown; }));
}

namespace {

// Full screen from the editor opened by the Window menu's item, with the other editors open too: the editor turned
// to goes full screen, not the drawing view.
void FullScreenFromAnotherEditor(JourneyApp& app, std::size_t which)
{
    app.Start();
    for (char const* editor : {"Show Camera View", "Show Top View", "Show Side View"})
        app.ChooseMenu({"Window", editor});
    FullScreenOnAndOff(app, which, 3);
}

} // namespace

TEST_F(Journey, FullScreenComesAndGoesThreeTimesFromTheCameraView)
{
    FullScreenFromAnotherEditor(app, JourneyApp::kCamera);
}

TEST_F(Journey, FullScreenComesAndGoesThreeTimesFromTheTopView)
{
    FullScreenFromAnotherEditor(app, JourneyApp::kTop);
}

TEST_F(Journey, FullScreenComesAndGoesThreeTimesFromTheSideView)
{
    FullScreenFromAnotherEditor(app, JourneyApp::kSide);
}

TEST_F(Journey, TheViewCommandsWorkAtOnceAndStayAvailableWhileAToolBarIsUsed)
{
    app.Start();
    for (char const* item : {"zoomIn", "zoomOut", "resetZoom", "resetView", "showHideGrid", "showHideToolbar",
                             "switchViews", "fullScreen"})
        EXPECT_TRUE(app.MenuItemEnabled(item)) << item << " at start";

    // The floating tool bar takes the click; the view's own zoom button stays usable, and its first click zooms.
    app.ChooseTool("pencilTool");
    QWidget* zoomIn = app.ViewToolButton("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return zoomIn->isEnabled(); }, 2000)) << "the view's zoom button greyed";
    QWidget* canvas = app.Canvas();
    std::vector<QPoint> const path =
        JourneyApp::Line(JourneyApp::At(canvas, 0.45, 0.3), JourneyApp::At(canvas, 0.55, 0.3));
    app.Drag(canvas, path);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, path, 6) > 0; }));
    app.ChooseTool("brushTool");
    app.Click(zoomIn, zoomIn->rect().center());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, path, 6) == 0; }))
        << "the first click on the view's zoom button did not zoom";
    EXPECT_TRUE(app.MenuItemEnabled("zoomOut")) << "after the floating tool bar was used";
}

namespace {

// Chooses the renderer in Preferences > Display and answers the notice that it takes effect at the next start.
void ChooseRenderer(JourneyApp& app, QString const& renderer)
{
    app.AnswerDialog([renderer](QWidget* dialog) {
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("m_tabWidget"));
        auto* choice = dialog->findChild<QComboBox*>(QStringLiteral("rendererType"));
        if (!tabs || !choice) {
            ADD_FAILURE() << "the preferences have no renderer choice";
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->widget(page)->isAncestorOf(choice))
                tabs->setCurrentIndex(page);
        }
        choice->setCurrentIndex(choice->findText(renderer));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu({"File", "Preferences"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
}

// A brush stroke across the canvas at the height (a fraction of it), on screen after its release and after a zoom.
void ExpectAStrokeStaysInView(JourneyApp& app, double height, char const* when)
{
    QWidget* canvas = app.Canvas();
    std::vector<QPoint> const path =
        JourneyApp::Line(JourneyApp::At(canvas, 0.3, height), JourneyApp::At(canvas, 0.7, height));
    app.ChooseTool("brushTool");
    app.Drag(canvas, path);
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, path) >= kWorkspaceStrokeShown; }))
        << "no stroke " << when;
    // The view follows a zoom out: the stroke, shorter, still about the same height from the centre.
    QWidget* zoomOut = app.ViewToolButton("zoomOut");
    ASSERT_NE(zoomOut, nullptr);
    app.Click(zoomOut, zoomOut->rect().center());
    EXPECT_TRUE(app.ShowsSoon(canvas,
                              [&](QImage const& shot) {
                                  return JourneyApp::Count(shot, QRect(path.front().x() - 4, 0, 8, shot.height()),
                                                           JourneyApp::IsInk) <= 10 &&
                                         JourneyApp::Count(shot, QRect(0, 0, shot.width(), shot.height()),
                                                           JourneyApp::IsInk) >= kWorkspaceStrokeShown;
                              }))
        << "the view did not follow a zoom " << when;
}

} // namespace

TEST_F(Journey, ARendererChangeLeavesTheViewDrawingAndTakesEffectAtTheNextStart)
{
    app.Start();
    for (char const* rendererName : {"OpenGL", "QPainter"}) {
        QString const renderer = QString::fromLatin1(rendererName);
        ChooseRenderer(app, renderer);
        std::string const switched = "after switching to " + renderer.toStdString();
        ExpectAStrokeStaysInView(app, 0.3, switched.c_str());

        app.Stop();
        app.Start();
        bool const openGL = qobject_cast<QOpenGLWidget*>(app.Canvas()) != nullptr;
        EXPECT_EQ(openGL, renderer == QStringLiteral("OpenGL")) << "the next start does not draw with " << rendererName;
        std::string const restarted = "at a start with " + renderer.toStdString();
        ExpectAStrokeStaysInView(app, 0.6, restarted.c_str());
    }
    // Each change said when it takes effect, and nothing else was said.
    ASSERT_EQ(app.Messages().size(), 2) << app.Messages().join(QStringLiteral(" | ")).toStdString();
    for (QString const& message : app.Messages())
        EXPECT_TRUE(message.contains(QStringLiteral("next time"))) << message.toStdString();
}

TEST_F(Journey, ToolBarsAndPanelsDoNotOverlapOnEveryScreen)
{
    app.Start();
    std::vector<QWidget*> windows = app.ToolBarWindows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_NE(app.PropertyBar(), nullptr);
    windows.push_back(app.PropertyBar()->window());
    QRect const screen = app.MainWindow()->screen()->availableGeometry();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ASSERT_TRUE(windows[i]->isVisible()) << windows[i]->objectName().toStdString();
        QRect const place = windows[i]->frameGeometry();
        EXPECT_TRUE(screen.contains(place)) << windows[i]->objectName().toStdString() << " reaches out of the "
                                            << screen.width() << " by " << screen.height() << " screen";
        for (std::size_t j = i + 1; j < windows.size(); ++j) {
            EXPECT_FALSE(place.intersects(windows[j]->frameGeometry()))
                << windows[i]->objectName().toStdString() << " covers " << windows[j]->objectName().toStdString();
        }
    }
}

TEST_F(Journey, ButtonsOfTheToolBarsAndTheViewShowTheirTipsOnHover)
{
    app.Start();
    UI_BevelToolButton* brush = app.ToolButton("brushTool");
    ASSERT_NE(brush, nullptr);
    QWidget* resetZoom = JourneyApp::Find(QStringLiteral("ResetZoom"), app.EditorWindow());
    ASSERT_NE(resetZoom, nullptr);
    for (QWidget* button : {static_cast<QWidget*>(brush), resetZoom}) {
        app.Hover(button, button->rect().center());
        EXPECT_TRUE(JourneyApp::Settle([] { return QToolTip::isVisible() && !QToolTip::text().isEmpty(); }, 3000))
            << button->objectName().toStdString() << " shows no tip";
        QToolTip::hideText();
        app.Hover(app.Canvas(), JourneyApp::At(app.Canvas(), 0.5, 0.5));
        JourneyApp::Wait(100);
    }
}

TEST_F(Journey, AFrameRateOfZeroIsRefusedWithAReason)
{
    app.Start();
    app.AnswerDialog([](QWidget* dialog) {
        auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("m_frameRateEdit"));
        if (!rate) {
            ADD_FAILURE() << "no frame rate in the animation settings";
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        rate->setFocus();
        rate->selectAll();
        rate->insert(QStringLiteral("0"));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
        // Refused, with a word (answered meanwhile): the settings stay open, and are left without a change.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu({"File", "Animation Settings"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
    ASSERT_FALSE(app.Messages().isEmpty()) << "the refusal said nothing";
    EXPECT_TRUE(app.Messages().back().contains(QStringLiteral("frame rate"))) << app.Messages().back().toStdString();
}

TEST_F(Journey, HelpThatNoBrowserCanShowSaysSo)
{
    UT_Hook<QDSApplication::UrlOpener>::ScopedOverride const noBrowser(QDSApplication::UrlOpenerHook(),
                                                                       [](QUrl const&) { return false; });
    app.Start();
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu({"Help", "Help"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
    ASSERT_FALSE(app.Messages().isEmpty()) << "Help failed without a word";
    EXPECT_TRUE(app.Messages().back().contains(QStringLiteral("could not be shown")));
}

TEST_F(Journey, TheProgramHasOneNameAndTheOpenAndSaveDialogsOfferProjectsFirst)
{
    app.Start();
    QString const name = config::GetProductFamily().ToQString();
    EXPECT_TRUE(app.MainWindow()->windowTitle().startsWith(name)) << app.MainWindow()->windowTitle().toStdString();
    for (char const* command : {"Open", "Save As"}) {
        QStringList filters;
        app.AnswerDialog([&](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                filters = files->nameFilters();
            static_cast<QDialog*>(dialog)->reject();
        });
        app.ChooseMenu({"File", command});
        ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
        ASSERT_FALSE(filters.isEmpty()) << command;
        // A project is opened from its file or its folder, and saved as a folder.
        EXPECT_TRUE(filters.front().startsWith(name + QStringLiteral(" project"))) << filters.front().toStdString();
        EXPECT_TRUE(filters.front().contains(QStringLiteral("*.qdpd"))) << filters.front().toStdString();
    }
}

TEST_F(Journey, TheShortcutsPreferencesListTheDrawingTools)
{
    app.Start();
    QStringList commands;
    app.AnswerDialog([&](QWidget* dialog) {
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("m_tabWidget"));
        auto* page = dialog->findChild<QWidget*>(QStringLiteral("m_shortcutsPage"));
        auto* drawing = dialog->findChild<QAbstractButton*>(QStringLiteral("m_drawingRadio"));
        auto* categories = dialog->findChild<QComboBox*>(QStringLiteral("m_categoryComboBox"));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("m_commandListBox"));
        if (tabs && page && drawing && categories && list) {
            tabs->setCurrentWidget(page);
            drawing->click();
            for (int category = 0; category < categories->count(); ++category) {
                categories->setCurrentIndex(category);
                for (int row = 0; row < list->count(); ++row)
                    commands.push_back(list->item(row)->text());
            }
        } else {
            ADD_FAILURE() << "the preferences have no shortcuts page";
        }
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.ChooseMenu({"File", "Preferences"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
    for (char const* tool : {"brushTool", "pencilTool", "eraserTool", "rectangleTool", "paintTool"}) {
        QString const name = app.Action(tool)->text();
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                                [&](QString const& command) { return command.startsWith(name); }))
            << name.toStdString() << " is not among the drawing shortcuts";
    }
}

TEST_F(Journey, TheDisplayPreferencesSlidersShowWhereTheyStandInTheirUnits)
{
    app.Start();
    struct Reading
    {
        QString texture, memory, memoryMoved;
    } seen;
    app.AnswerDialog([&](QWidget* dialog) {
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("m_tabWidget"));
        auto* memory = dialog->findChild<QSlider*>(QStringLiteral("m_memoryUsageSlider"));
        auto* textureValue = dialog->findChild<QLabel*>(QStringLiteral("m_texturesImagesValue"));
        auto* memoryValue = dialog->findChild<QLabel*>(QStringLiteral("m_memoryUsageValue"));
        if (tabs && memory && textureValue && memoryValue) {
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(memory))
                    tabs->setCurrentIndex(page);
            EXPECT_TRUE(textureValue->isVisible() && memoryValue->isVisible());
            seen.texture = textureValue->text();
            seen.memory = memoryValue->text();
            // One step along, or back from the end, as the arrow keys move it.
            app.PressKeyIn(memory, memory->value() < memory->maximum() ? Qt::Key_Right : Qt::Key_Left);
            seen.memoryMoved = memoryValue->text();
        } else {
            ADD_FAILURE() << "the display preferences show no slider values";
        }
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.ChooseMenu({"File", "Preferences"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^\\d+ × \\d+ pixels$")).match(seen.texture).hasMatch())
        << seen.texture.toStdString();
    QRegularExpression const megabytes(QStringLiteral("^\\d+ MB$"));
    EXPECT_TRUE(megabytes.match(seen.memory).hasMatch()) << seen.memory.toStdString();
    EXPECT_TRUE(megabytes.match(seen.memoryMoved).hasMatch()) << seen.memoryMoved.toStdString();
    EXPECT_NE(seen.memoryMoved, seen.memory) << "the value does not follow the slider";
}
