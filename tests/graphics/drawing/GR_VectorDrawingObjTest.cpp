/*
 * Exercises a vector drawing through its tree, store and query calls: nodes go in and out by
 * position, strokes enter through layers, and the results are read back as boxes, colours,
 * contours and drawn order. Each test starts with the fixture's own new drawing and adds a local
 * one where something must cross between two. Nodes, layers and text layers pass over as raw
 * pointers and are not deleted here once inserted, while a stroke taken out of its layer is
 * deleted by the test or put into another layer. A text layer with a fixed box and a renderer that
 * only notes pointers supply the text and drawing sides.
 */
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// A text layer with a fixed box that records draws.
class BoxTextLayer : public GR_TextLayerInterface
{
public:
    // The corners are kept as given, without sorting, so min must hold the smaller coordinates for
    // getTransfoBox to walk round the box properly.
    BoxTextLayer(const GR_Point2d& min, const GR_Point2d& max) : m_min(min), m_max(max) {}
    std::unique_ptr<GR_TextLayerInterface> Clone() const override
    {
        // Only the box goes into the clone; its node pointer is null and its placement is the
        // default one until someone sets them.
        return std::make_unique<BoxTextLayer>(m_min, m_max);
    }
    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
    bool cleanUp() override { return false; }
    // The node is remembered but not owned. TextTreeHoldsTextNodesApartFromLayers reads it back to
    // see that wrapping the layer in a node made this call.
    void SetTextNode(GR_TextNode* node) override { m_node = node; }
    GR_TextNode* GetTextNode() const override { return m_node; }
    void getTransfoBox(GR_Point2d* corners) const override
    {
        // The four corners go round the box from min, so the caller must pass room for four
        // points. A box from (100, 100) to (120, 110) gives (100, 100), (120, 100), (120, 110),
        // (100, 110).
        corners[0] = m_min;
        corners[1] = GR_Point2d(m_max.x, m_min.y);
        corners[2] = m_max;
        corners[3] = GR_Point2d(m_min.x, m_max.y);
    }
    GR_VectorDrawingObj* getDrawing(CGraphicOps*) override { return nullptr; }
    void Draw(CGraphicOps&) const override {}
    void DrawImage(CGraphicOps&) const override {}
    const GR_Matrix2x3& getTransform() const override { return m_placement; }

private:
    // getTransform returns a reference to this member, so the matrix has to live as long as the
    // layer and cannot be a local value.
    GR_Matrix2x3 m_placement;
    GR_Point2d m_min;
    GR_Point2d m_max;
    GR_TextNode* m_node = nullptr;
};

// Writes down what it is asked to draw.
class RecordingRenderer : public GR_RendererAdaptor
{
public:
    // Pointers are noted in call order and compared by address later, so the layers must outlive
    // the comparison. Text goes to a list of its own.
    void DrawVector(CGraphicOps&, const GR_Layer* layer) override { m_drawn.push_back(layer); }
    void DrawImage(CGraphicOps&, BM_QDTBitmap*) override {}
    void DrawText(CGraphicOps&, const GR_TextLayerInterface* textLayer) override { m_texts.push_back(textLayer); }

    std::vector<const GR_Layer*> m_drawn;
    std::vector<const GR_TextLayerInterface*> m_texts;
};

// A plain node with no layer of its own serves as a group. The caller owns it until an insertion
// succeeds.
UT_Node* NewGroup()
{
    return new UT_Node();
}

class VectorDrawingTest : public ::testing::Test
{
protected:
    GR_VectorDrawingObj m_drawing;
};

