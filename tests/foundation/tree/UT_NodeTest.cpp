/*
 * Checks a tree of linked nodes and the index paths that name places in it. Small fixed trees pin
 * down the result of single operations: linking, detaching, deleting, walking the leaves, and
 * turning a node into a path and back. Two seeded random runs then compare longer series of edits
 * with plain vectors, one for sibling numbers and paths, the other for the bounds reported for
 * what changed since a given count. Parents own the nodes linked under them, so a test deletes
 * what it detaches, and nodes owned elsewhere must be detached before their parent goes.
 */
#include "foundation/tree/UT_Node.h"
#include "foundation/tree/UT_NodePosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A node with a name to tell it by in the expected texts. If given a list, it adds its name there
// as it is destroyed; the list is not owned and must outlive the node.
class NamedNode : public UT_Node
{
public:
    explicit NamedNode(std::string name, std::vector<std::string>* deleted = nullptr)
        : m_name(std::move(name)), m_deleted(deleted)
    {
    }
    ~NamedNode() override
    {
        // Runs before the base class destructor, so a node's name is logged ahead of those of the
        // children deleted with it.
        if (m_deleted)
            m_deleted->push_back(m_name);
    }
    std::string m_name;

private:
    std::vector<std::string>* m_deleted;
};

std::string Name(const UT_Node* node)
{
    // The cast is unchecked: pass only nodes of trees built wholly from NamedNode. The random
    // linking fixture below uses plain UT_Node objects and must stay away from this.
    return node ? static_cast<const NamedNode*>(node)->m_name : std::string("null");
}

// "name:position" of each child in chain order, checked against the
// previous links and the parent links as it goes.
std::string Children(const UT_Node& parent)
{
    std::string text;
    const UT_Node* previous = nullptr;
    for (const UT_Node* child = parent.GetFirstChild(); child; child = child->GetNext()) {
        EXPECT_EQ(child->GetPrevious(), previous);
        EXPECT_EQ(child->GetParent(), &parent);
        text += (text.empty() ? "" : " ") + Name(child) + ":" + std::to_string(child->GetPosition());
        previous = child;
    }
    return text;
}

// The parent owns the new child; the pointer returned is for looking at it and goes stale when the
// parent is destroyed with the child still under it.
NamedNode* AddChild(UT_Node& parent, const std::string& name)
{
    auto* child = new NamedNode(name);
    parent.AppendChild(*child);
    return child;
}

// The first entry is the root's own number among its siblings, and each further one is a child's
// number at the next level down. In the tree drawn below, a10 is 0, 0, 1, 0.
UT_NodePosition Path(std::initializer_list<unsigned int> indexes)
{
    UT_NodePosition path;
    for (unsigned int index : indexes)
        path.Append(index);
    return path;
}

// root
// +- a
// |  +- a0
// |  +- a1
// |     +- a10
// +- b
// +- c
//    +- c0
class UT_NodeTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = AddChild(root, "a");
        b = AddChild(root, "b");
        c = AddChild(root, "c");
        a0 = AddChild(*a, "a0");
        a1 = AddChild(*a, "a1");
        a10 = AddChild(*a1, "a10");
        c0 = AddChild(*c, "c0");
    }

    // A member rather than a heap node: its destruction at the end of a test frees whatever is
    // still linked under it.
    NamedNode root{"root"};
    NamedNode *a, *b, *c, *a0, *a1, *a10, *c0;
};

TEST_F(UT_NodeTree, DetachingFirstChildRenumbersTheRestFromZero)
{
    a->DetachFromGraph();
    EXPECT_EQ(Children(root), "b:0 c:1");
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(a->GetNext(), nullptr);
    EXPECT_EQ(a->GetPrevious(), nullptr);
    EXPECT_EQ(a->GetPosition(), 0);
    EXPECT_EQ(Children(*a), "a0:0 a1:1"); // keeps its children
    // Detached, so the root no longer frees it; its children a0 and a1 go with it.
    delete a;
}

