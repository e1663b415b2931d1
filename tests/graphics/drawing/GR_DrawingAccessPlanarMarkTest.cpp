// The mark of a layer known to be planar: set by a bracket that searched every stroke it put in, cleared by every
// way strokes go in unsearched, so that a shortcut trusting it never meets an uncut crossing.
#include "DrawingAccessFixture.h"

#include "../support/DrawingRecords.h"

#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <memory>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class DrawingAccessPlanarMarkTest : public DrawingAccessTest
{
protected:
    // A visible line: one without style or colours separates nothing and would be cleaned away.
    static GR_StrokeData Hair(const GR_Point2d& a, const GR_Point2d& b)
    {
        return MakeStrokeData(MakePolylinePath({a, b}), {}, {}, MakeHairLine(1));
    }
    // Two lines crossing at (5, 5) and a stroke crossing itself at (5, 25), put in straight, uncut.
    GR_Layer* UncutLayer()
    {
        GR_Layer* layer = NewLayer();
        AddStroke(*layer, Hair({0, 0}, {10, 10}));
        AddStroke(*layer, Hair({0, 10}, {10, 0}));
        AddStroke(*layer,
                  MakeStrokeData(MakePolylinePath({{0, 20}, {10, 30}, {10, 20}, {0, 30}}), {}, {}, MakeHairLine(1)));
        return layer;
    }
    // The same two lines put in through a bracket: cut into four pieces.
    GR_Layer* SearchedLayer()
    {
        GR_Layer* layer = NewLayer();
        InsertInBracket(layer, Hair({0, 0}, {10, 10}));
        InsertInBracket(layer, Hair({0, 10}, {10, 0}));
        return layer;
    }
    // A new layer holding a copy of each stroke of the source, put in as planar inserts.
    GR_Layer* PlanarCopies(const GR_Layer* source)
    {
        GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        GR_Layer* copies = m_access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
        for (const GR_VectorStroke* stroke : source->GetStrokes())
            m_access.CopyPlanar(stroke, copies);
        edit.Commit();
        return copies;
    }
    GR_Layer* NewLayerMovedFrom(const GR_Layer* source)
    {
        GR_Layer* to = NewLayer();
        m_access.Move(source, to);
        return to;
    }
    GR_Layer* NewLayerCopiedFrom(const GR_Layer* source)
    {
        GR_Layer* to = NewLayer();
        m_access.Copy(source, to);
        return to;
    }
};

class DrawingAccessPlanarMarkTableTest;

struct MarkCase
{
    const char* name;
    // Builds the layer to look at in the fixture's drawing.
    GR_Layer* (*make)(DrawingAccessPlanarMarkTableTest& test);
    bool checked;
};

class DrawingAccessPlanarMarkTableTest : public DrawingAccessPlanarMarkTest,
                                         public ::testing::WithParamInterface<MarkCase>
{
public:
    using DrawingAccessPlanarMarkTest::Hair;
    using DrawingAccessPlanarMarkTest::NewLayer;
    using DrawingAccessPlanarMarkTest::NewLayerCopiedFrom;
    using DrawingAccessPlanarMarkTest::NewLayerMovedFrom;
    using DrawingAccessPlanarMarkTest::PlanarCopies;
    using DrawingAccessPlanarMarkTest::SearchedLayer;
    using DrawingAccessPlanarMarkTest::UncutLayer;
    GR_DrawingAccess& Access() { return m_access; }
    GR_VectorDrawingObj& Drawing() { return m_drawing; }
    void Insert(GR_Layer* layer, const GR_StrokeData& data) { InsertInBracket(layer, data); }
};

using Fixture = DrawingAccessPlanarMarkTableTest;