TEST_F(VectorDrawingTest, FirstInsertionAtTheBottomMakesTheRoot)
{
    // A new drawing has no root node. The first insertion makes one, and the leading 0 of a
    // position names it, so {0, 0} means the root's first child.
    EXPECT_EQ(m_drawing.GetRootnode(), nullptr);
    auto* first = new GR_LayerNode(new GR_Layer(&m_drawing, GR_Layer::GeneralLayer));
    ASSERT_TRUE(m_drawing.InsertNodeAt(Position({0, 0}), *first));
    ASSERT_NE(m_drawing.GetRootnode(), nullptr);
    EXPECT_EQ(m_drawing.GetRootnode()->GetFirstChild(), first);

    // A second node at [0, 0] goes below the first: the first child is the bottom.
    auto* second = new GR_LayerNode(new GR_Layer(&m_drawing, GR_Layer::PencilLayer));
    ASSERT_TRUE(m_drawing.InsertNodeAt(Position({0, 0}), *second));
    EXPECT_EQ(m_drawing.GetBottomLayerNode(), second);
    EXPECT_EQ(m_drawing.GetTopLayerNode(), first);
    EXPECT_EQ(m_drawing.GetLayerCount(), 2);
    // The unsigned overload counts layers from the bottom and gives null past the end, here for
    // index 2 of two layers. The position overload follows the tree instead, so {0, 1} is the
    // root's second child.
    EXPECT_EQ(m_drawing.GetLayerAt(0u), second->GetLayer());
    EXPECT_EQ(m_drawing.GetLayerAt(1u), first->GetLayer());
    EXPECT_EQ(m_drawing.GetLayerAt(2u), nullptr);
    EXPECT_EQ(m_drawing.GetLayerAt(Position({0, 1})), first->GetLayer());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(VectorDrawingTest, InsertionPastTheLastChildIsRefusedWithoutChange)
{
    AddLayerOnTop(m_drawing);
    const GR_DrawingObjModif stamp = m_drawing.GetModificationStamp();
    // With the flag cleared and the stamp kept, a refused insertion that still marked the drawing
    // would show in either of the two.
    m_drawing.SetDrawingModified(false);
    // A refused insertion leaves the node with its caller, so the unique_ptr must still own it
    // after every attempt.
    std::unique_ptr<UT_Node> node(NewGroup());
    // The root has one child, so only {0, 0} and {0, 1} are free to insert at. {0, 2} would leave
    // a gap, {0, 0, 1} asks for a second child where there is no first, {0, 5, 0} names a parent
    // that does not exist, and {0} is the root itself.
    for (const UT_NodePosition& bad : {Position({0, 2}), Position({0, 0, 1}), Position({0, 5, 0}), Position({0})}) {
        EXPECT_FALSE(m_drawing.InsertNodeAt(bad, *node));
        EXPECT_EQ(node->GetParent(), nullptr);
    }
    EXPECT_FALSE(m_drawing.IsDrawingModified());
    EXPECT_EQ(m_drawing.GetModificationStamp(), stamp);
    EXPECT_EQ(m_drawing.GetRootnode()->CountImmediateChildren(), 1);
}

TEST_F(VectorDrawingTest, GroupsNestLayersInLeafOrder)
{
    GR_Layer* bottom = AddLayerOnTop(m_drawing);
    UT_Node* group = NewGroup();
    ASSERT_TRUE(m_drawing.InsertNodeAt(Position({0, 1}), *group));
    auto* inner = new GR_LayerNode(new GR_Layer(&m_drawing, GR_Layer::GeneralLayer));
    // The position runs through the group just inserted at {0, 1}. In leaf order this layer must
    // come after the bottom one and before the one added next, although it sits one level deeper.
    ASSERT_TRUE(m_drawing.InsertNodeAt(Position({0, 1, 0}), *inner));
    GR_Layer* top = AddLayerOnTop(m_drawing);

    EXPECT_EQ(m_drawing.GetLayerCount(), 3);
    EXPECT_EQ(m_drawing.GetBottomLayer(), bottom);
    EXPECT_EQ(m_drawing.GetLayerAt(1u), inner->GetLayer());
    EXPECT_EQ(m_drawing.GetTopLayer(), top);
    EXPECT_EQ(m_drawing.GetNodeAt(Position({0, 1, 0})), inner);
    // A group is found by its position but has no layer, so the layer lookup gives null. An empty
    // position names no node, not even the root.
    EXPECT_EQ(m_drawing.GetLayerAt(Position({0, 1})), nullptr);
    EXPECT_EQ(m_drawing.GetNodeAt(UT_NodePosition()), nullptr);
}

TEST_F(VectorDrawingTest, ErasingTheOnlyLayerNodeDeletesTheRoot)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeCirclePath({0, 0}, 10)));
    // One erase has to carry through: the stroke gives up its path, which empties the store, and
    // the root left without children goes as well.
    ASSERT_TRUE(m_drawing.Erase(layer->GetLayerNode()));
    EXPECT_EQ(m_drawing.GetRootnode(), nullptr);
    EXPECT_EQ(m_drawing.GetBottomLayerNode(), nullptr);
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
}

