#include "graphics/fill/GR_PaintOutlineContainment.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A closed outline of `curves` pieces around the origin, its radius waving `waves` times a turn, each piece a cubic
// or, every third one, a line; `turns` laps make the middle wound twice.
GR_BezierPath2d WavyOutline(unsigned curves, int waves, int turns)
{
    const auto at = [&](double t) {
        const double angle = 2.0 * std::numbers::pi * turns * t;
        const double radius = 100.0 + 30.0 * std::sin(waves * angle) + 10.0 * turns * t;
        return GR_Point2d(radius * std::cos(angle), radius * std::sin(angle));
    };
    GR_BezierPath2d path;
    path.Append(at(0.0), true);
    for (unsigned k = 0; k < curves; ++k) {
        const double t0 = double(k) / curves;
        const double t1 = double(k + 1) / curves;
        if (k % 3 != 2) {
            path.Append(at(t0 + (t1 - t0) / 3.0) + GR_Vector2d(4.0, -3.0), false);
            path.Append(at(t0 + 2.0 * (t1 - t0) / 3.0) + GR_Vector2d(-3.0, 4.0), false);
        }
        path.Append(k + 1 == curves ? at(0.0) : at(t1), true);
    }
    return path;
}

// The banded answers are those of the whole count, at points all over the outline's box and at the heights of its
// control points, where a ray grazes a curve's end.
TEST(PaintOutlineContainmentTest, AnswersAsTheWholeCountAtEveryPoint)
{
    struct Case
    {
        unsigned curves;
        int waves;
        int turns;
    };
    for (const Case& c : {Case{5, 2, 1}, Case{64, 7, 1}, Case{900, 40, 1}, Case{1500, 90, 2}, Case{700, 13, 3}}) {
        const GR_BezierPath2d outline = WavyOutline(c.curves, c.waves, c.turns);
        const GR_PaintOutlineContainment banded(outline);
        const GR_Box2d box = outline.GetControlBox();
        std::vector<GR_Point2d> points;
        for (int i = -2; i <= 52; ++i)
            for (int j = -2; j <= 52; ++j)
                points.emplace_back(box.GetMin().x + (box.GetMax().x - box.GetMin().x) * i / 50.0,
                                    box.GetMin().y + (box.GetMax().y - box.GetMin().y) * j / 50.0);
        for (unsigned i = 0; i < outline.GetNumPoints(); i += 7)
            points.emplace_back(outline.GetPoint(i).x - 5.0, outline.GetPoint(i).y);
        int inside = 0;
        for (const GR_Point2d& point : points) {
            const bool whole = outline.IsContaining(point, GR_Constants::NonZeroWinding);
            inside += whole ? 1 : 0;
            ASSERT_EQ(banded.IsContaining(point), whole) << c.curves << " curves, at " << point.x << ", " << point.y;
        }
        EXPECT_GT(inside, 250) << c.curves << " curves";
    }
}

TEST(PaintOutlineContainmentTest, AnEmptyOutlineHoldsNothing)
{
    const GR_PaintOutlineContainment banded{GR_BezierPath2d()};
    EXPECT_FALSE(banded.IsContaining(GR_Point2d(0.0, 0.0)));
}

} // namespace
