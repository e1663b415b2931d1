/*
 * Exercises the timeline's scroll bar, button, splitter, dock, paste special dialog and drag
 * objects through real Qt widgets. The control tests pair a toolkit object with a back end made by
 * TL_BasicWindowQT or TL_SplitterWindowQT, set some properties, create the native widget and then
 * compare what Qt reports. The moment of creation matters: values given earlier must be carried
 * over to the widget, so several tests set them first on purpose. The dialog tests push a
 * DD_DropMode in, click check boxes found by object name, and read the mode back. Codes sent to
 * listeners are collected in order, so both their number and their values are checked.
 */
#include "TimelineToolkitTestSupport.h"

#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TL_Button.h"
#include "app/timeline/toolkit/TL_ButtonQT.h"
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "app/timeline/toolkit/TL_DDDragObject.h"
#include "app/timeline/toolkit/TL_DDDragObjectTypes.h"
#include "app/timeline/toolkit/TL_DockWindow.h"
#include "app/timeline/toolkit/TL_DockWindowQT.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_PasteSpecialDlg.h"
#include "app/timeline/toolkit/TL_QTDockWnd.h"
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"
#include "app/timeline/toolkit/TL_ScrollBar.h"
#include "app/timeline/toolkit/TL_ScrollBarQT.h"
#include "app/timeline/toolkit/TL_SplitterWindow.h"
#include "app/timeline/toolkit/TL_SplitterWindowQT.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/dragdrop/DD_DropReceiver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScrollRangeCase
{
    // The expected maximum is range minus barSize, but not below 0: 100 and 30 give 70, while 20
    // and 30 give 0.
    int range;
    int barSize;
    int maximum;
};

class TimelineScrollBarRange : public ::testing::TestWithParam<ScrollRangeCase>
{
};

class ToolkitControlsListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    // The using declaration keeps the base class's other OnNotified overloads visible, which this
    // override would otherwise hide.
    void OnNotified(TL_Notifier*, int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

// A drawing window with the given native controls, made on a parent widget.
struct ToolkitControlsWindow
{
    // backEnd must stay declared before window, because members are initialised in declaration
    // order and window is built from it. parent comes first of all, so it is destroyed last, after
    // window.
    ToolkitControlsWindow() : backEnd(new TL_BasicWindowQT()), window(backEnd) {}
    // Creating the native widget is a separate step, so that a test can choose which calls reach a
    // control before its widget exists and which come after.
    void Make() { backEnd->CreateQTWindow(&parent, 0); }

    QWidget parent;
    TL_BasicWindowQT* backEnd;
    RecordingBasicWindow window;
};

class ToolkitControlsHandler : public TL_CommandHandlerQT
{
public:
    void OnPasteSpecial() override
    {
        // The count is raised before the focus moves, so a test can tell that the command ran even
        // when no widget is set to take the focus.
        ++m_pasteSpecials;
        // The command's own dialog had the focus.
        if (m_focusThief)
            m_focusThief->setFocus();
    }
    int m_pasteSpecials = 0;
    // Not owned. While it is null, the command leaves the focus where it was.
    QWidget* m_focusThief = nullptr;
};

// Sets the three peg functions only; the other fields keep what DD_DropMode's constructor gives
// them.
DD_DropMode ToolkitControlsPegMode(bool motion, bool rotation, bool scaling)
{
    DD_DropMode mode;
    mode.m_motion = motion;
    mode.m_rotation = rotation;
    mode.m_scaling = scaling;
    return mode;
}

// findChild searches the whole widget tree and yields null for an unknown name. Callers use the
// result directly, so the name has to match the object name of a check box in the dialog.
QCheckBox* ToolkitControlsBox(const TL_PasteSpecialDlg& dialog, const char* name)
{
    return dialog.Dialog()->findChild<QCheckBox*>(QString::fromLatin1(name));
}

} // namespace