TEST_F(VectorDrawingTest, ErasingANodeOfNoTreeIsRefused)
{
    AddLayerOnTop(m_drawing);
    GR_VectorDrawingObj other;
    GR_Layer* foreign = AddLayerOnTop(other);
    std::unique_ptr<UT_Node> loose(NewGroup());
    // Three nodes this drawing does not hold: none at all, one in the tree of another drawing, and
    // one without a parent. Each is refused, and both drawings keep their single layer.
    EXPECT_FALSE(m_drawing.Erase(static_cast<UT_Node*>(nullptr)));
    EXPECT_FALSE(m_drawing.Erase(foreign->GetLayerNode()));
    EXPECT_FALSE(m_drawing.Erase(loose.get()));
    EXPECT_EQ(other.GetLayerCount(), 1);
    EXPECT_EQ(m_drawing.GetLayerCount(), 1);
}

TEST_F(VectorDrawingTest, EveryTreeEditMarksTheDrawingAndRenewsItsStamp)
{
    GR_DrawingObjModif stamp = m_drawing.GetModificationStamp();
    EXPECT_FALSE(m_drawing.IsDrawingModified());
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    EXPECT_TRUE(m_drawing.IsDrawingModified());
    EXPECT_NE(m_drawing.GetModificationStamp(), stamp);

    // The stamp is taken again and the flag cleared, so that the erase is judged alone and not by
    // what the insertion left behind.
    stamp = m_drawing.GetModificationStamp();
    m_drawing.SetDrawingModified(false);
    ASSERT_TRUE(m_drawing.Erase(layer->GetLayerNode()));
    EXPECT_TRUE(m_drawing.IsDrawingModified());
    EXPECT_NE(m_drawing.GetModificationStamp(), stamp);
}

TEST_F(VectorDrawingTest, TextTreeHoldsTextNodesApartFromLayers)
{
    auto* text = new GR_TextNode(new BoxTextLayer({100, 100}, {120, 110}));
    ASSERT_TRUE(m_drawing.InsertTextNodeAt(Position({0, 0}), *text));
    EXPECT_EQ(text->GetTextLayer()->GetTextNode(), text);
    EXPECT_EQ(m_drawing.GetBottomTextNode(), text);
    EXPECT_EQ(m_drawing.GetTopTextNode(), text);
    // The text tree has a root of its own, so a drawing with text alone still counts no layers.
    EXPECT_EQ(m_drawing.GetLayerCount(), 0);
    EXPECT_EQ(m_drawing.GetTextNodeAt(Position({0, 0})), text);

    // With no strokes present, the drawing's box is exactly the four corners the text layer
    // reports.
    const GR_Box2d box = m_drawing.GetBox();
    EXPECT_EQ(box.GetMin(), GR_Point2d(100, 100));
    EXPECT_EQ(box.GetMax(), GR_Point2d(120, 110));

    ASSERT_TRUE(m_drawing.Erase(text));
    EXPECT_EQ(m_drawing.GetTextRootnode(), nullptr);
}

