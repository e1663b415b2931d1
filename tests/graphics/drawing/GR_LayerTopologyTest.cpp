/*
 * Checks how a layer turns its strokes into joints, contours and components, and how those answer
 * questions about containment, colour, opacity and boxes. Fixture tests put simple strokes on one
 * layer and then query it. A query such as GetContours builds the topology on demand and an edit
 * drops it, so contour and component pointers are fetched afresh after strokes are added or taken
 * out. Strokes meet where their end points coincide, which makes the start angle of a circle part
 * of a scene's topology. The last two tests work without the fixture: one walks the curves inside
 * a single stroke, the other compares the same scene built at two memory layouts.
 */
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_BezierAccess.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Grid.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class LayerTopologyTest : public ::testing::Test
{
protected:
    // The start angle decides where the closed path begins and ends, and so where its joint lies:
    // radius 10 around (0, 0) at angle 0 gives a joint at (10, 0). Other strokes must end exactly
    // there to connect to the circle.
    GR_VectorStroke* AddCircle(const GR_Point2d& centre, double radius, UT_SharedPtr<GR_Color> side0 = {},
                               UT_SharedPtr<GR_Color> side1 = {}, double startAngle = 0.0, bool ccw = true)
    {
        return AddStroke(*m_layer, MakeStrokeData(MakeCirclePath(centre, radius, startAngle, ccw), side0, side1));
    }
    GR_VectorStroke* AddPath(const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> side0 = {},
                             UT_SharedPtr<GR_Color> side1 = {})
    {
        return AddStroke(*m_layer, MakeStrokeData(path, side0, side1));
    }
    // Keeps the order of GetContours and builds the topology if needed. The pointers belong to the
    // layer's current topology, so call this again after a stroke is added or erased.
    std::vector<const GR_Contour*> InnerContours() const
    {
        std::vector<const GR_Contour*> inner;
        for (const GR_Contour* contour : m_layer->GetContours()) {
            if (!contour->IsOutlineContour())
                inner.push_back(contour);
        }
        return inner;
    }

    GR_VectorDrawingObj m_drawing;
    // The initializer uses m_drawing, so this field must stay declared after it.
    GR_Layer* m_layer = AddLayerOnTop(m_drawing);
    // The numbers 11 and 12 are also the ones the opacity test registers in its palettes; change
    // them together.
    UT_SharedPtr<GR_Color> m_red = MakeColor(11);
    UT_SharedPtr<GR_Color> m_blue = MakeColor(12);
};

TEST_F(LayerTopologyTest, SingleCircleHasAnOutlineAndOneInnerContour)
{
    // Counter-clockwise: side 0 is the inside, side 1 the outside; clockwise the other way round.
    for (const bool ccw : {true, false}) {
        // Empties the layer for the second pass; otherwise the clockwise circle would lie on top
        // of the first one and the counts below would no longer describe a single circle.
        m_layer->FreeStrokes();
        // The colours swap sides together with the direction, so red is inside and blue outside in
        // both passes and the same expectations serve both.
        AddCircle({0, 0}, 10, ccw ? m_red : m_blue, ccw ? m_blue : m_red, 0.0, ccw);
        ASSERT_EQ(m_layer->GetComponents().size(), 1u);
        ASSERT_EQ(m_layer->GetContours().size(), 2u);
        const GR_Component* component = m_layer->GetComponents()[0];
        ASSERT_EQ(component->GetInnerContours().size(), 1u);
        EXPECT_EQ(m_layer->GetContours()[0], component->GetOutlineContour());
        EXPECT_EQ(component->GetInnerContours()[0]->GetInsideColor(), m_red);
        EXPECT_EQ(component->GetOutlineContour()->GetInsideColor(), m_blue);
        EXPECT_EQ(m_layer->GetTopLevelComponents().size(), 1u);
        EXPECT_TRUE(LayerInvariantsHold(*m_layer));
    }
}