TEST_P(DrawingAccessPlanarMarkTableTest, LayerIsKnownPlanarExactlyWhenEveryStrokeWasSearched)
{
    const MarkCase& c = GetParam();
    GR_Layer* layer = c.make(*this);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->IsCheckedPlanar(), c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DrawingAccessPlanarMarkTableTest,
    ::testing::Values(
        MarkCase{"Empty", [](Fixture& t) { return t.NewLayer(); }, true},
        MarkCase{"SearchedInBrackets", [](Fixture& t) { return t.SearchedLayer(); }, true},
        MarkCase{"PutInStraight", [](Fixture& t) { return t.UncutLayer(); }, false},
        MarkCase{"PutInStraightBeforeAStroke",
                 [](Fixture& t) {
                     GR_Layer* layer = t.SearchedLayer();
                     auto stroke = std::make_unique<GR_VectorStroke>(Fixture::Hair({20, 0}, {30, 0}), layer);
                     if (layer->InsertBefore(stroke.get(), *layer->GetStrokes().begin()))
                         stroke.release();
                     return layer;
                 },
                 false},
        MarkCase{"PutInStraightAllAtOnce",
                 [](Fixture& t) {
                     GR_Layer* layer = t.NewLayer();
                     std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
                     strokes.push_back(std::make_unique<GR_VectorStroke>(Fixture::Hair({0, 0}, {10, 10}), layer));
                     layer->Insert(std::move(strokes));
                     return layer;
                 },
                 false},
        // A bracket searches its own strokes, never the crossing already there.
        MarkCase{"SearchedInsertIntoAnUncutLayer",
                 [](Fixture& t) {
                     GR_Layer* layer = t.UncutLayer();
                     t.Insert(layer, Fixture::Hair({20, 0}, {30, 0}));
                     return layer;
                 },
                 false},
        // Its strokes all go, but not before it is listed unmarked: when in doubt, the bracket leaves it so.
        MarkCase{"UncutLayerRefilledInOneBracket",
                 [](Fixture& t) {
                     GR_Layer* layer = t.UncutLayer();
                     GR_DrawingAccess::EditGuard edit(t.Access(), GR_DrawingAccess::TopologicalResolution);
                     for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
                         t.Access().Erase(stroke);
                     t.Access().Insert(Fixture::Hair({20, 0}, {30, 0}), layer);
                     edit.Commit();
                     return layer;
                 },
                 false},
        MarkCase{"ErasingFromASearchedLayer",
                 [](Fixture& t) {
                     GR_Layer* layer = t.SearchedLayer();
                     GR_DrawingAccess::EditGuard edit(t.Access(), GR_DrawingAccess::TopologicalResolution);
                     t.Access().Erase(layer->GetStrokeSnapshot().front());
                     edit.Commit();
                     return layer;
                 },
                 true},
        MarkCase{"PlanarCopiesOfASearchedLayer", [](Fixture& t) { return t.PlanarCopies(t.SearchedLayer()); }, true},
        MarkCase{"PlanarCopiesOfAnUncutLayer", [](Fixture& t) { return t.PlanarCopies(t.UncutLayer()); }, false},
        MarkCase{"MovedFromASearchedLayer", [](Fixture& t) { return t.NewLayerMovedFrom(t.SearchedLayer()); }, true},
        // Moved strokes are searched against each other but not each on its own: a crossing of a stroke with
        // itself comes along.
        MarkCase{"MovedFromAnUncutLayer", [](Fixture& t) { return t.NewLayerMovedFrom(t.UncutLayer()); }, false},
        // Copies are searched in full, among themselves and each on its own.
        MarkCase{"CopiedFromAnUncutLayer", [](Fixture& t) { return t.NewLayerCopiedFrom(t.UncutLayer()); }, true},
        MarkCase{"PastedStraight",
                 [](Fixture& t) {
                     const GR_Layer* source = t.SearchedLayer();
                     const UT_NodePosition position(source->GetLayerNode());
                     t.Access().PasteNodeAtPriv(position, *source->GetLayerNode());
                     return t.Drawing().GetLayerAt(position);
                 },
                 false}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// The mark is not stored: a layer read from a file starts unmarked, whatever wrote it.
TEST_F(DrawingAccessPlanarMarkTest, LayerReadBackStartsUnmarked)
{
    const GR_Layer* written = SearchedLayer();
    ASSERT_TRUE(written->IsCheckedPlanar());
    GR_VectorDrawingObj copy;
    ReadInto(copy, Written(m_drawing, 53), 53);
    ASSERT_EQ(copy.GetLayerCount(), 1);
    EXPECT_FALSE(copy.GetLayerAt(0u)->IsCheckedPlanar());
    EXPECT_EQ(copy.GetLayerAt(0u)->GetStrokeCount(), written->GetStrokeCount());
}

// A source not known to be planar is searched in full: its copies come out cut, and their layer marked.
TEST_F(DrawingAccessPlanarMarkTest, MovedCopiesOfAnUncutLayerAreSearchedAndThenMarked)
{
    const GR_Layer* source = UncutLayer();
    std::vector<GR_StrokeData*> copies;
    for (const GR_VectorStroke* stroke : source->GetStrokes()) {
        copies.push_back(new GR_StrokeData(*stroke));
        copies.back()->m_path *= GR_Matrix2x3::CreateTranslate(GR_Vector2d(20, 0));
    }
    GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    GR_Layer* layer = m_access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    EXPECT_FALSE(m_access.InsertMovedCopies(copies, layer, *source, GR_Matrix2x3::CreateTranslate(GR_Vector2d(20, 0))));
    edit.Commit();
    // Each line cut in two, the self-crossing stroke in three.
    EXPECT_EQ(layer->GetStrokeCount(), 7);
    EXPECT_TRUE(layer->IsCheckedPlanar());
}

} // namespace