TEST_F(VectorDrawingTest, PathsThatMeetOnTheGridShareOneStoredPath)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    // The x values 1.0 and 1.0003 fall on the same grid point, so the second stroke must find the
    // entry of the first instead of adding one.
    GR_VectorStroke* a = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{1.0, 0}, {1.0, 10}, {5, 10}})));
    GR_VectorStroke* b = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{1.0003, 0}, {1.0, 10}, {5, 10}})));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(&a->GetPath(), &b->GetPath());
    ASSERT_EQ(m_drawing.GetPathStore().size(), 1u);
    // The store maps a path to the set of strokes using it: one path here, two users.
    EXPECT_EQ(m_drawing.GetPathStore().begin()->second.size(), 2u);

    // Erasing one of two users keeps the path; erasing the last deletes it.
    ASSERT_TRUE(layer->Erase(a));
    // Erasing from the layer only takes the stroke out; it then belongs to the caller, who has to
    // delete it.
    delete a;
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u);
    ASSERT_TRUE(layer->Erase(b));
    delete b;
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
}

// A stroke's geometry group is the store entry of its shape: the same set a search of the store by shape finds, in
// its own drawing, also after the path moved into the store of another drawing.
TEST_F(VectorDrawingTest, AStrokeNamesTheGeometryGroupItsStoreHoldsForItsShape)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    GR_VectorStroke* a = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{1.0, 0}, {1.0, 10}, {5, 10}})));
    GR_VectorStroke* b = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{1.0003, 0}, {1.0, 10}, {5, 10}})));
    GR_VectorStroke* lone = AddStroke(*layer, MakeStrokeData(MakePolylinePath({{20, 0}, {30, 10}})));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(lone, nullptr);
    // Looks the stroke up by shape in the store of its path's owner and returns the address of the
    // set. Comparing addresses shows that it is the same set, which equal contents would not; null
    // means the shape is not stored.
    const auto storeEntryOf = [](const GR_VectorStroke* stroke) -> const GR_StrokeSet* {
        const GR_VectorDrawingObj::PathStore& store = stroke->GetPathOwner()->GetPathStore();
        const auto entry = store.find(&stroke->GetPath());
        return entry == store.end() ? nullptr : &entry->second;
    };
    for (const GR_VectorStroke* stroke : {a, b, lone})
        EXPECT_EQ(&stroke->GetGeometryGroup(), storeEntryOf(stroke));
    EXPECT_EQ(a->GetGeometryGroup(), (GR_StrokeSet{a, b}));
    EXPECT_EQ(lone->GetGeometryGroup(), (GR_StrokeSet{lone}));

    GR_VectorDrawingObj target;
    GR_Layer* destination = AddLayerOnTop(target);
    // The order matters: the stroke leaves its layer, its path moves to the target's store, both
    // layer pointers change, and only then does the new layer take it, so that stroke, layer and
    // store name the same drawing at the insertion.
    ASSERT_TRUE(layer->Erase(b));
    target.Move(b);
    b->SetDestinationLayer(destination);
    b->SetCurrentLayer(destination);
    ASSERT_TRUE(destination->Insert(b));
    EXPECT_EQ(&b->GetGeometryGroup(), storeEntryOf(b));
    EXPECT_EQ(b->GetGeometryGroup(), (GR_StrokeSet{b}));
    // The shape now has an entry in both drawings, each listing its own user only.
    EXPECT_EQ(a->GetGeometryGroup(), (GR_StrokeSet{a}));
}