// Sets range and bar size after the widget is made, so the values go to a live QScrollBar. The bar
// is built with 1 as its second argument and must come out vertical.
TEST_P(TimelineScrollBarRange, TheBarSizeIsThePageAndTheRangeEndsAtTheLastPage)
{
    ToolkitControlsWindow made;
    TL_ScrollBar bar(nullptr, 1);
    bar.SetImplementation(made.backEnd->CreateScrollBarImplementation());
    made.Make();
    bar.SetRange(GetParam().range);
    bar.SetBarSize(GetParam().barSize);

    auto* qtBar = static_cast<TL_ScrollBarQT*>(bar.GetImplementation());
    EXPECT_EQ(qtBar->GetQScrollBar()->maximum(), GetParam().maximum);
    EXPECT_EQ(qtBar->GetQScrollBar()->orientation(), Qt::Vertical);
    // 1000 lies beyond the maximum in all the cases, so the position that comes back shows the
    // clamping.
    bar.SetScrollPosition(1000);
    EXPECT_EQ(bar.GetScrollPosition(), GetParam().maximum);
}

// The cases cover a range larger than the bar, one smaller, one equal and an empty one. Only the
// first leaves anything to scroll: 100 - 30 = 70.
INSTANTIATE_TEST_SUITE_P(Ranges, TimelineScrollBarRange,
                         ::testing::Values(ScrollRangeCase{100, 30, 70}, ScrollRangeCase{20, 30, 0},
                                           ScrollRangeCase{30, 30, 0}, ScrollRangeCase{0, 1, 0}));

