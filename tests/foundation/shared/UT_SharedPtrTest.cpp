/*
 * Exercises a counting pointer whose count is kept in the object, in the base UT_ShareBase.
 * Pointers made separately from one raw object therefore agree on a single count, and the last one
 * to let go deletes the object. Deletions are seen through an int outside the object, and
 * comparison goes by identity and by order of creation.
 */
#include "foundation/shared/UT_SharedPtr.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Records its own destruction so that tests can see when the last pointer let go.
class Tracked : public UT_ShareBase
{
public:
    // The int must outlive the object, since the destructor writes to it; the tests declare it
    // before their pointers for that reason.
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(UT_SharedPtr, LastPointerDeletesTheObject)
{
    int destroyed = 0;
    {
        UT_SharedPtr<Tracked> first(new Tracked(&destroyed));
        {
            UT_SharedPtr<Tracked> second(first);
            EXPECT_EQ(first->GetRefCount(), 2);
        }
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(UT_SharedPtr, SelfAssignmentKeepsObjectAndCount)
{
    int destroyed = 0;
    UT_SharedPtr<Tracked> p(new Tracked(&destroyed));
    UT_SharedPtr<Tracked>& alias = p;
    // Releasing the old object before taking the new one would bring the count from 1 to 0 here
    // and delete the very object being assigned.
    p = alias;
    EXPECT_EQ(p->GetRefCount(), 1);
    // The same danger by way of the raw pointer, which holds no count of its own.
    p = p.Get();
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(UT_SharedPtr, WrappingOneRawObjectTwiceSharesItsCount)
{
    int destroyed = 0;
    auto* raw = new Tracked(&destroyed);
    // Holding the shared pointers in unique_ptr lets the test end each one at a chosen moment.
    auto a = std::make_unique<UT_SharedPtr<Tracked>>(raw);
    auto b = std::make_unique<UT_SharedPtr<Tracked>>(raw);
    EXPECT_EQ(raw->GetRefCount(), 2);
    a.reset();
    EXPECT_EQ(destroyed, 0);
    b.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(UT_SharedPtr, AssignmentReleasesTheOldObject)
{
    int destroyedOld = 0;
    int destroyedNew = 0;
    UT_SharedPtr<Tracked> p(new Tracked(&destroyedOld));
    // The old object loses its only owner and is deleted at once, while the new one ends with a
    // count of 1.
    p = new Tracked(&destroyedNew);
    EXPECT_EQ(destroyedOld, 1);
    EXPECT_EQ(p->GetRefCount(), 1);
    p = UT_SharedPtr<Tracked>();
    EXPECT_EQ(destroyedNew, 1);
    EXPECT_FALSE(p);
}

TEST(UT_SharedPtr, CopyOfSharedObjectStartsUnshared)
{
    int destroyed = 0;
    UT_SharedPtr<Tracked> p(new Tracked(&destroyed));
    // No shared pointer holds this local object, so its count must start at 0 instead of copying
    // the 1 of the original. It also gets a creation serial of its own.
    Tracked copy(*p);
    EXPECT_EQ(copy.GetRefCount(), 0);
    EXPECT_NE(copy.GetCreationSerial(), p->GetCreationSerial());
}

TEST(UT_SharedPtr, EqualityIsIdentityAndEmptySortsFirst)
{
    int destroyed = 0;
    UT_SharedPtr<Tracked> empty;
    UT_SharedPtr<Tracked> a(new Tracked(&destroyed));
    UT_SharedPtr<Tracked> b(new Tracked(&destroyed));
    UT_SharedPtr<Tracked> aAgain(a);

    EXPECT_TRUE(a == aAgain);
    EXPECT_FALSE(a != aAgain);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(empty == UT_SharedPtr<Tracked>());
    EXPECT_TRUE(empty != a);
    EXPECT_TRUE(empty < a);
    EXPECT_TRUE(empty < b);
    EXPECT_FALSE(a < empty);
    EXPECT_FALSE(a < aAgain);
    // Two different objects must be ordered one way or the other, but not both ways.
    EXPECT_NE(a < b, b < a);
}

TEST(UT_SharedPtr, MapKeyedBySharedPointersIteratesInCreationOrder)
{
    int destroyed = 0;
    std::vector<UT_SharedPtr<Tracked>> made;
    for (int i = 0; i < 8; ++i)
        made.emplace_back(new Tracked(&destroyed));
    std::map<UT_SharedPtr<Tracked>, int> byObject;
    // Keys go in from 7 down to 0, so meeting the indices as 0 to 7 shows that creation decides
    // the order, not insertion.
    for (int i = 7; i >= 0; --i)
        byObject[made[static_cast<std::size_t>(i)]] = i;
    int expected = 0;
    for (const auto& [key, index] : byObject)
        EXPECT_EQ(index, expected++);
}

} // namespace
