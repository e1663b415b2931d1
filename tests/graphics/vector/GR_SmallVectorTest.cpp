/*
 * Runs GR_SmallVector beside a std::vector that serves as the reference, with room for four
 * int32_t values inside the object. The random test applies one operation to both containers per
 * step and hands them to ExpectSame, which compares contents, emptiness and the storage rules. The
 * second test takes one vector out of the inline room and back by hand, where the place of the
 * storage can be checked by address.
 */
#include "graphics/vector/GR_SmallVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kInline = 4;
using Small = GR_SmallVector<int32_t, kInline>;

// The size check is fatal, but a fatal assertion only returns from this helper, so a caller that
// must stop has to check for it. The step text identifies the failing operation.
void ExpectSame(const Small& small, const std::vector<int32_t>& reference, const std::string& step)
{
    ASSERT_EQ(small.size(), reference.size()) << step;
    EXPECT_EQ(small.empty(), reference.empty()) << step;
    EXPECT_EQ(std::vector<int32_t>(small.begin(), small.end()), reference) << step;
    EXPECT_EQ(std::vector<int32_t>(small.rbegin(), small.rend()),
              std::vector<int32_t>(reference.rbegin(), reference.rend()))
        << step;
    EXPECT_GE(small.capacity(), small.size()) << step;
    // Capacity four belongs to inline storage alone: a heap buffer of exactly four elements would
    // fail here.
    EXPECT_EQ(small.IsInline(), small.capacity() == kInline) << step;
}

// Every operation the paths use, applied at random to a small vector and to a std::vector alike, with sizes that
// cross the inline room both ways many times; after each step both hold the same values.
TEST(SmallVector, EveryOperationKeepsTheValuesAStdVectorKeeps)
{
    std::mt19937 random(2026);
    // Draws from 0 to bound - 1. Zero needs its own answer because bound - 1 would wrap around to
    // the largest size_t.
    const auto below = [&random](std::size_t bound) {
        return bound == 0 ? std::size_t(0) : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    Small small;
    std::vector<int32_t> reference;
    // Counting up from 1 keeps fresh values distinct from each other and from the zeros that
    // resize adds, so a misplaced element shows.
    int32_t next = 1;
    for (int step = 0; step < 4000; ++step) {
        const std::size_t size = reference.size();
        const unsigned operation = static_cast<unsigned>(below(10));
        std::string name;
        switch (operation) {
        case 0: {
            name = "push_back";
            small.push_back(next);
            reference.push_back(next++);
            break;
        }
        case 1: {
            name = "push_back of an own value";
            // Nothing has changed, so this moves on to the next step without comparing.
            if (size == 0)
                continue;
            const std::size_t from = below(size);
            // The argument is an element of the vector itself. When the push has to grow, for
            // example from four values to five, that value must survive the change of storage.
            small.push_back(small[from]);
            reference.push_back(reference[from]);
            break;
        }
        case 2: {
            name = "insert of a range";
            // The extra one lets the insertion point be the end. The range holds zero to six
            // values, so it can be empty or by itself larger than the inline room.
            const std::size_t at = below(size + 1);
            std::vector<int32_t> values(below(7));
            for (int32_t& value : values)
                value = next++;
            small.insert(small.begin() + at, values.begin(), values.end());
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), values.begin(), values.end());
            break;
        }
        case 3: {
            name = "insert of a reversed range";
            const std::vector<int32_t> values{next, next + 1, next + 2};
            next += 3;
            const std::size_t at = below(size + 1);
            // Reverse iterators are not plain pointers, so the insert must work through the
            // iterator interface. With next at 10 the inserted run is 12, 11, 10.
            small.insert(small.begin() + at, values.rbegin(), values.rend());
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), values.rbegin(), values.rend());
            break;
        }
        case 4: {
            name = "insert of copies";
            const std::size_t at = below(size + 1);
            const std::size_t count = below(6);
            small.insert(small.begin() + at, count, next);
            // Only the second call advances next, so both containers receive the same value.
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), count, next++);
            break;
        }
        case 5: {
            name = "erase";
            const std::size_t from = below(size + 1);
            // Keeps from <= to <= size. With size 5 and from 3, to is 3, 4 or 5; equal ends erase
            // nothing.
            const std::size_t to = from + below(size - from + 1);
            small.erase(small.begin() + from, small.begin() + to);
            reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(from),
                            reference.begin() + static_cast<std::ptrdiff_t>(to));
            break;
        }
        case 6: {
            name = "resize";
            const std::size_t count = below(12);
            small.resize(count);
            reference.resize(count);
            break;
        }
        case 7: {
            name = "shrink_to_fit";
            small.shrink_to_fit();
            // Shrinking must return to the inline room whenever the values fit, and otherwise
            // leave a heap buffer without spare room.
            EXPECT_EQ(small.IsInline(), small.size() <= kInline);
            if (!small.IsInline()) {
                EXPECT_EQ(small.capacity(), small.size());
            }
            break;
        }
        case 8: {
            name = "copy and move";
            // The values travel through copy, moved and assigned back into small, while the
            // reference is left alone: the round trip must change nothing.
            Small copy(small);
            Small moved(std::move(copy));
            EXPECT_TRUE(copy.empty());
            Small assigned;
            // Gives the assignment an old value to replace; a leftover -1 would show in the
            // comparison.
            assigned.push_back(-1);
            assigned = moved;
            small = std::move(assigned);
            break;
        }
        default: {
            name = "clear and refill";
            // Only one draw in four clears, which lets the vectors grow past the inline room
            // between clears.
            if (below(4) != 0)
                continue;
            small.clear();
            reference.clear();
            break;
        }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(small, reference, name + " at step " + std::to_string(step)));
    }
}

TEST(SmallVector, ValuesStayInsideUntilTheyOutgrowTheRoomAndComeBackWhenShrunk)
{
    Small small;
    for (int32_t value = 1; value <= static_cast<int32_t>(kInline); ++value)
        small.push_back(value);
    EXPECT_TRUE(small.IsInline());
    const int32_t* inside = small.data();
    // Compares byte addresses to prove that the elements lie within the object itself.
    EXPECT_TRUE(reinterpret_cast<const char*>(inside) >= reinterpret_cast<const char*>(&small) &&
                reinterpret_cast<const char*>(inside) < reinterpret_cast<const char*>(&small) + sizeof small);

    small.push_back(5);
    EXPECT_FALSE(small.IsInline());
    // Leaves 3, 4 and 5, which fit inside again, so the shrink has to bring them back from the
    // heap.
    small.erase(small.begin(), small.begin() + 2);
    small.shrink_to_fit();
    EXPECT_TRUE(small.IsInline());
    EXPECT_EQ(std::vector<int32_t>(small.begin(), small.end()), (std::vector<int32_t>{3, 4, 5}));

    // A copy of a long vector takes exactly the room its values need.
    std::vector<int32_t> many(9, 7);
    Small longOne;
    longOne.assign(many.begin(), many.end());
    const Small copy(longOne);
    EXPECT_EQ(copy.capacity(), many.size());
}

} // namespace