// Follows one bar through both phases: first without a widget, where getters answer with fallback
// values, then with one, where scrollWidget moves by pages or by single steps.
TEST(TimelineScrollBar, WaitsForItsWidgetAndPagesThroughIt)
{
    ToolkitControlsWindow made;
    TL_ScrollBar bar(nullptr, 0);
    bar.SetImplementation(made.backEnd->CreateScrollBarImplementation());
    auto* qtBar = static_cast<TL_ScrollBarQT*>(bar.GetImplementation());
    // These three calls come before the widget. Range and increment are remembered and applied on
    // creation, as the checks after Make show.
    bar.SetRange(500);
    bar.SetBarSize(50);
    bar.SetScrollIncrement(7);
    // With no QScrollBar to ask, the bar size reads 1, and position and width read 0.
    EXPECT_EQ(qtBar->GetBarSize(), 1);
    EXPECT_EQ(bar.GetScrollPosition(), 0);
    EXPECT_EQ(bar.GetOrientedWidth(), 0);

    made.Make();
    ASSERT_NE(qtBar->GetQScrollBar(), nullptr);
    EXPECT_EQ(qtBar->GetQScrollBar()->parentWidget(), made.backEnd->GetWidget());
    EXPECT_EQ(qtBar->GetRange(), 500);
    EXPECT_EQ(qtBar->GetQScrollBar()->singleStep(), 7);
    // The bar size given before the widget existed is lost: Qt's page step holds until the next call.
    EXPECT_NE(qtBar->GetBarSize(), 50);
    // Given again because the paging below depends on it: a page is now 50 units, and a single
    // step is the 7 set earlier.
    bar.SetBarSize(50);
    EXPECT_GT(bar.GetOrientedWidth(), 0);

    ToolkitControlsListener listener;
    bar.AddListener(listener);
    // The second argument chooses the unit, false for pages and true for single steps. From 0,
    // three pages lead to 150, two pages back to 50, one step to 57, and a count of 0 stays at 57.
    qtBar->scrollWidget(3, false);
    EXPECT_EQ(bar.GetScrollPosition(), 150);
    qtBar->scrollWidget(-2, false);
    EXPECT_EQ(bar.GetScrollPosition(), 50);
    qtBar->scrollWidget(1, true);
    EXPECT_EQ(bar.GetScrollPosition(), 57);
    qtBar->scrollWidget(0, true);
    EXPECT_EQ(bar.GetScrollPosition(), 57);
    // The listener was added after range and bar size were set, so these six codes stem from the
    // scrolling alone.
    EXPECT_EQ(listener.m_codes, (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(TimelineButton, IsOnePixelLargerAndTellsOfClicks)
{
    ToolkitControlsWindow made;
    TL_Button button(nullptr, UT_String("Go"));
    button.SetImplementation(made.backEnd->CreateButtonImplementation());
    // Size, position and the disabled state are given before the widget exists and must show up on
    // the QPushButton. The native size is one more in both directions: 20 by 10 becomes 21 by 11.
    button.SetSize(20, 10);
    button.SetPosition(3, 4);
    button.Activate(false);
    made.Make();

    auto* qtButton = static_cast<TL_ButtonQT*>(button.GetImplementation())->GetPushButton();
    ASSERT_NE(qtButton, nullptr);
    EXPECT_EQ(qtButton->size(), QSize(21, 11));
    EXPECT_EQ(qtButton->pos(), QPoint(3, 4));
    EXPECT_EQ(qtButton->text(), QStringLiteral("Go"));
    EXPECT_FALSE(qtButton->isEnabled());

    ToolkitControlsListener listener;
    button.AddListener(listener);
    // Has to come before the click, since QPushButton::click() does nothing on a disabled button.
    button.Activate(true);
    qtButton->click();
    EXPECT_EQ(listener.m_codes, std::vector<int>{0});
    EXPECT_FALSE(button.IsPushed());
}

TEST(TimelineSplitter, APaneHiddenBeforeCreateStaysHiddenAndOneAtMostIsHidden)
{
    TL_CommandHandlerQT handler;
    auto* splitterBackEnd = new TL_SplitterWindowQT(&handler);
    TL_SplitterWindow splitter(splitterBackEnd);
    RecordingBasicWindow layers(splitterBackEnd->CreateBasicWindowImplementation());
    RecordingBasicWindow tracks(splitterBackEnd->CreateBasicWindowImplementation());
    // Hides the second pane while there is no native splitter yet, so the wish has to be stored
    // until Create.
    splitter.ShowBasicWindow(1, false);

    TL_DockWindow dock(new TL_DockWindowQT(&handler, nullptr));
    // The dock needs its reference before Create, where the splitter's widget becomes the central
    // widget of the dock window.
    dock.SetReference(&splitter);
    dock.Create();
    auto* dockWindow = static_cast<TL_QTDockWnd*>(dock.GetImplementation()->GetNativeWindow());
    dockWindow->resize(800, 300);
    // Qt's isVisible() is true only when the ancestors are shown too, so without this the
    // visibility checks below would fail for both panes.
    dockWindow->show();

    TL_QTSplitterWnd* panes = splitterBackEnd->GetSplitter();
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(dockWindow->centralWidget(), panes);
    ASSERT_EQ(panes->count(), 2);
    EXPECT_TRUE(panes->getChildWidget(0)->isVisible());
    EXPECT_FALSE(panes->getChildWidget(1)->isVisible());
    // Indexes past the end and below zero yield null instead of a widget.
    EXPECT_EQ(panes->getChildWidget(2), nullptr);
    EXPECT_EQ(panes->getChildWidget(-1), nullptr);

    // Pane 0 gets hidden first, so the request to hide pane 1 as well does not take effect: pane 0
    // stays hidden and pane 1 stays visible.
    splitter.ShowBasicWindow(1, true);
    splitter.ShowBasicWindow(0, false);
    splitter.ShowBasicWindow(1, false);
    EXPECT_FALSE(panes->getChildWidget(0)->isVisible());
    EXPECT_TRUE(panes->getChildWidget(1)->isVisible());
    // Pane 1 is visible already, yet showing it brings pane 0 back, so afterwards both can be
    // seen.
    splitter.ShowBasicWindow(1, true);
    EXPECT_TRUE(panes->getChildWidget(0)->isVisible());

    // Widening the window leaves the first pane as wide as it was.
    QApplication::processEvents();
    // Taken after the pending events have run, so that the layout has settled. The window then
    // grows from 800 to 1000, and the extra 200 pixels must not go to this pane.
    const int firstWidth = panes->getChildWidget(0)->width();
    dockWindow->resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(panes->getChildWidget(0)->width(), firstWidth);
}

TEST(TimelineCommandHandler, IsTheNamedTargetAndTheDockKeepsTheFocusAfterPasteSpecial)
{
    // Nothing in the test registers the handler, so constructing it must be enough for the lookup
    // by the name "TimeLine" to find it.
    ToolkitControlsHandler handler;
    GUT_ActionTarget target(std::string("TimeLine"));
    ASSERT_TRUE(GUT_ActionTargetList::ResolveTarget(target));
    EXPECT_EQ(target.GetObject(), &handler);

    TL_QTDockWnd dock(&handler, nullptr, "timeline");
    auto* field = new QLineEdit(&dock);
    dock.setCentralWidget(field);
    handler.m_focusThief = field;
    dock.show();
    // QApplication::focusWidget() reports on the active window, so the dock has to be active for
    // the last check to mean anything.
    QApplication::setActiveWindow(&dock);
    // Runs the handler's OnPasteSpecial, which hands the focus to the line edit. The dock must
    // take it back afterwards.
    dock.OnEditPasteSpecial();
    EXPECT_EQ(handler.m_pasteSpecials, 1);
    EXPECT_EQ(QApplication::focusWidget(), &dock);
}

// Begins with two of the three peg functions, so one click completes the set and another breaks
// it. Both transitions are seen on the same dialog.
TEST(TimelinePasteSpecial, CutSpecialForcesPivotAndVelocityWithAllThreePegFunctions)
{
    TL_PasteSpecialDlg dialog(TL_PasteSpecialDlg::kCutSpecial, nullptr);
    dialog.Dialog()->show();
    EXPECT_EQ(dialog.Dialog()->windowTitle(), QStringLiteral("Cut Special"));
    dialog.SetDropMode(ToolkitControlsPegMode(true, true, false));
    QCheckBox* pivot = ToolkitControlsBox(dialog, "m_chPivotPath");
    QCheckBox* velocity = ToolkitControlsBox(dialog, "m_chVelocity");
    EXPECT_FALSE(pivot->isChecked());
    EXPECT_TRUE(pivot->isEnabled());

    // Scaling was the one missing. With motion, rotation and scaling on together, pivot and
    // velocity are ticked and locked.
    ToolkitControlsBox(dialog, "m_chScaling")->click();
    EXPECT_TRUE(pivot->isChecked());
    EXPECT_TRUE(velocity->isChecked());
    EXPECT_FALSE(pivot->isEnabled());
    EXPECT_FALSE(velocity->isEnabled());

    // Taking motion away unlocks the two boxes and also clears them, so the forced ticks do not
    // linger.
    ToolkitControlsBox(dialog, "m_chMotion")->click();
    EXPECT_FALSE(pivot->isChecked());
    EXPECT_FALSE(velocity->isChecked());
    EXPECT_TRUE(pivot->isEnabled());
    EXPECT_TRUE(velocity->isEnabled());
}

TEST(TimelinePasteSpecial, EnablingPerConfiguration)
{
    struct Case
    {
        TL_PasteSpecialDlg::Config config;
        const char* caption;
        // Whether the configuration turns pivot and velocity on once motion, rotation and scaling
        // are all set. Paste Special leaves them as given.
        bool forcesPegs;
    };
    const Case cases[] = {{TL_PasteSpecialDlg::kCutSpecial, "Cut Special", true},
                          {TL_PasteSpecialDlg::kDragDropSpecial, "Drag and Drop Special", true},
                          {TL_PasteSpecialDlg::kPasteSpecial, "Paste Special", false}};
    for (const Case& c : cases) {
        TL_PasteSpecialDlg dialog(c.config, nullptr);
        dialog.Dialog()->show();
        EXPECT_EQ(dialog.Dialog()->windowTitle(), QString::fromLatin1(c.caption));
        // All three peg functions are on while pivot and velocity are off, so a true value read
        // back for those two can only come from the dialog's forcing.
        DD_DropMode mode = ToolkitControlsPegMode(true, true, true);
        mode.m_pivotPath = false;
        mode.m_velocity = false;
        mode.m_skew = true;
        mode.m_createKeyframe = true;
        mode.m_drawingMode = 1;
        // With drawing timing off, the four boxes checked below are disabled although their own
        // values are set.
        mode.m_drawingTiming = false;
        mode.m_autoExtendExposure = true;
        mode.m_keyframeMode = true;
        mode.m_updateColors = true;
        dialog.SetDropMode(mode);

        EXPECT_FALSE(ToolkitControlsBox(dialog, "m_chDrawing")->isEnabled());
        EXPECT_FALSE(ToolkitControlsBox(dialog, "m_chAutoExtendExposure")->isEnabled());
        EXPECT_FALSE(ToolkitControlsBox(dialog, "m_chKeyFrameMode")->isEnabled());
        EXPECT_FALSE(ToolkitControlsBox(dialog, "m_chUpdateColors")->isEnabled());

        // Read while those boxes are still disabled: their values must come back unchanged, since
        // disabling a box does not clear it.
        const DD_DropMode back = dialog.GetDropMode();
        EXPECT_EQ(back.m_pivotPath, c.forcesPegs) << c.caption;
        EXPECT_EQ(back.m_velocity, c.forcesPegs) << c.caption;
        DD_DropMode expected = mode;
        expected.m_pivotPath = c.forcesPegs;
        expected.m_velocity = c.forcesPegs;
        // The fields copied from here are not set by this test, so the returned mode must hold
        // their default values.
        DD_DropMode defaults;
        expected.m_copy = defaults.m_copy;
        expected.m_move = defaults.m_move;
        expected.m_link = defaults.m_link;
        expected.m_writeMode = defaults.m_writeMode;
        expected.m_removeMode = defaults.m_removeMode;
        expected.m_templateSource = defaults.m_templateSource;
        EXPECT_EQ(back, expected) << c.caption;

        // Ticking drawing timing enables the dependent boxes. Key frame mode also needs auto
        // extend, which was on, so the next click turns that off and disables key frame mode
        // again.
        QTest::mouseClick(ToolkitControlsBox(dialog, "m_chDrawingTiming"), Qt::LeftButton);
        EXPECT_TRUE(ToolkitControlsBox(dialog, "m_chDrawing")->isEnabled());
        EXPECT_TRUE(ToolkitControlsBox(dialog, "m_chKeyFrameMode")->isEnabled());
        QTest::mouseClick(ToolkitControlsBox(dialog, "m_chAutoExtendExposure"), Qt::LeftButton);
        EXPECT_FALSE(ToolkitControlsBox(dialog, "m_chKeyFrameMode")->isEnabled());
        EXPECT_EQ(dialog.GetDropMode().m_drawingMode, 1);
        // Clicking this box moves m_drawingMode from 1 to 2.
        QTest::mouseClick(ToolkitControlsBox(dialog, "m_chDrawing"), Qt::LeftButton);
        EXPECT_EQ(dialog.GetDropMode().m_drawingMode, 2);
    }
}

// Compares addresses rather than contents: a drag object refers to the very descriptor, payload
// and receiver it was given. The descriptor is declared before the preview and so outlives it.
TEST(TimelineDDDragObject, EachKindKeepsWhatItIsGiven)
{
    const DD_DragLevelDescriptorList descriptor;
    const TL_DDDragObject preview(descriptor);
    EXPECT_EQ(preview.GetDescriptor(), &descriptor);
    EXPECT_EQ(preview.GetNativeDragObject(), nullptr);

    DD_DropReceiver receiver;
    auto* payload = new DD_DragObject(nullptr, new DD_DragLevelDescriptorList(), 0);
    const TL_DDDragObject received(*payload, receiver);
    EXPECT_EQ(received.GetNativeDragObject(), payload);
    EXPECT_EQ(received.GetDescriptor(), payload->GetDragObjectDescriptor());
    EXPECT_EQ(received.GetDropReceiver(), &receiver);
    EXPECT_EQ(received.GetAnimationSet(), nullptr);

    TL_DDDragObjectTypes types;
    types.AddObjectType(DD_DragLevelDescriptorList::s_pObjectType);
    const TL_DDDragObjectTypes copy(types);
    ASSERT_EQ(copy.GetNumberOfObjectTypes(), 1);
    // An object type is identified by the address of its static member, and copying the list keeps
    // that address.
    EXPECT_EQ(copy.GetDragObjectType(0), &DD_DragLevelDescriptorList::s_pObjectType);
}
