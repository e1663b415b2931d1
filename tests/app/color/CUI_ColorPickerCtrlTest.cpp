/*
 * Checks the colour picker at three levels: the controller against a fake window, the controller
 * with its real Qt window, and the picker service shared by several clients. A client takes the
 * picker with SetListener, passing a colour and whether gradients are allowed; picks then go
 * through OnColorChange into the controller's colour and on to the current listener. Selected
 * marker, gradient mode and listener are state of the controller that outlasts single calls, so
 * many checks depend on the order of the calls before them. The window tests drive the gradient
 * strip with mouse events and read the result back from the controller's gradient.
 */
#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/color/CUI_ColorPanelController.h"
#include "app/color/CUI_ColorPanelViews.h"
#include "app/color/CUI_ColorPickerQt.h"
#include "graphics/color/CM_Color.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"
#include "uikit/widgets/UI_ColorLabel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CUI_ColorPickerCtrlTestSupport {

using Marker = std::pair<double, CM_Rgba>;

// Gives every colour the same id, 500, and adds the markers in the order given. Marker ids are not
// chosen here, so tests read them back from the colour.
std::unique_ptr<CM_Color> MakeColor(CM_Color::enColorType type, std::vector<Marker> const& markers,
                                    char const* name = "swatch")
{
    auto color = std::make_unique<CM_Color>(UT_String(name), type, 500, true);
    for (auto const& [position, rgba] : markers)
        color->AddColorMarker(CM_GradientData(position, rgba));
    return color;
}

std::unique_ptr<CM_Color> MakeSolid(CM_Rgba rgba)
{
    return MakeColor(CM_Color::kSolid, {{0.0, rgba}});
}

constexpr CM_Rgba kRed{255, 0, 0, 255};
constexpr CM_Rgba kGreen{0, 255, 0, 255};
constexpr CM_Rgba kBlue{0, 0, 255, 255};
constexpr CM_Rgba kGrey{90, 90, 90, 255};

// Lists the colours in stored marker order without positions or ids. Comparing the whole list
// therefore checks order and number of markers along with the colours.
std::vector<CM_Rgba> ColoursOf(CM_Color const& color)
{
    std::vector<CM_Rgba> colours;
    for (CM_GradientData const& marker : color.GetCurrentVersion())
        colours.push_back(marker.m_color);
    return colours;
}

// Records what the controller asks of its window.
class FakeInterface : public CUI_ColorPickerInterf
{
public:
    void ControllerDeleted() override {}
    // Keeps just the latest call; an earlier colour or mode is overwritten.
    void SetCurrentColor(CM_Color const& color, bool gradient) override
    {
        m_shown = color.GetColor();
        m_gradient = gradient;
    }
    void Enable(bool enable) override { m_enabled = enable; }
    void EnableGradientAndName(bool enable) override { m_gradientControls = enable; }
    void Show() override { m_visible = true; }
    void Hide() override { m_visible = false; }
    void RedrawGradient() override { ++m_redraws; }

    CM_Rgba m_shown;
    bool m_gradient = false;
    bool m_enabled = false;
    bool m_gradientControls = false;
    bool m_visible = false;
    int m_redraws = 0;
};

// Appends every notification, so comparing a whole list shows that the expected calls came and
// that no others did. Entries with the same index in m_changes and m_changeTypes belong to the
// same call.
class RecordingListener : public CUI_ColorPickerListener
{
public:
    void OnColorPickerChange(CM_Color const& color) override
    {
        m_changes.push_back(color.GetColor());
        m_changeTypes.push_back(color.GetColorType());
    }
    void OnColorTypeChange(bool gradient) override { m_typeChanges.push_back(gradient); }

    std::vector<CM_Rgba> m_changes;
    std::vector<CM_Color::enColorType> m_changeTypes;
    std::vector<bool> m_typeChanges;
};

// A QObject client that never lets go of the picker on its own.
class CarelessClient : public QObject, public RecordingListener
{
};