TEST_F(UT_NodeTree, DetachingMiddleChildRelinksItsNeighbours)
{
    b->DetachFromGraph();
    EXPECT_EQ(Children(root), "a:0 c:1");
    delete b;
}

TEST_F(UT_NodeTree, LinkingOperationsKeepPositionsInChainOrder)
{
    auto* x = new NamedNode("x");
    a->AddBefore(*x);
    EXPECT_EQ(Children(root), "x:0 a:1 b:2 c:3");
    auto* y = new NamedNode("y");
    b->AddAfter(*y);
    // y goes in after b at 3, which pushes c from 3 to 4; the numbers before the new node stay.
    EXPECT_EQ(Children(root), "x:0 a:1 b:2 y:3 c:4");
    auto* z = new NamedNode("z");
    root.PreAppendChild(*z);
    EXPECT_EQ(Children(root), "z:0 x:1 a:2 b:3 y:4 c:5");
    auto* w = new NamedNode("w");
    b->AppendChild(*w);
    EXPECT_EQ(Children(*b), "w:0");
}

TEST_F(UT_NodeTree, LinkingAnAttachedNodeMovesIt)
{
    c->AppendChild(*a0);
    // a0 was linked under a, and no detach came first: the linking call takes it out of the old
    // list, so a1 moves up to 0 there.
    EXPECT_EQ(Children(*a), "a1:0");
    EXPECT_EQ(Children(*c), "c0:0 a0:1");
    root.AppendChild(*a);
    EXPECT_EQ(Children(root), "b:0 c:1 a:2");
    root.AppendChild(*a); // already last: stays
    EXPECT_EQ(Children(root), "b:0 c:1 a:2");
}

TEST_F(UT_NodeTree, LinkingIntoOwnSubtreeIsRefused)
{
    // The three cases are a node put under its own grandchild, under itself, and beside its own
    // child. Any of them would close a loop.
    EXPECT_THROW(a10->AppendChild(*a), std::invalid_argument);
    EXPECT_THROW(a->AppendChild(*a), std::invalid_argument);
    EXPECT_THROW(a10->AddAfter(*a1), std::invalid_argument);
    // The refusal comes before anything is unlinked, so both lists read as they did at the start.
    EXPECT_EQ(Children(root), "a:0 b:1 c:2");
    EXPECT_EQ(Children(*a), "a0:0 a1:1");
}

TEST(UT_Node, AddBeforeWithoutParentLinksSiblingsOnly)
{
    NamedNode first("first");
    NamedNode second("second");
    first.AddBefore(second);
    EXPECT_EQ(second.GetNext(), &first);
    EXPECT_EQ(first.GetPrevious(), &second);
    // Numbers follow the chain even without a parent: second now leads with 0 and first moves to
    // 1, then returns to 0 once second is detached.
    EXPECT_EQ(second.GetPosition(), 0);
    EXPECT_EQ(first.GetPosition(), 1);
    EXPECT_EQ(first.GetParent(), nullptr);
    second.DetachFromGraph();
    EXPECT_EQ(first.GetPosition(), 0);
}

TEST_F(UT_NodeTree, ChildAtReturnsNullPastTheLastChild)
{
    EXPECT_EQ(root.GetChildAt(0), a);
    EXPECT_EQ(root.GetChildAt(2), c);
    // The children are 0 to 2, so 3 is the first index past the end. For the childless b that is
    // already 0.
    EXPECT_EQ(root.GetChildAt(3), nullptr);
    EXPECT_EQ(b->GetChildAt(0), nullptr);
    EXPECT_EQ(root.CountImmediateChildren(), 3);
    // Levels count the steps up to the root: a10 to a1 to a to root makes 3.
    EXPECT_EQ(a10->GetLevel(), 3);
    EXPECT_EQ(root.GetLevel(), 0);
    EXPECT_EQ(a10->GetRootnode(), &root);
    // The last of the sibling chain, which for a node that is last already is the node itself.
    EXPECT_EQ(a->GetLastNext(), c);
    EXPECT_EQ(c->GetLastNext(), c);
}

