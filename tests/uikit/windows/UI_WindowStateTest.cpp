/*
 * Checks how UI_WindowState places windows and splitters, and how it stores them in the user
 * preferences and brings them back. The fixture gives the tests a scratch home, a fresh
 * preferences instance and a fake screen layout put in through a hook, so the expected rectangles
 * can be worked out by hand. Tests either write entries and load a window from them, or save a
 * window and read the entries. The stored State seen here is 0 for a hidden window, 2 for one
 * shown at normal size and 3 for a maximised one.
 */
#include "uikit/windows/UI_WindowState.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"

#include <QApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Screens of a test: the primary one's available area, and the rectangles that count as on a screen.
class FakeScreens : public UI_ScreenLayout
{
public:
    FakeScreens(QRect available, std::vector<QRect> screens) : m_available(available), m_screens(std::move(screens)) {}

    QRect PrimaryAvailableGeometry() const override { return m_available; }
    bool IsOnScreen(QPoint const& point) const override
    {
        // Tests the full screen rectangles, not the available area, so a point on the menu bar is
        // on a screen too. With no screens the answer is false.
        for (QRect const& screen : m_screens)
            if (screen.contains(point))
                return true;
        return false;
    }

private:
    QRect m_available;
    std::vector<QRect> m_screens;
};

// A window that keeps a state of its own besides what the window state stores.
class StatefulWindow : public QWidget
{
    Q_OBJECT

public:
    // Holds the flag of every call in order, so a test sees both how often the state was restored
    // and with what.
    std::vector<bool> restored;
    int saved = 0;

public slots:
    // This class is local to the test, so UI_WindowState can reach the two slots only by name
    // through the meta-object. Their names and the bool parameter must stay as they are.
    void RestoreState(bool useDefaults) { restored.push_back(useDefaults); }
    void SaveState() { ++saved; }
};

UT_String const kSection("Test Window");

class UI_WindowStateTest : public ::testing::Test
{
protected:
    // The constructor body runs after m_home has been made and the destructor body before it goes,
    // so preferences are cleared while the scratch home is in place.
    UI_WindowStateTest() { PR_Preferences::ClearInstance(); }
    ~UI_WindowStateTest() override { PR_Preferences::ClearInstance(); }

    // The odd default makes a missing entry show up as a value that none of the tests expects.
    static int Stored(char const* entry, int defaultValue = -12345)
    {
        return PR_Preferences::GetInstance()->LoadUserPref(kSection, UT_String(entry), defaultValue);
    }
    static void Store(char const* entry, int value)
    {
        PR_Preferences::GetInstance()->StoreUserPref(kSection, UT_String(entry), value);
    }
    // Writes the frame alone. Without the Inside entries or a State, the load has to manage with
    // what is there.
    static void StoreArea(QRect const& area)
    {
        Store("AreaLeft", area.left());
        Store("AreaTop", area.top());
        Store("AreaWidth", area.width());
        Store("AreaHeight", area.height());
    }
    // What the platform's frame adds around a shown window (the offscreen platform's is told only once shown).
    static QMargins FrameOfAShownWindow()
    {
        QWidget probe;
        probe.show();
        QRect const outside = probe.frameGeometry();
        QRect const inside = probe.geometry();
        // QRect's right and bottom are inclusive, but that cancels out in the differences: an
        // outside right of 309 and an inside right of 305 give a margin of 4.
        return QMargins(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                        outside.bottom() - inside.bottom());
    }
    // The frame with the inside a framed window had, as SaveState stores them.
    static void StoreFramedArea(QRect const& area)
    {
        StoreArea(area);
        // With margins of 2 at the sides and bottom and 20 at the top, (40, 60, 300, 200) becomes
        // (42, 80, 296, 178).
        QRect const inside = area.marginsRemoved(FrameOfAShownWindow());
        Store("InsideLeft", inside.left());
        Store("InsideTop", inside.top());
        Store("InsideWidth", inside.width());
        Store("InsideHeight", inside.height());
    }
    static QRect StoredArea()
    {
        return QRect(Stored("AreaLeft"), Stored("AreaTop"), Stored("AreaWidth"), Stored("AreaHeight"));
    }

    ScratchHome m_home;
    // 1000 x 700 available below a 22-pixel menu bar, on a 1000 x 722 screen.
    FakeScreens m_screens{QRect(0, 22, 1000, 700), {QRect(0, 0, 1000, 722)}};
    // Holds a pointer to m_screens, so it is declared after it and is gone before the screens are.
    UT_Hook<UI_ScreenLayout*>::ScopedOverride m_screenOverride{UI_WindowState::ScreenLayoutHook(), &m_screens};
    UI_WindowState& m_state = *UI_WindowState::Get();
};