struct Fixture
{
    // Has to stay above ctrl: members are initialized in declaration order, and ctrl is
    // constructed from this pointer.
    FakeInterface* ui = new FakeInterface();
    CUI_ColorPickerCtrl ctrl{ui};
    RecordingListener listener;
    std::unique_ptr<CM_Color> gradient =
        MakeColor(CM_Color::kLinearGradient, {{0.0, kRed}, {0.5, kGreen}, {1.0, kBlue}});
    std::unique_ptr<CM_Color> solid = MakeSolid(kGrey);
    // Read from the gradient the controller holds at the moment of the call, so the result can
    // change after a takeover or a switch to gradient mode.
    int FirstId() const { return ctrl.GetGradient().GetCurrentVersion().front().m_markerId; }
    int LastId() const { return ctrl.GetGradient().GetCurrentVersion().back().m_markerId; }
};

} // namespace CUI_ColorPickerCtrlTestSupport

using namespace CUI_ColorPickerCtrlTestSupport;

TEST(CUI_ColorPickerCtrl, EdgeCasesOfTakingOverAndEditing)
{
    struct Case
    {
        char const* name;
        std::function<void(Fixture&)> run;
    };
    std::vector<Case> const cases{
        {"takeover with a gradient selects its first marker",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             EXPECT_EQ(f.ctrl.GetSelectedMarkerID(), f.gradient->GetCurrentVersion().front().m_markerId);
             EXPECT_TRUE(f.ctrl.IsGradientMode());
             EXPECT_TRUE(f.ui->m_gradient);
             EXPECT_TRUE(f.ui->m_gradientControls);
             EXPECT_TRUE(f.ui->m_enabled);
             EXPECT_TRUE(f.listener.m_changes.empty()) << "no listener hears of a takeover";
         }},
        {"a solid keeps the selected id",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             // Selects the last marker because a takeover with a gradient already selects the
             // first; a kept id can then be told from a reset one.
             f.ctrl.SetSelectedMarker(f.LastId());
             int const kept = f.ctrl.GetSelectedMarkerID();
             f.ctrl.SetListener(&f.listener, *f.solid, true);
             EXPECT_EQ(f.ctrl.GetSelectedMarkerID(), kept);
             EXPECT_FALSE(f.ctrl.IsGradientMode());
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kSolid);
         }},
        {"without permission a gradient is edited solid and the gradient switch is ignored",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, false);
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kSolid);
             EXPECT_FALSE(f.ctrl.IsGradientMode());
             EXPECT_FALSE(f.ui->m_gradientControls);
             // Without permission the switch must neither change the mode nor send
             // OnColorTypeChange.
             f.ctrl.OnGradient(true);
             EXPECT_FALSE(f.ctrl.IsGradientMode());
             EXPECT_TRUE(f.listener.m_typeChanges.empty());
             f.ctrl.OnColorChange(*MakeSolid(kGrey));
             EXPECT_EQ(f.listener.m_changes, std::vector<CM_Rgba>{kGrey});
             EXPECT_EQ(f.ctrl.GetCurrentColor().GetColor(), kGrey);
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kSolid);
         }},
        {"in gradient mode a change recolours only the selected marker and the listener gets the solid colour",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             int const middle = f.ctrl.GetGradient().GetCurrentVersion()[1].m_markerId;
             f.ctrl.SetSelectedMarker(middle);
             f.ctrl.OnColorChange(*MakeSolid(kGrey));
             EXPECT_EQ(ColoursOf(f.ctrl.GetGradient()), (std::vector<CM_Rgba>{kRed, kGrey, kBlue}));
             // The gradient and the current colour are both checked, because in gradient mode a
             // pick has to show up in each of them.
             EXPECT_EQ(ColoursOf(f.ctrl.GetCurrentColor()), (std::vector<CM_Rgba>{kRed, kGrey, kBlue}));
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kLinearGradient);
             // The listener hears the picked grey as a solid colour, although the colour being
             // edited stays a linear gradient.
             EXPECT_EQ(f.listener.m_changes, std::vector<CM_Rgba>{kGrey});
             EXPECT_EQ(f.listener.m_changeTypes, std::vector<CM_Color::enColorType>{CM_Color::kSolid});
         }},
        {"switching the gradient off gives the selected colour, on gives the gradient back unchanged",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             f.ctrl.SetSelectedMarker(f.LastId());
             // With the last marker selected the solid colour is blue; taking the first marker
             // instead would give red and fail.
             f.ctrl.OnGradient(false);
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kSolid);
             EXPECT_EQ(f.ctrl.GetCurrentColor().GetColor(), kBlue);
             // The three markers come back with their colours, so the gradient has to be kept
             // aside while the mode is solid.
             f.ctrl.OnGradient(true);
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kLinearGradient);
             EXPECT_EQ(ColoursOf(f.ctrl.GetCurrentColor()), (std::vector<CM_Rgba>{kRed, kGreen, kBlue}));
             EXPECT_EQ(f.listener.m_typeChanges, (std::vector<bool>{false, true}));
         }},
        {"a gradient started from a solid colour starts from the colour picked last, in every marker",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *MakeSolid(kRed), true);
             f.ctrl.OnColorChange(*MakeSolid(kGrey));
             f.ctrl.OnGradient(true);
             std::vector<CM_Rgba> const colours = ColoursOf(f.ctrl.GetCurrentColor());
             // std::all_of is true for an empty list, so the check below would prove nothing
             // without this one.
             ASSERT_FALSE(colours.empty());
             EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](CM_Rgba c) { return c == kGrey; }));
             EXPECT_EQ(f.ctrl.GetColorType(), CM_Color::kLinearGradient);
         }},
        {"a gradient switched off keeps its markers and takes a colour picked meanwhile at the selected one",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             f.ctrl.SetSelectedMarker(f.LastId());
             f.ctrl.OnGradient(false);
             // Picked while the gradient is off, grey still goes into the selected last marker of
             // the gradient kept aside, turning red, green, blue into red, green, grey.
             f.ctrl.OnColorChange(*MakeSolid(kGrey));
             f.ctrl.OnGradient(true);
             EXPECT_EQ(ColoursOf(f.ctrl.GetCurrentColor()), (std::vector<CM_Rgba>{kRed, kGreen, kGrey}));
         }},
        {"a kept id that names no marker of the new gradient falls back to its first marker",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             // Moves the selection to an id beyond that of the last marker. Asking for the
             // selected data then yields the first marker instead of failing.
             f.ctrl.SetSelectedMarker(f.LastId() + 100);
             CM_GradientData selected;
             f.ctrl.GetSelectedGradientData(selected);
             EXPECT_EQ(selected.m_markerId, f.FirstId());
             f.ctrl.SetListener(&f.listener, *f.solid, true);
             f.ctrl.OnGradient(true);
             // FirstId() is read anew here and refers to the gradient just made from the solid
             // grey, not to the three-marker one.
             EXPECT_EQ(f.ctrl.GetSelectedMarkerID(), f.FirstId());
             f.ctrl.OnColorChange(*MakeSolid(kGreen));
             // The solid grey became a gradient of two grey markers. Green recolours the first
             // alone, which shows that the fallback selection is used for editing as well.
             EXPECT_EQ(ColoursOf(f.ctrl.GetGradient()), (std::vector<CM_Rgba>{kGreen, kGrey}));
         }},
        {"a colour without markers leaves the colour but changes listener, permission and state",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.gradient, true);
             // A default-constructed colour has no markers and so offers nothing to show. The
             // takeover still changes the listener and the permission, while the old red, green,
             // blue gradient stays current.
             CM_Color empty;
             RecordingListener other;
             f.ctrl.SetListener(&other, empty, false);
             EXPECT_EQ(f.ctrl.GetListener(), &other);
             EXPECT_FALSE(f.ctrl.IsGradientAllowed());
             EXPECT_EQ(ColoursOf(f.ctrl.GetCurrentColor()), (std::vector<CM_Rgba>{kRed, kGreen, kBlue}));
             // This form passes no colour. It also detaches "other", a local of this case that is
             // destroyed before the fixture's controller.
             f.ctrl.SetListener(nullptr, false);
             EXPECT_FALSE(f.ui->m_enabled) << "no listener disables the window";
         }},
        {"Hide and Show keep the listener",
         [](Fixture& f) {
             f.ctrl.SetListener(&f.listener, *f.solid, false);
             f.ctrl.Show();
             EXPECT_TRUE(f.ui->m_visible);
             f.ctrl.Hide();
             f.ctrl.Show();
             EXPECT_EQ(f.ctrl.GetListener(), &f.listener);
             // A pick after hiding and showing again must still arrive, which proves more than the
             // pointer comparison above.
             f.ctrl.OnColorChange(*MakeSolid(kBlue));
             EXPECT_EQ(f.listener.m_changes, std::vector<CM_Rgba>{kBlue});
         }},
        {"a QObject listener destroyed while holding the picker hears nothing more",
         [](Fixture& f) {
             auto client = std::make_unique<CarelessClient>();
             f.ctrl.SetListener(client.get(), *f.solid, false);
             // The client is destroyed without giving the picker back, so the controller has to
             // notice the end of the QObject by itself.
             client.reset();
             EXPECT_EQ(f.ctrl.GetListener(), nullptr);
             // No expectation follows these calls: they pass by not reaching the destroyed client.
             f.ctrl.OnColorChange(*MakeSolid(kBlue));
             f.ctrl.OnGradient(true);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps selection, permission and recorded calls from carrying
        // over into the next one.
        Fixture f;
        // A failed ASSERT inside a case returns from its lambda only, so the remaining cases still
        // run.
        c.run(f);
    }
}