// The count and the child at every index agree with a walk of the chain, and nothing lies past the last child.
void ExpectIndexable(const UT_Node& parent)
{
    // The walk over the next links is the independent measure here; the count and the lookups are
    // compared with it.
    std::vector<const UT_Node*> chain;
    for (const UT_Node* child = parent.GetFirstChild(); child; child = child->GetNext())
        chain.push_back(child);
    EXPECT_EQ(parent.CountImmediateChildren(), static_cast<int32_t>(chain.size()));
    for (unsigned int i = 0; i < chain.size(); ++i)
        EXPECT_EQ(parent.GetChildAt(i), chain[i]) << i;
    EXPECT_EQ(parent.GetChildAt(static_cast<unsigned int>(chain.size())), nullptr);
}

// Counting and indexing children take the last child the node keeps rather than a walk: every operation that links
// or unlinks a child, at either end or in the middle, keeps it right.
TEST_F(UT_NodeTree, CountAndChildAtFollowEveryLinkingOperation)
{
    auto* last = new NamedNode("last");
    // Adds at the end through a sibling, not through the parent, so the parent's last child must
    // change on this route too.
    c->AddAfter(*last);
    ExpectIndexable(root);
    last->DetachFromGraph();
    ExpectIndexable(root);
    EXPECT_EQ(root.GetChildAt(2), c);
    root.AppendChild(*last);
    ExpectIndexable(root);
    delete last; // the last child goes with its node
    ExpectIndexable(root);
    EXPECT_EQ(Children(root), "a:0 b:1 c:2");
    // Nine more make twelve children, enough for places well away from both ends.
    for (int i = 0; i < 9; ++i)
        AddChild(root, "n" + std::to_string(i));
    ExpectIndexable(root);
    auto* first = new NamedNode("first");
    root.PreAppendChild(*first);
    b->AddBefore(*new NamedNode("beforeB"));
    ExpectIndexable(root);
    root.AppendChild(*a); // moved from the front to the end
    ExpectIndexable(root);
    EXPECT_EQ(root.GetChildAt(static_cast<unsigned int>(root.CountImmediateChildren() - 1)), a);
    c->AppendChild(*b); // out of this list into another
    ExpectIndexable(root);
    ExpectIndexable(*c);
    // c holds c0 and b by now, and both are deleted, so b must not be used after this line.
    c->DeleteChildren();
    ExpectIndexable(*c);
    EXPECT_EQ(c->CountImmediateChildren(), 0);
    // A last child still remembered from before the deletion would show up here.
    AddChild(*c, "again");
    ExpectIndexable(*c);
    root.DeleteChildren();
    ExpectIndexable(root);
}

TEST_F(UT_NodeTree, LeavesAreVisitedInTreeOrder)
{
    // b has no children and so counts as a leaf itself, while a, a1 and c are passed over.
    const std::vector<std::string> forward = {"a0", "a10", "b", "c0"};
    std::vector<std::string> seen;
    // Asked of the root, the call goes down to the first leaf; asked of a leaf, it goes on to the
    // next one, and null ends the loop.
    for (const UT_Node* leaf = root.GetNextLeaf(); leaf; leaf = leaf->GetNextLeaf())
        seen.push_back(Name(leaf));
    EXPECT_EQ(seen, forward);

    seen.clear();
    for (const UT_Node* leaf = root.GetPreviousLeaf(); leaf; leaf = leaf->GetPreviousLeaf())
        seen.push_back(Name(leaf));
    EXPECT_EQ(seen, (std::vector<std::string>{"c0", "b", "a10", "a0"}));
}

TEST_F(UT_NodeTree, NeighbouringLeavesOfInnerNodesAndEnds)
{
    // An inner node looks into its own subtree both ways: next gives the first leaf below it and
    // previous the last, not the leaf that stands before the node.
    EXPECT_EQ(Name(a->GetNextLeaf()), "a0");
    EXPECT_EQ(Name(a->GetPreviousLeaf()), "a10");
    EXPECT_EQ(Name(a1->GetPreviousLeaf()), "a10");
    EXPECT_EQ(c0->GetNextLeaf(), nullptr);
    EXPECT_EQ(a0->GetPreviousLeaf(), nullptr);
}

