/*
 * Exercises the scan conversion of polygons and thick lines, and the layers that stack them, by
 * shading single picture rows and reading back pixel coverage and colour. Shapes are built from
 * points, prepared for a picture size, and then shaded into a sampling that holds one row. Shading
 * before a successful Prepare has no scan lines to work from, so the tests keep that order. The
 * layer tests run the same path through a root container and look at which fill, stroke or stencil
 * wins at a pixel.
 */
#include "graphics/renderer/SR_Polygon.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_Layer.h"
#include "graphics/renderer/SR_PolyLine.h"
#include "graphics/renderer/SR_Sampling.h"
#include "graphics/renderer/SR_Shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The two option sets differ only in their first value. With 1 an edge may cut through the
// sub-rows of a pixel; with 0 the tests expect whole sub-columns.
const SR_Options kSubPixel{1, 0, 0};
const SR_Options kTopLineOnly{0, 0, 0};
// Components run blue, green, red, alpha, so the third value makes this one red.
const SR_Colour kPolygonRed{0, 0, 255, 1};
const SR_Colour kPolygonBlue{255, 0, 0, 1};

// Builds a closed one-outline polygon with a constant shader, which is told whether the colour is
// translucent. The caller receives a raw pointer and must hand it to an owner. CloseOutline has to
// come after the last point, since it settles which points the outline keeps.
SR_Polygon* MakePolygon(std::initializer_list<SR_Point> points, const SR_Colour& colour = kPolygonRed,
                        bool reversed = false)
{
    auto* polygon = new SR_Polygon(reversed, new SR_ConstantShader(colour, colour.alpha < 1.0f));
    for (const SR_Point& p : points)
        polygon->Add(p.x, p.y);
    polygon->CloseOutline();
    return polygon;
}

SR_Polygon* PolygonRectangle(float x0, float y0, float x1, float y1, const SR_Colour& colour = kPolygonRed)
{
    return MakePolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

// Samples one row of a polygon prepared for a picture of that size.
struct RowSampler
{
    RowSampler(int width, int row) : sampling(width, row, false, true, nullptr) {}
    SR_Sampling sampling;

    // The returned mask is a reference into this sampler's own sampling, so the sampler must
    // outlive it. A second call shades onto the same row without a reset.
    const SR_SamplingMask& Shade(const SR_Polygon& polygon, int x)
    {
        polygon.Shade(sampling);
        return sampling.GetPixel(x).coverage;
    }
};

// A shader that counts its calls.
class CountingShader : public SR_Shader
{
public:
    explicit CountingShader(int& calls) : m_calls(calls) {}
    void Shade(const GR_Point2d& /*pixel*/, SR_Colour& out) const override
    {
        ++m_calls;
        out = kPolygonBlue;
    }

private:
    // Held by reference so that the test can read the count after the polygon has taken the
    // shader; the counter must outlive the shader.
    int& m_calls;
};

TEST(SR_Geometry, PointsSegmentsAndIntervals)
{
    SR_Point p{3, 1};
    // The offset from the centre is (2, 0); a quarter turn makes it (0, 2), which puts the point
    // at (1, 3).
    p.Rotate(float(M_PI / 2), SR_Point{1, 1});
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);

    SR_Vector v{3, 4};
    EXPECT_FLOAT_EQ(v.Length(), 5);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    // A zero vector has no direction, and dividing by its length would give NaN; it must stay
    // zero.
    SR_Vector zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);

    const SR_Point a{0, 0};
    const SR_Point b{4, 2};
    const SR_Segment segment{&a, &b};
    EXPECT_FLOAT_EQ(segment.Length2(), 20);
    EXPECT_FLOAT_EQ(segment.M(), 0.5f);
    EXPECT_FLOAT_EQ(segment.B(0.5f), 0); // taken at (4, 2), the end with the greater y
    // The cross product of (4, 2) and (0, 5) is 20; divided by the segment's length, the root of
    // 20, it gives the distance to the line.
    EXPECT_NEAR(segment.Distance(SR_Point{0, 5}), 20 / std::sqrt(20.0f), 1e-5);

    SR_Interval interval;
    // A fresh interval is invalid until something is added. Add reports whether the interval grew:
    // {2, 5} does so, while {3, 4} already lies inside. The end is exclusive, hence 5 is not
    // included and the size is 3.
    EXPECT_FALSE(interval.CheckValidity(10));
    EXPECT_TRUE(interval.Add(SR_Interval{2, 5}));
    EXPECT_FALSE(interval.Add(SR_Interval{3, 4}));
    EXPECT_TRUE(interval.CheckValidity(10));
    EXPECT_TRUE(interval.CheckIncluded(4));
    EXPECT_FALSE(interval.CheckIncluded(5));
    EXPECT_EQ(interval.Size(), 3);
}