namespace CUI_ColorPickerCtrlTestSupport {

// The real window, shown offscreen, with a three-marker gradient being edited.
class CUI_ColorPickerWindow : public testing::Test
{
protected:
    // Takes the picker before showing it, so the window opens with the gradient already loaded.
    // The cast relies on a default-constructed controller having a CUI_ColorPickerQt as its
    // interface. If the window is not exposed, the fatal ASSERT keeps the test body from running.
    void SetUp() override
    {
        m_ctrl.SetListener(&m_listener, *m_gradient, true);
        m_ctrl.Show();
        m_panel = static_cast<CUI_ColorPickerQt*>(m_ctrl.GetInterface())->Panel();
        m_view = m_panel->GradientView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel));
    }

    // A reference to the controller's live list. Tests copy ids and sizes out of it before an
    // action that can add, remove or reorder markers.
    std::vector<CM_GradientData> const& Markers() const { return m_ctrl.GetGradient().GetCurrentVersion(); }
    int StripY() const { return m_view->GradRectMarker().top() + 8; }
    // Uses the view's own mapping from position to x, so the points follow the actual width of the
    // window.
    QPoint At(double position) const { return QPoint(m_view->GetXPos(position), StripY()); }
    // Sends a move with the left button held, as Qt reports a drag: no button caused the event,
    // but one is down. sendEvent delivers it at once, and the point may lie outside the view,
    // which the drag tests need.
    void Move(QPoint const& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, m_view->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_view, &move);
    }
    void Press(QPoint const& point) { QTest::mousePress(m_view, Qt::LeftButton, {}, point); }
    void Release(QPoint const& point) { QTest::mouseRelease(m_view, Qt::LeftButton, {}, point); }
    // Positions in stored order, not sorted here, so a test can check the gradient's own ordering.
    std::vector<double> Positions() const
    {
        std::vector<double> positions;
        for (CM_GradientData const& marker : Markers())
            positions.push_back(marker.m_position);
        return positions;
    }

    CUI_ColorPickerCtrl m_ctrl;
    RecordingListener m_listener;
    std::unique_ptr<CM_Color> m_gradient =
        MakeColor(CM_Color::kLinearGradient, {{0.0, kRed}, {0.5, kGreen}, {1.0, kBlue}});
    CUI_ColorPanelController* m_panel = nullptr;
    CUI_GradientView* m_view = nullptr;
};

} // namespace CUI_ColorPickerCtrlTestSupport

