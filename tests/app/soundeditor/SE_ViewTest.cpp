/*
 * Checks the sound editor's view tree, the Qt widget that hosts it and the ruler drawn in it.
 * Plain views are tested alone for scrolling and layout. The host tests install a top view in a
 * scroller, send Qt mouse events to that widget and see which view receives them and in what
 * coordinates. Drags and repeated actions run on pulses, which the tests mostly trigger by calling
 * Pulse() themselves. The ruler tests grab the widget as an image and look for dark pixels where
 * ticks and labels belong.
 */
#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_View.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace SE_ViewTest {

// A view that records what the framework asks of it.
class RecordingView : public SE_View
{
public:
    RecordingView(int id, UT_Size size, UT_Point position, SE_View* super, UT_Size image = UT_Size())
        : SE_View(id, size, position, super, image)
    {
    }

    std::vector<std::string> m_calls;
    // The value (-1, -1) stands for no press yet, so a test can tell an untouched view from one
    // pressed at its origin.
    UT_Point m_lastPress{-1, -1};
    UT_Point m_lastRelease{-1, -1};
    UT_Point m_pulseMouse{-1, -1};
    int m_pulses = 0;
    int m_pulsesBeforeStop = 1000;
    bool m_throwOnPulse = false;

protected:
    void OnShow() override { m_calls.push_back("show"); }
    void OnHide() override { m_calls.push_back("hide"); }
    void OnMouseDown(int x, int y) override
    {
        m_lastPress = UT_Point(x, y);
        m_calls.push_back(sClickCount == 2 ? "double" : "press");
    }
    void OnMouseUp(int x, int y) override { m_lastRelease = UT_Point(x, y); }
    void OnPulse() override
    {
        ++m_pulses;
        GetCursorPosition(m_pulseMouse);
        // The throw comes before the stop check, so a throwing view does not end its own pulse and
        // the test has to call StopPulse().
        if (m_throwOnPulse)
            throw std::runtime_error("pulse");
        if (m_pulses >= m_pulsesBeforeStop)
            StopPulse();
    }
};

// A host widget with a top view bound on all sides, as the editor builds its strips.
class SE_ViewHostTest : public ::testing::Test
{
protected:
    SE_ViewHostTest()
    {
        m_window.resize(400, 200);
        m_scroller = new SE_ScrollerQt(&m_window, "strip");
        m_scroller->resize(300, SE_ScrollerQt::s_height);
        m_scrollBar = new QScrollBar(Qt::Horizontal, &m_window);
        m_scroller->Init(nullptr, m_scrollBar);
        m_top = new RecordingView(7, UT_Size(300, 128), UT_Point(), nullptr, UT_Size(1000, 128));
        m_top->CreateInit();
        m_top->SetBinding(BoolRect{1, 1, 1, 1});
        m_scroller->InstallView(m_top);
        m_window.show();
    }

    QWidget m_window;
    SE_ScrollerQt* m_scroller = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    RecordingView* m_top = nullptr;
};

TEST(SE_ViewTest, PinnedScrollingKeepsTheImageInsideItsLimits)
{
    struct Case
    {
        int image, frame, from, delta, expected;
    };
    // The limit is image minus frame: 500 - 200 = 300, so 250 + 100 stops at 300 and 250 - 300
    // stops at 0. An image narrower than its frame, 150 in 200, stays at 0.
    for (Case const c : {Case{500, 200, 250, 100, 300}, Case{500, 200, 250, -300, 0}, Case{500, 200, 250, 30, 280},
                         Case{150, 200, 0, 40, 0}}) {
        SE_View view(1, UT_Size(c.frame, 10), UT_Point(), nullptr, UT_Size(c.image, 10));
        view.ScrollImageTo(c.from, 0);
        view.ScrollPinnedImageBy(c.delta, 0);
        EXPECT_EQ(view.GetImagePosition().x, c.expected) << c.image << " " << c.from << " " << c.delta;
    }
}