// Strokes, the paint tool's caches and the stored form's reference table hold stored paths by address, so a path
// must stay where it is, unchanged, while the store takes and drops entries all around it. Short paths keep their
// points inside the path, longer ones on the heap: both are watched.
TEST_F(VectorDrawingTest, AStoredPathStaysWhereItIsWhileTheStoreChangesAroundIt)
{
    // Two points for the first path and nine for the second, one for each way of keeping points
    // named above.
    const std::vector<GR_BezierPath2d> watchedPaths = {
        MakePolylinePath({{500, 0}, {505, 5}}),
        MakePolylinePath({{500, 0}, {501, 3}, {502, 0}, {503, 3}, {504, 0}, {505, 3}, {506, 0}, {507, 3}, {508, 0}}),
    };
    for (const GR_BezierPath2d& watchedPath : watchedPaths) {
        GR_VectorDrawingObj drawing;
        GR_Layer* layer = AddLayerOnTop(drawing);
        GR_VectorStroke* watched = AddStroke(*layer, MakeStrokeData(watchedPath));
        ASSERT_NE(watched, nullptr);
        const GR_BezierPath2d* address = &watched->GetPath();
        // The value is a copy, since the address alone would not reveal points that changed in
        // place.
        const GR_BezierPath2d value = watched->GetPath();

        // Shapes ordered before and after the watched one, added and then every other one erased.
        std::vector<GR_VectorStroke*> others;
        // The x values run from 0 to 1990 in steps of 10, on both sides of the watched path's 500,
        // and no two of the 200 shapes are equal.
        for (int i = 0; i < 200; ++i) {
            const double x = i * 10.0;
            others.push_back(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, 100}, {x + 5, 105}}))));
            ASSERT_NE(others.back(), nullptr);
        }
        // Even indexes go, 100 of the 200. With the watched path the store then holds 101.
        for (std::size_t i = 0; i < others.size(); i += 2) {
            ASSERT_TRUE(layer->Erase(others[i]));
            delete others[i];
        }

        EXPECT_EQ(&watched->GetPath(), address);
        EXPECT_EQ(watched->GetPath(), value);
        EXPECT_EQ(drawing.GetPathStore().size(), 101u);
        EXPECT_TRUE(DrawingInvariantsHold(drawing));
    }
}

TEST_F(VectorDrawingTest, StraightCubicsAreStoredAsLines)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    // Points 0, 3 and 6 lie on the curve and the others are control points: two cubics, from x 0
    // to 30 and from 30 to 60, with every point on one straight line.
    GR_BezierPath2d path;
    for (int i = 0; i <= 6; ++i)
        path.Append(GR_Point2d(i * 10.0, 0), i % 3 == 0);
    GR_VectorStroke* stroke = AddStroke(*layer, MakeStrokeData(path));
    ASSERT_NE(stroke, nullptr);
    // Each cubic becomes one line and the joint at x 30 stays, so seven points shrink to three and
    // the segment count remains two.
    EXPECT_EQ(stroke->GetPath().GetUniformDegree(), 1);
    EXPECT_EQ(stroke->GetPath().GetNumBezier(), 2u);
    EXPECT_EQ(stroke->GetPath().GetNumPoints(), 3u);
}

TEST_F(VectorDrawingTest, PathMovesIntoTheStoreOfAnotherDrawing)
{
    GR_Layer* source = AddLayerOnTop(m_drawing);
    GR_VectorDrawingObj target;
    GR_Layer* destination = AddLayerOnTop(target);
    // The stroke is not inserted into any layer, yet its path is already in the store of the
    // drawing that owns the layer passed in.
    auto stroke = std::make_unique<GR_VectorStroke>(MakeStrokeData(MakeCirclePath({0, 0}, 10)), source);
    // Copying a stroke shares the stored path by address. The copy is declared after both
    // drawings, so it is destroyed before the store that holds its path.
    auto copy = std::make_unique<GR_VectorStroke>(*stroke);
    EXPECT_EQ(&copy->GetPath(), &stroke->GetPath());

    target.Move(stroke.get());
    stroke->SetDestinationLayer(destination);
    stroke->SetCurrentLayer(destination);
    EXPECT_EQ(stroke->GetPathOwner(), &target);
    EXPECT_EQ(target.GetPathStore().size(), 1u);
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u); // the copy still uses it

    // The copy is made to use the path of the moved stroke, in the target's store. That takes away
    // the last user in the source drawing, whose store must then be empty.
    target.Copy(copy.get(), stroke.get());
    EXPECT_EQ(&copy->GetPath(), &stroke->GetPath());
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
    // The layer takes the stroke over here, while the copy stays outside any layer and dies with
    // its unique_ptr.
    ASSERT_TRUE(destination->Insert(stroke.release()));
    EXPECT_TRUE(DrawingInvariantsHold(target));
}

