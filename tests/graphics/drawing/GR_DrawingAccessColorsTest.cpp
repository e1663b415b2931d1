/*
 * Edits layers through the fixture's m_access and checks which colour each region of m_drawing
 * ends with. Strokes go in between BeginOperations and EndOperations, either directly or through
 * InsertInBracket, and the results are read after the bracket closes, when strokes have been cut,
 * colours settled and duplicates merged. RegionColorAt then reads a colour id back at a point,
 * with -1 for no colour. Many tests end with checks of the drawing's invariants and colour
 * coherence, so an edit that gives the right colour but leaves the structure broken still fails.
 */
#include "DrawingAccessFixture.h"

#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_StrokeData.h"

using namespace DrawingTestSupport;

namespace {

class DrawingAccessColorsTest : public DrawingAccessTest
{
protected:
    // A counter-clockwise circle starting at its rightmost point, filled with the colour (side 0 is the inside),
    // drawn with a thick line.
    GR_StrokeData FilledCircle(const GR_Point2d& centre, double radius, int64_t fill)
    {
        // A negative fill stands for no colour and becomes an empty pointer, so Color is not
        // called with it. The other side gets no colour in either case.
        return Styled(MakeStrokeData(MakeCirclePath(centre, radius), fill < 0 ? UT_SharedPtr<GR_Color>() : Color(fill)),
                      GR_LineStyle::ThickLine);
    }

    static int CountStrokes(const GR_Layer* layer, GR_LineStyle::LineType type)
    {
        int count = 0;
        for (const GR_VectorStroke* stroke : layer->GetStrokes())
            count += stroke->GetLineStyle().GetLineType() == type ? 1 : 0;
        return count;
    }
};

// The type is that of the cutting line, while strokes counts all that the layer holds afterwards,
// arcs of the circle included.
struct CutCase
{
    const char* name;
    GR_LineStyle::LineType type;
    int strokes;
};

class DrawingAccessCutFillTest : public DrawingAccessColorsTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(DrawingAccessCutFillTest, AFilledShapeCutByAnUncolouredLineKeepsItsColourOnBothHalves)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, FilledCircle({0, 0}, 10, 10));
    ASSERT_EQ(RegionColorAt(layer, {0, 0}), 10);

    // At y = 1 the line meets the circle at x = +-sqrt(99), about +-9.95, away from the circle's
    // own joint at (10, 0). That gives three arcs and three pieces of line: 3 + 3 = 6 strokes for
    // the hair line, 3 + 0 for the boundary line and 3 + 1 for the cutting line.
    InsertInBracket(layer, Styled(Line({-20, 1}, {20, 1}), GetParam().type));
    EXPECT_EQ(RegionColorAt(layer, {0, 5}), 10);
    EXPECT_EQ(RegionColorAt(layer, {0, -5}), 10);
    EXPECT_EQ(RegionColorAt(layer, {15, 15}), -1);
    EXPECT_EQ(layer->GetStrokeCount(), GetParam().strokes);
    for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
        // Skips the arcs, which are thick lines. For the boundary line nothing passes this test,
        // since the three strokes left are the arcs.
        if (stroke->GetLineStyle().GetLineType() != GetParam().type)
            continue;
        // The piece inside the circle ends at about -9.95 and 9.95, while each piece outside has
        // an end at -20 or 20. Both ends must therefore be tested: the outer pieces also have one
        // end within 10.
        const bool inside = std::abs(stroke->GetPath().GetBoundaryPoint(0).x) < 10.0 &&
                            std::abs(stroke->GetPath().GetBoundaryPoint(1).x) < 10.0;
        for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
            const UT_SharedPtr<GR_Color>& color = stroke->GetColor(side);
            // An empty pointer is read as -1, so that the outer pieces are held to having no
            // colour on either side.
            EXPECT_EQ(color ? color->GetColorID().Value() : -1, inside ? 10 : -1);
        }
    }
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    EXPECT_TRUE(m_drawing.IsColorCoherent());
}