TEST(SR_Polygon, QuarterToThreeQuarterSquareCoversTheMiddleSubColumnsOfEveryRow)
{
    std::unique_ptr<SR_Polygon> square(PolygonRectangle(0.25f, 0.0f, 0.75f, 1.0f));
    // Prepare takes the height before the width: this is one row of two pixels.
    ASSERT_TRUE(square->Prepare(1, 2, kSubPixel));
    RowSampler row(2, 0);
    const SR_SamplingMask& mask = row.Shade(*square, 0);
    ASSERT_EQ(mask.state, SR_SamplingMask::Partial);
    // A pixel has 16 sub-columns. The edges fall at 0.25 * 16 = 4 and 0.75 * 16 = 12, so bits 4 to
    // 11 are set, which is 0x0ff0.
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(mask.Row(r), 0x0ff0) << "sub-row " << r;
    EXPECT_FLOAT_EQ(mask.Coverage(), 0.5f);
    EXPECT_TRUE(row.sampling.GetPixel(1).coverage.IsEmpty());
}

TEST(SR_Polygon, DiagonalEdgeCoversOnlyTheSubRowsBelowItsCrossing)
{
    // Clockwise on the screen: the edge from the top left to the bottom right has the inside below it.
    std::unique_ptr<SR_Polygon> triangle(MakePolygon({{0, 0}, {4, 4}, {0, 4}}));
    ASSERT_TRUE(triangle->Prepare(4, 4, kSubPixel));
    RowSampler row(4, 1);
    const SR_SamplingMask& mask = row.Shade(*triangle, 1);
    ASSERT_EQ(mask.state, SR_SamplingMask::Partial);
    // The diagonal runs from corner to corner of pixel (1, 1), so half of it is covered, give or
    // take one sub-column's worth of rounding.
    EXPECT_NEAR(mask.Coverage(), 0.5f, 1.0f / 16);
    for (int column = 0; column < 16; ++column) {
        // Sub-row 0 is the lowest one. Going up a column, the first clear bit ends the covered
        // run, and a set bit after it would mean a hole or a stray piece.
        bool covered = true;
        for (int r = 0; r < 16; ++r) {
            const bool bit = (mask.Row(r) >> column) & 1;
            // Counted from the bottom sub-row: covered rows, then none.
            EXPECT_FALSE(bit && !covered) << "column " << column << " row " << r;
            covered = covered && bit;
        }
    }
    EXPECT_TRUE(row.sampling.GetPixel(0).coverage.IsFull());
    EXPECT_TRUE(row.sampling.GetPixel(2).coverage.IsEmpty());
}

TEST(SR_Polygon, ReversedOutlineFillsLikeItsClockwiseTwin)
{
    std::unique_ptr<SR_Polygon> clockwise(MakePolygon({{0.5f, 0.3f}, {3.7f, 2.2f}, {0.8f, 3.6f}}));
    // The same three corners in the opposite order, with the reversed flag set to make up for the
    // changed winding.
    std::unique_ptr<SR_Polygon> mirrored(MakePolygon({{0.8f, 3.6f}, {3.7f, 2.2f}, {0.5f, 0.3f}}, kPolygonRed, true));
    ASSERT_TRUE(clockwise->Prepare(4, 4, kSubPixel));
    ASSERT_TRUE(mirrored->Prepare(4, 4, kSubPixel));
    for (int y = 0; y < 4; ++y) {
        RowSampler a(4, y);
        RowSampler b(4, y);
        clockwise->Shade(a.sampling);
        mirrored->Shade(b.sampling);
        for (int x = 0; x < 4; ++x)
            EXPECT_FLOAT_EQ(a.sampling.GetPixel(x).coverage.Coverage(), b.sampling.GetPixel(x).coverage.Coverage());
    }
}