TEST(UT_Node, DeletingNodeDeletesItsSubtreeAndDetachesIt)
{
    std::vector<std::string> deleted;
    NamedNode root("root");
    auto* a = new NamedNode("a", &deleted);
    auto* b = new NamedNode("b", &deleted);
    root.AppendChild(*a);
    root.AppendChild(*b);
    a->AppendChild(*new NamedNode("a0", &deleted));
    a->AppendChild(*new NamedNode("a1", &deleted));
    delete a;
    // The deleted node comes first, then its children in chain order. b is missing since it was
    // only a sibling.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "a0", "a1"}));
    EXPECT_EQ(Children(root), "b:0");
}

TEST_F(UT_NodeTree, PathsOfRootAndDescendants)
{
    EXPECT_EQ(UT_NodePosition(&root), Path({0}));
    // Read from the root: root is 0, a is its child 0, a1 is child 1 of a, and a10 is child 0 of
    // a1.
    EXPECT_EQ(UT_NodePosition(a10), Path({0, 0, 1, 0}));
    EXPECT_EQ(UT_NodePosition(c0), Path({0, 2, 0}));
    // The cast picks the constructor that takes a node; a null node gives the empty path.
    EXPECT_EQ(UT_NodePosition(static_cast<const UT_Node*>(nullptr)), UT_NodePosition());
}

TEST_F(UT_NodeTree, PathLeadsBackToItsNode)
{
    for (UT_Node* node : {static_cast<UT_Node*>(&root), static_cast<UT_Node*>(a10), static_cast<UT_Node*>(b),
                          static_cast<UT_Node*>(c0)})
        EXPECT_EQ(UT_NodePosition(node).GetNode(root), node);
}

TEST_F(UT_NodeTree, PathRunningPastChildrenLeadsNowhere)
{
    // In turn: an empty path, a second root that does not exist, a fourth child of the root (also
    // with more entries after it), a child of the childless b, a third child of a, a second child
    // of a1, a child of the leaf a10, and the largest index, which would turn into -1 if handled
    // as a signed number.
    const std::vector<std::vector<unsigned int>> deadEnds = {
        {}, {1}, {0, 3}, {0, 3, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0, 0, 1, 1}, {0, 0, 1, 0, 0}, {0, 4294967295u}};
    for (const auto& entries : deadEnds) {
        UT_NodePosition path;
        for (unsigned int e : entries)
            path.Append(e);
        EXPECT_EQ(path.GetNode(root), nullptr) << ::testing::PrintToString(entries);
    }
}

TEST(UT_NodePosition, OrdersPathsInTreeOrder)
{
    // Each path sorts before the next one.
    const std::vector<UT_NodePosition> ordered = {Path({0}), Path({0, 0}), Path({0, 0, 5}), Path({0, 1}),
                                                  Path({1}), Path({2, 0}), Path({10, 0}),   Path({4294967295u})};
    // All 64 pairs are compared, equal ones included, so the four operators must agree with each
    // other as well as with the order. A path comes before its own extensions, and entries compare
    // as unsigned numbers: 2 before 10, and 4294967295 last.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " < " << j;
            EXPECT_EQ(ordered[i] > ordered[j], i > j) << i << " > " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " == " << j;
            EXPECT_EQ(ordered[i] != ordered[j], i != j) << i << " != " << j;
        }
    }
}

TEST(UT_NodePosition, EqualityLevelCountsSharedLeadingEntries)
{
    // 0 and 2 agree and 5 differs from 7, which makes 2. In the next line the shorter path simply
    // runs out after the same two entries.
    EXPECT_EQ(Path({0, 2, 5}).EqualityLevel(Path({0, 2, 7})), 2);
    EXPECT_EQ(Path({0, 2}).EqualityLevel(Path({0, 2, 7})), 2);
    EXPECT_EQ(Path({1}).EqualityLevel(Path({0, 2, 7})), 0);
    EXPECT_EQ(UT_NodePosition().EqualityLevel(Path({0})), 0);
}