TEST_F(CUI_ColorPickerWindow, ClicksOnTheStripAddMarkersUpToEight)
{
    // Green is selected first so that the new markers have a known colour. Each added marker
    // becomes the selected one and is green itself, so the next click hands on green again.
    m_ctrl.SetSelectedMarker(Markers()[1].m_markerId);
    // None of these places coincides with the markers at 0, 0.5 and 1. Three markers plus five
    // clicks make eight, so the click at 0.9 finds the gradient full.
    double const places[] = {0.1, 0.2, 0.3, 0.7, 0.8, 0.9};
    for (double place : places) {
        std::size_t const before = Markers().size();
        QTest::mouseClick(m_view, Qt::LeftButton, {}, At(place));
        ASSERT_EQ(Markers().size(), std::min<std::size_t>(before + 1, 8)) << place;
        if (before < 8) {
            CM_GradientData selected;
            m_ctrl.GetSelectedGradientData(selected);
            // A click falls on a whole pixel, so the position can only be near the one asked for.
            EXPECT_NEAR(selected.m_position, place, 0.01);
            EXPECT_EQ(selected.m_color, kGreen) << "a new marker takes the selected marker's colour";
        }
    }
    EXPECT_EQ(Markers().size(), 8u);
    // Five of the six clicks add a marker; the refused one must not report a change.
    EXPECT_EQ(m_listener.m_changes.size(), 5u) << "each added marker reports the gradient";
    EXPECT_EQ(m_ctrl.GetColorType(), CM_Color::kLinearGradient);
}