TEST(SE_ViewTest, APointerIsScrolledIntoViewByItsKind)
{
    struct Case
    {
        int x, oldX, kind, expected;
        bool scrolled;
    };
    // Kind 1 scrolls just enough to bring the pointer to the right edge, 250 - 200 = 50, and not
    // at all if it is in view. Kind 2 brings it to the left edge, but 990 is held at the limit of
    // 1000 - 200 = 800. Kind 0 scrolls by the pointer's own step, 130 - 100 = 30, even while it is
    // in view.
    for (Case const c : {Case{250, 0, 1, 50, true}, Case{250, 0, 2, 250, true}, Case{150, 0, 1, 0, false},
                         Case{130, 100, 0, 30, true}, Case{100, 100, 0, 0, false}, Case{990, 0, 2, 800, true}}) {
        SE_View view(1, UT_Size(200, 10), UT_Point(), nullptr, UT_Size(1000, 10));
        EXPECT_EQ(view.ScrollPointerIntoView(c.x, c.oldX, c.kind), c.scrolled) << c.x << " " << c.kind;
        EXPECT_EQ(view.GetImagePosition().x, c.expected) << c.x << " " << c.kind;
    }
}

TEST(SE_ViewTest, ShrinkingTheImagePullsTheScrollPositionBack)
{
    SE_View view(1, UT_Size(200, 10), UT_Point(), nullptr, UT_Size(500, 10));
    view.ScrollImageTo(250, 0);
    // The scroll limit drops to 300 - 200 = 100. Left at 250, the frame would show space beyond
    // the image.
    view.ResizeImageTo(300, 10);
    EXPECT_EQ(view.GetImagePosition().x, 100);
}

TEST(SE_ViewTest, AutoScrollStartsOnePixelPastTheFrameAndUnitsAreAtLeastOne)
{
    SE_View view(1, UT_Size(200, 50), UT_Point(), nullptr, UT_Size(1000, 50));
    view.SetScrollUnit(UT_Point(20, 0));
    EXPECT_EQ(view.GetScrollUnit(), UT_Point(20, 1));
    // In a frame 200 wide, x = 200 does not scroll yet. At 201 the image moves by one unit of 20,
    // and at -1 it moves back by the same unit.
    EXPECT_FALSE(view.AutoScrollImage(UT_Point(200, 10)));
    EXPECT_TRUE(view.AutoScrollImage(UT_Point(201, 10)));
    EXPECT_EQ(view.GetImagePosition().x, 20);
    EXPECT_TRUE(view.AutoScrollImage(UT_Point(-1, 10)));
    EXPECT_EQ(view.GetImagePosition().x, 0);
}

TEST(SE_ViewTest, BoundSubViewsFollowTheirSuperViewsSize)
{
    SE_View super(1, UT_Size(100, 50), UT_Point(), nullptr, UT_Size(100, 50));
    auto* stretched = new SE_View(2, UT_Size(80, 20), UT_Point(10, 0), &super, UT_Size());
    // The first and third flags bind the left and right sides. With both bound the view keeps its
    // margins and grows from 80 to 120; with the right side alone it moves from 90 to 130.
    stretched->SetBinding(BoolRect{1, 0, 1, 0});
    auto* pinnedRight = new SE_View(3, UT_Size(10, 10), UT_Point(90, 0), &super, UT_Size());
    pinnedRight->SetBinding(BoolRect{0, 0, 1, 0});
    super.ResizeViewBy(40, 0);
    EXPECT_EQ(stretched->GetViewSize().width, 120);
    EXPECT_EQ(pinnedRight->GetViewPosition().x, 130);
    EXPECT_EQ(super.FindView(3), pinnedRight);
    EXPECT_EQ(super.FindView(9), nullptr);
}

TEST_F(SE_ViewHostTest, AViewShownUnderAHiddenSuperViewWaitsLatent)
{
    auto* hidden = new RecordingView(2, UT_Size(50, 50), UT_Point(), m_top);
    hidden->SetVisible(false);
    auto* child = new RecordingView(3, UT_Size(10, 10), UT_Point(), hidden);
    // The super view is hidden, so the request is only remembered. OnShow() runs once, when the
    // super view appears.
    child->SetVisible(true);
    EXPECT_EQ(child->VisibleState(), SE_View::eLatent);
    EXPECT_TRUE(child->m_calls.empty());
    hidden->SetVisible(true);
    EXPECT_EQ(child->VisibleState(), SE_View::eOn);
    EXPECT_EQ(child->m_calls, std::vector<std::string>{"show"});
}