TEST_F(LayerTopologyTest, DisjointCirclesAreTwoTopLevelComponents)
{
    AddCircle({0, 0}, 10, m_red);
    AddCircle({50, 0}, 10, m_blue);
    EXPECT_EQ(m_layer->GetComponents().size(), 2u);
    EXPECT_EQ(m_layer->GetTopLevelComponents().size(), 2u);
    // Two components, each with one outline and one inner contour, make four.
    EXPECT_EQ(m_layer->GetContours().size(), 4u);
    EXPECT_EQ(m_layer->FindContainingContour({50, 0})->GetInsideColor(), m_blue);
    // The circles cover x from -10 to 10 and from 40 to 60, so (25, 0) lies in the gap. Both
    // outlines face that gap, yet the lookup gives null there instead of an outline.
    EXPECT_EQ(m_layer->FindContainingContour({25, 0}), nullptr);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, NestedCircleIsAChildOfTheOuterInnerContour)
{
    GR_VectorStroke* outer = AddCircle({0, 0}, 20, m_red);
    GR_VectorStroke* inner = AddCircle({0, 0}, 5, m_blue, m_red);

    ASSERT_EQ(m_layer->GetTopLevelComponents().size(), 1u);
    const GR_Component* outerComponent = m_layer->FindComponent(outer);
    const GR_Component* innerComponent = m_layer->FindComponent(inner);
    ASSERT_NE(outerComponent, innerComponent);
    EXPECT_EQ(m_layer->GetTopLevelComponents()[0], outerComponent);
    // The outer circle's inner contour is the face between the two circles. It is the parent of
    // the small component, although the small circle's strokes are not part of its walk.
    const GR_Contour* ring = outerComponent->GetInnerContours().at(0);
    EXPECT_EQ(innerComponent->GetParentContour(), ring);
    // The child list holds non-const pointers, so the const_cast is there just to compare
    // addresses; nothing is changed through it.
    EXPECT_EQ(ring->GetChildren(), std::vector<GR_Component*>{const_cast<GR_Component*>(innerComponent)});

    // Depth-first: the outer component, its outline, its inner contour, then what lies inside that contour.
    const std::vector<GR_Contour*> expected{outerComponent->GetOutlineContour(), const_cast<GR_Contour*>(ring),
                                            innerComponent->GetOutlineContour(),
                                            innerComponent->GetInnerContours().at(0)};
    EXPECT_EQ(m_layer->GetContours(), expected);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, ContainmentOfNestedCircles)
{
    AddCircle({0, 0}, 20, m_red);
    AddCircle({0, 0}, 5, m_blue, m_red);
    // The point is 12 from the centre, between the radii 5 and 20, while (1, 1) is about 1.4 away
    // and falls inside the small circle.
    const GR_Contour* ring = m_layer->FindContainingContour({12, 0});
    const GR_Contour* hole = m_layer->FindContainingContour({1, 1});
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(ring->GetInsideColor(), m_red);
    EXPECT_EQ(hole->GetInsideColor(), m_blue);

    // A point in the ring lies in the outer circle's inner contour and not in the inner circle's.
    EXPECT_TRUE(ring->IsContaining(GR_Point2d(12, 0), GR_Constants::NonZeroWinding));
    EXPECT_FALSE(hole->IsContaining(GR_Point2d(12, 0), GR_Constants::NonZeroWinding));
    // The ring's own walk consists of the outer circle alone, so both winding rules give the same
    // answer.
    EXPECT_TRUE(ring->IsContaining(GR_Point2d(12, 0), GR_Constants::EvenOdd));
    // A point on a stroke is in no contour.
    EXPECT_FALSE(ring->IsContaining(GR_Point2d(20, 0), GR_Constants::NonZeroWinding));
    EXPECT_FALSE(hole->IsContaining(GR_Point2d(5, 0), GR_Constants::NonZeroWinding));
    EXPECT_EQ(m_layer->FindContainingContour({30, 0}), nullptr);

    double abscissa = 0.0;
    // The result is an x coordinate and not a distance: from (-12, 0) towards positive x the outer
    // circle is met at x = 20, which is 32 away. The crossings of the small circle at -5 and 5 are
    // not counted.
    EXPECT_TRUE(ring->IsContaining(GR_Point2d(-12, 0), GR_Constants::NonZeroWinding, &abscissa));
    // The ray meets the outer circle first: the small circle is a component of its own.
    EXPECT_EQ(abscissa, 20.0);
}

