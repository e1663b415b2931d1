#include "graphics/drawing/GR_JointTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

class GR_VectorStroke;

namespace {

using ReferenceMap = std::map<GR_Point2d, GR_Joint, GR_Point2d::PointLessXY>;

// A joint told apart by its representative's stroke address, which nothing dereferences here.
GR_Joint JointNumber(std::uintptr_t number)
{
    return GR_Joint(GR_StrokeAccess(reinterpret_cast<GR_VectorStroke*>(number * 64), 0));
}

void ExpectSameAsMap(const GR_JointTable& table, const ReferenceMap& reference)
{
    ASSERT_EQ(table.size(), reference.size());
    EXPECT_EQ(table.empty(), reference.empty());
    auto expected = reference.begin();
    for (const auto& [position, joint] : table) {
        ASSERT_NE(expected, reference.end());
        EXPECT_EQ(position, expected->first);
        EXPECT_EQ(joint.GetRepresentative(), expected->second.GetRepresentative());
        ++expected;
    }
    std::size_t unordered = 0;
    table.ForEachUnordered([&](const GR_JointTable::value_type& entry) {
        ++unordered;
        const auto found = reference.find(entry.first);
        ASSERT_NE(found, reference.end());
        EXPECT_EQ(entry.second.GetRepresentative(), found->second.GetRepresentative());
    });
    EXPECT_EQ(unordered, reference.size());
}

// Random adds, lookups and erasures on a small lattice of float positions (so that positions repeat, runs of the
// open addressing grow and shrink, and erasing moves joints back), against the ordered map the layers kept before:
// the same joints are found, the same are missing, and a walk visits them in the map's order.
TEST(GR_JointTableTest, BehavesAsTheOrderedMapThroughAddsAndErasures)
{
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> coordinate(-12, 12);
    std::uniform_int_distribution<int> action(0, 9);
    GR_JointTable table;
    ReferenceMap reference;
    std::uintptr_t made = 0;
    for (int step = 0; step < 20000; ++step) {
        const GR_Point2d position(coordinate(random) * 0.75f, coordinate(random) * 1.5f);
        const int what = action(random);
        if (what < 5) {
            GR_Joint& joint = table.FindOrAdd(position);
            const auto [expected, added] = reference.try_emplace(position);
            EXPECT_EQ(joint.IsEmpty(), added);
            if (added) {
                joint = JointNumber(++made);
                expected->second = joint;
            }
        } else if (what < 8) {
            table.Erase(position);
            reference.erase(position);
        } else {
            const GR_Joint* found = std::as_const(table).Find(position);
            const auto expected = reference.find(position);
            ASSERT_EQ(found != nullptr, expected != reference.end()) << position.x << ", " << position.y;
            if (found) {
                EXPECT_EQ(found->GetRepresentative(), expected->second.GetRepresentative());
            }
        }
        if (step % 1000 == 0)
            ExpectSameAsMap(table, reference);
    }
    ExpectSameAsMap(table, reference);
    table.Clear();
    reference.clear();
    ExpectSameAsMap(table, reference);
    EXPECT_EQ(table.Find(GR_Point2d(0.0, 0.0)), nullptr);
}

// -0 and +0 are one position, as the map's order has it; the joint keeps the position it was made with, and an
// erasure by the other zero takes it out.
TEST(GR_JointTableTest, BothZerosAreOnePosition)
{
    GR_JointTable table;
    table.FindOrAdd(GR_Point2d(-0.0, 1.0)) = JointNumber(1);
    EXPECT_FALSE(table.FindOrAdd(GR_Point2d(0.0, 1.0)).IsEmpty());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(std::signbit(table.begin()->first.x));
    ASSERT_NE(table.Find(GR_Point2d(0.0, 1.0)), nullptr);
    table.Erase(GR_Point2d(0.0, 1.0));
    EXPECT_TRUE(table.empty());
}

// A table made large up front holds what a growing one does, and an empty table finds and erases nothing.
TEST(GR_JointTableTest, ReservedAndEmptyTables)
{
    GR_JointTable empty;
    EXPECT_EQ(empty.Find(GR_Point2d(1.0, 2.0)), nullptr);
    empty.Erase(GR_Point2d(1.0, 2.0));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.begin(), empty.end());

    GR_JointTable reserved;
    reserved.Reserve(1000);
    ReferenceMap reference;
    for (int i = 0; i < 1000; ++i) {
        const GR_Point2d position(i % 37, i / 37);
        reserved.FindOrAdd(position) = JointNumber(static_cast<std::uintptr_t>(i) + 1);
        reference[position] = JointNumber(static_cast<std::uintptr_t>(i) + 1);
    }
    ExpectSameAsMap(reserved, reference);
}

} // namespace