TEST_F(CUI_ColorPickerWindow, OfOverlappingMarkersTheLaterOneIsHit)
{
    // Added through the gradient instead of by a click, because a click at 0.5 would hit the green
    // marker already there and add nothing.
    int const later = m_ctrl.GetGradient().AddColorMarker(CM_GradientData(0.5, kGrey));
    // Moves the selection away from both overlapping markers, so the click has to change it for
    // the check to pass.
    m_ctrl.SetSelectedMarker(Markers().front().m_markerId);
    QTest::mouseClick(m_view, Qt::LeftButton, {}, At(0.5) + QPoint(2, 0));
    EXPECT_EQ(m_ctrl.GetSelectedMarkerID(), later);
    EXPECT_EQ(Markers().size(), 4u) << "a hit adds nothing";
}

TEST_F(CUI_ColorPickerWindow, DraggingPastEitherEndStopsAtTheEnds)
{
    int const middle = Markers()[1].m_markerId;
    Press(At(0.5));
    ASSERT_EQ(m_ctrl.GetSelectedMarkerID(), middle);
    Move(QPoint(-40, StripY()));
    // Compared exactly, unlike clicked positions: a drag beyond the end is held at the limit
    // itself, not at a pixel near it.
    EXPECT_EQ(m_ctrl.GetGradient().GetColorMarker(middle).m_position, 0.0);
    Move(QPoint(m_view->width() + 40, StripY()));
    EXPECT_EQ(m_ctrl.GetGradient().GetColorMarker(middle).m_position, 1.0);
    Release(QPoint(m_view->width() + 40, StripY()));
    // The dragged marker has passed its neighbour and now shares position 1.0 with blue. Equal
    // positions still count as sorted.
    std::vector<double> const positions = Positions();
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "moved markers are sorted again";
    EXPECT_EQ(Markers().front().m_color, kRed);
}

TEST_F(CUI_ColorPickerWindow, DraggingAboveHoldsTheMarkerOutAndReleasingThereRemovesIt)
{
    int const middle = Markers()[1].m_markerId;
    Press(At(0.5));
    // A y of 2 lies above the marker strip. The marker leaves the gradient while the button is
    // still down, but the view remembers it for the rest of the drag.
    Move(QPoint(At(0.5).x(), 2));
    EXPECT_EQ(Positions(), (std::vector<double>{0.0, 1.0}));
    EXPECT_TRUE(m_view->IsRemoving());
    EXPECT_EQ(m_ctrl.GetSelectedMarkerID(), Markers().back().m_markerId) << "the following marker is selected";

    // Continues the same drag, with no new press. The marker is put back at the new position with
    // its old colour but a different id, so "middle" must not be used to look it up from here on.
    Move(At(0.25));
    ASSERT_EQ(Markers().size(), 3u) << "back in the strip, the marker comes back";
    CM_GradientData selected;
    m_ctrl.GetSelectedGradientData(selected);
    EXPECT_EQ(selected.m_color, kGreen);
    EXPECT_NEAR(selected.m_position, 0.25, 0.01);
    EXPECT_NE(selected.m_markerId, middle) << "it comes back under a new id";

    Move(QPoint(At(0.25).x(), 2));
    // Releasing above the strip makes the removal final and ends the removing state.
    Release(QPoint(At(0.25).x(), 2));
    EXPECT_FALSE(m_view->IsRemoving());
    EXPECT_EQ(ColoursOf(m_ctrl.GetGradient()), (std::vector<CM_Rgba>{kRed, kBlue}));
}

