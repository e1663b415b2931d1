// The fill held against a raster reference: the drawing's strokes (and, for drawings with gaps, the bridges a user
// expects) painted into an image, the clicked pixel flood-filled, and the filled area compared with the area of the
// contour the fill returns.

#include "../support/DrawingTestSupport.h"
#include "../support/RasterReference.h"
#include "../support/RegionMeasures.h"

#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_Paint.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

struct RasterCase
{
    std::string name;
    // One vector of paths per layer, bottom first.
    std::vector<std::vector<GR_BezierPath2d>> layers;
    GR_Point2d click;
    // Zero keeps the default GapSettings; 1, 2 and 3 make the test set m_epsilon to 2, 4 and 8.
    int gapMode = 0;
    // Lines drawn into the reference only: where the fill is expected to bridge a gap.
    std::vector<GR_BezierPath2d> bridges;

    RasterCase(std::string name, std::vector<std::vector<GR_BezierPath2d>> layers, GR_Point2d click, int gapMode = 0,
               std::vector<GR_BezierPath2d> bridges = {})
        : name(std::move(name)), layers(std::move(layers)), click(click), gapMode(gapMode), bridges(std::move(bridges))
    {
    }
};

std::vector<RasterCase> RasterCases()
{
    const GR_BezierPath2d pentagram = [] {
        GR_BezierPath2d path;
        for (int i = 0; i <= 5; ++i) {
            // Each step turns by 144 degrees, so the line joins every second corner of a pentagon
            // and crosses itself. Taking i % 5 gives the sixth point the very angle of the first,
            // which closes the path without a rounding error.
            const double angle = std::numbers::pi / 2.0 + (i % 5) * 4.0 * std::numbers::pi / 5.0;
            path.Append(GR_Point2d(100.0 + 80.0 * std::cos(angle), 100.0 + 80.0 * std::sin(angle)), true);
        }
        return path;
    }();
    // The arc leaves out this angle on both sides of zero, 0.06 radians in all. The opening must
    // stay below the 4 units of mode 2, so a larger angle or radius would need another mode. The
    // wall gap from 48 to 52 in the room case lies exactly on that limit.
    const double arcGap = 0.03; // a chord of about 3.6 units on a circle of radius 60
    return {
        {"square", {{MakeRectanglePath(0, 0, 100, 100)}}, {50, 50}},
        {"circle", {{MakeCirclePath({100, 100}, 60)}}, {100, 100}},
        {"square around an island", {{MakeRectanglePath(0, 0, 200, 200), MakeCirclePath({100, 100}, 30)}}, {30, 30}},
        {"square around an island on the ray",
         {{MakeRectanglePath(0, 0, 200, 200), MakeCirclePath({100, 100}, 30)}},
         {20, 100}},
        {"overlap of squares in two layers",
         {{MakeRectanglePath(0, 0, 100, 100)}, {MakeRectanglePath(50, 50, 150, 150)}},
         {75, 75}},
        {"centre of a self-crossing star", {{pentagram}}, {100, 100}},
        {"point of a self-crossing star", {{pentagram}}, {100, 165}},
        {"half of a circle cut by a line of another layer",
         {{MakeCirclePath({100, 100}, 60)}, {MakePolylinePath({{20, 100.5}, {180, 100.5}})}},
         {100, 80}},
        {"square with a gap, mode 2",
         {{MakeRectangleWithTopGap(0, 0, 100, 100, 3)}},
         {50, 50},
         2,
         {MakePolylinePath({{48.5, 100}, {51.5, 100}})}},
        {"square with a gap, mode 3",
         {{MakeRectangleWithTopGap(0, 0, 100, 100, 6)}},
         {50, 50},
         3,
         {MakePolylinePath({{47, 100}, {53, 100}})}},
        {"circle with a gap, mode 2",
         {{MakeArcPath({100, 100}, 60, arcGap, 2.0 * std::numbers::pi - arcGap)}},
         {100, 100},
         2,
         {MakePolylinePath({{100 + 60 * std::cos(arcGap), 100 + 60 * std::sin(arcGap)},
                            {100 + 60 * std::cos(arcGap), 100 - 60 * std::sin(arcGap)}})}},
        {"room beside a room through a gap in the wall, mode 2",
         {{MakePolylinePath({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
           MakePolylinePath({{100, 0}, {200, 0}, {200, 100}, {100, 100}}), MakePolylinePath({{100, 0}, {100, 48}}),
           MakePolylinePath({{100, 52}, {100, 100}})}},
         {50, 50},
         2,
         {MakePolylinePath({{100, 48}, {100, 52}})}},
        {"click close to a corner", {{MakeRectanglePath(0, 0, 100, 100)}}, {99.5, 0.5}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RasterCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const RasterCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaintRasterTest : public ::testing::TestWithParam<RasterCase>
{
};

TEST_P(PaintRasterTest, ContourAreaMatchesTheFloodFilledImage)
{
    const RasterCase& c = GetParam();
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access(nullptr);
    access.SetCurrentDrawing(&drawing);
    constexpr double scale = 2.0;
    // The shapes of the cases lie between 0 and 200, so a window from -20 to 220 leaves a margin
    // of 20 around them. A case that reaches further needs a larger window.
    RasterReference reference({-20, -20}, 240, scale);
    for (const std::vector<GR_BezierPath2d>& layer : c.layers) {
        ASSERT_NE(AddLayerOfPaths(access, layer), nullptr);
        for (const GR_BezierPath2d& path : layer)
            reference.Draw(path);
    }
    // The bridges go into the image but not into the drawing: the flood fill would run out through
    // an open gap, while the fill under test has to close it by itself.
    for (const GR_BezierPath2d& bridge : c.bridges)
        reference.Draw(bridge);
    const double expected = reference.FloodFillArea(c.click);
    // Checked before the fill runs, so that a badly set up case, such as one lacking a bridge, is
    // not reported as a wrong contour.
    ASSERT_GT(expected, 0.0) << "the reference region leaks";

    GR_Paint::GapSettings settings;
    if (c.gapMode > 0) {
        settings.m_useLineThickness = true;
        settings.m_epsilon = c.gapMode == 1 ? 2.0 : c.gapMode == 2 ? 4.0 : 8.0;
    }
    GR_Paint paint(access, settings.m_useLineThickness, settings.m_epsilon, settings.m_minGapArea);
    const GR_Contour* contour = paint.Paint(c.click, nullptr);
    ASSERT_NE(contour, nullptr);
    const double area = RegionArea(*contour);
    // The one-pixel lines of the reference take half a pixel from the region along every boundary; what is left
    // over must stay within a quarter of a pixel along the boundary.
    const double perimeter = RegionPerimeter(*contour);
    // For the square of side 100 the perimeter is 400, so at scale 2 the lines take 0.5 * 400 / 2
    // = 100 from the area of 10000 and about 9900 is expected. The tolerance is then 0.25 * 400 /
    // 2 + 4 / 4 = 51; its last term, the area of four pixels, keeps some room for regions with a
    // short boundary.
    const double tolerance = 0.25 * perimeter / scale + 4.0 / (scale * scale);
    EXPECT_NEAR(area - 0.5 * perimeter / scale, expected, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Drawings, PaintRasterTest, ::testing::ValuesIn(RasterCases()),
                         [](const ::testing::TestParamInfo<RasterCase>& info) {
                             // GoogleTest takes only letters, digits and underscores here and
                             // wants each name once, so two cases must differ in more than
                             // punctuation: "a b" and "a,b" would both become "a_b". The cast is
                             // needed because std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