// The circle is cut into three arcs (its own joint stays). A hair line stays everywhere; a boundary line separates
// nothing and goes; a cutting line stays where it divides a coloured region and goes outside it.
INSTANTIATE_TEST_SUITE_P(LineTypes, DrawingAccessCutFillTest,
                         ::testing::Values(CutCase{"HairLine", GR_LineStyle::HairLine, 6},
                                           CutCase{"BoundaryLine", GR_LineStyle::BoundaryLine, 3},
                                           CutCase{"CuttingLine", GR_LineStyle::CuttingLine, 4}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A layer of lines without colours has nothing to resolve: its edit leaves the topology to be built when asked for,
// instead of building it for every edit of a large line layer. Once a coloured shape enters, the cut regions keep
// their colours as before.
TEST_F(DrawingAccessColorsTest, AnEditOfALayerWithoutColoursLeavesItsTopologyUnbuilt)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Styled(MakeStrokeData(MakeCirclePath({0, 0}, 10)), GR_LineStyle::HairLine));
    InsertInBracket(layer, Styled(Line({-20, 1}, {20, 1}), GR_LineStyle::HairLine));
    // Has to come before RegionColorAt, because asking for a region may build the topology.
    EXPECT_FALSE(layer->IsTopologyBuilt());
    EXPECT_EQ(RegionColorAt(layer, {0, 5}), -1);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));

    // The small circle lands on the line at y = 1 that is already there, and the next line at y =
    // -1 cuts it again. The points at y = 3, 0 and -3 probe the three slices; y = 8 lies between
    // the two circles, where no colour may leak.
    InsertInBracket(layer, FilledCircle({0, 0}, 5, 10));
    InsertInBracket(layer, Styled(Line({-20, -1}, {20, -1}), GR_LineStyle::HairLine));
    EXPECT_EQ(RegionColorAt(layer, {0, 3}), 10);
    EXPECT_EQ(RegionColorAt(layer, {0, -3}), 10);
    EXPECT_EQ(RegionColorAt(layer, {0, 0}), 10);
    EXPECT_EQ(RegionColorAt(layer, {0, 8}), -1);
    EXPECT_TRUE(m_drawing.IsColorCoherent());
}

TEST_F(DrawingAccessColorsTest, RegionsKeepTheirColoursWhenCutAgain)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, FilledCircle({0, 0}, 10, 10));
    InsertInBracket(layer, Styled(Line({-20, 0}, {20, 0}), GR_LineStyle::HairLine));
    const GR_Contour* lower = layer->FindContainingContour({0, -5});
    ASSERT_NE(lower, nullptr);
    // Gives the halves different colours, so that the next cut has to carry each region's own
    // colour over and cannot succeed by spreading a single one.
    m_access.SetContourColor(lower, Color(12));
    ASSERT_EQ(RegionColorAt(layer, {0, -5}), 12);

    // Cuts both halves at x = 1. The four points below probe one quarter each: the upper two must
    // still be 10 and the lower two 12.
    InsertInBracket(layer, Styled(Line({1, -20}, {1, 20}), GR_LineStyle::HairLine));
    EXPECT_EQ(RegionColorAt(layer, {-5, 5}), 10);
    EXPECT_EQ(RegionColorAt(layer, {5, 5}), 10);
    EXPECT_EQ(RegionColorAt(layer, {-5, -5}), 12);
    EXPECT_EQ(RegionColorAt(layer, {5, -5}), 12);
    EXPECT_TRUE(m_drawing.IsColorCoherent());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessColorsTest, AWinningColourOfIdOneLeavesTheRegionUncoloured)
{
    GR_Layer* layer = NewLayer();
    // The same circle with fill 10 reads back as 10 in the tests above. Id 1 goes through the same
    // steps, but the region ends like one that was given no colour.
    InsertInBracket(layer, FilledCircle({0, 0}, 10, 1));
    EXPECT_EQ(RegionColorAt(layer, {0, 0}), -1);
}

// Here inside is the colour id expected at the circle's centre, with -1 for none.
struct FillCase
{
    const char* name;
    GR_DrawingAccess::FillType fill;
    int64_t inside;
};

class DrawingAccessFillTypeTest : public DrawingAccessColorsTest, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(DrawingAccessFillTypeTest, ColourClaimedOnlyByTheOuterSideIsTakenOnlyByTheTopmostRule)
{
    // The red sits on the outer side of the circle: entering the circle counts it -1.
    GR_Layer* layer = NewLayer();
    // The colour is the second argument, side 1, which for a counter-clockwise circle is the
    // outside. Its count of -1 inside is enough for the topmost and heuristic rules but not for
    // the majority rule.
    InsertInBracket(
        layer,
        Styled(MakeStrokeData(MakeCirclePath({0, 0}, 10), UT_SharedPtr<GR_Color>(), Color(10)), GR_LineStyle::HairLine),
        GetParam().fill);
    EXPECT_EQ(RegionColorAt(layer, {0, 0}), GetParam().inside);
    // The outside stays without colour under all three rules, even though the colour is stored on
    // the side that faces it.
    EXPECT_EQ(RegionColorAt(layer, {20, 20}), -1);
}