TEST(UT_NodePosition, AppendingAPathToItselfDoublesIt)
{
    UT_NodePosition path = Path({1, 2});
    // Source and target are one object, so the entries read must not be disturbed by the ones
    // being added, nor may the loop chase its own growing end.
    path.Append(path);
    EXPECT_EQ(path, Path({1, 2, 1, 2}));
}

TEST(UT_NodePosition, PathOfSecondRootCountsFromFirstRoot)
{
    NamedNode first("first");
    NamedNode second("second");
    first.AddAfter(second);
    auto* child = new NamedNode("child");
    second.AppendChild(*child);
    // second stands after first, so its number among the roots is 1, and the path has to be
    // resolved from first, where the counting starts.
    EXPECT_EQ(UT_NodePosition(child), Path({1, 0}));
    EXPECT_EQ(Path({1, 0}).GetNode(first), child);
    second.DetachFromGraph();
}

// A seeded run of links, unlinks, moves and deletions among thousands of siblings, each step checked against a plain
// vector of the siblings in chain order: the numbers, the sibling at each number, the count, the ends and the paths
// follow every operation, whichever end or middle it touches. Siblings under a parent (a grandchild level, so that
// paths have three entries) and roots side by side without a parent alike.
class UT_NodeRandomLinking : public ::testing::TestWithParam<bool>
{
protected:
    UT_NodeRandomLinking()
    {
        // The grandparent's second child holds the siblings: their paths are (0, 1, i).
        m_grandparent.AppendChild(m_leading);
        m_grandparent.AppendChild(m_parent);
    }
    ~UT_NodeRandomLinking() override
    {
        // The pool owns every sibling.
        for (UT_Node* node : m_chain)
            node->DetachFromGraph();
        // These two are members and not heap nodes, so the grandparent must not hold them when it
        // is destroyed.
        m_leading.DetachFromGraph();
        m_parent.DetachFromGraph();
    }

    bool UnderParent() const { return GetParam(); }
    // Gives 0 to count - 1, both ends included. The count must be above 0, as 0 - 1 would wrap to
    // the largest value.
    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    bool Coin() { return Pick(2) == 0; }

    UT_Node& MakeNode()
    {
        m_pool.push_back(std::make_unique<UT_Node>());
        return *m_pool.back();
    }

    // Links n (detached or not) so that it stands at index k of the chain without it.
    void LinkAt(UT_Node& n, std::size_t k)
    {
        // Taken out of the vector only; in the tree a moved node is still linked, and the call
        // chosen below has to unlink it. From here on, k counts places without n and may equal the
        // size of the chain, which means the end.
        std::erase(m_chain, &n);
        if (m_chain.empty()) {
            if (UnderParent())
                m_parent.AppendChild(n);
        } else if (k == 0 && UnderParent() && Coin()) {
            // The coin varies the route to one and the same place: the front is reached through
            // the parent or before the first sibling, the end through the parent or after the last
            // one.
            m_parent.PreAppendChild(n);
        } else if (k == m_chain.size() && UnderParent() && Coin()) {
            m_parent.AppendChild(n);
        } else if (k < m_chain.size() && (k == 0 || Coin())) {
            // Index 0 must be settled by this branch, since the one below reaches for the sibling
            // at k - 1.
            m_chain[k]->AddBefore(n);
        } else {
            m_chain[k - 1]->AddAfter(n);
        }
        m_chain.insert(m_chain.begin() + static_cast<std::ptrdiff_t>(k), &n);
    }

    void Unlink(std::size_t k)
    {
        UT_Node* n = m_chain[k];
        m_chain.erase(m_chain.begin() + static_cast<std::ptrdiff_t>(k));
        if (Coin()) {
            // The node stays in m_pool, unlinked, until the fixture is destroyed; it is not linked
            // again.
            n->DetachFromGraph();
            return;
        }
        // Deleted: the destructor unlinks it.
        auto owned = std::find_if(m_pool.begin(), m_pool.end(), [n](const auto& p) { return p.get() == n; });
        m_pool.erase(owned);
    }