TEST_F(LayerTopologyTest, CirclesTouchingAtAJointFormOneComponent)
{
    GR_VectorStroke* left = AddCircle({0, 0}, 10, m_red, {}, 0.0);
    // Starting at pi puts this circle's joint at 20 - 10 = 10 on the x axis, the same point where
    // the left circle starts at angle 0. With the default angle the joint would be at (30, 0) and
    // the two strokes would share no end point.
    GR_VectorStroke* right = AddCircle({20, 0}, 10, m_blue, {}, std::numbers::pi);
    ASSERT_EQ(m_layer->GetJoints().size(), 1u);
    // Both ends of each closed circle meet at the shared point, so two strokes give degree 4.
    EXPECT_EQ(GR_StrokeAccess(left, 0).GetJointDegree(), 4);

    ASSERT_EQ(m_layer->GetComponents().size(), 1u);
    const GR_Component* component = m_layer->GetComponents()[0];
    ASSERT_EQ(component->GetInnerContours().size(), 2u);
    // Neither circle was given a side 1 colour, so the outline that runs along those outer sides
    // reports an empty pointer.
    EXPECT_EQ(component->GetOutlineContour()->GetInsideColor(), UT_SharedPtr<GR_Color>());
    EXPECT_EQ(m_layer->FindContainingContour({0, 0})->GetInsideColor(), m_red);
    EXPECT_EQ(m_layer->FindContainingContour({20, 0})->GetInsideColor(), m_blue);

    GR_StrokeSet outlineStrokes;
    component->GetOutlineContour()->GetContourStrokes(outlineStrokes);
    // Compared as a set, so the order in which the outline passes the two circles does not matter.
    EXPECT_EQ(outlineStrokes, (GR_StrokeSet{left, right}));
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, ChordSplitsACircleIntoTwoFaces)
{
    AddPath(MakeArcPath({0, 0}, 10, 0, std::numbers::pi), m_red, m_blue);
    AddPath(MakeArcPath({0, 0}, 10, std::numbers::pi, 2 * std::numbers::pi), m_red, m_blue);
    // Its ends coincide with the points where the two arcs meet, so all three strokes form one
    // component with two faces above and below the chord.
    AddPath(MakePolylinePath({{-10, 0}, {10, 0}}), m_blue, m_red);
    ASSERT_EQ(m_layer->GetComponents().size(), 1u);
    // One outline around the whole circle plus the two half discs.
    EXPECT_EQ(m_layer->GetContours().size(), 3u);
    EXPECT_EQ(InnerContours().size(), 2u);
    EXPECT_NE(m_layer->FindContainingContour({0, 5}), m_layer->FindContainingContour({0, -5}));
    // The centre lies on the chord itself, and a point on a stroke belongs to neither face.
    EXPECT_EQ(m_layer->FindContainingContour({0, 0}), nullptr);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, StrokeStickingIntoAFaceLiesTwiceOnItsContour)
{
    AddCircle({0, 0}, 10, m_red);
    // Begins at the circle's joint (10, 0) and ends free at (4, 0) inside the disc, so it connects
    // to the circle without dividing its face.
    GR_VectorStroke* stick = AddPath(MakePolylinePath({{10, 0}, {4, 0}}));
    // No other stroke end lies at (4, 0), so turning right from the free end leads back to that
    // same end.
    EXPECT_EQ(GR_StrokeAccess(stick, 1).GetRightTurn(), GR_StrokeAccess(stick, 1));

    ASSERT_EQ(InnerContours().size(), 1u);
    const GR_Contour* face = InnerContours()[0];
    int visits = 0;
    // The walk goes along one side of the stick to its free end and back along the other, so the
    // stick is passed twice.
    face->ForEachStrokeEnd([&](const GR_StrokeAccess& end) { visits += end.GetStroke() == stick ? 1 : 0; });
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(m_layer->FindContour(GR_StrokeAccess(stick, 0)), face);
    EXPECT_EQ(m_layer->FindContour(GR_StrokeAccess(stick, 1)), face);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, TopologyIsDroppedByEditsAndRebuiltOnQuery)
{
    GR_VectorStroke* circle = AddCircle({0, 0}, 10, m_red);
    // GetBox does not build the topology by itself: it is still empty although a stroke is
    // present, and needs the explicit UpdateTopology that follows.
    EXPECT_TRUE(m_layer->GetBox().IsEmpty());
    m_layer->UpdateTopology();
    EXPECT_EQ(m_layer->GetBox().GetMax().x, 10.0);
    ASSERT_TRUE(m_layer->Erase(circle));
    // Has to be asked before GetContours, which would build the topology again and make this check
    // fail.
    EXPECT_FALSE(m_layer->IsTopologyBuilt());
    EXPECT_TRUE(m_layer->GetContours().empty());
    // Erase takes the stroke out of the layer without destroying it, so the caller must delete it.
    delete circle;
}