TEST(SR_Polygon, CloseOutlineDropsARepeatedFirstPointAndTooShortOutlines)
{
    SR_Polygon polygon(false, nullptr);
    // The third point repeats the first, so closing leaves two points. Those enclose no area, and
    // the outline is dropped altogether.
    for (const SR_Point& p : {SR_Point{0, 0}, SR_Point{4, 0}, SR_Point{0, 0}})
        polygon.Add(p.x, p.y);
    polygon.CloseOutline();
    EXPECT_TRUE(polygon.GetOutlines().empty());

    // Here three distinct corners remain once the repeated one is gone, which is enough to keep
    // the outline.
    std::unique_ptr<SR_Polygon> triangle(MakePolygon({{0, 0}, {4, 0}, {4, 4}, {0, 0}}));
    ASSERT_EQ(triangle->GetOutlines().size(), 1u);
    EXPECT_EQ(triangle->GetOutlines()[0].size(), 3u);
}

TEST(SR_Polygon, PolygonOutsideThePictureIsNotPrepared)
{
    std::unique_ptr<SR_Polygon> above(PolygonRectangle(1, -9, 3, -2));
    // The picture's rows are 0 to 9, so a shape starting at y = 10 lies just past the last one. A
    // refused Prepare also leaves no scan lines behind.
    std::unique_ptr<SR_Polygon> below(PolygonRectangle(1, 10, 3, 12));
    EXPECT_FALSE(above->Prepare(10, 10, kSubPixel));
    EXPECT_FALSE(below->Prepare(10, 10, kSubPixel));
    EXPECT_EQ(below->GetScanLines(), nullptr);
}

TEST(SR_Polygon, PointsThatAreNotFiniteTraceNoEdge)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Two of the four corners are finite, so there is still something to prepare. The edges
    // touching the other two must not push coverage above a full pixel.
    std::unique_ptr<SR_Polygon> broken(MakePolygon({{1, 1}, {nan, 2}, {3, inf}, {1, 3}}));
    ASSERT_TRUE(broken->Prepare(4, 4, kSubPixel));
    // Shading starts at the first row that has a scan line, which need not be row 0.
    for (int y = broken->GetScanLines()->GetFirst(); y < 4; ++y) {
        RowSampler row(4, y);
        broken->Shade(row.sampling);
        for (int x = 0; x < 4; ++x)
            EXPECT_LE(row.sampling.GetPixel(x).coverage.Coverage(), 1.0f);
    }
}

TEST(SR_Polygon, NarrowEdgePiecesAndOddCrossingsAddNothing)
{
    // A nearly vertical edge moves less than 0.01 pixel across a row: no piece for it.
    std::unique_ptr<SR_Polygon> thin(MakePolygon({{1.0f, 0.0f}, {3.0f, 0.0f}, {3.005f, 1.0f}, {1.0f, 1.0f}}));
    ASSERT_TRUE(thin->Prepare(1, 4, kSubPixel));
    for (const SR_PartialSegment& piece : (*thin->GetScanLines())[0].GetPartialSegments())
        EXPECT_GT(piece.x1 - piece.x0, 0.01f);

    SR_ScanLine odd;
    // Crossings are added out of order and must come back sorted, because spans are formed from
    // neighbouring pairs. Three crossings leave one without a partner, and then the line draws
    // nothing at all.
    odd.AddTopIntersection(2.0f);
    odd.AddTopIntersection(0.5f);
    odd.AddTopIntersection(1.0f);
    EXPECT_EQ(odd.GetTopIntersections(), (std::vector<float>{0.5f, 1.0f, 2.0f}));
    SR_MaskLine line(4, 0);
    odd.DrawTopLine(line, nullptr);
    EXPECT_FALSE(line.IsTouched());
}

