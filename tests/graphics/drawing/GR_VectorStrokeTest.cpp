#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class VectorStrokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_layer = AddLayerOnTop(m_drawing);
        ASSERT_NE(m_layer, nullptr);
        m_a = AddStroke(*m_layer, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}})));
        m_b = AddStroke(*m_layer, MakeStrokeData(MakePolylinePath({{10, 0}, {10, 10}})));
        ASSERT_TRUE(m_a && m_b);
    }

    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    GR_VectorStroke* m_a = nullptr;
    GR_VectorStroke* m_b = nullptr;
};

// A right turn is kept in one word with the extremity folded into the stroke's address: every access, the null one
// at either extremity included, comes back exactly, and each end keeps its own.
TEST_F(VectorStrokeTest, RightTurnsComeBackExactlyAtEachEnd)
{
    const GR_StrokeAccess turns[] = {
        GR_StrokeAccess(m_a, 0), GR_StrokeAccess(m_a, 1), GR_StrokeAccess(m_b, 0),
        GR_StrokeAccess(m_b, 1), GR_StrokeAccess(),       GR_StrokeAccess(nullptr, 1),
    };
    // The layer's rings are put back afterwards.
    const GR_StrokeAccess ringFirst = m_b->GetRightTurn(GR_StrokeAccess::FirstEnd);
    const GR_StrokeAccess ringLast = m_b->GetRightTurn(GR_StrokeAccess::LastEnd);
    for (const GR_StrokeAccess& first : turns) {
        for (const GR_StrokeAccess& last : turns) {
            m_b->SetRightTurn(GR_StrokeAccess::FirstEnd, first);
            m_b->SetRightTurn(GR_StrokeAccess::LastEnd, last);
            EXPECT_EQ(m_b->GetRightTurn(GR_StrokeAccess::FirstEnd), first);
            EXPECT_EQ(m_b->GetRightTurn(GR_StrokeAccess::LastEnd), last);
            EXPECT_EQ(m_b->GetRightTurn(GR_StrokeAccess::LastEnd).GetExtremity(), last.GetExtremity());
        }
    }
    m_b->SetRightTurn(GR_StrokeAccess::FirstEnd, ringFirst);
    m_b->SetRightTurn(GR_StrokeAccess::LastEnd, ringLast);
}

// The two cut flags share a byte with nothing else: setting or clearing one leaves the other and the flag word alone,
// and a copy of the stroke takes both.
TEST_F(VectorStrokeTest, CutFlagsOfTheTwoEndsAreKeptApart)
{
    struct Case
    {
        bool first;
        bool last;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const uint16_t flags = m_a->GetFlags();
    for (const Case& from : cases) {
        for (const Case& to : cases) {
            m_a->SetEndFlag(GR_StrokeAccess::FirstEnd, from.first);
            m_a->SetEndFlag(GR_StrokeAccess::LastEnd, from.last);
            m_a->SetEndFlag(GR_StrokeAccess::LastEnd, to.last);
            EXPECT_EQ(m_a->GetEndFlag(GR_StrokeAccess::FirstEnd), from.first);
            m_a->SetEndFlag(GR_StrokeAccess::FirstEnd, to.first);
            EXPECT_EQ(m_a->GetEndFlag(GR_StrokeAccess::FirstEnd), to.first);
            EXPECT_EQ(m_a->GetEndFlag(GR_StrokeAccess::LastEnd), to.last);
            EXPECT_EQ(m_a->GetFlags(), flags);
            const std::unique_ptr<GR_VectorStroke> copy = std::make_unique<GR_VectorStroke>(*m_a);
            EXPECT_EQ(copy->GetEndFlag(GR_StrokeAccess::FirstEnd), to.first);
            EXPECT_EQ(copy->GetEndFlag(GR_StrokeAccess::LastEnd), to.last);
            EXPECT_EQ(copy->GetFlags(), flags);
        }
    }
}

// Notes the serials of the deletions it is told of.
class DeletionLog : public GR_StrokeDeletionWatch
{
public:
    DeletionLog() = default;
    explicit DeletionLog(std::vector<uint64_t> serials) : GR_StrokeDeletionWatch(std::move(serials)) {}
    void StrokeDeleting(const GR_VectorStroke& stroke) override { m_told.push_back(stroke.GetSerial()); }

    std::vector<uint64_t> m_told;
};

// A watch of some strokes hears of their deletions only, once each however often it names them; a watch of every
// stroke hears of all; a watch gone hears of nothing, and neither do the watches of the same strokes that stay.
TEST_F(VectorStrokeTest, DeletionWatchesHearOfTheStrokesTheyWatch)
{
    const uint64_t a = m_a->GetSerial();
    const uint64_t b = m_b->GetSerial();
    DeletionLog all;
    DeletionLog ofA({a, a});
    DeletionLog ofNone(std::vector<uint64_t>{});
    auto gone = std::make_unique<DeletionLog>(std::vector<uint64_t>{a, b});
    DeletionLog ofB({b});
    gone.reset();
    EXPECT_TRUE(GR_StrokeDeletionWatch::AnyWatching());

    ASSERT_TRUE(m_layer->Erase(m_b));
    ASSERT_TRUE(m_layer->Erase(m_a));
    delete std::exchange(m_b, nullptr);
    delete std::exchange(m_a, nullptr);

    EXPECT_EQ(all.m_told, (std::vector<uint64_t>{b, a}));
    EXPECT_EQ(ofA.m_told, (std::vector<uint64_t>{a}));
    EXPECT_EQ(ofB.m_told, (std::vector<uint64_t>{b}));
    EXPECT_TRUE(ofNone.m_told.empty());
}

} // namespace