TEST_F(SE_ViewHostTest, ThePressGoesToTheEnabledSubViewAddedLast)
{
    auto* first = new RecordingView(2, UT_Size(100, 100), UT_Point(10, 10), m_top);
    auto* second = new RecordingView(3, UT_Size(100, 100), UT_Point(50, 10), m_top);
    // The point (60, 20) lies in both views. In the second it is (60 - 50, 20 - 10) = (10, 10).
    // Once that view is disabled, the same click falls through to the first, at (60 - 10, 20 - 10)
    // = (50, 10).
    QTest::mouseClick(m_scroller, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(second->m_lastPress, UT_Point(10, 10));
    EXPECT_EQ(first->m_lastPress, UT_Point(-1, -1));
    // The release reaches the pressed view in its own image coordinates.
    EXPECT_EQ(second->m_lastRelease, UT_Point(10, 10));

    second->SetEnable(false);
    QTest::mouseClick(m_scroller, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(first->m_lastPress, UT_Point(50, 10));

    QTest::mouseDClick(m_scroller, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(first->m_calls.back(), "double");
    EXPECT_EQ(SE_View::sClickCount, 2);
    QTest::mouseRelease(m_scroller, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST_F(SE_ViewHostTest, TheSecondPressOfADoubleClickIsLeftToTheDoubleClick)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, {}, {});
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                            Qt::LeftButton, {});
    // Equal timestamps place the second press right at the first one. The view must get one press
    // and one double click; a second "press" in the record would mean the same click was handled
    // twice.
    for (QMouseEvent* event : {&press, &release, &press, &doubleClick, &release}) {
        event->setTimestamp(5000);
        QApplication::sendEvent(m_scroller, event);
    }
    EXPECT_EQ(m_top->m_calls, (std::vector<std::string>{"show", "press", "double"}));
}

TEST_F(SE_ViewHostTest, ScrolledImagesTakePressesInImageCoordinates)
{
    m_top->ScrollImageTo(100, 0);
    QTest::mouseClick(m_scroller, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(m_top->m_lastPress, UT_Point(130, 40));
}

TEST_F(SE_ViewHostTest, ThePulseFollowsTheLastMouseEventAndStopsItself)
{
    QTest::mousePress(m_scroller, Qt::LeftButton, {}, QPoint(30, 40));
    m_top->m_pulsesBeforeStop = 2;
    m_top->StartPulse();
    EXPECT_TRUE(m_scroller->HasPulseTimer());
    QTest::mouseMove(m_scroller, QPoint(250, 41));
    // Calling Pulse() directly saves waiting for the timer. The view is given the position of the
    // last mouse move, not that of the press at (30, 40).
    m_scroller->Pulse();
    EXPECT_EQ(m_top->m_pulseMouse, UT_Point(250, 41));
    // The second pulse reaches the limit of 2 and the view stops from inside OnPulse(), so the
    // scroller has to cope with a view leaving while it is pulsing. The third call then reaches no
    // view.
    m_scroller->Pulse();
    EXPECT_FALSE(m_scroller->HasPulseTimer());
    m_scroller->Pulse();
    EXPECT_EQ(m_top->m_pulses, 2);
    QTest::mouseRelease(m_scroller, Qt::LeftButton, {}, QPoint(250, 41));
}

TEST_F(SE_ViewHostTest, TheRealTimerDrivesThePulseAndAThrowingViewIsContained)
{
    m_top->m_throwOnPulse = true;
    m_top->m_pulsesBeforeStop = 1000;
    m_top->StartPulse();
    // More than one pulse proves that the timer went on after the first exception. The wait runs
    // the event loop and ends as soon as the condition holds, or after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_top->m_pulses > 1; }, 20000)) << "the timer pulsed " << m_top->m_pulses;
    m_top->StopPulse();
    EXPECT_FALSE(m_scroller->HasPulseTimer());
}

TEST_F(SE_ViewHostTest, ADeletedViewLeavesThePulseSet)
{
    auto* sub = new RecordingView(2, UT_Size(10, 10), UT_Point(), m_top);
    sub->StartPulse();
    delete sub;
    EXPECT_FALSE(m_scroller->HasPulseTimer());
    // If the deleted view were still in the set, this call would reach freed memory.
    m_scroller->Pulse();
}

TEST_F(SE_ViewHostTest, TheScrollBarFollowsTheInstalledImageAndScrollsIt)
{
    EXPECT_EQ(m_scrollBar->maximum(), 1000 - 300);
    EXPECT_EQ(m_scrollBar->pageStep(), 300);
    m_scrollBar->setValue(120);
    EXPECT_EQ(m_top->GetImagePosition().x, 120);
    m_top->ScrollImageTo(40, 0);
    EXPECT_EQ(m_scrollBar->value(), 40);
    // A wider widget stretches the bound top view.
    m_scroller->resize(500, SE_ScrollerQt::s_height);
    EXPECT_EQ(m_top->GetViewSize().width, 500);
    // The image is still 1000 wide, so the range shrinks to 1000 - 500.
    EXPECT_EQ(m_scrollBar->maximum(), 500);
}

TEST(SE_ViewTest, AScrollerWithoutAViewOrScrollBarIgnoresChanges)
{
    SE_ScrollerQt scroller(nullptr, "bare");
    scroller.InstallView(nullptr);
    scroller.NotifySubChange(nullptr);
    scroller.OnHScroll(10);
    EXPECT_EQ(scroller.GetInstalledView(), nullptr);
    // The widget has not been shown: IsVisible() is the scroller's own answer, not Qt's
    // isVisible().
    EXPECT_TRUE(scroller.IsVisible());
}

TEST(SE_ViewTest, TheFormFactoryMakesTheScrollerByName)
{
    SE_ScrollerQt::RegisterWidget();
    std::unique_ptr<QWidget> made(UI_WidgetFactory::GetInstance()->createWidget("SE_ScrollerQt", nullptr, "level"));
    auto* scroller = qobject_cast<SE_ScrollerQt*>(made.get());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->objectName(), "level");
    EXPECT_EQ(scroller->height(), 128);
    EXPECT_EQ(scroller->GetViewId(), -1);
    EXPECT_NE(scroller->qt_metacast("SE_ScrollerInterf"), nullptr);
}

// The ruler's tick and label steps by zoom.
TEST(SE_RulerTest, DivisionsFollowTheUnitsFortyPixelsSpan)
{
    struct Case
    {
        float pixelsPerUnit, valuePerUnit;
        float spacing, value;
        long major;
    };
    // Value is spacing / pixelsPerUnit * valuePerUnit: 12.5 / 0.5 * 1 = 25, and 5 / 0.1 * 0.001 =
    // 0.05. Spacing times major is the distance between labels, and it is at least 40 pixels in
    // each case: 10 * 4 = 40, 14 * 4 = 56, 25 * 4 = 100.
    for (Case const c :
         {Case{10, 1, 10, 1, 4}, Case{0.5f, 1, 12.5f, 25, 4}, Case{0.1f, 0.001f, 5, 0.05f, 10}, Case{5, 1, 5, 1, 10},
          Case{14, 1, 14, 1, 4}, Case{40, 1, 40, 1, 1}, Case{0.01f, 1, 25, 2500, 4}}) {
        SE_Ruler ruler(nullptr);
        ruler.SetRulerData(0, 1000, c.pixelsPerUnit, c.valuePerUnit, 0);
        float spacing = 0, value = 0;
        long major = 0;
        ruler.CalcRulerDivision(spacing, value, major);
        EXPECT_FLOAT_EQ(spacing, c.spacing) << c.pixelsPerUnit;
        EXPECT_FLOAT_EQ(value, c.value) << c.pixelsPerUnit;
        EXPECT_EQ(major, c.major) << c.pixelsPerUnit;
    }
}

// A ruler alone in a host widget, grabbed as the user sees it.
class SE_RulerHostTest : public SoundEditorTest::SoundEditorFixture
{
protected:
    void Build(float pixelsPerUnit, float valuePerUnit, int decimals, int width = 300)
    {
        m_scroller = std::make_unique<SE_ScrollerQt>(nullptr, "ruler");
        m_scroller->resize(width, SE_ScrollerQt::s_height);
        m_top = new SE_View(1, UT_Size(width, 128), UT_Point(), nullptr, UT_Size(2000, 128));
        m_ruler = new SE_Ruler(&m_model);
        m_ruler->SetSuperView(m_top);
        m_top->CreateInit();
        m_top->SetBinding(BoolRect{1, 1, 1, 1});
        m_scroller->InstallView(m_top);
        m_ruler->ResizeViewTo(width, SE_Ruler::s_height);
        m_ruler->SetRulerData(0, 200, pixelsPerUnit, valuePerUnit, decimals);
        m_scroller->show();
    }

    QImage Grab() { return m_scroller->grab().toImage(); }
    static bool IsDark(QImage const& image, int x, int y) { return qGray(image.pixel(x, y)) < 0x70; }
    // Dark pixels of text in the label band right of x.
    static int LabelInk(QImage const& image, int x, int width = 8)
    {
        int ink = 0;
        // The count starts 2 pixels right of x to leave out the tick line itself, and it stops at
        // the image's edge because pixel() is not valid beyond it.
        for (int px = x + 2; px < x + 2 + width && px < image.width(); ++px)
            for (int py = 2; py < 14; ++py)
                ink += IsDark(image, px, py);
        return ink;
    }

    std::unique_ptr<SE_ScrollerQt> m_scroller;
    SE_View* m_top = nullptr;
    SE_Ruler* m_ruler = nullptr;
};

TEST_F(SE_RulerHostTest, TenPixelsPerFrameTicksEveryFrameAndLabelsEveryFourth)
{
    Build(10, 1, 0);
    QImage const image = Grab();
    EXPECT_TRUE(IsDark(image, 40, 2));  // major tick of frame 4 runs to the top
    EXPECT_FALSE(IsDark(image, 30, 2)); // minor tick of frame 3 does not
    EXPECT_TRUE(IsDark(image, 30, 20));
    EXPECT_GT(LabelInk(image, 40), 0);
    EXPECT_EQ(LabelInk(image, 20, 6), 0);
    // The label of frame 296 would start within 5 pixels of the end: it is left out.
    EXPECT_EQ(LabelInk(image, 296 - 2, 4), 0);
}

TEST_F(SE_RulerHostTest, HalfAPixelPerFrameLabelsEveryHundredFrames)
{
    Build(0.5f, 1, 0);
    QImage const image = Grab();
    EXPECT_TRUE(IsDark(image, 50, 2));
    EXPECT_FALSE(IsDark(image, 12, 2));
    EXPECT_TRUE(IsDark(image, 12, 20));
    EXPECT_GT(LabelInk(image, 50, 12), 0);
    // Columns 27 to 38 take in the minor tick at 37.5, so a count of 0 also shows that minor ticks
    // stay below the label band.
    EXPECT_EQ(LabelInk(image, 25, 12), 0);
}

TEST_F(SE_RulerHostTest, SecondsAtAHundredPixelsLabelEveryHalfSecondWithThreeDecimals)
{
    // Pixel 50 is unit 50 / 0.1 = 500, and 500 * 0.001 gives the label "0.500".
    Build(0.1f, 0.001f, 3);
    QImage const image = Grab();
    EXPECT_TRUE(IsDark(image, 50, 2));
    EXPECT_FALSE(IsDark(image, 5, 2));
    EXPECT_TRUE(IsDark(image, 5, 20));
    // "0.500" is wider than a one-digit label.
    EXPECT_GT(LabelInk(image, 50, 30), LabelInk(image, 0, 8));
}

// The labels are the program's own numbers: "0.500" under a locale with a decimal comma too, before and after a
// zoom sets the ruler's scale again.
TEST_F(SE_RulerHostTest, SecondsLabelsReadTheSameUnderALocaleWithADecimalComma)
{
    // The name is copied into a string because later setlocale() calls may overwrite the returned
    // buffer. Both locales are process-wide and have to be put back for the tests that follow.
    std::string const numbers = std::setlocale(LC_NUMERIC, nullptr);
    QLocale const locale;
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    Build(0.1f, 0.001f, 3);
    QImage const plain = Grab();
    // Where the locale is not installed, setlocale() returns null and changes nothing. The Qt
    // default is switched either way, so that half is still tested, and the failure text tells the
    // two cases apart.
    bool const comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Zoomed in and back out.
    m_ruler->SetRulerData(0, 200, 0.2f, 0.001f, 3);
    m_scroller->update();
    Grab();
    // The scale is back at 0.1 before the grab, so the two images can match pixel for pixel.
    m_ruler->SetRulerData(0, 200, 0.1f, 0.001f, 3);
    QImage const german = Grab();
    std::setlocale(LC_NUMERIC, numbers.c_str());
    QLocale::setDefault(locale);
    EXPECT_TRUE(german == plain) << (comma ? "" : "(no de_DE locale for the C library) ")
                                 << "the labels changed with the locale";
}

TEST_F(SE_RulerHostTest, RangeDiamondsStopOneFrameShortAndAtOriginPlusOne)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    Build(10, 1, 0);
    m_model.SetRange(5, 20);
    m_ruler->EnableRange(true);

    // At 10 pixels per frame the range 5 to 20 has its diamonds at 50 and 200. A press 11 pixels
    // away still takes hold of one.
    QTest::mousePress(m_scroller.get(), Qt::LeftButton, {}, QPoint(50 + 11, 8));
    EXPECT_EQ(m_ruler->RangeDrag(), 1);
    QTest::mouseMove(m_scroller.get(), QPoint(280, 8));
    // The pulse carries the drag to the last mouse position. Pixel 280 would be frame 28, but the
    // start is held one below the end, at 19; pixel 0 is held at 1, one above the ruler's origin.
    m_scroller->Pulse();
    float start = 0, stop = 0;
    m_model.GetRange(start, stop);
    EXPECT_EQ(start, 19);
    EXPECT_EQ(stop, 20);
    QTest::mouseMove(m_scroller.get(), QPoint(0, 8));
    m_scroller->Pulse();
    m_model.GetRange(start, stop);
    EXPECT_EQ(start, 1);
    QTest::mouseRelease(m_scroller.get(), Qt::LeftButton, {}, QPoint(0, 8));
    EXPECT_EQ(m_ruler->RangeDrag(), 0);
    EXPECT_FALSE(m_scroller->HasPulseTimer());

    // The end diamond stops one frame below the ruler's end value.
    QTest::mousePress(m_scroller.get(), Qt::LeftButton, {}, QPoint(200, 8));
    EXPECT_EQ(m_ruler->RangeDrag(), 2);
    // Scrolled by 1700, the mouse at 290 points to image pixel 1990, which is frame 199.
    m_top->ScrollImageTo(1700, 0);
    QTest::mouseMove(m_scroller.get(), QPoint(290, 8));
    m_scroller->Pulse();
    m_model.GetRange(start, stop);
    EXPECT_EQ(stop, 199);
    QTest::mouseRelease(m_scroller.get(), Qt::LeftButton, {}, QPoint(290, 8));
}

TEST_F(SE_RulerHostTest, APressTwelvePixelsFromADiamondOrADoubleClickDragsNothing)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    Build(10, 1, 0);
    m_model.SetRange(5, 20);
    m_ruler->EnableRange(true);
    QTest::mouseClick(m_scroller.get(), Qt::LeftButton, {}, QPoint(50 + 12, 8));
    EXPECT_FALSE(m_scroller->HasPulseTimer());
    // This lands exactly on the start diamond, so it is the double click and not the distance that
    // prevents a drag.
    QTest::mouseDClick(m_scroller.get(), Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_EQ(m_ruler->RangeDrag(), 0);
    EXPECT_FALSE(m_scroller->HasPulseTimer());
}

} // namespace SE_ViewTest