TEST(SR_Polygon, WithoutSubPixelEdgesCoverageComesInWholeSubColumns)
{
    std::unique_ptr<SR_Polygon> square(PolygonRectangle(0.25f, 0.5f, 0.75f, 2.0f));
    // Only the top line of each pixel row counts here. The square spans y = 0.5 to 2: the top of
    // row 0 lies above it, and the top of row 1 lies inside, so row 1 is covered over its full
    // height.
    ASSERT_TRUE(square->Prepare(2, 1, kTopLineOnly));
    RowSampler first(1, 0);
    // Either form of nothing is accepted: the Empty state, or a partial mask without any bit set.
    EXPECT_TRUE(first.Shade(*square, 0).IsEmpty() || first.Shade(*square, 0).Area() == 0);
    RowSampler second(1, 1);
    const SR_SamplingMask& mask = second.Shade(*square, 0);
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(mask.Row(r), 0x0ff0);
}

TEST(SR_PolyLine, CapsAndJoinsTakeTheirArcPoints)
{
    struct Case
    {
        float halfWidth;
        std::vector<SR_Point> points;
        size_t polygons;
        size_t firstPolygonPoints;
    };
    const Case cases[] = {
        // A capsule: three cap points each side at half-width 3.2 (three steps of a quarter of pi).
        {3.2f, {{10, 10}, {30, 10}}, 1, 3 + 2 + 3 + 2},
        // Half-width 0.5: one cap point each side, a quarter turn away.
        {0.5f, {{10, 10}, {30, 10}}, 1, 1 + 2 + 1 + 2},
        // Straight on: the join adds only the next segment's corner.
        {3.2f, {{10, 10}, {20, 10}, {30, 10}}, 2, 3 + 2 + 1 + 2},
        // One point has no segment.
        {3.2f, {{10, 10}}, 0, 0},
    };
    for (const Case& c : cases) {
        SR_PolyLine line(c.halfWidth, nullptr);
        for (const SR_Point& p : c.points)
            line.Add(p);
        // Prepare reports whether anything can be drawn, so a line of one point has to return
        // false.
        EXPECT_EQ(line.Prepare(40, 40, kSubPixel), c.polygons > 0);
        ASSERT_EQ(line.GetSegmentPolygons().size(), c.polygons);
        // Without this check the one-point case would index an empty list.
        if (c.polygons > 0) {
            EXPECT_EQ(line.GetSegmentPolygons()[0]->GetOutlines()[0].size(), c.firstPolygonPoints);
        }
    }
    EXPECT_EQ(SR_HemicycleGenerator(3.2f).GetSteps(), 3);
    EXPECT_EQ(SR_HemicycleGenerator(0.5f).GetSteps(), 1);
}

TEST(SR_PolyLine, SegmentCrossingThePictureWithBothEndsOutsideIsDrawn)
{
    EXPECT_TRUE(SR_SegmentIntersectBBox({-10, 5}, {110, 5}, 10, 100, 1));
    // At x = 0 this segment has reached y = 3.3, so it passes through the picture although both
    // its ends lie outside.
    EXPECT_TRUE(SR_SegmentIntersectBBox({-10, -10}, {20, 30}, 10, 10, 0));
    EXPECT_FALSE(SR_SegmentIntersectBBox({-10, -10}, {-5, 30}, 10, 10, 1));
    // The box around this segment touches the corner (0, 0), yet the segment itself runs along x +
    // y = -40, far away from it. Comparing boxes alone would accept it.
    EXPECT_FALSE(SR_SegmentIntersectBBox({-40, 0}, {0, -40}, 10, 10, 1));
    SR_PolyLine line(1.0f, nullptr);
    line.Add({-50, 5});
    line.Add({150, 6});
    EXPECT_TRUE(line.Prepare(10, 100, kSubPixel));
    SR_Sampling sampling(100, 5, false, true, nullptr);
    SR_MaskLine& coverage = sampling.GetStrokeLine();
    // The stroke line has to be set to the sampled row before coverage is calculated into it.
    coverage.Reset(5);
    line.CalcCoverage(coverage, &sampling);
    // Between x = 0 and x = 100 the centre line climbs from 5.25 to 5.75. With half-width 1 it
    // reaches row 5 in every column, so the touched range is the whole width.
    EXPECT_EQ(coverage.GetMin(), 0);
    EXPECT_EQ(coverage.GetMax(), 99);
}

