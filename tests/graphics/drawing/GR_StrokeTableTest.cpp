#include "graphics/drawing/GR_StrokeTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Object
{
    // Objects of a pool lie a fixed stride apart: the addresses the table must spread.
    char m_bytes[48];
};

// Keys added while the table grows from nothing keep their values, keys never added are not found, and a cleared
// table finds none of the old keys while it takes them again with fresh values.
TEST(GR_StrokeTableTest, KeysKeepTheirValuesThroughGrowthAndAreGoneAfterClear)
{
    std::vector<Object> pool(5000);
    GR_StrokeTable<int32_t> table;
    for (std::size_t i = 0; i < pool.size(); i += 2) {
        const auto [value, added] = table.TryEmplace(&pool[i]);
        ASSERT_TRUE(added);
        EXPECT_EQ(*value, 0);
        *value = static_cast<int32_t>(i) + 1;
    }
    EXPECT_EQ(table.Size(), pool.size() / 2);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const int32_t* value = table.Find(&pool[i]);
        if (i % 2 == 0) {
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(*value, static_cast<int32_t>(i) + 1);
            EXPECT_FALSE(table.TryEmplace(&pool[i]).second);
        } else {
            EXPECT_EQ(value, nullptr) << i;
        }
    }

    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    for (const Object& object : pool)
        EXPECT_EQ(table.Find(&object), nullptr);
    const auto [value, added] = table.TryEmplace(&pool[0]);
    EXPECT_TRUE(added);
    EXPECT_EQ(*value, 0);
}

// A table never given room has no slots to search (nor a shift to hash with): lookups and prefetches ask nothing.
TEST(GR_StrokeTableTest, AnEmptyTableFindsNothing)
{
    const Object object{};
    GR_StrokeTable<bool> table;
    table.Prefetch(&object);
    EXPECT_EQ(table.Find(&object), nullptr);
    table.Clear();
    table.Reserve(100);
    EXPECT_EQ(table.Find(&object), nullptr);
}

// The set a layer keeps of the strokes inserted since its topology: taken out and put back (as a stroke cut and
// joined again in one bracket, or a new stroke at a deleted one's address) an object counts and is walked once, in
// the order it first came, and only while it is in; a cleared set walks none and takes them all again.
TEST(GR_StrokeTableTest, TheSetWalksWhatIsInOnceInTheOrderItFirstCame)
{
    std::vector<Object> pool(200);
    GR_StrokeTableSet<Object> set;
    for (const Object& object : pool)
        set.insert(&object);
    for (std::size_t i = 0; i < pool.size(); i += 3)
        set.erase(&pool[i]);
    for (std::size_t i = 0; i < pool.size(); i += 6)
        set.insert(&pool[i]);
    set.insert(&pool[1]);
    set.erase(&pool[2]);
    set.erase(&pool[2]);

    std::vector<const Object*> expected;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const bool in = i != 2 && (i % 3 != 0 || i % 6 == 0);
        EXPECT_EQ(set.contains(&pool[i]), in) << i;
        if (in)
            expected.push_back(&pool[i]);
    }
    std::vector<const Object*> walked;
    set.ForEach([&walked](const Object* object) { walked.push_back(object); });
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(set.size(), expected.size());
    EXPECT_FALSE(set.empty());

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(&pool[1]));
    set.ForEach([](const Object*) { ADD_FAILURE() << "a cleared set walks nothing"; });
    set.insert(&pool[5]);
    set.insert(&pool[4]);
    walked.clear();
    set.ForEach([&walked](const Object* object) { walked.push_back(object); });
    EXPECT_EQ(walked, (std::vector<const Object*>{&pool[5], &pool[4]}));
}

} // namespace
