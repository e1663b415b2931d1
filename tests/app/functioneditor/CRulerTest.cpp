/*
 * Checks the label texts and tick marks of the horizontal and vertical rulers beside a curve view.
 * The label test calls LabelText directly; the drawing tests initialise the ruler's area, grab the
 * widget into an image and probe single pixels. The view's WtoD gives the probed column or row, so
 * ruler and view must agree on the mapping. Ticks are told apart by length: a major one reaches 8
 * pixels from the base line, a minor one 5 but not 8.
 */
#include "FunctionEditorTestSupport.h"

using namespace FunctionEditorTest;

namespace {

using CRulerTest = CurveViewFixture;

bool CRulerTest_Dark(QImage const& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// A vertical tick: its single-precision position may truncate to the row above the exact one.
bool CRulerTest_TickNear(QImage const& image, int x, int y)
{
    return CRulerTest_Dark(image, x, y) || CRulerTest_Dark(image, x, y - 1);
}

TEST_F(CRulerTest, LabelsCountFramesFromOneAndWriteSuffixes)
{
    EXPECT_EQ(hRuler.LabelText(0), "1");
    EXPECT_EQ(hRuler.LabelText(5), "6");
    EXPECT_EQ(hRuler.LabelText(10), "11");
    EXPECT_EQ(vRuler.LabelText(-5), "-5");
    view.SetNegPosLabel(true, UT_String("L"), UT_String("R"));
    struct Case
    {
        double v;
        char const* text;
    };
    // With suffixes on, a letter replaces the sign and halves round away from zero: -2.5 becomes
    // 3L, while 0 gets no letter.
    for (Case c : {Case{-5, "5L"}, Case{5, "5R"}, Case{0, "0"}, Case{-2.5, "3L"}, Case{2.5, "3R"}}) {
        EXPECT_EQ(vRuler.LabelText(c.v), c.text) << c.v;
    }
}

TEST_F(CRulerTest, HorizontalMajorTicksStandOnTheStepsAndMinorOnesHalfway)
{
    hRuler.InitArea();
    hRuler.SetStep(5);
    QImage const image = hRuler.grab().toImage();
    int const bottom = hRuler.GetArea().bottom();
    for (double frame : {0.0, 5.0, 10.0}) {
        int const x = int(view.WtoD(frame, 0).x);
        EXPECT_TRUE(CRulerTest_Dark(image, x, bottom - 8)) << frame;
    }
    int const half = int(view.WtoD(2.5, 0).x);
    EXPECT_TRUE(CRulerTest_Dark(image, half, bottom - 5));
    EXPECT_FALSE(CRulerTest_Dark(image, half, bottom - 8));
}

TEST_F(CRulerTest, APegOffsetShiftsTheLabelsOverTheViewsValues)
{
    vRuler.InitArea();
    vRuler.SetStep(4);
    int const right = vRuler.GetArea().right();
    int const zero = int(view.WtoD(0, 0).y);
    QImage image = vRuler.grab().toImage();
    EXPECT_TRUE(CRulerTest_TickNear(image, right - 8, zero)); // 0 is a major tick

    // With the offset 10 the value 0 of the view reads 10: halfway between the labelled 8 and 12.
    vRuler.SetPegOffset(10);
    image = vRuler.grab().toImage();
    EXPECT_TRUE(CRulerTest_TickNear(image, right - 5, zero));
    EXPECT_FALSE(CRulerTest_TickNear(image, right - 8, zero));
    // -2 plus the offset 10 reads 8, a multiple of the step 4, so a long tick now stands there.
    EXPECT_TRUE(CRulerTest_TickNear(image, right - 8, int(view.WtoD(0, -2).y)));
}

TEST_F(CRulerTest, AZeroStepDrawsOnlyTheBaseLine)
{
    hRuler.InitArea();
    QImage const image = hRuler.grab().toImage();
    int const bottom = hRuler.GetArea().bottom();
    EXPECT_TRUE(CRulerTest_Dark(image, 100, bottom));
    EXPECT_FALSE(CRulerTest_Dark(image, int(view.WtoD(10, 0).x), bottom - 8));
}

} // namespace
