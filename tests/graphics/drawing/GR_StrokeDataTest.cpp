/*
 * Checks that a stroke can be turned back into the data it was built from, and that a layer's list
 * of strokes can be copied and walked while the layer is emptied. The fixture builds one stroke
 * from known data for each pair of cut flags; its tests read a GR_StrokeData from that stroke,
 * with and without a replacement path, and compare the two. The snapshot test stands apart and
 * fills a drawing of its own.
 */
#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// A drawing with one layer holding one stroke of every property a stroke keeps: two colours, a thick line, both cut
// flags set (each on its own, so that a swap shows).
class StrokeDataFromStrokeTest : public ::testing::TestWithParam<std::pair<bool, bool>>
{
protected:
    void SetUp() override
    {
        m_layer = AddLayerOnTop(m_drawing);
        ASSERT_NE(m_layer, nullptr);
        GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 0}, {10, 5}, {20, 0}}), MakeColor(10), MakeColor(11));
        data.m_lineStyle = GR_LineStyle(GR_LineStyle::ThickLine, CM_ColorId_t::FromValue(12), 3.0f);
        data.m_startFlag = GetParam().first;
        data.m_endFlag = GetParam().second;
        m_stroke = AddStroke(*m_layer, data);
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_stroke
        // without checking it again.
        ASSERT_NE(m_stroke, nullptr);
    }

    // The flags are compared with the test parameter and not with the stroke, which checks them
    // over the whole way from data to stroke and back. The path is left to the callers, as each
    // expects a different one.
    void ExpectPropertiesOfTheStroke(const GR_StrokeData& data) const
    {
        EXPECT_EQ(data.m_color[0].Get(), m_stroke->GetColor(GR_VectorStroke::Side0).Get());
        EXPECT_EQ(data.m_color[1].Get(), m_stroke->GetColor(GR_VectorStroke::Side1).Get());
        EXPECT_EQ(data.m_lineStyle, m_stroke->GetLineStyle());
        EXPECT_EQ(data.m_startFlag, GetParam().first);
        EXPECT_EQ(data.m_endFlag, GetParam().second);
    }

    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    GR_VectorStroke* m_stroke = nullptr;
};

TEST_P(StrokeDataFromStrokeTest, DataOfAStrokeBuildsTheSameStrokeAgain)
{
    const GR_StrokeData data(*m_stroke);
    ExpectPropertiesOfTheStroke(data);
    EXPECT_EQ(data.m_path, m_stroke->GetPath());

    GR_VectorStroke* again = AddStroke(*AddLayerOnTop(m_drawing), data);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPath(), m_stroke->GetPath());
    EXPECT_EQ(again->GetEndFlag(GR_StrokeAccess::FirstEnd), GetParam().first);
    EXPECT_EQ(again->GetEndFlag(GR_StrokeAccess::LastEnd), GetParam().second);
}

TEST_P(StrokeDataFromStrokeTest, GivenPathTakesThePlaceOfTheStrokesOwn)
{
    // Only the first two of the stroke's three points, so a constructor that ignored the given
    // path would fail the comparison.
    const GR_BezierPath2d piece = MakePolylinePath({{0, 0}, {10, 5}});
    const GR_StrokeData data(*m_stroke, piece);
    ExpectPropertiesOfTheStroke(data);
    EXPECT_EQ(data.m_path, piece);
}

INSTANTIATE_TEST_SUITE_P(CutFlags, StrokeDataFromStrokeTest,
                         ::testing::Values(std::pair(false, false), std::pair(true, false), std::pair(false, true)));

// The snapshot is what editors walk while the list changes under them.
TEST(LayerStrokeSnapshotTest, SnapshotKeepsListOrderWhileTheListChanges)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    ASSERT_NE(layer, nullptr);
    std::vector<GR_VectorStroke*> added;
    for (int i = 0; i < 4; ++i)
        added.push_back(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 10.0 * i}, {10, 10.0 * i}}))));

    const std::vector<GR_VectorStroke*> snapshot = layer->GetStrokeSnapshot();
    EXPECT_EQ(snapshot, added);
    for (GR_VectorStroke* stroke : snapshot) {
        // Erase comes before delete: the layer gives up the pointer while the stroke still lives,
        // and the test then frees it.
        ASSERT_TRUE(layer->Erase(stroke));
        delete stroke;
    }
    EXPECT_EQ(layer->GetStrokeCount(), 0);
    EXPECT_TRUE(layer->GetStrokeSnapshot().empty());
}

} // namespace