    // A sibling from anywhere moved to anywhere.
    void Move(std::size_t size)
    {
        UT_Node& moved = *m_chain[Pick(size)];
        // The chain without the moved node has size - 1 entries, so 0 to size - 1 covers each
        // place in it, the end included. The place it came from can be drawn too.
        LinkAt(moved, Pick(size));
    }

    void Step()
    {
        const std::size_t size = m_chain.size();
        // With fewer than two siblings the step links a new one, so unlinking and moving find
        // enough to work on. Otherwise a quarter of the steps link, a quarter unlink and half
        // move, which keeps the chain near its size.
        const std::size_t choice = size < 2 ? 0 : Pick(4);
        if (choice == 0)
            LinkAt(MakeNode(), Pick(size + 1));
        else if (choice == 1)
            Unlink(Pick(size));
        else
            Move(size);
    }

    void ExpectAt(std::size_t i) const
    {
        const UT_Node* n = m_chain[i];
        // The ASSERT macros leave only this function, not its caller, which goes on with its next
        // step.
        ASSERT_EQ(n->GetPosition(), static_cast<int32_t>(i));
        ASSERT_EQ(m_chain.front()->GetSiblingAt(static_cast<unsigned int>(i)), n);
        if (UnderParent()) {
            ASSERT_EQ(m_parent.GetChildAt(static_cast<unsigned int>(i)), n);
            const UT_NodePosition path(n);
            ASSERT_EQ(path, Path({0, 1, static_cast<unsigned int>(i)}));
            ASSERT_EQ(path.GetNode(m_grandparent), n);
        } else {
            // Without a parent the siblings are roots, so the path is resolved from the first of
            // them.
            ASSERT_EQ(UT_NodePosition(n).GetNode(*m_chain.front()), n);
        }
    }

    void ExpectWhole() const
    {
        const UT_Node* previous = nullptr;
        const UT_Node* n = m_chain.empty() ? nullptr : m_chain.front();
        // Walks the real links in step with the vector, and previous trails one node behind to
        // check the links back.
        for (std::size_t i = 0; i < m_chain.size(); ++i, previous = n, n = n->GetNext()) {
            ASSERT_EQ(n, m_chain[i]);
            ASSERT_EQ(n->GetPrevious(), previous);
            ASSERT_EQ(n->GetParent(), UnderParent() ? &m_parent : nullptr);
            ExpectAt(i);
        }
        // The chain must end where the vector ends; a leftover node would show here.
        ASSERT_EQ(n, nullptr);
        if (UnderParent()) {
            ASSERT_EQ(m_parent.CountImmediateChildren(), static_cast<int32_t>(m_chain.size()));
            ASSERT_EQ(m_parent.GetChildAt(static_cast<unsigned int>(m_chain.size())), nullptr);
            ASSERT_EQ(m_parent.GetFirstChild(), m_chain.empty() ? nullptr : m_chain.front());
        }
        if (!m_chain.empty()) {
            ASSERT_EQ(m_chain[PickToCheck(m_chain.size())]->GetLastNext(), m_chain.back());
            ASSERT_EQ(m_chain.back()->GetSiblingAt(static_cast<unsigned int>(m_chain.size())), nullptr);
        }
    }

    // The fixed seed repeats the same run, so a failure can be reproduced.
    std::mt19937 m_random{198};
    std::vector<std::unique_ptr<UT_Node>> m_pool;
    // The siblings in the order expected of the tree. It only points at them; m_pool owns them.
    std::vector<UT_Node*> m_chain;
    UT_Node m_grandparent;
    UT_Node m_leading;
    UT_Node m_parent;

    // The checks draw from a generator of their own: how often they look leaves the operations as they are.
    std::size_t PickToCheck(std::size_t count) const
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_checks);
    }
    mutable std::mt19937 m_checks{7};
};