TEST_F(VectorDrawingTest, DeviceBoxOfAVectorDrawingIsEmpty)
{
    AddStroke(*AddLayerOnTop(m_drawing), MakeStrokeData(MakeCirclePath({0, 0}, 10)));
    // No renderer is needed to ask for the box. The world box is checked as well, to show that the
    // empty device box does not come from an empty drawing.
    CGraphicOps context(nullptr);
    EXPECT_TRUE(m_drawing.GetDeviceBBox(context).IsEmpty());
    EXPECT_FALSE(m_drawing.GetWorldBBox().IsEmpty());
}

TEST_F(VectorDrawingTest, ColourCoherence)
{
    EXPECT_TRUE(m_drawing.IsColorCoherent());
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    // Colour 4 goes on side 0, the inside of the circle; side 1 has no colour, as the outside of a
    // top-level component requires.
    GR_VectorStroke* circle = AddStroke(*layer, MakeStrokeData(MakeCirclePath({0, 0}, 10), MakeColor(4)));
    EXPECT_TRUE(m_drawing.IsColorCoherent());

    // The outside of a top-level component must stay uncoloured.
    circle->SetColor(GR_VectorStroke::Side1, MakeColor(5));
    EXPECT_FALSE(m_drawing.IsColorCoherent());
    // The outside colour is taken back, so the nested case starts from a coherent drawing again.
    circle->SetColor(GR_VectorStroke::Side1, UT_SharedPtr<GR_Color>());

    // A nested component's outline must carry the colour of the contour around it: the same object, not the id.
    UT_SharedPtr<GR_Color> ring = circle->GetColor(GR_VectorStroke::Side0);
    // Side 0 of the small circle has no colour and side 1 faces the ring, so side 1 must hold the
    // very object the large circle has on its inside.
    GR_VectorStroke* hole = AddStroke(*layer, MakeStrokeData(MakeCirclePath({0, 0}, 3), {}, ring));
    EXPECT_TRUE(m_drawing.IsColorCoherent());
    // MakeColor gives a new object with the same id 4, which is enough to break coherence.
    hole->SetColor(GR_VectorStroke::Side1, MakeColor(4));
    EXPECT_FALSE(m_drawing.IsColorCoherent());
}

TEST_F(VectorDrawingTest, ColoursOfLinesCountAsUsed)
{
    GR_Layer* fills = AddLayerOnTop(m_drawing);
    GR_Layer* lines = AddLayerOnTop(m_drawing);
    AddStroke(*fills, MakeStrokeData(MakeCirclePath({0, 0}, 10), MakeColor(4)));
    GR_StrokeData hair = MakeStrokeData(MakePolylinePath({{0, 0}, {10, 10}}));
    hair.m_lineStyle = GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(7), 0.0f);
    AddStroke(*lines, hair);
    GR_StrokeData boundary = MakeStrokeData(MakePolylinePath({{0, 0}, {-10, 10}}));
    // The line has an id and a width of 1, but its style draws nothing, so id 8 must not be
    // reported.
    boundary.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(8), 1.0f);
    AddStroke(*lines, boundary);

    EXPECT_TRUE(m_drawing.IsColorUsed(CM_ColorId_t(4)));
    EXPECT_TRUE(m_drawing.IsColorUsed(CM_ColorId_t(7)));
    // A line that draws nothing does not use its colour.
    EXPECT_FALSE(m_drawing.IsColorUsed(CM_ColorId_t(8)));
    EXPECT_FALSE(m_drawing.IsColorUsed(CM_ColorId_t(9)));

    // The list starts with a wrong layer in it and is used for both calls without being emptied,
    // so each call has to replace the contents and not append.
    std::vector<GR_Layer*> users{fills};
    m_drawing.GetLayersUsingColor(CM_ColorId_t(7), users);
    EXPECT_EQ(users, std::vector<GR_Layer*>{lines});
    m_drawing.GetLayersUsingColor(CM_ColorId_t(4), users);
    EXPECT_EQ(users, std::vector<GR_Layer*>{fills});
}

