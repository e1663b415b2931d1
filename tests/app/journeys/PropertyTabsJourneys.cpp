// The property bar's tabs as its window first opens, on any screen: each tab in sight beside the scroll arrows shows
// whole with its name readable, never a cut piece of a tab ("T", "Te"); and the arrows still bring every tab, the
// last one too, into sight whole.
#include "JourneyApp.h"
#include "WindowManagerSupport.h"

#include <QFontMetrics>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace property_tabs_journey {

// Where tabs can show: left of the scroll arrows when the bar shows them.
int SightEnd(QTabBar const& bar)
{
    int end = bar.width();
    for (QToolButton const* arrow : bar.findChildren<QToolButton*>())
        if (arrow->isVisible())
            end = std::min(end, arrow->x());
    return end;
}

// The width from the first to the last column of the area that holds text.
int TextWidthShown(QImage const& shot, QRect const& area)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        if (JourneyApp::Count(shot, QRect(x, area.top(), 1, area.height()), JourneyApp::IsInk) > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

// What the shot shows wrong of the bar's tabs: a tab in sight whose name does not show whole, or a piece of a tab
// that does not fit beside the arrows. Empty when every tab in sight is whole.
std::string CutTabs(QTabBar const& bar, QImage const& shot)
{
    QRect const sight(0, 0, SightEnd(bar), bar.height());
    // The pane's edge may run under the tabs' lowest rows; above it the bar shows the window's own colour.
    QRect const aboveThePane(0, 0, sight.width(), bar.height() * 2 / 3);
    QColor const background = bar.palette().color(QPalette::Window);
    std::string faults;
    for (int index = 0; index < bar.count(); ++index) {
        QRect const tab = bar.tabRect(index);
        std::string const name = bar.tabText(index).toStdString();
        if (sight.contains(tab)) {
            int const nameWidth = bar.fontMetrics().horizontalAdvance(bar.tabText(index));
            int const shown = TextWidthShown(shot, tab);
            if (shown < nameWidth * 3 / 4)
                faults += "\"" + name + "\" shows " + std::to_string(shown) + " of its " + std::to_string(nameWidth) +
                          " pixels of name; ";
            continue;
        }
        QRect const piece = tab & aboveThePane;
        if (piece.isEmpty())
            continue;
        int const drawn = JourneyApp::Count(
            shot, piece, [&](QColor const& colour) { return !JourneyApp::IsNear(colour, background, 12); });
        if (drawn > 0)
            faults += "a piece of \"" + name + "\" " + std::to_string(piece.width()) +
                      " pixels wide shows beside the "
                      "arrows; ";
    }
    return faults;
}

} // namespace property_tabs_journey

TEST_F(Journey, ThePropertyTabsShowNoCutTabBesideTheirArrowsOnEveryScreen)
{
    using namespace property_tabs_journey;
    window_manager_support::WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    QWidget* window = app.PropertyBar();
    ASSERT_NE(window, nullptr) << "the program shows no property bar";
    ASSERT_TRUE(JourneyApp::Settle([&] { return window->isVisible(); })) << "the property bar does not show";
    auto* bar = window->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return bar->isVisible() && bar->count() > 1; }));
    app.Activate(window);

    std::string faults;
    QImage shot;
    bool const whole = app.ShowsSoon(
        bar, [&](QImage const& picture) { return (faults = CutTabs(*bar, picture)).empty(); }, &shot);
    JourneyApp::Keep(shot, "tabs at the start");
    EXPECT_TRUE(whole) << faults;

    // The arrows step to the end; at each step the tabs in sight stay whole, and the last one comes into sight.
    auto* right = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    int const last = bar->count() - 1;
    for (int step = 0; step < 2 * bar->count() && right && right->isVisible() && right->isEnabled(); ++step) {
        app.Click(right, right->rect().center());
        EXPECT_TRUE(app.ShowsSoon(
            bar, [&](QImage const& picture) { return (faults = CutTabs(*bar, picture)).empty(); }, &shot))
            << "after " << step + 1 << " clicks on the right arrow: " << faults;
    }
    JourneyApp::Keep(shot, "tabs scrolled to the end");
    EXPECT_TRUE(QRect(0, 0, SightEnd(*bar), bar->height()).contains(bar->tabRect(last)))
        << "the arrows do not bring \"" << bar->tabText(last).toStdString() << "\" into sight whole";
    QString const lastName = bar->tabText(last);
    EXPECT_TRUE(app.ShowPropertyTab(lastName)) << lastName.toStdString() << " cannot be chosen";
    EXPECT_EQ(app.ShownPropertyTab(), lastName);
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