// A layer of one rectangle fill.
SR_DrawingLayer* FillLayer(SR_Polygon* polygon)
{
    auto* layer = new SR_DrawingLayer();
    layer->AddPolygon(polygon);
    return layer;
}

// A layer of one horizontal stroke along row y + 0.5, two pixels wide.
SR_DrawingLayer* StrokeLayer(float y, const SR_Colour& colour)
{
    auto* layer = new SR_DrawingLayer();
    auto* line = new SR_PolyLine(1.0f, nullptr);
    line->Add({1, y + 0.5f});
    line->Add({9, y + 0.5f});
    // Strokes are collected in groups by key, and a group carries one colour. The stroke reaches
    // from y - 0.5 to y + 1.5, so row y is covered completely.
    layer->StrokeGroupFor(1, colour).Add(line);
    return layer;
}

class SR_LayerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_canvas.Create(10, 10, 32)); }

    // Runs the whole path for one row: prepare the tree, clear the sampling for that row, then
    // shade. The result refers to the shared m_sampling, so the next call overwrites it; ColourAt
    // copies its colour out instead.
    const SR_Sampling& Shade(SR_LayerContainer& root, int row)
    {
        root.Prepare(&m_canvas, kSubPixel);
        m_sampling.Reset(row);
        root.Shade(m_sampling);
        return m_sampling;
    }
    SR_Colour ColourAt(SR_LayerContainer& root, int row, int x) { return Shade(root, row).GetPixel(x).colour; }

    SR_BitMapCanvasQImage m_canvas;
    SR_Sampling m_sampling{10, 0, false, true, nullptr};
};

TEST_F(SR_LayerTest, LastAddedOpaqueLayerIsSeenAndHidesTheOnesBelowFromTheirShaders)
{
    SR_LayerContainer root;
    int calls = 0;
    // Built by hand because MakePolygon always installs a constant shader.
    auto* hidden = new SR_Polygon(false, new CountingShader(calls));
    for (const SR_Point& p : {SR_Point{0, 0}, SR_Point{10, 0}, SR_Point{10, 10}, SR_Point{0, 10}})
        hidden->Add(p.x, p.y);
    root.Add(FillLayer(hidden));
    root.Add(FillLayer(PolygonRectangle(0, 0, 10, 10, kPolygonRed)));
    EXPECT_FLOAT_EQ(ColourAt(root, 4, 4).red, 255);
    // Shading goes from front to back, so the red layer has filled the row before the hidden
    // polygon gets its turn and its shader is never asked.
    EXPECT_EQ(calls, 0);
}

TEST_F(SR_LayerTest, StrokesLieInFrontOfTheFillsOfTheirLayer)
{
    SR_LayerContainer root;
    SR_DrawingLayer* layer = StrokeLayer(4, kPolygonBlue);
    layer->AddPolygon(PolygonRectangle(0, 0, 10, 10, kPolygonRed));
    root.Add(layer);
    // The stroke covers y from 3.5 to 5.5: row 4 lies inside it, whereas row 8 is clear of it and
    // shows the fill.
    EXPECT_FLOAT_EQ(ColourAt(root, 4, 5).blue, 255);
    EXPECT_FLOAT_EQ(ColourAt(root, 8, 5).red, 255);
}

// Fault mended: groups of stroke colours were stacked by the colour's value, so a stroke could end up behind an
// earlier stroke of a "larger" colour. The group drawn last now lies in front, as in the editor.
TEST_F(SR_LayerTest, StrokeGroupsStackInDrawingOrderNotByColourValue)
{
    SR_LayerContainer root;
    auto* layer = new SR_DrawingLayer();
    // The larger key is added first, so stacking by key and stacking by drawing order would give
    // different winners.
    for (const auto& [key, colour] : {std::pair{0xff0000ffu, kPolygonRed}, std::pair{0x0000ffffu, kPolygonBlue}}) {
        auto* line = new SR_PolyLine(1.0f, nullptr);
        line->Add({1, 4.5f});
        line->Add({9, 4.5f});
        layer->StrokeGroupFor(key, colour).Add(line);
    }
    root.Add(layer);
    EXPECT_EQ(layer->GetStrokeGroups().size(), 2u);
    EXPECT_FLOAT_EQ(ColourAt(root, 4, 5).blue, 255);
    EXPECT_FLOAT_EQ(ColourAt(root, 4, 5).red, 0);
}