TEST_F(UI_WindowStateTest, DefaultsArePercentagesOfTheAvailableArea)
{
    QWidget window;
    // Percentages count from the corner of the available area: x is 10% of 1000 = 100, y is 22 +
    // 10% of 700 = 92, and the size is 80% of 1000 x 700 = 800 x 560.
    m_state.LoadGeometry(kSection, &window, 10, 10, 80, 80, false);
    EXPECT_EQ(window.frameGeometry(), QRect(100, 92, 800, 560)) << "the stored size is the frame's, title bar in";

    m_state.SaveState(kSection, &window);
    EXPECT_EQ(StoredArea(), QRect(100, 92, 800, 560));
    EXPECT_EQ(Stored("State"), 0) << "never shown";
}

TEST_F(UI_WindowStateTest, StoredGeometryComesBackAndSurvivesARoundTrip)
{
    // No State is stored here, so the eNormal passed to LoadState decides that the window is
    // shown.
    StoreFramedArea(QRect(40, 60, 300, 200));
    QWidget window;
    m_state.LoadState(kSection, &window, 10, 10, 80, 80, UI_WindowState::eNormal, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry(), QRect(40, 60, 300, 200));
    m_state.SaveState(kSection, &window);
    EXPECT_EQ(StoredArea(), QRect(40, 60, 300, 200));
    EXPECT_EQ(Stored("State"), 2);
}

// A rectangle to start from and the one it must turn into; the text names the case in a failure
// message.
struct PlaceCase
{
    char const* what;
    QRect stored;
    QRect expected;
};

TEST_F(UI_WindowStateTest, TopLevelWindowIsKeptOnTheScreens)
{
    QRect const defaults(100, 92, 800, 560);
    // Place and size are repaired separately. 400 x 300 from the default corner (100, 92) ends at
    // (500, 392) and keeps its size, while a width of 950 would reach 1050 on a 1000-wide screen.
    // From (50, 50) the default size ends at (850, 610) and fits; from (500, 300) it would reach x
    // = 1300, so place and size both fall back.
    PlaceCase const cases[] = {
        {"on screen", QRect(50, 50, 400, 300), QRect(50, 50, 400, 300)},
        {"top-left on no screen, size fits from the default place", QRect(3000, 100, 400, 300),
         QRect(100, 92, 400, 300)},
        {"top-left on no screen, size too large from there", QRect(3000, 100, 950, 650), defaults},
        {"bottom-right off screen, default size fits from the place", QRect(50, 50, 1200, 900),
         QRect(50, 50, 800, 560)},
        {"bottom-right off screen, default size does not fit either", QRect(500, 300, 800, 600), defaults},
    };
    QWidget window;
    for (PlaceCase const& c : cases) {
        // Copies, because EnsureWidgetIsVisible changes the four values in place.
        int x = c.stored.x(), y = c.stored.y(), width = c.stored.width(), height = c.stored.height();
        m_state.EnsureWidgetIsVisible(&window, x, y, width, height, defaults.x(), defaults.y(), defaults.width(),
                                      defaults.height());
        EXPECT_EQ(QRect(x, y, width, height), c.expected) << c.what;
    }
}

TEST_F(UI_WindowStateTest, ChildWindowIsKeptInsideItsParent)
{
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    QRect const defaults(10, 20, 40, 50);
    // The limits are now the parent's 400 x 300. At x = 350 a width of 100 would reach 450, but
    // the default 40 ends at 390, so the place is kept. At x = 380 even the default would reach
    // 420, so the whole default rectangle is taken.
    PlaceCase const cases[] = {
        {"inside", QRect(50, 50, 100, 100), QRect(50, 50, 100, 100)},
        {"negative place", QRect(-5, 50, 100, 100), QRect(10, 20, 100, 100)},
        {"place beyond the parent", QRect(401, 10, 100, 100), QRect(10, 20, 100, 100)},
        {"too large from its place", QRect(350, 10, 100, 100), QRect(350, 10, 40, 50)},
        {"default size too large from its place", QRect(380, 10, 100, 100), defaults},
    };
    for (PlaceCase const& c : cases) {
        int x = c.stored.x(), y = c.stored.y(), width = c.stored.width(), height = c.stored.height();
        m_state.EnsureWidgetIsVisible(&child, x, y, width, height, defaults.x(), defaults.y(), defaults.width(),
                                      defaults.height());
        EXPECT_EQ(QRect(x, y, width, height), c.expected) << c.what;
    }
}

