/*
 * Checks how a taken name becomes a free one by counting up the number at its end. The two classes
 * before the tests play the owner of the names: a test passes the maker a pointer to an owner and
 * a pointer to its check, and the maker puts candidates to that check. The owner is declared
 * before the maker and so outlives it.
 */
#include "foundation/ids/UT_MakeUnique.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class NameCollection
{
public:
    explicit NameCollection(std::set<UT_String> names) : m_names(std::move(names)) {}
    virtual ~NameCollection() = default;
    virtual bool IsTaken(UT_String const& name) const { return m_names.count(name) != 0; }

private:
    std::set<UT_String> m_names;
};

// The owner's check may be virtual.
class NothingFree : public NameCollection
{
public:
    explicit NothingFree(std::set<UT_String> names) : NameCollection(std::move(names)) {}
    bool IsTaken(UT_String const& name) const override { return name.size() < 6 || NameCollection::IsTaken(name); }
};

struct UniqueCase
{
    std::set<UT_String> taken;
    char const* name;
    char const* expected;
};

TEST(UT_MakeUniqueTest, NumbersTakenNames)
{
    // "Pen 2" tries 3, also taken, and ends at 4. A trailing 0 is no counter, so "Pen 0" gets " 2"
    // appended, while "Pen 3x" counts as 3 and loses its x. In "Pen " the old space stays and a
    // second one precedes the 2.
    std::vector<UniqueCase> const cases = {
        {{"Pen 2", "Pen 3"}, "Pen 2", "Pen 4"},
        {{"Pen 2", "Pen 3"}, "Brush", "Brush"},
        {{"Pen"}, "Pen", "Pen 2"},
        {{"Pen", "Pen 2"}, "Pen", "Pen 3"},
        {{"My Pen"}, "My Pen", "My Pen 2"},
        {{"Pen 0"}, "Pen 0", "Pen 0 2"},
        {{"Pen 3x"}, "Pen 3x", "Pen 4"},
        {{"Pen 3x", "Pen 4", "Pen 5"}, "Pen 3x", "Pen 6"},
        {{"Pen "}, "Pen ", "Pen  2"},
    };
    for (UniqueCase const& c : cases) {
        NameCollection const names(c.taken);
        UT_MakeUnique<NameCollection> const maker(&names, &NameCollection::IsTaken);
        EXPECT_EQ(maker.UniqueName(UT_String(c.name)), c.expected) << c.name;
    }
}

TEST(UT_MakeUniqueTest, InternalNameStartsAtTheGivenNumberAndUsesVirtualChecks)
{
    NothingFree const names({"Layer 7"});
    // The member pointer names the base class function, yet the call through it still reaches the
    // override in NothingFree.
    UT_MakeUnique<NameCollection> const maker(&names, &NameCollection::IsTaken);
    // Counting begins at the given 7, which is taken, so 8 is the answer.
    EXPECT_EQ(maker.InternalUniqueName(UT_String("Layer"), 7), "Layer 8");
    // Every name under six units counts as taken, so "Pen 2" to "Pen 9" are passed over.
    EXPECT_EQ(maker.UniqueName(UT_String("Pen")), "Pen 10");
}

} // namespace
