#include "FunctionEditorTestSupport.h"

#include "document/motion/CDiscretizedCurve.h"

#include <QSignalSpy>

#include <cmath>

using namespace FunctionEditorTest;

namespace {

using CViewAreaTest = CurveViewFixture;

// Samples without a single key: a function whose keys are gone while its curve is still there.
class CViewAreaTest_SamplesOnly : public CSpline
{
public:
    void DiscretizeCurve(CDiscretizedCurve& curve, double) const override
    {
        curve.ClearAll();
        for (double frame : {2.0, 8.0, 14.0}) {
            curve.AppendCurvePoint(CCurvePoint(frame, 0.0, false));
        }
    }
};

TEST_F(CViewAreaTest, TheWindowSpansTheInnerAreaAtScaleOne)
{
    struct Case
    {
        double x, y, dx, dy;
    };
    // Left edge to the inner area's left, right edge one past its right; top to its top, bottom one past its bottom.
    for (Case c : {Case{0, 10, 10, 10}, Case{20, -10, 210, 110}, Case{10, 0, 110, 60}}) {
        VS_Vector const d = view.WtoD(c.x, c.y);
        EXPECT_FLOAT_EQ(d.x, c.dx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(d.y, c.dy) << c.x << "," << c.y;
        VS_Vector const w = view.DtoW(c.dx, c.dy);
        EXPECT_NEAR(w.x, c.x, 1e-4);
        EXPECT_NEAR(w.y, c.y, 1e-4);
    }
}

TEST_F(CViewAreaTest, ZoomAndPanActAboutTheTranslatedCentre)
{
    view.SetScale(2, 2);
    EXPECT_FLOAT_EQ(view.WtoD(10, 0).x, 110); // the centre stays
    EXPECT_FLOAT_EQ(view.WtoD(15, 0).x, 210);
    EXPECT_DOUBLE_EQ(view.GetMinOffset(), 10 * (0.5 - 1));
    view.SetTranslate(1, 0); // a positive translation moves the content right
    EXPECT_FLOAT_EQ(view.WtoD(10, 0).x, 130);
}

TEST_F(CViewAreaTest, FittingWidensSmallExtentsToFourAndKeepsItsMinimumUnclamped)
{
    SetKeys({{0, 5.0}, {1, 5.0}});
    QSignalSpy expand(&view, &CViewArea::ViewAreaExpand);
    double x = 0, y = 0, w = 0, h = 0;
    view.ResetTransform(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, -1.5); // below -0.25 and kept
    EXPECT_DOUBLE_EQ(w, 4.0);
    EXPECT_DOUBLE_EQ(y, 3.0);
    EXPECT_DOUBLE_EQ(h, 4.0);
    EXPECT_EQ(expand.count(), 1);

    view.SetWindowPosition(-3, 0, 10, 10);
    view.GetWindowPosition(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, -0.25);
}

TEST_F(CViewAreaTest, ValuesConvertBetweenFunctionAndDisplayUnits)
{
    EXPECT_DOUBLE_EQ(view.FtoD(1.5), 1.5);
    view.SetConversionParameter(true, 1, 0); // radians shown as degrees
    view.SetUseAngleForConversion(true);
    EXPECT_NEAR(view.FtoD(M_PI), 180.0, 1e-9);
    EXPECT_NEAR(view.DtoF(90.0), M_PI / 2, 1e-12);
    double v = -800000;
    EXPECT_TRUE(CViewArea::ClipValue(v));
    EXPECT_EQ(v, -700000);
    EXPECT_FALSE(CViewArea::ClipValue(v));
}

TEST_F(CViewAreaTest, WithoutAFunctionNavigationDoesNothing)
{
    QSignalSpy expand(&view, &CViewArea::ViewAreaExpand);
    view.ResetTransform();
    view.ResetZoom();
    view.ResetCenter();
    view.AdjustWindowPosition();
    double x = 0, y = 0, w = 0, h = 0;
    view.GetWindowPosition(x, y, w, h);
    EXPECT_EQ(expand.count(), 0);
    EXPECT_DOUBLE_EQ(w, 20.0);
}

TEST_F(CViewAreaTest, GridStepsComeFromTheTablesWithTheirFallbacks)
{
    // 1100 pixels square, inner area 1080: with a window 1080 wide and high, one unit a pixel, so the steps must be
    // at least an eleventh (a twelfth upwards) of the 1100 units shown.
    view.resize(1100, 1100);
    struct Case
    {
        double width, height;
        bool degrees;
        double hStep, vStep;
    };
    for (Case c : {Case{1080, 1080, false, 100, 100}, Case{1.0e7, 1.0e7, false, 5000, 10000},
                   Case{1.0e7, 1.0e7, true, 5000, 11520}, Case{1080, 1080, true, 100, 180}}) {
        view.m_bDegreeSteps = c.degrees;
        view.SetWindowPosition(0, 0, c.width, c.height);
        view.grab();
        EXPECT_EQ(view.GetHStep(), c.hStep) << c.width;
        EXPECT_EQ(view.GetVStep(), c.vStep) << c.height << " degrees " << c.degrees;
        EXPECT_EQ(hRuler.GetStep(), c.hStep);
        EXPECT_EQ(vRuler.GetStep(), c.vStep);
    }
}

TEST_F(CViewAreaTest, PaintsKeysCurveHandlesAndSelection)
{
    SetKeys({{0, 0.0}, {10, 5.0}, {20, 0.0}});
    QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(DeviceOfKey(1)), QColor(128, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 224)); // background
    // The curve passes through the middle key's column at its value.
    view.SetSelection(10, 0, false);
    EXPECT_EQ(view.GetSelection(), 1u);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(DeviceOfKey(1)), QColor(255, 0, 255));
    CUIControlPoint* right = adapter.GetKeyPoint(1)->GetRightControlPoint();
    VS_Vector const h = view.WtoD(right->GetEW(), right->GetNS());
    EXPECT_EQ(image.pixelColor(int(h.x), int(h.y)), QColor(0, 128, 0));
    // The frame indicator runs down the selected key's column above it.
    EXPECT_EQ(image.pixelColor(DeviceOfKey(1).x(), 2), QColor(0, 0, 192));