TEST_F(LayerTopologyTest, ContourAndComponentLookupsAgreeWithTheWalksAndFollowEdits)
{
    // Rings, nested rings and sticks: every end must be found on the contour whose walk passes it, every stroke in
    // the component that holds it.
    std::vector<GR_VectorStroke*> rings;
    // Centres 60 apart with radius 20 leave gaps of 20, so all rings start as separate components.
    // Even rings hold a circle of radius 8; rings 0, 3, 6 and 9 get a stick from 20 to 12 right of
    // the centre, which stops 4 short of that circle.
    for (int i = 0; i < 12; ++i) {
        const GR_Point2d centre(60.0 * i, 0.0);
        rings.push_back(AddCircle(centre, 20, m_red));
        if (i % 2 == 0)
            AddCircle(centre, 8, m_blue, m_red);
        if (i % 3 == 0)
            AddPath(MakePolylinePath({{centre.x + 20, 0}, {centre.x + 12, 0}}));
    }
    auto checkAgainstWalks = [this] {
        for (const GR_Contour* contour : m_layer->GetContours()) {
            contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
                const GR_Contour* found = m_layer->FindContour(end);
                // A failed ASSERT returns from this inner lambda alone, which spares the null
                // pointer below while the walk carries on with the next end.
                ASSERT_NE(found, nullptr);
                bool passes = false;
                // Walks the found contour in full and compares ends, so the lookup is checked
                // against an independent route and not against its own pointer.
                found->ForEachStrokeEnd([&](const GR_StrokeAccess& walked) { passes = passes || walked == end; });
                EXPECT_TRUE(passes);
                EXPECT_EQ(m_layer->FindComponent(end.GetStroke()), found->GetComponent());
            });
        }
    };
    checkAgainstWalks();

    // A bridge between the first two rings' starting points joins them into one component; the answers after it
    // are the new topology's.
    EXPECT_NE(m_layer->FindComponent(rings[0]), m_layer->FindComponent(rings[1]));
    // Starts at ring 0's joint (20, 0), rises to y = 40, well above the ring tops at y = 20, and
    // comes down on ring 1's joint at 60 + 20 = 80. It meets the rings at these two points only.
    AddPath(MakePolylinePath({{20, 0}, {20, 40}, {80, 40}, {80, 0}}));
    // Fetched after the bridge is added, because that edit drops the components found before.
    const GR_Component* joined = m_layer->FindComponent(rings[0]);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(m_layer->FindComponent(rings[1]), joined);
    checkAgainstWalks();
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTopologyTest, QueriesAboutStrokesOfAnotherLayerFindNothing)
{
    GR_VectorStroke* mine = AddCircle({0, 0}, 10);
    GR_Layer* other = AddLayerOnTop(m_drawing);
    // Has the same geometry as the circle on the first layer, so a lookup that went by position
    // instead of by stroke would wrongly find something.
    GR_VectorStroke* theirs = AddStroke(*other, MakeStrokeData(MakeCirclePath({0, 0}, 10)));
    EXPECT_NE(m_layer->FindComponent(mine), nullptr);
    EXPECT_EQ(m_layer->FindComponent(theirs), nullptr);
    EXPECT_EQ(m_layer->FindContour(GR_StrokeAccess(theirs, 0)), nullptr);
    EXPECT_EQ(m_layer->FindComponent(nullptr), nullptr);
}

