#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

// A watch of a range of serials hears of the deletions of exactly those strokes, whether its range lies in a block of
// serials, spreads over many or is empty, and after it changes its range; a watch of every serial hears of all. The
// strokes are deleted in creation order, as an edit deletes them, and each watch hears them in that order.
TEST_F(VectorStrokeTest, DeletionWatchesHearOfTheSerialsTheyWatch)
{
    class Heard : public GR_StrokeDeletionWatch
    {
    public:
        using GR_StrokeDeletionWatch::WatchSerials;
        void StrokeDeleting(const GR_VectorStroke& stroke) override { m_serials.push_back(stroke.GetSerial()); }
        std::vector<uint64_t> m_serials;
    };
    // Enough strokes for a range over far more blocks of serials than a range is listed in.
    constexpr std::size_t strokeCount = 6000;
    std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
    std::vector<uint64_t> serials;
    const GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 20}, {10, 20}}));
    for (std::size_t i = 0; i < strokeCount; ++i) {
        strokes.push_back(std::make_unique<GR_VectorStroke>(data, m_layer));
        serials.push_back(strokes.back()->GetSerial());
    }
    struct Case
    {
        const char* what;
        std::size_t first; // watched from serials[first] to serials[last]; first > last watches none
        std::size_t last;
    };
    const Case cases[] = {
        {"one stroke", 17, 17},        {"a few", 60, 75}, {"across many blocks", 100, 5900},
        {"the last ones", 5990, 5999}, {"none", 1, 0},    {"every serial", 0, strokeCount - 1},
    };
    std::vector<std::unique_ptr<Heard>> watches;
    for (const Case& each : cases) {
        watches.push_back(std::make_unique<Heard>());
        if (std::string(each.what) != "every serial")
            watches.back()->WatchSerials(serials[each.first], serials[each.last]);
    }
    // A watch that narrows its range hears only of the second.
    Heard moved;
    moved.WatchSerials(serials[0], serials[strokeCount - 1]);
    moved.WatchSerials(serials[3000], serials[3002]);
    {
        // A watch gone before the deletions is told nothing, and nothing is told to where it was.
        Heard gone;
        gone.WatchSerials(serials[10], serials[20]);
    }
    strokes.clear();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& each = cases[k];
        const std::vector<uint64_t> expected =
            each.first > each.last
                ? std::vector<uint64_t>()
                : std::vector<uint64_t>(serials.begin() + static_cast<std::ptrdiff_t>(each.first),
                                        serials.begin() + static_cast<std::ptrdiff_t>(each.last) + 1);
        EXPECT_EQ(watches[k]->m_serials, expected) << each.what;
    }
    EXPECT_EQ(moved.m_serials, std::vector<uint64_t>(serials.begin() + 3000, serials.begin() + 3003));
}

} // namespace