TEST_F(UI_WindowStateTest, MaximisedWindowStoresItsNormalGeometry)
{
    StoreFramedArea(QRect(40, 60, 300, 200));
    QWidget window;
    m_state.LoadState(kSection, &window, 10, 10, 80, 80, UI_WindowState::eNormal, false);
    window.showMaximized();
    // Lets the change of window state arrive before it is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());

    // Saving has a side effect here: it takes the window out of the maximised state, and the
    // rectangle stored is the normal one.
    m_state.SaveState(kSection, &window);
    EXPECT_EQ(Stored("State"), 3);
    EXPECT_EQ(StoredArea(), QRect(40, 60, 300, 200));
    EXPECT_FALSE(window.isMaximized()) << "left in its normal size";
}

TEST_F(UI_WindowStateTest, HiddenWindowIsStoredHiddenAndComesBackHidden)
{
    QWidget window;
    window.show();
    // Shown first, unlike the window in the defaults test, so this covers one that was really
    // hidden.
    window.hide();
    m_state.SaveState(kSection, &window);
    EXPECT_EQ(Stored("State"), 0);

    QWidget again;
    // The stored State 0 has to win over the eNormal given here.
    m_state.LoadState(kSection, &again, 10, 10, 80, 80, UI_WindowState::eNormal, false);
    EXPECT_FALSE(again.isVisible());
}

TEST_F(UI_WindowStateTest, DefaultsFlagIgnoresTheStoredEntries)
{
    StoreArea(QRect(40, 60, 300, 200));
    // Together with the area this would place the window elsewhere and keep it hidden, so a load
    // that read either entry would fail below.
    Store("State", 0);
    StatefulWindow window;
    // In the expected rectangle, the translation undoes the move that marginsAdded makes to the
    // corner. With margins of 2 and 20 at the top, it goes from (100, 92, 800, 560) through (98,
    // 72, 804, 582) to (100, 92, 804, 582).
    m_state.LoadState(kSection, &window, 10, 10, 80, 80, UI_WindowState::eNormal, true);
    // The frame's place; a frame told only once the window shows comes around the size, this once.
    EXPECT_EQ(window.frameGeometry(), QRect(100, 92, 800, 560)
                                          .marginsAdded(FrameOfAShownWindow())
                                          .translated(FrameOfAShownWindow().left(), FrameOfAShownWindow().top()));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.restored, std::vector<bool>{true});

    m_state.SaveState(kSection, &window);
    EXPECT_EQ(window.saved, 1);

    // Asks for eHidden on a visible window, so that staying visible proves the start state was not
    // applied.
    m_state.LoadState(UT_String(), &window, 10, 10, 80, 80, UI_WindowState::eHidden, false);
    EXPECT_EQ(window.restored, (std::vector<bool>{true, false})) << "the window's own state even without a section";
    EXPECT_TRUE(window.isVisible()) << "no section: geometry and visibility stay";
}

TEST_F(UI_WindowStateTest, MDIWindowIsKeptThroughItsSubWindow)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto* widget = new QWidget;
    // The area wraps the widget in a QMdiSubWindow. Callers pass the inner widget, while geometry
    // is read from and set on the wrapper.
    QMdiSubWindow* sub = area.addSubWindow(widget);
    EXPECT_TRUE(UI_WindowState::IsMDIWindow(widget));
    EXPECT_FALSE(UI_WindowState::IsMDIWindow(sub));
    EXPECT_FALSE(UI_WindowState::IsMDIWindow(nullptr));

    QSize const viewport = area.viewport()->size();
    // Percentages are taken of the area's viewport, not of the fake screen, and rounded down: 10%
    // of a width of 598 is 59.
    m_state.LoadState(kSection, widget, 10, 20, 50, 50, UI_WindowState::eNormal, false);
    EXPECT_EQ(sub->geometry(), QRect(10 * viewport.width() / 100, 20 * viewport.height() / 100,
                                     50 * viewport.width() / 100, 50 * viewport.height() / 100));
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(widget->isVisible());

    sub->setGeometry(30, 40, 200, 150);
    m_state.SaveState(kSection, widget);
    EXPECT_EQ(StoredArea(), QRect(30, 40, 200, 150));
    EXPECT_EQ(Stored("State"), 2);
}