INSTANTIATE_TEST_SUITE_P(FillTypes, DrawingAccessFillTypeTest,
                         ::testing::Values(FillCase{"Topmost", GR_DrawingAccess::TopologicalResolution, 10},
                                           FillCase{"Majority", GR_DrawingAccess::TopologicalMajorityResolution, -1},
                                           FillCase{"Heuristic", GR_DrawingAccess::HeuristicResolution, 10}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(DrawingAccessColorsTest, MajorityTakesTheTopLayersBestColourWhateverItsCountWhenLowerLayersCount)
{
    GR_Layer* lower = NewLayer();
    GR_Layer* upper = NewLayer();
    InsertInBracket(lower, FilledCircle({0, 0}, 10, 12));
    // Red again sits on the outer side, as in the test of fill types. There the majority rule
    // refused a lone count of -1; here a lower layer has a colour at the same place, and the
    // result changes.
    InsertInBracket(upper, Styled(MakeStrokeData(MakeCirclePath({0, 0}, 5), UT_SharedPtr<GR_Color>(), Color(10)),
                                  GR_LineStyle::HairLine));
    GR_DrawingAccess::LayerSet both{lower, upper};
    // Merged with the majority rule by hand: the inner circle's region counts blue +1 (lower layer) and red -1
    // (upper layer); the upper layer's red wins even so.
    m_access.BeginOperations(GR_DrawingAccess::TopologicalMajorityResolution);
    GR_Layer* merged = m_access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    for (GR_Layer* layer : {lower, upper}) {
        for (GR_VectorStroke* stroke : Strokes(layer))
            m_access.Move(stroke, merged);
    }
    m_access.EndOperations(true);
    EXPECT_EQ(RegionColorAt(merged, {0, 0}), 10);
    // This point lies between the circles, on the side where the red is stored. Coming from
    // outside, only the blue circle has been entered there, so blue stays.
    EXPECT_EQ(RegionColorAt(merged, {0, 7}), 12);
}

TEST_F(DrawingAccessColorsTest, MergeKeepsTheLookAndHidesLowerLinesUnderUpperFills)
{
    // Straight shapes, so that every crossing is exact and the look can be compared point by point.
    auto polygon = [&](std::initializer_list<GR_Point2d> points, int64_t fill) {
        // The fill goes to side 0, left of the direction, so the points must be listed
        // counter-clockwise for the colour to land inside.
        return Styled(MakeStrokeData(MakePolylinePath(points), Color(fill)), GR_LineStyle::HairLine);
    };
    GR_Layer* lower = NewLayer();
    GR_Layer* middle = NewLayer();
    GR_Layer* upper = NewLayer();
    InsertInBracket(lower, polygon({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}}, 12));
    InsertInBracket(lower, Styled(Line({-30, 0}, {30, 0}), GR_LineStyle::HairLine));
    InsertInBracket(middle, polygon({{15, -5}, {25, 5}, {15, 15}, {5, 5}, {15, -5}}, 11));
    InsertInBracket(upper, polygon({{-13, -8}, {3, -8}, {-5, 8}, {-13, -8}}, 10));
    InsertInBracket(upper, Styled(Line({-5, -20}, {-5, 20}), GR_LineStyle::HairLine));

    std::vector<int64_t> before;
    // Takes 51 * 51 = 2601 samples of the visible colour. The offsets 0.3 and 0.45 keep each
    // sample off the lines and the slanted edges, where the answer would depend on rounding.
    for (int y = -25; y <= 25; ++y) {
        for (int x = -25; x <= 25; ++x)
            before.push_back(VisibleColorAt({x + 0.3, y + 0.45}));
    }
    m_access.Merge();
    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    // Counts through the samples in the order they were taken, so both pairs of loops must run
    // over y outside and x inside with the same limits.
    std::size_t i = 0;
    for (int y = -25; y <= 25; ++y) {
        for (int x = -25; x <= 25; ++x, ++i)
            EXPECT_EQ(VisibleColorAt({x + 0.3, y + 0.45}), before[i]) << "at (" << x << ", " << y << ")";
    }
    // The lower layer's line is gone where the red triangle and the green diamond cover it, and only there.
    const GR_Layer* merged = m_drawing.GetTopLayer();
    for (const GR_VectorStroke* stroke : merged->GetStrokes()) {
        const GR_BezierPath2d& path = stroke->GetPath();
        // Picks the pieces of the lower layer's line by their ends at exactly y = 0. The
        // comparison can be exact because the shapes are straight.
        if (path.GetBoundaryPoint(0).y != 0.0 || path.GetBoundaryPoint(path.GetNumBoundaries() - 1).y != 0.0)
            continue;
        const double mid = (path.GetBoundaryPoint(0).x + path.GetBoundaryPoint(path.GetNumBoundaries() - 1).x) / 2;
        // At y = 0 the triangle's edges are at x = -9 and -1 and the diamond's at x = 10 and 20.
        // Pieces end at those crossings, so the midpoint alone tells whether a piece is covered:
        // the piece from -1 to 10 has its middle at 4.5 and may stay.
        const bool underRed = mid > -9.0 && mid < -1.0;
        const bool underGreen = mid > 10.0 && mid < 20.0;
        EXPECT_FALSE(underRed || underGreen) << "a covered piece of line survived around x = " << mid;
    }
    EXPECT_TRUE(m_drawing.IsColorCoherent());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessColorsTest, SelfMergeOfAnImportedShapeWithItsFillOutsideTurnsTheColoursAround)
{
    GR_Layer* layer = NewLayer();
    // Clockwise: side 0, left of the direction, is the outside.
    AddStroke(*layer,
              Styled(MakeStrokeData(MakeCirclePath({0, 0}, 10, 0.0, false), Color(11)), GR_LineStyle::HairLine));
    m_drawing.SetSelfMergeMark(2);
    GR_DrawingAccess access(&m_context);
    // The merge happens inside this call: nothing else runs between setting the mark to 2 and
    // reading it as 0.
    access.SetCurrentDrawing(&m_drawing);

    EXPECT_EQ(m_drawing.GetSelfMergeMark(), 0);
    // Asks the drawing for the layer again, since the merge may have replaced the one made above.
    const GR_Layer* merged = m_drawing.GetTopLayer();
    EXPECT_EQ(RegionColorAt(merged, {0, 0}), 11);
    EXPECT_EQ(RegionColorAt(merged, {30, 30}), -1);
    EXPECT_TRUE(m_drawing.IsColorCoherent());
}

TEST_F(DrawingAccessColorsTest, CoincidentStrokesBecomeOneThatKeepsAVisibleLine)
{
    GR_Layer* layer = NewLayer();
    m_access.BeginOperations(GR_DrawingAccess::NoResolution);
    m_access.Insert(Styled(Line({0, 0}, {10, 0}, Color(10), Color(11)), GR_LineStyle::HairLine, 13), layer);
    // Runs back along the first line with its two colours swapped, so both strokes claim the same
    // colour for the same side of the plane. They differ in style alone, and the visible hair line
    // with line colour 13 must win over the boundary line.
    m_access.Insert(Styled(Line({10, 0}, {0, 0}, Color(11), Color(10)), GR_LineStyle::BoundaryLine), layer);
    m_access.EndOperations(true);

    ASSERT_EQ(layer->GetStrokeCount(), 1);
    const GR_VectorStroke* kept = Strokes(layer).front();
    EXPECT_EQ(kept->GetLineStyle().GetLineType(), GR_LineStyle::HairLine);
    EXPECT_EQ(kept->GetLineStyle().GetColorID().Value(), 13);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// Duplicates among other strokes at busy joints, in every place of the rings: the clean-up finds each run whatever
// end of which stroke begins it, and keeps one stroke for it.
TEST_F(DrawingAccessColorsTest, DuplicatesAtBusyJointsBecomeOneWhereverTheyStandInTheRing)
{
    // The spokes meet at o, and in the last two cases a second star has its centre at east. The
    // doubled spoke then joins two joints that both have other strokes.
    const GR_Point2d o(0, 0);
    const GR_Point2d east(10, 0), north(0, 10), west(-10, 0), south(0, -10);
    const GR_Point2d far(10, 10), farther(20, 0), below(10, -10);
    struct Case
    {
        const char* name;
        std::vector<std::pair<GR_Point2d, GR_Point2d>> lines;
        int strokes;
    };
    // In each case the expected number is the lines listed less the repeats: the first has 5 lines
    // with one repeat, leaving 4, and the third has 5 lines with west drawn three times, leaving
    // 3.
    const std::vector<Case> cases = {
        {"a spoke drawn twice the same way", {{o, east}, {o, north}, {o, west}, {o, south}, {o, east}}, 4},
        {"a spoke drawn back", {{o, east}, {o, north}, {o, west}, {o, south}, {south, o}}, 4},
        {"a spoke drawn three times, once back", {{o, west}, {west, o}, {o, north}, {o, west}, {o, east}}, 3},
        {"a spoke between two stars drawn back",
         {{o, north}, {o, west}, {o, south}, {o, east}, {east, far}, {east, farther}, {east, below}, {east, o}},
         7},
        {"a spoke between two stars drawn the same way first",
         {{o, east}, {o, east}, {o, north}, {o, west}, {east, far}, {east, farther}, {east, below}},
         6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GR_Layer* layer = NewLayer();
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        // All the lines go into one bracket, so the repeats meet in a single clean-up instead of
        // being merged one by one.
        for (const auto& [from, to] : test.lines)
            m_access.Insert(Styled(Line(from, to), GR_LineStyle::HairLine, 13), layer);
        m_access.EndOperations(true);

        EXPECT_EQ(layer->GetStrokeCount(), test.strokes);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
        // Leaves the drawing without this case's layer, so that the invariants checked in the next
        // round concern that round's strokes.
        m_access.Erase(layer);
    }
}

TEST_F(DrawingAccessColorsTest, WithoutCleanUpDuplicatesStillMergeButLinesThatSeparateNothingStay)
{
    GR_Layer* layer = NewLayer();
    m_access.BeginOperations(GR_DrawingAccess::NoResolution);
    m_access.Insert(Styled(Line({0, 0}, {10, 0}), GR_LineStyle::BoundaryLine), layer);
    m_access.Insert(Styled(Line({0, 0}, {10, 0}), GR_LineStyle::BoundaryLine), layer);
    m_access.Insert(Styled(Line({0, 5}, {10, 5}), GR_LineStyle::CuttingLine), layer);
    // With false the two equal boundary lines still become one, and the cutting line at y = 5
    // stays beside it: 2 strokes.
    m_access.EndOperations(false);
    EXPECT_EQ(layer->GetStrokeCount(), 2);

    // The clean-up covers the whole layer, not just the new line, so the strokes kept above go
    // too. The layer leaves the drawing with them, and layer must not be used after this.
    InsertInBracket(layer, Styled(Line({0, 9}, {10, 9}), GR_LineStyle::BoundaryLine));
    EXPECT_EQ(m_drawing.GetLayerCount(), 0) << "with clean-up every uncoloured boundary and cutting line goes, and "
                                               "the emptied layer with them";
}

// The id picks the fill colour, and type must name the kind of gradient behind that id, because
// the expected matrix is computed from it.
struct DrawingAccessColorsGradientCase
{
    const char* name;
    int64_t id;
    CM_Color::enColorType type;
};

class DrawingAccessGradientTest : public DrawingAccessColorsTest,
                                  public ::testing::WithParamInterface<DrawingAccessColorsGradientCase>
{
};

TEST_P(DrawingAccessGradientTest, ARegionWithAGradientWithoutLayoutGetsOneReferenceFittedToItsBox)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, FilledCircle({5, 5}, 10, GetParam().id));
    const GR_Contour* region = layer->FindContainingContour({5, 5});
    ASSERT_NE(region, nullptr);
    const UT_SharedPtr<GR_Color> color = region->GetInsideColor();
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->IsMatrixInitialized());
    EXPECT_TRUE(IsContourColorEqual(region, color));
    // The expected layout is computed from the region's own box, roughly (-5, -5) to (15, 15).
    // With the circle away from the origin, the box's position matters as well as its size.
    const GR_Matrix2x3 expected = GR_Color::GetDefaultMatrix(region->GetBox(), GetParam().type);
    EXPECT_TRUE(*color->GetMatrix() == expected);
}

