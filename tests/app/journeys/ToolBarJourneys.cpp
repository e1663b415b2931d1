// The tool bars as a user meets them: the floating drawing bar's chosen tool shows pressed, the button under the
// pointer lights up and the tools' pictures read as enabled; the items that hide and show bars and windows tell the
// state by their text alone.
#include "JourneyApp.h"

#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace tool_bar_journeys {

// The pixels of the button's square, in the bar's picture, that differ between two pictures of the bar.
int ChangedIn(QImage const& before, QImage const& after, QRect const& square)
{
    int changed = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    return changed;
}

// The darkest grey of the button's square: a picture of an enabled tool has strokes that read dark.
int DarkestIn(QImage const& shot, QRect const& square)
{
    int darkest = 255;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    return darkest;
}

} // namespace tool_bar_journeys

TEST_F(Journey, TheChosenToolsButtonShowsPressedAndTheOneUnderThePointerLightsUp)
{
    using namespace tool_bar_journeys;
    app.Start();
    ASSERT_FALSE(app.ToolBarWindows().empty());
    QWidget* bar = app.ToolBarWindows().front();
    UI_BevelToolButton* brush = app.ToolButton("brushTool");
    UI_BevelToolButton* dropper = app.ToolButton("dropperTool");
    UI_BevelToolButton* text = app.ToolButton("textTool");
    ASSERT_TRUE(brush && dropper && text);
    // Away from every button, so that none lights up under the pointer.
    app.Hover(app.Canvas(), JourneyApp::At(app.Canvas(), 0.5, 0.5));

    app.ChooseTool("brushTool");
    ASSERT_TRUE(JourneyApp::Settle([&] { return brush->isChecked(); }));
    QImage const brushChosen = app.Shot(bar);
    app.ChooseTool("dropperTool");
    ASSERT_TRUE(JourneyApp::Settle([&] { return dropper->isChecked() && !brush->isChecked(); }));
    QImage const dropperChosen = app.Shot(bar);
    JourneyApp::Keep(brushChosen, QStringLiteral("brush chosen"));
    JourneyApp::Keep(dropperChosen, QStringLiteral("dropper chosen"));
    ASSERT_EQ(brushChosen.size(), dropperChosen.size());
    int const side = UI_CarbonFloatingToolBar::kButtonSide;
    for (UI_BevelToolButton* button : {brush, dropper})
        EXPECT_GT(ChangedIn(brushChosen, dropperChosen, button->geometry()), side * side / 4)
            << button->toolTip().toStdString() << " looks the same chosen and not";

    // An enabled tool's picture is drawn in dark strokes, not in the pale grey of a disabled one.
    EXPECT_LT(DarkestIn(dropperChosen, text->geometry()), 110) << "the text tool's picture looks disabled";

    app.Hover(text, text->rect().center());
    QImage lit;
    EXPECT_TRUE(app.ShowsSoon(
        bar, [&](QImage const& shot) { return ChangedIn(dropperChosen, shot, text->geometry()) > side * 2; }, &lit))
        << "the button under the pointer does not light up";
}

namespace tool_bar_journeys {

// The Window menu as it last showed, opened through the menu bar so that its items read their state.
QMenu* ShownWindowMenu(JourneyApp& app)
{
    EXPECT_TRUE(app.MenuItemEnabled({"Window", "Minimize"}));
    for (QAction* title : app.MainWindow()->menuBar()->actions())
        if (title->menu() && title->text().remove(QLatin1Char('&')) == QStringLiteral("Window"))
            return title->menu();
    return nullptr;
}

// The Hide and Show items of the menu that carry a tick.
QStringList TickedShowHideItems(QMenu const& menu)
{
    QStringList ticked;
    for (QAction* item : menu.actions()) {
        QString const text = item->text().remove(QLatin1Char('&'));
        if ((text.startsWith(QStringLiteral("Hide ")) || text.startsWith(QStringLiteral("Show "))) && item->isChecked())
            ticked.push_back(text);
    }
    return ticked;
}

} // namespace tool_bar_journeys

TEST_F(Journey, HideAndShowItemsTellTheStateByTheirTextWithoutATick)
{
    using namespace tool_bar_journeys;
    app.Start();
    QWidget* zoomOut = app.ViewToolButton("zoomOut");
    ASSERT_NE(zoomOut, nullptr);
    ASSERT_TRUE(zoomOut->isVisible());
    EXPECT_FALSE(app.MenuItemChecked({"View", "Hide Tool Bar"})) << "a tick beside Hide Tool Bar reads as hidden";
    app.ChooseMenu({"View", "Hide Tool Bar"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return !zoomOut->isVisible(); })) << "the tool bar did not hide";
    EXPECT_FALSE(app.MenuItemChecked({"View", "Show Tool Bar"}));
    app.ChooseMenu({"View", "Show Tool Bar"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return zoomOut->isVisible(); })) << "the tool bar did not come back";

    // Every window's item in the Window menu, shown or hidden, is told by its text alone.
    QMenu* windows = ShownWindowMenu(app);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(TickedShowHideItems(*windows), QStringList()) << "with every window as it starts";
    app.ChooseMenu({"Window", "Hide Drawing View"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.EditorWindow() == nullptr; }));
    EXPECT_FALSE(app.MenuItemChecked({"Window", "Show Drawing View"}));
    windows = ShownWindowMenu(app);
    EXPECT_EQ(TickedShowHideItems(*windows), QStringList()) << "with the drawing view hidden";
}