// Two side-by-side splitters of two panes each, stacked in one window.
struct SplitWindow
{
    SplitWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        // A reference to the pointer, so that the assignment fills the member array.
        for (QSplitter*& splitter : splitters) {
            splitter = new QSplitter(Qt::Horizontal);
            splitter->addWidget(new QWidget);
            splitter->addWidget(new QWidget);
            layout->addWidget(splitter);
        }
        window.resize(600, 400);
        // Shown at once, so that the splitters are laid out and report real sizes.
        window.show();
    }

    QWidget window;
    QSplitter* splitters[2] = {};
};

TEST_F(UI_WindowStateTest, SplitterMinusOneTakesTheWholeLengthOnlyWhenLast)
{
    SplitWindow split;
    // One flat list covers the panes of both splitters in turn: 200 and -1 go to the first, -1 and
    // 300 to the second. The -1 in last place becomes the splitter's width, the other one stays
    // -1.
    int const defaults[] = {200, -1, -1, 300};
    std::vector<QList<int>> const plans = m_state.SplitterSizesToLoad(kSection, &split.window, defaults, 4, false);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0], (QList<int>{200, split.splitters[0]->width()}));
    EXPECT_EQ(plans[1], (QList<int>{-1, 300}));

    m_state.LoadSplitterSizes(kSection, &split.window, defaults, 4, false);
    // Compares only which pane is larger, because QSplitter spreads the sizes it is given over its
    // actual width.
    EXPECT_LT(split.splitters[0]->sizes()[0], split.splitters[0]->sizes()[1]);
    EXPECT_LT(split.splitters[1]->sizes()[0], split.splitters[1]->sizes()[1]);
}

TEST_F(UI_WindowStateTest, SplitterSizesRoundTripUnderTheirKeys)
{
    SplitWindow split;
    split.splitters[0]->setSizes({100, 400});
    split.splitters[1]->setSizes({350, 150});
    // Read back instead of assumed: 100 and 400 are scaled to the width the splitter really has.
    QList<int> const first = split.splitters[0]->sizes();
    QList<int> const second = split.splitters[1]->sizes();
    m_state.SaveSplitterSizes(kSection, &split.window);
    // A key repeats i by the splitter's position and j by the pane's, both counted from one, so
    // the first pane of the second splitter is "iij".
    EXPECT_EQ(Stored("Splitterij"), first[0]);
    EXPECT_EQ(Stored("Splitterijj"), first[1]);
    EXPECT_EQ(Stored("Splitteriij"), second[0]);
    EXPECT_EQ(Stored("Splitteriijj"), second[1]);

    // Moved away from the saved sizes, so that the load has something to restore.
    split.splitters[0]->setSizes({250, 250});
    split.splitters[1]->setSizes({250, 250});
    // Far from the stored sizes, so that falling back to them would be noticed.
    int const defaults[] = {1, 2, 3, 4};
    m_state.LoadSplitterSizes(kSection, &split.window, defaults, 4, false);
    EXPECT_EQ(split.splitters[0]->sizes(), first);
    EXPECT_EQ(split.splitters[1]->sizes(), second);

    std::vector<QList<int>> const fixed = m_state.SplitterSizesToLoad(kSection, &split.window, defaults, 4, true);
    EXPECT_EQ(fixed, (std::vector<QList<int>>{{1, 2}, {3, 4}})) << "the flag ignores what is stored";
}

TEST_F(UI_WindowStateTest, PanesBeyondTheDefaultsKeepTheirSizes)
{
    SplitWindow split;
    split.splitters[1]->setSizes({120, 380});
    // The second splitter has no defaults in this test, so its current sizes are what the plan
    // must hold.
    QList<int> const before = split.splitters[1]->sizes();
    // Exactly two values on the heap, so that reading a third is caught.
    auto const defaults = std::make_unique<int[]>(2);
    defaults[0] = 150;
    defaults[1] = 350;
    std::vector<QList<int>> const plans =
        m_state.SplitterSizesToLoad(kSection, &split.window, defaults.get(), 2, false);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0], (QList<int>{150, 350}));
    EXPECT_EQ(plans[1], before);

    // The flag that prefers defaults must not touch panes that have none either.
    m_state.LoadSplitterSizes(kSection, &split.window, defaults.get(), 2, true);
    EXPECT_EQ(split.splitters[1]->sizes(), before);
    // A count of 0 comes with a null pointer, so the count has to be respected before a value is
    // read.
    m_state.LoadSplitterSizes(kSection, &split.window, nullptr, 0, false);
    EXPECT_EQ(split.splitters[1]->sizes(), before);
}

} // namespace

#include "UI_WindowStateTest.moc"