TEST_F(LayerTopologyTest, ContourBoxesHoldTheirPathsPointsAndInnerBoxesTheirBoundaryPoints)
{
    // A ring of lines and a bowed cubic, far from a ring of lines only: the cubic's control points reach beyond
    // every boundary point, the lines' points are all boundary points.
    GR_BezierPath2d bowed;
    // The flag is true for the two end points of the cubic and false for the two control points
    // between them.
    bowed.Append({40, 0}, true);
    bowed.Append({60, -20}, false);
    bowed.Append({80, -20}, false);
    bowed.Append({100, 0}, true);
    AddPath(bowed);
    // Runs back from the cubic's end (100, 0) to its start (40, 0), which closes the ring; with
    // the separate rectangle that makes two components of two contours each.
    AddPath(MakePolylinePath({{100, 0}, {100, 30}, {40, 30}, {40, 0}}));
    AddPath(MakeRectanglePath(200, 0, 230, 10));
    ASSERT_EQ(m_layer->GetContours().size(), 4u);
    for (const GR_Contour* contour : m_layer->GetContours()) {
        GR_Box2d box;
        GR_Box2d inner;
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
            // The control box takes in the off-curve points, so it reaches y = -20 although the
            // curve itself dips only to -15. It is a cheap outer bound, not a tight one.
            box.Add(end.GetStroke()->GetPath().GetControlBox());
            inner.Add(end.GetStroke()->GetPath().GetBoundaryBox());
        });
        EXPECT_EQ(contour->GetBox().GetMin(), box.GetMin());
        EXPECT_EQ(contour->GetBox().GetMax(), box.GetMax());
        EXPECT_EQ(contour->GetInnerBox().GetMin(), inner.GetMin());
        EXPECT_EQ(contour->GetInnerBox().GetMax(), inner.GetMax());
        // Picks out the two contours of the bowed ring. Their inner box begins at y = 0, where the
        // end points lie, while for the rectangle both boxes begin at the same y.
        const bool curved = contour->GetBox().GetMin().y < 0.0;
        EXPECT_EQ(contour->GetInnerBox().GetMin().y, curved ? 0.0 : contour->GetBox().GetMin().y);
    }
}

TEST_F(LayerTopologyTest, ComponentLineLiesJustInsideTheLeftSideOfAWideInnerBox)
{
    AddPath(MakePolylinePath({{0, 0}, {40, 0}, {40, 10}, {0, 10}, {0, 0}}), m_red);
    GR_Segment2d line;
    bool vertical = false;
    ASSERT_TRUE(m_layer->GetComponents()[0]->GetLineThrough(line, vertical));
    EXPECT_TRUE(vertical);
    // The box is 40 wide and 10 high, so the line is vertical. It sits one FineStep right of the
    // left side and runs from -1 to 11, one unit past the box at both ends, so it crosses the top
    // and bottom edges instead of running along the left one.
    EXPECT_EQ(line.m_start, GR_Point2d(GR_Grid::FineStep, -1));
    EXPECT_EQ(line.m_end, GR_Point2d(GR_Grid::FineStep, 11));
    EXPECT_EQ(InnerContours().at(0)->GetInsideColor(), m_red);
}

TEST_F(LayerTopologyTest, ContourAgainstPaths)
{
    AddCircle({0, 0}, 10, m_red);
    const GR_Contour* face = InnerContours().at(0);
    // The four paths cover the possible positions against a radius of 10: a square around the
    // circle, a triangle far away, a triangle whose corners are at most about 2.8 from the centre,
    // and a line that leaves through (10, 0).
    const GR_BezierPath2d around = MakePolylinePath({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}});
    const GR_BezierPath2d far = MakePolylinePath({{50, 50}, {60, 50}, {60, 60}, {50, 50}});
    const GR_BezierPath2d within = MakePolylinePath({{-2, -2}, {2, -2}, {2, 2}, {-2, -2}});
    const GR_BezierPath2d crossing = MakePolylinePath({{0, 0}, {30, 0}});

    // IsInside asks whether the contour lies within the path; IsContaining below asks the reverse,
    // so the same pair of shapes gives opposite answers.
    EXPECT_TRUE(face->IsInside(around, GR_Constants::NonZeroWinding));
    EXPECT_FALSE(face->IsInside(within, GR_Constants::NonZeroWinding));
    EXPECT_TRUE(face->IsOutside(far, GR_Constants::NonZeroWinding));
    EXPECT_FALSE(face->IsOutside(around, GR_Constants::NonZeroWinding));
    EXPECT_TRUE(face->IsContaining(within, GR_Constants::NonZeroWinding));
    EXPECT_FALSE(face->IsContaining(crossing, GR_Constants::NonZeroWinding));
    // An empty path counts as not contained.
    EXPECT_FALSE(face->IsContaining(GR_BezierPath2d(), GR_Constants::NonZeroWinding));

    std::vector<GR_Segment2d::Intersection> crossings;
    // At y = 0.5 the line cuts the circle near x = -9.99 and 9.99, clear of the joint at (10, 0),
    // so exactly two crossings are expected.
    const GR_Segment2d across(GR_Point2d(-30, 0.5), GR_Point2d(30, 0.5), GR_Constants::Closed, GR_Constants::Closed);
    EXPECT_EQ(face->GetIntersections(across, crossings), 2);
}