INSTANTIATE_TEST_SUITE_P(Gradients, DrawingAccessGradientTest,
                         ::testing::Values(DrawingAccessColorsGradientCase{"Linear", 20, CM_Color::kLinearGradient},
                                           DrawingAccessColorsGradientCase{"Radial", 21, CM_Color::kRadialGradient}),
                         [](const ::testing::TestParamInfo<DrawingAccessColorsGradientCase>& info) {
                             return info.param.name;
                         });

TEST_F(DrawingAccessColorsTest, EveryRegionEndsWithOneSharedColourReference)
{
    GR_Layer* layer = NewLayer();
    // Each side of each stroke gets its own reference of the same colour.
    InsertInBracket(layer, FilledCircle({0, 0}, 10, 10));
    // Cuts the disc into halves that touch strokes from both insertions, so references made
    // separately for id 10 meet around one region.
    InsertInBracket(layer, Styled(Line({-20, 0}, {20, 0}, Color(10), Color(10)), GR_LineStyle::HairLine));
    for (const GR_Contour* contour : layer->GetContours()) {
        if (!contour->IsOutlineContour()) {
            // Compares against the contour's own inside colour: the point is that its strokes
            // share that reference, which equal ids alone would not show.
            EXPECT_TRUE(IsContourAndChildrenColorEqual(contour, contour->GetInsideColor()));
        }
    }
    EXPECT_TRUE(m_drawing.IsColorCoherent());
}

} // namespace