    view.SetGrid(true);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, int(view.WtoD(0, 0).y)), QColor(96, 96, 96));
}

TEST_F(CViewAreaTest, AFunctionWithoutKeysDrawsItsSamplesAlone)
{
    box.Set(std::make_unique<CViewAreaTest_SamplesOnly>());
    view.SetAdapter(&adapter);
    QImage const image = view.grab().toImage();
    int const y = int(view.WtoD(0, 0).y);
    EXPECT_EQ(image.pixelColor(int(view.WtoD(5, 0).x), y), QColor(0, 192, 0));
    EXPECT_EQ(image.pixelColor(int(view.WtoD(17, 0).x), y), QColor(255, 255, 224)); // nothing past the samples
}

TEST_F(CViewAreaTest, ZoomStaysWithinItsBoundsAndInvertible)
{
    SetKeys({{0, 0.0}, {20, 0.0}});
    for (int i = 0; i < 80; ++i) {
        view.Zoom(false, true);
    }
    double sx = 0, sy = 0;
    view.GetScale(sx, sy);
    EXPECT_DOUBLE_EQ(sx, CViewArea::kMaxScale);
    VS_Vector const w = view.DtoW(view.WtoD(10.5, 0.25).x, view.WtoD(10.5, 0.25).y);
    EXPECT_NEAR(w.x, 10.5, 1e-3);
    EXPECT_NEAR(w.y, 0.25, 1e-3);
    for (int i = 0; i < 160; ++i) {
        view.Zoom(true, true);
    }
    view.GetScale(sx, sy);
    EXPECT_DOUBLE_EQ(sy, CViewArea::kMinScale);
}

TEST_F(CViewAreaTest, ZoomToolClickZoomsAboutThePressAndAThinBandIsRefused)
{
    SetKeys({{0, 0.0}, {20, 0.0}});
    view.SetTool(SUI_FECommon::FED_ZOOM);
    QPoint const at = view.WtoD(5, 0).x > 0 ? QPoint(int(view.WtoD(5, 0).x), int(view.WtoD(5, 0).y)) : QPoint();
    Press(at);
    Release(at);
    double sx = 0, sy = 0;
    view.GetScale(sx, sy);
    EXPECT_DOUBLE_EQ(sx, 1.25);
    EXPECT_NEAR(view.DtoW(at.x(), at.y()).x, 5.0, 0.1); // the point under the click stays

    view.SetScale(1, 1);
    view.SetTranslate(0, 0);
    Press(QPoint(50, 20));
    Move(QPoint(50, 90)); // 70 pixels high, no width
    Release(QPoint(50, 90));
    view.GetScale(sx, sy);
    EXPECT_DOUBLE_EQ(sx, 1.0);
    EXPECT_DOUBLE_EQ(sy, 1.0);

    Press(QPoint(60, 35));
    Move(QPoint(110, 85)); // frames 5 to 10, values -5 to 5
    Release(QPoint(110, 85));
    EXPECT_NEAR(view.DtoW(10, 110).x, 5.0, 0.1);
    EXPECT_NEAR(view.DtoW(210, 10).x, 10.0, 0.3);
}

} // namespace