TEST_F(LayerTopologyTest, ContourColoursFollowTheWalk)
{
    AddCircle({0, 0}, 20);
    AddCircle({0, 0}, 5);
    const GR_Contour* ring = m_layer->FindContainingContour({12, 0});
    // Colours the ring's side of the outer circle and the facing side of the small one. It stops
    // there: the face inside the small circle keeps its empty colour.
    ring->SetContourAndChildrenColor(m_red);
    EXPECT_EQ(ring->GetInsideColor(), m_red);
    // The child's outline is the outer side of the small circle, which faces the ring.
    const GR_Component* child = ring->GetChildren().at(0);
    EXPECT_EQ(child->GetOutlineContour()->GetInsideColor(), m_red);
    EXPECT_EQ(child->GetInnerContours().at(0)->GetInsideColor(), UT_SharedPtr<GR_Color>());
}

TEST_F(LayerTopologyTest, OpacityComesFromThePalettesOfTheContext)
{
    TestPalettes palettes;
    palettes.AddSolid(11, CM_Rgba(10, 20, 30, 255));
    palettes.AddSolid(12, CM_Rgba(10, 20, 30, 128));
    CGraphicOps context(nullptr);
    // The context gets a pointer to the palettes, which are declared first and therefore outlive
    // it.
    context.AttachPalettes(&palettes);

    AddCircle({0, 0}, 20, m_red);
    AddCircle({0, 0}, 5, m_blue, m_red);
    AddCircle({100, 0}, 5);
    const GR_Contour* ring = m_layer->FindContainingContour({12, 0});
    const GR_Contour* hole = m_layer->FindContainingContour({0, 0});
    // The ring is opaque itself, but the semi-transparent hole inside it is not.
    EXPECT_FALSE(hole->IsOpaque(context));
    EXPECT_FALSE(ring->IsOpaque(context));
    // Recolouring keeps the topology, so ring and hole stay usable. With the hole at alpha 255
    // nothing inside the ring is translucent any more and the ring becomes opaque as well.
    hole->SetContourColor(m_red);
    EXPECT_TRUE(ring->IsOpaque(context));
    EXPECT_TRUE(m_layer->GetComponents()[0]->IsOpaque(context));
    // Puts the translucent colour back, since the box queried next would otherwise have no
    // semi-transparent contour to cover.
    hole->SetContourColor(m_blue);

    const GR_Box2d semi = m_layer->GetSemiTransparentContourBox(context);
    // Just the hole of radius 5 counts; the ring has an opaque colour of its own and does not
    // widen the box to 20.
    EXPECT_EQ(semi.GetMin(), GR_Point2d(-5, -5));
    EXPECT_EQ(semi.GetMax(), GR_Point2d(5, 5));
    // The uncoloured circle at (100, 0) adds nothing to either box.
    const GR_Box2d coloured = m_layer->GetColoredContourBox();
    EXPECT_EQ(coloured.GetMin(), GR_Point2d(-20, -20));
    EXPECT_EQ(coloured.GetMax(), GR_Point2d(20, 20));
}

