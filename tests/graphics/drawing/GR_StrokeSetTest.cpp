#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

using Tree = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;

// The set against the tree by serial it stands in for, under random edits that take it across the size where its
// strokes leave its inside for a tree and back (cleared, copied, moved): after every step both hold the same strokes
// in the same order, and every lookup, insertion and erasure answers alike.
class StrokeSetTest : public ::testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        m_layer = AddLayerOnTop(m_drawing);
        ASSERT_NE(m_layer, nullptr);
        // Few strokes, so that sets often run full and empty again; the null stroke orders first, as in the tree.
        m_strokes.push_back(nullptr);
        for (int i = 0; i < 9; ++i) {
            const double x = 3.0 * i;
            m_owned.push_back(
                std::make_unique<GR_VectorStroke>(MakeStrokeData(MakePolylinePath({{x, 0}, {x, 1}})), m_layer));
            m_strokes.push_back(m_owned.back().get());
        }
    }

    GR_VectorStroke* Pick(std::mt19937& random) const
    {
        return m_strokes[std::uniform_int_distribution<std::size_t>(0, m_strokes.size() - 1)(random)];
    }

    // The place as a count from the start, so that places in the set and in the tree compare.
    static std::ptrdiff_t Offset(const GR_StrokeSet& set, GR_StrokeSet::const_iterator place)
    {
        return std::distance(set.begin(), place);
    }
    static std::ptrdiff_t Offset(const Tree& tree, Tree::const_iterator place)
    {
        return std::distance(tree.begin(), place);
    }

    static void ExpectSame(const GR_StrokeSet& set, const Tree& tree, int step)
    {
        ASSERT_EQ(set.size(), tree.size()) << "step " << step;
        ASSERT_EQ(set.empty(), tree.empty()) << "step " << step;
        ASSERT_TRUE(std::equal(set.begin(), set.end(), tree.begin(), tree.end())) << "step " << step;
        ASSERT_TRUE(std::equal(set.rbegin(), set.rend(), tree.rbegin(), tree.rend())) << "step " << step;
    }

    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_owned;
    std::vector<GR_VectorStroke*> m_strokes;
};

TEST_P(StrokeSetTest, AnswersAsATreeBySerial)
{
    std::mt19937 random(GetParam());
    GR_StrokeSet set;
    Tree tree;
    for (int step = 0; step < 4000; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 99)(random);
        GR_VectorStroke* stroke = Pick(random);
        if (action < 40) {
            const auto [place, added] = set.insert(stroke);
            const auto [treePlace, treeAdded] = tree.insert(stroke);
            ASSERT_EQ(added, treeAdded) << "step " << step;
            ASSERT_EQ(*place, *treePlace) << "step " << step;
        } else if (action < 55) {
            ASSERT_EQ(set.erase(stroke), tree.erase(stroke)) << "step " << step;
        } else if (action < 65 && !tree.empty()) {
            // By place: what follows is the same stroke.
            const auto offset = std::uniform_int_distribution<std::ptrdiff_t>(0, tree.size() - 1)(random);
            const auto next = set.erase(std::next(set.begin(), offset));
            const auto treeNext = tree.erase(std::next(tree.begin(), offset));
            ASSERT_EQ(Offset(set, next), Offset(tree, treeNext)) << "step " << step;
        } else if (action < 68 && !tree.empty()) {
            const auto size = static_cast<std::ptrdiff_t>(tree.size());
            const auto from = std::uniform_int_distribution<std::ptrdiff_t>(0, size)(random);
            const auto to = std::uniform_int_distribution<std::ptrdiff_t>(from, size)(random);
            const auto next = set.erase(std::next(set.begin(), from), std::next(set.begin(), to));
            const auto treeNext = tree.erase(std::next(tree.begin(), from), std::next(tree.begin(), to));
            ASSERT_EQ(Offset(set, next), Offset(tree, treeNext)) << "step " << step;
        } else if (action < 80) {
            ASSERT_EQ(Offset(set, set.find(stroke)), Offset(tree, tree.find(stroke))) << "step " << step;
            ASSERT_EQ(Offset(set, set.lower_bound(stroke)), Offset(tree, tree.lower_bound(stroke))) << "step " << step;
            ASSERT_EQ(Offset(set, set.upper_bound(stroke)), Offset(tree, tree.upper_bound(stroke))) << "step " << step;
            ASSERT_EQ(set.count(stroke), tree.count(stroke)) << "step " << step;
        } else if (action < 85) {
            // A copy answers for itself; the original goes on unchanged.
            GR_StrokeSet copy(set);
            ExpectSame(copy, tree, step);
            copy.insert(stroke);
            ASSERT_EQ(copy == set, tree.count(stroke) > 0) << "step " << step;
            GR_StrokeSet assigned;
            assigned.insert(Pick(random));
            assigned = set;
            ExpectSame(assigned, tree, step);
        } else if (action < 90) {
            GR_StrokeSet moved(std::move(set));
            ASSERT_TRUE(set.empty()) << "step " << step;
            set = std::move(moved);
        } else if (action < 94) {
            GR_StrokeSet other{Pick(random), Pick(random)};
            Tree otherTree(other.begin(), other.end());
            ASSERT_EQ(set < other, tree < otherTree) << "step " << step;
            ASSERT_EQ(other < set, otherTree < tree) << "step " << step;
            ASSERT_EQ(set == other, tree == otherTree) << "step " << step;
            set.swap(other);
            tree.swap(otherTree);
            ExpectSame(other, otherTree, step);
        } else if (action < 96) {
            set.clear();
            tree.clear();
        } else {
            const std::vector<GR_VectorStroke*> some{Pick(random), Pick(random), Pick(random)};
            set.insert(some.begin(), some.end());
            tree.insert(some.begin(), some.end());
        }
        ExpectSame(set, tree, step);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StrokeSetTest, ::testing::Values(1u, 7u, 2024u, 90210u));

// Every stroke of a path keeps the group of the strokes drawn along it, in creation order, through copies that join
// it, strokes leaving it and the last one leaving, whatever size the group reaches.
TEST(StrokeSetGroupTest, GroupsOfOnePathFollowCopiesAndErasures)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    ASSERT_NE(layer, nullptr);
    auto first = std::make_unique<GR_VectorStroke>(MakeStrokeData(MakePolylinePath({{0, 0}, {4, 1}})), layer);
    std::vector<std::unique_ptr<GR_VectorStroke>> copies;
    // A copy joins the group of what it copies.
    for (int i = 0; i < 7; ++i)
        copies.push_back(std::make_unique<GR_VectorStroke>(*first));
    std::vector<GR_VectorStroke*> expected{first.get()};
    for (const auto& copy : copies)
        expected.push_back(copy.get());
    const GR_StrokeSet& group = first->GetGeometryGroup();
    EXPECT_TRUE(std::equal(group.begin(), group.end(), expected.begin(), expected.end()));
    EXPECT_EQ(&copies[3]->GetGeometryGroup(), &group);
    // Out of the middle, down to a few and to none.
    for (const std::size_t leaving : {4u, 1u, 7u, 2u, 6u, 3u, 5u}) {
        drawing.Erase(copies[leaving - 1].get());
        expected.erase(std::find(expected.begin(), expected.end(), copies[leaving - 1].get()));
        EXPECT_TRUE(std::equal(group.begin(), group.end(), expected.begin(), expected.end())) << leaving;
    }
    EXPECT_EQ(first->GetGeometryGroup().size(), 1u);
    drawing.Erase(first.get());
    EXPECT_TRUE(first->GetGeometryGroup().empty());
}

} // namespace