TEST_F(CUI_ColorPickerWindow, TwoMarkersAreNeverDraggedOut)
{
    Press(At(0.5));
    Move(QPoint(At(0.5).x(), 2));
    Release(QPoint(At(0.5).x(), 2));
    // The first drag has taken out green, leaving red and blue. It has to succeed, or the second
    // drag would not test the lower limit of two markers.
    ASSERT_EQ(Markers().size(), 2u);
    Press(At(1.0));
    Move(QPoint(At(1.0).x(), 2));
    EXPECT_EQ(Markers().size(), 2u);
    // At the limit the marker does not even leave for the duration of the drag, so the view never
    // enters the removing state here.
    EXPECT_FALSE(m_view->IsRemoving());
    Release(QPoint(At(1.0).x(), 2));
    EXPECT_EQ(Markers().size(), 2u);
}

TEST_F(CUI_ColorPickerWindow, NarrowViewKeepsPositionsWithinTheBar)
{
    m_view->setMinimumSize(0, 0);
    m_view->setFixedWidth(10);
    QApplication::processEvents();
    // At a width of 10 there is no room left for the bar. GetPercent then has no usable width to
    // measure against and has to answer 0.0 for points left of, inside and right of the view.
    EXPECT_LE(m_view->GradRectEditor().width(), 0);
    for (int x : {-5, 0, 6, 20})
        EXPECT_EQ(m_view->GetPercent(x), 0.0) << x;
}

TEST_F(CUI_ColorPickerWindow, PreviewIsRadialAndTheBarLinear)
{
    auto radial = MakeColor(CM_Color::kRadialGradient, {{0.0, kRed}, {1.0, kBlue}});
    m_ctrl.SetListener(&m_listener, *radial, true);
    EXPECT_TRUE(m_panel->RadialButton()->isChecked());
    QImage const preview = m_panel->ColorRectView()->grab().toImage();
    QPoint const centre(preview.width() / 2, preview.height() / 2);
    // The centre shows position 0.0, red, and the corners lie towards 1.0, blue. Thresholds are
    // used because the sampled pixels may already be slightly blended.
    EXPECT_GT(QColor(preview.pixel(centre)).red(), 200);
    EXPECT_GT(QColor(preview.pixel(3, 3)).blue(), 150) << "the corners are the outer colour";
    EXPECT_GT(QColor(preview.pixel(preview.width() - 4, 3)).blue(), 150);

    QImage const bar = m_view->grab().toImage();
    QRect const editor = m_view->GradRectEditor();
    int const middle = editor.center().x();
    EXPECT_GT(QColor(bar.pixel(editor.left() + 3, editor.top() + 3)).red(), 200);
    EXPECT_GT(QColor(bar.pixel(editor.right() - 3, editor.top() + 3)).blue(), 200);
    // Two pixels of one column, near the top and the bottom, are equal only if the colour does not
    // change vertically; a radial bar would differ.
    EXPECT_EQ(bar.pixel(middle, editor.top() + 3), bar.pixel(middle, editor.bottom() - 3))
        << "the bar runs left to right";
}