TEST_F(VectorDrawingTest, ContainingContourSkipsUncolouredRegionsOfHigherLayers)
{
    GR_Layer* bottom = AddLayerOnTop(m_drawing);
    GR_Layer* top = AddLayerOnTop(m_drawing);
    UT_SharedPtr<GR_Color> red = MakeColor(4);
    AddStroke(*bottom, MakeStrokeData(MakeCirclePath({0, 0}, 20), red));
    // This circle lies above the red one and has no colour on either side. The point (1, 1) is
    // inside both, so the search has to pass through the top layer to the one below.
    AddStroke(*top, MakeStrokeData(MakeCirclePath({0, 0}, 10)));

    const GR_Contour* found = m_drawing.FindContainingContour({1, 1});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetInsideColor(), red);
    EXPECT_EQ(found->GetStartAccess().GetStroke()->GetCurrentLayer(), bottom);
    // At x 50 the point is outside both circles, of radius 10 and 20, and no contour is found.
    EXPECT_EQ(m_drawing.FindContainingContour({50, 0}), nullptr);
}

TEST_F(VectorDrawingTest, IntersectionWithAPath)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeCirclePath({0, 0}, 10), MakeColor(4)));
    auto* text = new GR_TextNode(new BoxTextLayer({100, 100}, {120, 110}));
    ASSERT_TRUE(m_drawing.InsertTextNodeAt(Position({0, 0}), *text));

    struct Case
    {
        const char* name;
        GR_BezierPath2d path;
        bool touches;
    };
    // The first path closes round the circle and the text box without crossing either, and the
    // third touches no outline, only the coloured inside. The fourth crosses a text box from (100,
    // 100) to (120, 110). The fifth runs between circle and text, touching neither.
    const Case cases[] = {
        {"around everything", MakePolylinePath({{-50, -50}, {200, -50}, {200, 200}, {-50, 200}, {-50, -50}}), true},
        {"crossing the circle", MakePolylinePath({{0, -30}, {0, 30}}), true},
        {"inside the coloured face", MakePolylinePath({{1, 1}, {2, 2}}), true},
        {"across the text box", MakePolylinePath({{110, 90}, {110, 120}}), true},
        {"far away", MakePolylinePath({{50, 50}, {60, 60}}), false},
        {"empty", GR_BezierPath2d(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_drawing.IsIntersecting(c.path), c.touches) << c.name;
}

TEST_F(VectorDrawingTest, DrawHandsLayersThenTextToTheRenderer)
{
    GR_Layer* bottom = AddLayerOnTop(m_drawing);
    GR_Layer* top = AddLayerOnTop(m_drawing);
    auto* textLayer = new BoxTextLayer({0, 0}, {1, 1});
    auto* text = new GR_TextNode(textLayer);
    ASSERT_TRUE(m_drawing.InsertTextNodeAt(Position({0, 0}), *text));
    RecordingRenderer renderer;
    CGraphicOps context(&renderer);
    m_drawing.Draw(context);
    EXPECT_EQ(renderer.m_drawn, (std::vector<const GR_Layer*>{bottom, top}));
    EXPECT_EQ(renderer.m_texts, std::vector<const GR_TextLayerInterface*>{textLayer});
}

TEST_F(VectorDrawingTest, AllDataStrokesCopyEveryStrokeBottomToTop)
{
    GR_Layer* bottom = AddLayerOnTop(m_drawing);
    GR_Layer* top = AddLayerOnTop(m_drawing);
    UT_SharedPtr<GR_Color> red = MakeColor(4);
    GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}}), red);
    data.m_endFlag = true;
    // The top layer gets its stroke first, so bottom-to-top order in the result can come only from
    // the layers and not from the order of creation.
    AddStroke(*top, data);
    AddStroke(*bottom, MakeStrokeData(MakeCirclePath({0, 0}, 5)));

    // The list starts with a null entry; a size of 2 afterwards shows that old contents are
    // dropped.
    std::vector<GR_StrokeData*> strokes{nullptr};
    m_drawing.GetAllDataStrokes(strokes);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0]->m_path, bottom->GetStrokes().begin().operator*()->GetPath());
    EXPECT_EQ(strokes[1]->m_color[0], red);
    EXPECT_TRUE(strokes[1]->m_endFlag);
    EXPECT_FALSE(strokes[1]->m_startFlag);
    // The data strokes are copies that belong to the caller.
    for (GR_StrokeData* stroke : strokes)
        delete stroke;
}

