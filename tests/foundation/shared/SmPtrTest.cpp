/*
 * Tests a counting pointer whose copies share one block and may or may not own the object. The
 * object dies with its last owner, while the block stays for the remaining pointers, which then
 * report themselves invalid. Assign takes the ownership as an argument, whereas copying and plain
 * assignment take it from the source. The tests count destructor calls to see exactly when the
 * object goes.
 */
#include "foundation/shared/SmPtr.h"

#include <gtest/gtest.h>

namespace {

// The count lies outside the object, so it can still be read after the object is gone and would
// show a second destruction as 2.
class Counted
{
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    virtual ~Counted() { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Shares the owner's block without keeping the object alive. The ownership set by Assign has to
// survive the return by value.
SmPtr<Counted> NonOwning(const SmPtr<Counted>& owner)
{
    SmPtr<Counted> weak;
    weak.Assign(owner, false);
    return weak;
}

TEST(SmPtr, NullPointerGivesEmptyPointer)
{
    SmPtr<Counted> fromNull(nullptr);
    EXPECT_FALSE(fromNull.IsValid());
    EXPECT_EQ(fromNull.Get(), nullptr);
    EXPECT_FALSE(fromNull.IsOwning());
    // Copying and destroying an empty pointer touch no block.
    SmPtr<Counted> copy(fromNull);
    copy = fromNull;
    EXPECT_FALSE(copy.IsValid());
}

TEST(SmPtr, ObjectLivesUntilLastOwnerLetsGo)
{
    int destroyed = 0;
    // Held in a unique_ptr so that the owner can be released at a chosen line and not at the end
    // of the scope.
    auto first = std::make_unique<SmPtr<Counted>>(new Counted(&destroyed));
    SmPtr<Counted> second(*first);
    EXPECT_TRUE(second.IsOwning());
    first.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(second.IsValid());
    // Assigning an empty pointer lets go of the last ownership, which destroys the object at once.
    second = SmPtr<Counted>();
    EXPECT_EQ(destroyed, 1);
}

TEST(SmPtr, NonOwningPointerOutlivesObjectAndReportsInvalid)
{
    int destroyed = 0;
    auto owner = std::make_unique<SmPtr<Counted>>(new Counted(&destroyed));
    SmPtr<Counted> weak = NonOwning(*owner);
    EXPECT_FALSE(weak.IsOwning());
    EXPECT_TRUE(weak.IsValid());

    owner.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.IsValid());
    EXPECT_EQ(weak.Get(), nullptr);

    // An owning reference taken from it does not bring the object back.
    SmPtr<Counted> revived;
    // Ownership and validity are separate: the pointer counts as owning although the object is
    // gone, so check IsValid and not IsOwning before use.
    revived.Assign(weak, true);
    EXPECT_TRUE(revived.IsOwning());
    EXPECT_FALSE(revived.IsValid());
}

TEST(SmPtr, OwningReferenceFromNonOwningKeepsObjectAlive)
{
    int destroyed = 0;
    auto owner = std::make_unique<SmPtr<Counted>>(new Counted(&destroyed));
    SmPtr<Counted> weak = NonOwning(*owner);
    SmPtr<Counted> strong;
    // Taken while the object still lives, so it counts as a full owner and keeps the object alive
    // when the first owner goes.
    strong.Assign(weak, true);
    owner.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(weak.IsValid());
    strong = SmPtr<Counted>();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.IsValid());
}

TEST(SmPtr, DroppingOwnershipInPlaceReleasesTheObject)
{
    int destroyed = 0;
    SmPtr<Counted> p(new Counted(&destroyed));
    SmPtr<Counted> observer = NonOwning(p);
    // Source and target are the same pointer and the only owner. Giving up ownership destroys the
    // object, yet the block must stay usable for p and observer.
    p.Assign(p, false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(p.IsOwning());
    EXPECT_FALSE(observer.IsValid());
}

TEST(SmPtr, AssigningTheSameBlockKeepsTheObject)
{
    int destroyed = 0;
    SmPtr<Counted> p(new Counted(&destroyed));
    SmPtr<Counted> copy(p);
    // Both sides share one block, so the assignment must not release the object before it has
    // taken hold of it again. The next assignment does the same with p on both sides.
    p = copy;
    auto const& itself = p;
    p = itself;
    // Leaves p as the only owner. A count that went wrong above would destroy the object here.
    copy = SmPtr<Counted>();
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(p.IsValid());
}

TEST(SmPtr, AssignmentTakesTheOtherPointersOwnership)
{
    int destroyed = 0;
    auto owner = std::make_unique<SmPtr<Counted>>(new Counted(&destroyed));
    SmPtr<Counted> weak = NonOwning(*owner);
    SmPtr<Counted> copyOfWeak;
    // The copy becomes non-owning like its source, so it does not keep the object alive below.
    copyOfWeak = weak;
    EXPECT_FALSE(copyOfWeak.IsOwning());
    owner.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(copyOfWeak.IsValid());
}

// The last owner of the block can be released from the object's own
// destructor without the block vanishing under the outer release.
class HoldsBlock
{
public:
    explicit HoldsBlock(int* destroyed) : m_destroyed(destroyed) {}
    ~HoldsBlock() { ++*m_destroyed; }

    // Destroyed as part of the object, after the destructor's body, while the owner's release is
    // still under way.
    SmPtr<HoldsBlock> m_selfObserver;

private:
    int* m_destroyed;
};

TEST(SmPtr, ObjectHoldingItsOwnBlockIsReleasedCleanly)
{
    int destroyed = 0;
    {
        SmPtr<HoldsBlock> owner(new HoldsBlock(&destroyed));
        // The object now refers to its own block. The reference is non-owning; an owning one would
        // keep the object alive forever.
        owner->m_selfObserver.Assign(owner, false);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