TEST_F(SR_LayerTest, OverlappingStrokesOfOneTranslucentColourDoNotDarken)
{
    SR_LayerContainer root;
    // Colours are premultiplied: 255 * 0.5 = 127.5.
    const SR_Colour halfRed{0, 0, 127.5f, 0.5f};
    auto* layer = new SR_DrawingLayer();
    for (float y : {4.5f, 4.6f}) {
        auto* line = new SR_PolyLine(1.0f, nullptr);
        line->Add({1, y});
        line->Add({9, y});
        // The shared key puts both strokes in one group, whose coverage is merged before the
        // colour is applied. Laid over each other separately they would reach an alpha of 1 - 0.5
        // * 0.5 = 0.75 instead of 0.5.
        layer->StrokeGroupFor(0xff000080u, halfRed).Add(line);
    }
    root.Add(layer);
    ASSERT_EQ(layer->GetStrokeGroups().size(), 1u);
    const std::unique_ptr<SR_TSP_MemoryPool> pool(SR_Sampling::CreatePool(10));
    SR_Sampling exact(10, 4, true, true, pool.get());
    root.Prepare(&m_canvas, kSubPixel);
    exact.Reset(4);
    root.Shade(exact);
    EXPECT_NEAR(exact.FinalColour(5).alpha, 0.5f, 0.01f);
}

TEST_F(SR_LayerTest, StencilShowsContentOnlyInsideItsMaskFills)
{
    SR_LayerContainer root;
    auto* stencil = new SR_StencilLayer();
    stencil->Add(FillLayer(PolygonRectangle(0, 0, 5, 10)));
    // This call is the divide: layers added before it form the mask, and those added after it are
    // the content to be clipped.
    stencil->EndStencil();
    stencil->Add(FillLayer(PolygonRectangle(0, 0, 10, 10, kPolygonBlue)));
    root.Add(stencil);
    EXPECT_FLOAT_EQ(ColourAt(root, 3, 2).blue, 255);
    EXPECT_FLOAT_EQ(Shade(root, 3).GetPixel(7).coverage.Coverage(), 0);
}

TEST_F(SR_LayerTest, StencilWhoseMaskIsOnlyStrokesMasksEverything)
{
    SR_LayerContainer root;
    auto* stencil = new SR_StencilLayer();
    stencil->Add(StrokeLayer(3, kPolygonRed));
    stencil->EndStencil();
    stencil->Add(FillLayer(PolygonRectangle(0, 0, 10, 10, kPolygonBlue)));
    root.Add(stencil);
    // Row 3 is where the mask's stroke lies, so even there a stroke must not open the stencil.
    for (int x = 0; x < 10; ++x)
        EXPECT_FLOAT_EQ(Shade(root, 3).GetPixel(x).coverage.Coverage(), 0);
}

TEST_F(SR_LayerTest, NestedStencilsShowContentWhereEveryMaskCovers)
{
    SR_LayerContainer root;
    auto* outer = new SR_StencilLayer();
    outer->Add(FillLayer(PolygonRectangle(0, 0, 6, 10)));
    outer->EndStencil();
    auto* inner = new SR_StencilLayer();
    inner->Add(FillLayer(PolygonRectangle(4, 0, 10, 10)));
    inner->EndStencil();
    inner->Add(FillLayer(PolygonRectangle(0, 0, 10, 10, kPolygonBlue)));
    outer->Add(inner);
    root.Add(outer);
    // The masks span x = 0 to 6 and 4 to 10, so only pixels 4 and 5 are in both. Pixel 2 is
    // missing from the inner mask and pixel 8 from the outer one.
    const SR_Sampling& row = Shade(root, 2);
    EXPECT_FLOAT_EQ(row.GetPixel(2).coverage.Coverage(), 0);
    EXPECT_FLOAT_EQ(row.GetPixel(5).colour.blue, 255);
    EXPECT_FLOAT_EQ(row.GetPixel(8).coverage.Coverage(), 0);
}

} // namespace