TEST_F(VectorDrawingTest, ClearContentEmptiesEverything)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeCirclePath({0, 0}, 10)));
    // Mark and pivot both get values other than their defaults, so it can be seen that one is
    // reset and the other kept.
    m_drawing.SetSelfMergeMark(2);
    m_drawing.SetPivot({3, 4});
    m_drawing.ClearContent();
    EXPECT_EQ(m_drawing.GetRootnode(), nullptr);
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
    EXPECT_EQ(m_drawing.GetSelfMergeMark(), 0);
    EXPECT_TRUE(m_drawing.IsDrawingModified());
    // The pivot belongs to the level; clearing the content keeps it.
    EXPECT_TRUE(m_drawing.HasPivot());
}

} // namespace

// The drawing's box is asked for before any export or edit: it must not build every layer's topology for it, and
// must be the box the topology gives once built.
TEST_F(VectorDrawingTest, BoxLeavesTopologyUnbuiltAndMatchesTheBuiltOne)
{
    GR_Layer* lower = AddLayerOnTop(m_drawing);
    GR_Layer* upper = AddLayerOnTop(m_drawing);
    ASSERT_TRUE(lower && upper);
    // The circle reaches x -65 and y 35, the line of the other layer y -60 and x 90. Each layer
    // therefore sets two sides of the common box, and leaving one out would change it.
    ASSERT_TRUE(AddStroke(*lower, MakeStrokeData(MakeCirclePath({-40, 10}, 25), {}, {}, MakeHairLine(1))));
    ASSERT_TRUE(AddStroke(*upper, MakeStrokeData(MakePolylinePath({{30, -60}, {90, 5}}), {}, {}, MakeHairLine(1))));

    // The box must be asked for before UpdateTopology runs, or the two checks below would say
    // nothing. It is asked for again at the end, when the topology exists, and must not change.
    const GR_Box2d box = m_drawing.GetBox();
    EXPECT_FALSE(lower->IsTopologyBuilt());
    EXPECT_FALSE(upper->IsTopologyBuilt());

    lower->UpdateTopology();
    upper->UpdateTopology();
    GR_Box2d built = lower->GetBox();
    built.Add(upper->GetBox());
    EXPECT_EQ(box.GetMin(), built.GetMin());
    EXPECT_EQ(box.GetMax(), built.GetMax());
    EXPECT_EQ(m_drawing.GetBox().GetMin(), built.GetMin());
    EXPECT_EQ(m_drawing.GetBox().GetMax(), built.GetMax());
}