TEST_F(CUI_ColorPickerWindow, GradientPermissionShowsTheAccessoryAndAlphaOnce)
{
    auto solid = MakeSolid(kGrey);
    EXPECT_FALSE(m_panel->ExtraPanel()->isHidden());
    EXPECT_TRUE(m_panel->ColorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    m_ctrl.SetListener(&m_listener, *solid, false);
    EXPECT_TRUE(m_panel->ExtraPanel()->isHidden());
    EXPECT_FALSE(m_panel->ColorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    m_ctrl.SetListener(&m_listener, *solid, true);
    // Repeated on purpose: allowing gradients a second time must not build a second gradient view,
    // which the count at the end would show.
    m_ctrl.SetListener(&m_listener, *solid, true);
    EXPECT_FALSE(m_panel->ExtraPanel()->isHidden());
    EXPECT_TRUE(m_panel->ColorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(m_panel->findChildren<CUI_GradientView*>().size(), 1);
}

TEST_F(CUI_ColorPickerWindow, ColoursPushedInNeverComeBackAndTheUsersDo)
{
    auto solid = MakeSolid(kGrey);
    m_ctrl.SetListener(&m_listener, *solid, false);
    // Setting the dialog's colour from the program can raise the same change signal as a user's
    // pick. The empty list shows that it is not passed back to the listener.
    m_ctrl.SetCurrentColor(*MakeSolid(kBlue));
    EXPECT_TRUE(m_listener.m_changes.empty());
    EXPECT_EQ(m_panel->ColorPanel()->currentColor(), QColor(0, 0, 255));
    // Stands for a pick by the user, since it changes the dialog directly and not through the
    // controller. The colour arrives with alpha 255 because a QColor made from three parts is
    // opaque.
    m_panel->ColorPanel()->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(m_listener.m_changes, std::vector<CM_Rgba>{CM_Rgba(10, 20, 30, 255)});
}

TEST_F(CUI_ColorPickerWindow, TheGradientCheckBoxAndTypeChoiceReachTheController)
{
    // On the indicators, which lie at the left of the buttons.
    QPoint const box(6, m_panel->GradientCheckBox()->height() / 2);
    QTest::mouseClick(m_panel->GradientCheckBox(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(m_ctrl.IsGradientMode());
    // Outside gradient mode the strip takes no input, so markers cannot be edited while a solid
    // colour is shown.
    EXPECT_FALSE(m_view->isEnabled());
    QTest::mouseClick(m_panel->GradientCheckBox(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(m_ctrl.IsGradientMode());
    QTest::mouseClick(m_panel->RadialButton(), Qt::LeftButton, {}, QPoint(6, m_panel->RadialButton()->height() / 2));
    EXPECT_EQ(m_ctrl.GetGradient().GetColorType(), CM_Color::kRadialGradient);
    EXPECT_EQ(m_ctrl.GetColorType(), CM_Color::kRadialGradient);
    // Two entries for the two clicks on the check box. Changing from linear to radial stays within
    // gradient mode and sends no OnColorTypeChange.
    EXPECT_EQ(m_listener.m_typeChanges, (std::vector<bool>{false, true}));
}

// Through the process's picker service: clients take the picker in turn.
TEST(CUI_ColorPickerService, ClientsTakeThePickerInTurnAndAGoneOneIsForgotten)
{
    CUI_ColorPickerCtrl ctrl;
    // Puts this controller in the hook through which UI_ColorLabel reaches the picker. Declared
    // after ctrl, so the override ends before the controller it points to is destroyed.
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &ctrl);
    auto first = std::make_unique<UI_ColorLabel>(nullptr, "first");
    first->SetColor(QColor(1, 2, 3));
    // The click makes the label take the picker by itself: it becomes the listener and the window
    // opens, without a SetListener call in this test.
    first->click();
    ASSERT_EQ(ctrl.GetListener(), first.get());
    CUI_ColorPanelController* panel = static_cast<CUI_ColorPickerQt*>(ctrl.GetInterface())->Panel();
    EXPECT_TRUE(panel->isVisible());
    panel->ColorPanel()->setCurrentColor(QColor(40, 50, 60));
    EXPECT_EQ(first->GetColor(), QColor(40, 50, 60));

    auto second = std::make_unique<CarelessClient>();
    // The second client takes over while the first still exists, and from here on picks go to the
    // second alone.
    ctrl.SetListener(second.get(), *MakeSolid(kGrey), false);
    panel->ColorPanel()->setCurrentColor(QColor(70, 80, 90));
    EXPECT_EQ(first->GetColor(), QColor(40, 50, 60)) << "the first client no longer hears";
    EXPECT_EQ(second->m_changes, std::vector<CM_Rgba>{CM_Rgba(70, 80, 90, 255)});

    // The first client is destroyed after losing the picker. Its end must neither clear the new
    // listener nor close the window.
    first.reset();
    EXPECT_EQ(ctrl.GetListener(), second.get()) << "a swatch that lost the picker leaves it to its new client";
    EXPECT_TRUE(panel->isVisible());

    second.reset();
    // The pick comes before the check, so it also exercises a change in the dialog after the last
    // listener has been destroyed.
    panel->ColorPanel()->setCurrentColor(QColor(100, 110, 120));
    EXPECT_EQ(ctrl.GetListener(), nullptr);
}