TEST(BezierAccessTest, TurnsAcrossInnerEndPointsGoToTheNeighbouringCurve)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    GR_VectorStroke* stroke =
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}})));
    const GR_StrokeAccess last(stroke, 1);
    const GR_StrokeAccess first(stroke, 0);
    // Five points give four lines, numbered 0 to 3. Curve 2 runs from (10, 10) to (20, 10) and
    // curve 3 from there to (20, 20), so these two accesses name the same point from either side.
    const GR_BezierAccess endOfCurve2(last, 2);
    const GR_BezierAccess startOfCurve3(first, 3);

    EXPECT_EQ(endOfCurve2.GetRightTurn(), startOfCurve3);
    EXPECT_EQ(startOfCurve3.GetRightTurn(), endOfCurve2);
    // Just two curve ends meet at an inner point, so left and right turns lead to the same
    // neighbour.
    EXPECT_EQ(startOfCurve3.GetLeftTurn(), endOfCurve2);
    EXPECT_EQ(endOfCurve2.GetJointDegree(), 2);
    EXPECT_EQ(endOfCurve2.GetJointPosition(), GR_Point2d(20, 10));
    EXPECT_FALSE(endOfCurve2.IsStrokeExtremity());

    // Without an index the access takes the curve at the given stroke end, here the last one, 3.
    const GR_BezierAccess tail(last);
    EXPECT_EQ(tail.GetBezierIndex(), 3u);
    EXPECT_TRUE(tail.IsStrokeExtremity());
    EXPECT_EQ(tail.GetRightTurn(), tail);
    EXPECT_EQ(tail.GetControlPoint(), GR_Point2d(20, 20));
    EXPECT_EQ(tail.GetDegree(), 1);
    EXPECT_EQ(tail.GetNumBezier(), 4);
    EXPECT_TRUE(tail.IsSameBezier(tail.GetOtherExtremity()));
}

// The topology of one scene built with its strokes at ascending and at descending heap addresses: the results must
// name the same strokes, as nothing may follow where the allocator put them.
struct Placement
{
    std::vector<int> contourStarts; // creation index * 2 + extremity of each contour's start, in list order
    std::vector<bool> outlines;
};

// Builds a fixed scene in one array of slots, filled forwards or backwards, and records its
// contours as creation indices. Pointers could not be compared between two runs; indices can.
Placement BuildScene(bool reversedAddresses)
{
    // Raw bytes with the stroke's size and alignment, so that the caller chooses the address and
    // runs constructor and destructor by hand.
    struct Slot
    {
        alignas(GR_VectorStroke) unsigned char bytes[sizeof(GR_VectorStroke)];
    };
    constexpr int kCount = 4;
    Slot storage[kCount];
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    // Both large circles and the stick meet at (20, 0) and form one component with an outline and
    // two faces. The circle of radius 5 touches nothing and adds an outline and a face, five
    // contours in all.
    const GR_BezierPath2d paths[kCount] = {MakeCirclePath({0, 0}, 20), MakeCirclePath({0, 0}, 5),
                                           MakeCirclePath({40, 0}, 20, std::numbers::pi),
                                           MakePolylinePath({{20, 0}, {10, 0}})};
    GR_VectorStroke* strokes[kCount];
    for (int i = 0; i < kCount; ++i) {
        // Reversed, stroke 0 goes to slot 3 and stroke 3 to slot 0; the insertion order stays the
        // same, so the addresses are all that differs.
        Slot& slot = storage[reversedAddresses ? kCount - 1 - i : i];
        strokes[i] = new (slot.bytes) GR_VectorStroke(MakeStrokeData(paths[i]), layer);
        layer->Insert(strokes[i]);
    }
    Placement placement;
    for (const GR_Contour* contour : layer->GetContours()) {
        const GR_StrokeAccess start = contour->GetStartAccess();
        const int index = static_cast<int>(std::find(strokes, strokes + kCount, start.GetStroke()) - strokes);
        // Packs stroke and end into one number: the end with extremity 1 of stroke 2 becomes 2 * 2
        // + 1 = 5.
        placement.contourStarts.push_back(index * 2 + start.GetExtremity());
        placement.outlines.push_back(contour->IsOutlineContour());
    }
    EXPECT_TRUE(LayerInvariantsHold(*layer));
    for (GR_VectorStroke* stroke : strokes) {
        // Must come before the destructor call, and both before the drawing goes out of scope: the
        // slots are not separate heap blocks, so the layer must not be left holding these strokes.
        layer->Erase(stroke);
        stroke->~GR_VectorStroke();
    }
    return placement;
}

TEST(LayerTopologyDeterminismTest, TopologyDoesNotDependOnHeapAddresses)
{
    const Placement ascending = BuildScene(false);
    const Placement descending = BuildScene(true);
    EXPECT_EQ(ascending.contourStarts, descending.contourStarts);
    EXPECT_EQ(ascending.outlines, descending.outlines);
    // Guards against two equal but empty or incomplete results passing the comparisons above.
    EXPECT_EQ(ascending.contourStarts.size(), 5u);
}

} // namespace