TEST_P(UT_NodeRandomLinking, PositionsFollowAPlainVectorOfTheSiblings)
{
    // Grown to a few thousand siblings, then worked on at that size.
    for (int i = 0; i < 3000; ++i)
        LinkAt(MakeNode(), Pick(m_chain.size() + 1));
    ExpectWhole();
    for (int step = 0; step < 12000; ++step) {
        Step();
        // One random sibling is checked after each step, as a walk over some 3000 each time would
        // be slow. The whole chain follows at steps 0, 3000, 6000 and 9000 and after the last.
        if (!m_chain.empty())
            ExpectAt(PickToCheck(m_chain.size()));
        if (step % 3000 == 0)
            ExpectWhole();
    }
    ExpectWhole();
    // Emptied from random places down to nothing.
    while (!m_chain.empty())
        Unlink(Pick(m_chain.size()));
    // With nothing left, this checks that the parent has no first child, a count of 0 and null at
    // index 0.
    ExpectWhole();
}

// True runs with the siblings under m_parent, false with them as roots side by side.
INSTANTIATE_TEST_SUITE_P(Siblings, UT_NodeRandomLinking, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("UnderAParent") : std::string("RootsWithoutParent");
                         });

// Random edits of a tree of groups and leaves between two looks at its leaves: the leaves before the first changed
// node's subtree and after the last one's stand as they stood, and a tree left alone names no change.
class UT_NodeChangesSince : public ::testing::Test
{
protected:
    ~UT_NodeChangesSince() override { m_root.DeleteChildren(); }

    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }

    static void CollectNodes(UT_Node& node, std::vector<UT_Node*>& nodes)
    {
        // Parents come before their children, so the list starts with the root and is not empty,
        // and a random pick from it is valid.
        nodes.push_back(&node);
        for (UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
            CollectNodes(*child, nodes);
    }
    std::vector<UT_Node*> Nodes()
    {
        std::vector<UT_Node*> nodes;
        CollectNodes(m_root, nodes);
        return nodes;
    }
    // The names of the leaves under the root, in depth-first order, from `from` (a leaf) to `to` (a leaf, inclusive).
    std::vector<std::string> Leaves() const
    {
        std::vector<std::string> names;
        // A root without children gives an empty list, so the root itself is not listed as a leaf.
        if (!m_root.GetFirstChild())
            return names;
        for (const UT_Node* leaf = m_root.GetNextLeaf(); leaf; leaf = leaf->GetNextLeaf())
            names.push_back(Name(leaf));
        return names;
    }
    static const UT_Node* FirstLeafUnder(const UT_Node* node)
    {
        while (node->GetFirstChild())
            node = node->GetFirstChild();
        return node;
    }
    static const UT_Node* LastLeafUnder(const UT_Node* node)
    {
        // From the first child to the last of its siblings, then down again. In the tree drawn
        // above, a leads to a1 and that to a10.
        while (node->GetFirstChild())
            node = node->GetFirstChild()->GetLastNext();
        return node;
    }
    static std::size_t CountLeavesBefore(const UT_Node* leaf)
    {
        std::size_t count = 0;
        for (leaf = leaf->GetPreviousLeaf(); leaf; leaf = leaf->GetPreviousLeaf())
            ++count;
        return count;
    }
    static std::size_t CountLeavesAfter(const UT_Node* leaf)
    {
        std::size_t count = 0;
        for (leaf = leaf->GetNextLeaf(); leaf; leaf = leaf->GetNextLeaf())
            ++count;
        return count;
    }

    void EditAtRandom()
    {
        // Collected anew for each edit, since an earlier one may have deleted nodes. Some draws
        // change nothing, such as deleting the root, so a round of edits can leave the tree as it
        // was.
        std::vector<UT_Node*> nodes = Nodes();
        UT_Node* const target = nodes[Pick(nodes.size())];
        switch (Pick(5)) {
        case 0:
        case 1: {
            // The running number is not reused after deletions, so equal names in two leaf lists
            // mean the same node.
            auto* node = new NamedNode("n" + std::to_string(m_made++));
            if (target == &m_root || Pick(2) == 0)
                target->AppendChild(*node);
            else
                target->AddBefore(*node);
            break;
        }
        case 2:
            if (target != &m_root)
                delete target;
            break;
        case 3: {
            // Moves a node (and its subtree) to another place outside its subtree.
            UT_Node* const place = nodes[Pick(nodes.size())];
            bool inside = false;
            // Climbs from the place to the root; meeting the target on the way, or at the start
            // when both are the same node, means the move would be refused with an exception.
            for (const UT_Node* n = place; n; n = n->GetParent())
                inside = inside || n == target;
            if (target == &m_root || inside)
                break;
            // A sibling of the root would lie outside the tree, so here the node becomes the first
            // child instead.
            if (place == &m_root)
                m_root.PreAppendChild(*target);
            else
                place->AddAfter(*target);
            break;
        }
        default:
            // Moves the node to the end of its own list, which leaves the order alone if it is
            // last already.
            if (target != &m_root && target->GetParent())
                target->GetParent()->AppendChild(*target);
            break;
        }
    }

    NamedNode m_root{"root"};
    std::mt19937 m_random{2027};
    int m_made = 0;
};

TEST_F(UT_NodeChangesSince, LeavesOutsideTheChangedPlacesStandAsTheyStood)
{
    // Grows a tree to work on before the first comparison.
    for (int i = 0; i < 60; ++i)
        EditAtRandom();
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::string> before = Leaves();
        const uint64_t since = UT_Node::GetLinkChangeCount();
        // Asked straight after the count was read, with no edit between, both ends must report no
        // change.
        EXPECT_EQ(m_root.FindFirstChangedSince(since), nullptr);
        EXPECT_EQ(m_root.FindLastChangedSince(since), nullptr);
        const auto edits = Pick(4);
        for (std::size_t e = 0; e < edits; ++e)
            EditAtRandom();
        const std::vector<std::string> after = Leaves();
        const UT_Node* first = m_root.FindFirstChangedSince(since);
        const UT_Node* last = m_root.FindLastChangedSince(since);
        // Either both ends are found or neither is.
        ASSERT_EQ(first == nullptr, last == nullptr);
        if (!first) {
            EXPECT_EQ(after, before) << "round " << round;
            continue;
        }
        // If the root itself is named, its subtree is the whole tree and no leaf is promised to be
        // unchanged. Otherwise the leaves ahead of the named subtree are counted in the tree as it
        // stands after the edits.
        const std::size_t prefix = first == &m_root ? 0 : CountLeavesBefore(FirstLeafUnder(first));
        const std::size_t suffix = last == &m_root ? 0 : CountLeavesAfter(LastLeafUnder(last));
        // Keeps the comparisons below inside both lists, which may differ in length after the
        // edits.
        ASSERT_LE(prefix, std::min(before.size(), after.size())) << "round " << round;
        ASSERT_LE(suffix, std::min(before.size(), after.size())) << "round " << round;
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(prefix), before.begin()))
            << "round " << round;
        // The lists are lined up at their ends. With 10 leaves before, 12 after and a suffix of 3,
        // entries 7 to 9 are compared with 9 to 11.
        EXPECT_TRUE(std::equal(after.end() - static_cast<std::ptrdiff_t>(suffix), after.end(),
                               before.end() - static_cast<std::ptrdiff_t>(suffix)))
            << "round " << round;
    }
}

TEST_F(UT_NodeTree, ChangesSinceBoundTheMovedNodeAndWhereItLeft)
{
    const uint64_t since = UT_Node::GetLinkChangeCount();
    root.AppendChild(*a0);
    // a0 left a (its sibling a1 stayed) and came after c: from a1 on the leaves changed.
    EXPECT_EQ(Name(root.FindFirstChangedSince(since)), "a1");
    EXPECT_EQ(Name(root.FindLastChangedSince(since)), "a0");
    // Measured from the present count, the move above is already in the past and is no longer
    // reported.
    EXPECT_EQ(root.FindFirstChangedSince(UT_Node::GetLinkChangeCount()), nullptr);
}

} // namespace
