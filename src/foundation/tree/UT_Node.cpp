/*
 * Keeps an ordered tree in which each sibling chain is held twice, as a doubly linked list and as
 * a balanced binary tree in the same order, so both must change together. Linking beside a sibling
 * runs from PrepareForLinking, which detaches the node, through the chain links to HangBelow and
 * its rotations. The process-wide change count is raised before NoteChanged stamps a node and the
 * bounds above it; the searches for changes skip whatever those bounds rule out.
 */
#include "foundation/tree/UT_Node.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace {

// Heap keys spread evenly over their range (a counter through splitmix64): the balanced trees' shape depends on no
// order of linking.
uint32_t NextPriority()
{
    constexpr uint64_t step = 0x9E3779B97F4A7C15ull;
    // fetch_add returns the value before the addition, so the step is added again: the first call
    // mixes the step, not 0.
    static std::atomic<uint64_t> s_counter{0};
    uint64_t z = s_counter.fetch_add(step, std::memory_order_relaxed) + step;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Nodes of trees that no drawing shows may be made on other threads.
std::atomic<uint64_t> s_linkChanges{0};

} // namespace

uint64_t UT_Node::GetLinkChangeCount()
{
    return s_linkChanges.load(std::memory_order_relaxed);
}

void UT_Node::CountLinkChange()
{
    s_linkChanges.fetch_add(1, std::memory_order_relaxed);
}

UT_Node::UT_Node() : m_priority(NextPriority()) {}

UT_Node::~UT_Node()
{
    // Detached first, so that the changes noted while the children go climb no further than this
    // node.
    DetachFromGraph();
    DeleteChildren();
}

void UT_Node::DeleteChildren()
{
    // Each deletion detaches the child, so the next one becomes first.
    while (m_firstChild)
        delete m_firstChild;
}

void UT_Node::DetachFromGraph()
{
    UT_Node* const parent = m_parent;
    UT_Node* const previous = m_previous;
    UT_Node* const next = m_next;
    if (m_parent || m_previous || m_next)
        CountLinkChange();
    if (m_parent && m_parent->m_firstChild == this)
        m_parent->m_firstChild = m_next;
    if (m_parent && m_parent->m_lastChild == this)
        m_parent->m_lastChild = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
    UnhangFromBalancedTree();
    m_parent = nullptr;
    m_next = nullptr;
    m_previous = nullptr;
    // Where the node stood, its neighbours now meet.
    if (previous)
        previous->NoteChanged();
    if (next)
        next->NoteChanged();
    // An only child leaves no neighbour to carry the change, so the parent does.
    if (parent && !previous && !next)
        parent->NoteChanged();
}

bool UT_Node::IsSelfOrAncestorOf(const UT_Node& node) const
{
    for (const UT_Node* n = &node; n; n = n->m_parent) {
        if (n == this)
            return true;
    }
    return false;
}

void UT_Node::PrepareForLinking(UT_Node& n) const
{
    // Checked before anything is unlinked, so a refused call leaves both trees as they were.
    if (n.IsSelfOrAncestorOf(*this))
        throw std::invalid_argument("UT_Node: a node cannot be linked into its own subtree");
    n.DetachFromGraph();
}

void UT_Node::AddAfter(UT_Node& n)
{
    // Detaching comes first because n may be a neighbour: with A before B, A.AddAfter(B) reads A's
    // links only once B is out of them.
    PrepareForLinking(n);
    LinkAfter(n);
}

void UT_Node::AddBefore(UT_Node& n)
{
    PrepareForLinking(n);
    LinkBefore(n);
}

void UT_Node::AppendChild(UT_Node& n)
{
    PrepareForLinking(n);
    CountLinkChange();
    if (m_lastChild) {
        m_lastChild->LinkAfter(n);
        return;
    }
    // The first child starts a chain: detached, it has weight 1 and no balanced links, so it
    // already is the root of its balanced tree.
    n.m_parent = this;
    m_firstChild = &n;
    m_lastChild = &n;
    n.NoteChanged();
}

void UT_Node::PreAppendChild(UT_Node& n)
{
    PrepareForLinking(n);
    CountLinkChange();
    if (m_firstChild) {
        m_firstChild->LinkBefore(n);
        return;
    }
    n.m_parent = this;
    m_firstChild = &n;
    m_lastChild = &n;
    n.NoteChanged();
}

void UT_Node::LinkAfter(UT_Node& n)
{
    CountLinkChange();
    n.m_parent = m_parent;
    n.m_previous = this;
    n.m_next = m_next;
    if (m_next)
        m_next->m_previous = &n;
    else if (m_parent)
        m_parent->m_lastChild = &n;
    m_next = &n;
    HangAfter(n);
    // Noted only once hung: before that m_up is null, and the climb would miss the balanced
    // ancestors, whose low bounds would then hide n from a search.
    n.NoteChanged();
}

void UT_Node::LinkBefore(UT_Node& n)
{
    CountLinkChange();
    n.m_parent = m_parent;
    n.m_next = this;
    n.m_previous = m_previous;
    if (m_previous)
        m_previous->m_next = &n;
    else if (m_parent)
        m_parent->m_firstChild = &n;
    m_previous = &n;
    HangBefore(n);
    n.NoteChanged();
}

UT_Node* UT_Node::GetLastNext()
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetLastNext());
}

const UT_Node* UT_Node::GetLastNext() const
{
    if (m_parent)
        return m_parent->m_lastChild;
    // Roots have no parent that keeps the last of them, so it is the rightmost node of their
    // balanced tree.
    const UT_Node* n = BalancedRoot();
    while (n->m_right)
        n = n->m_right;
    return n;
}

UT_Node* UT_Node::GetChildAt(unsigned int i)
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetChildAt(i));
}

const UT_Node* UT_Node::GetChildAt(unsigned int i) const
{
    return m_firstChild ? m_firstChild->GetSiblingAt(i) : nullptr;
}

UT_Node* UT_Node::GetSiblingAt(unsigned int i)
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetSiblingAt(i));
}

const UT_Node* UT_Node::GetSiblingAt(unsigned int i) const
{
    const UT_Node* n = BalancedRoot();
    // Compared unsigned, so an index too large for int32_t is refused before the cast; past this
    // check the descent cannot reach a null link.
    if (i >= static_cast<unsigned int>(n->m_weight))
        return nullptr;
    auto k = static_cast<int32_t>(i);
    for (;;) {
        const int32_t before = WeightOf(n->m_left);
        if (k == before)
            return n;
        if (k < before) {
            n = n->m_left;
        } else {
            // Passes over the left subtree and this node: for index 4 with 2 nodes on the left,
            // index 1 remains to be found on the right.
            k -= before + 1;
            n = n->m_right;
        }
    }
}

UT_Node* UT_Node::GetRootnode()
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetRootnode());
}

const UT_Node* UT_Node::GetRootnode() const
{
    const UT_Node* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

UT_Node* UT_Node::GetNextLeaf()
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetNextLeaf());
}

// From a node with children this is the first leaf of its own subtree. A leaf climbs until a next
// sibling turns up, which may be another root, and descends from there.
const UT_Node* UT_Node::GetNextLeaf() const
{
    const UT_Node* n = this;
    if (!n->m_firstChild) {
        while (!n->m_next && n->m_parent)
            n = n->m_parent;
        n = n->m_next;
        if (!n)
            return nullptr;
    }
    while (n->m_firstChild)
        n = n->m_firstChild;
    return n;
}

UT_Node* UT_Node::GetPreviousLeaf()
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetPreviousLeaf());
}

const UT_Node* UT_Node::GetPreviousLeaf() const
{
    const UT_Node* n = this;
    if (!n->m_firstChild) {
        while (!n->m_previous && n->m_parent)
            n = n->m_parent;
        n = n->m_previous;
        if (!n)
            return nullptr;
    }
    while (n->m_firstChild)
        n = n->m_lastChild;
    return n;
}

int32_t UT_Node::CountImmediateChildren() const
{
    return m_firstChild ? m_firstChild->BalancedRoot()->m_weight : 0;
}

// Adds up what stands before the node: its left subtree and, at each step up from a right side,
// the node above with its left subtree. With A and B left of C, D right of C and E right of D, E
// gets 0 + 1 + 3 = 4.
int32_t UT_Node::GetPosition() const
{
    int32_t position = WeightOf(m_left);
    for (const UT_Node* n = this; n->m_up; n = n->m_up) {
        if (n->m_up->m_right == n)
            position += WeightOf(n->m_up->m_left) + 1;
    }
    return position;
}

int32_t UT_Node::GetLevel() const
{
    int32_t level = 0;
    for (const UT_Node* n = m_parent; n; n = n->m_parent)
        ++level;
    return level;
}

// --- The balanced tree of a chain --------------------------------------------------------------------------------

const UT_Node* UT_Node::BalancedRoot() const
{
    const UT_Node* n = this;
    while (n->m_up)
        n = n->m_up;
    return n;
}

// The place right after this node is its right slot when empty, else the left slot of the first
// node in its right subtree, which is empty by being first.
void UT_Node::HangAfter(UT_Node& n)
{
    if (!m_right) {
        HangBelow(n, m_right);
        return;
    }
    UT_Node* next = m_right;
    while (next->m_left)
        next = next->m_left;
    next->HangBelow(n, next->m_left);
}

void UT_Node::HangBefore(UT_Node& n)
{
    if (!m_left) {
        HangBelow(n, m_left);
        return;
    }
    UT_Node* previous = m_left;
    while (previous->m_right)
        previous = previous->m_right;
    previous->HangBelow(n, previous->m_right);
}

void UT_Node::HangBelow(UT_Node& n, UT_Node*& slot)
{
    slot = &n;
    n.m_up = this;
    // Weights are brought up to date before lifting, as RotateUp hands them on.
    ChangeWeights(this, 1);
    n.LiftToPlace();
}

void UT_Node::LiftToPlace()
{
    while (m_up && m_up->m_priority < m_priority)
        RotateUp();
}

void UT_Node::RotateUp()
{
    UT_Node* const up = m_up;
    UT_Node* const top = up->m_up;
    if (up->m_left == this) {
        up->m_left = m_right;
        if (m_right)
            m_right->m_up = up;
        m_right = up;
    } else {
        up->m_right = m_left;
        if (m_left)
            m_left->m_up = up;
        m_left = up;
    }
    up->m_up = this;
    m_up = top;
    if (top)
        (top->m_left == up ? top->m_left : top->m_right) = this;
    // This node now covers what the other did, so it takes over weight and bound before those are
    // recounted. If the other weighed 6, with 2 nodes on its far side and 1 moved over from here,
    // it is left with 1 + 2 + 1 = 4.
    m_weight = up->m_weight;
    up->m_weight = WeightOf(up->m_left) + WeightOf(up->m_right) + 1;
    m_changedBelow = up->m_changedBelow;
    up->RecountChangedBelow();
}

void UT_Node::RecountChangedBelow()
{
    m_changedBelow = std::max({m_changedAt, m_childrenChangedAt, ChangedBelowOf(m_left), ChangedBelowOf(m_right)});
}

void UT_Node::UnhangFromBalancedTree()
{
    // Sunk until it has one child at most, which then takes its place.
    while (m_left && m_right)
        (m_left->m_priority > m_right->m_priority ? m_left : m_right)->RotateUp();
    UT_Node* const child = m_left ? m_left : m_right;
    if (child)
        child->m_up = m_up;
    if (m_up) {
        (m_up->m_left == this ? m_up->m_left : m_up->m_right) = child;
        // The change bounds above are left as they stand: being bounds from above, they hide no
        // change from a search when a node goes.
        ChangeWeights(m_up, -1);
    }
    m_up = nullptr;
    m_left = nullptr;
    m_right = nullptr;
    m_weight = 1;
    RecountChangedBelow();
}

// m_up ends at the chain's balanced root, so the weights of the levels above and below stay
// untouched.
void UT_Node::ChangeWeights(UT_Node* from, int32_t by)
{
    for (UT_Node* n = from; n; n = n->m_up)
        n->m_weight += by;
}

// --- Changes since a count ----------------------------------------------------------------------------------------

void UT_Node::NoteContentChanged()
{
    // Counted first: a stamp equal to `since` is not found, so the change needs a count above
    // those read before it.
    CountLinkChange();
    NoteChanged();
}

// The count is the latest there is, so each bound on the way up takes it; a bound that holds it already has every
// bound above it holding it too.
void UT_Node::NoteChanged()
{
    const uint64_t at = GetLinkChangeCount();
    m_changedAt = std::max(m_changedAt, at);
    for (UT_Node* n = this; n->m_changedBelow < at;) {
        n->m_changedBelow = at;
        if (n->m_up) {
            n = n->m_up;
        } else if (n->m_parent) {
            // The parent's own stamp stays: only its children's bound rises, which lets a search
            // go down into them without reporting the parent.
            n->m_parent->m_childrenChangedAt = std::max(n->m_parent->m_childrenChangedAt, at);
            n = n->m_parent;
        } else {
            break;
        }
    }
}

const UT_Node* UT_Node::FindFirstChangedSince(uint64_t since) const
{
    return ChangedBelow(BalancedRoot(), since, true);
}

const UT_Node* UT_Node::FindLastChangedSince(uint64_t since) const
{
    return ChangedBelow(BalancedRoot(), since, false);
}

// A node comes before its children's subtrees in both orders: its own subtree begins no later and ends no earlier.
const UT_Node* UT_Node::ChangedBelow(const UT_Node* n, uint64_t since, bool first)
{
    if (!n || n->m_changedBelow <= since)
        return nullptr;
    if (const UT_Node* found = ChangedBelow(first ? n->m_left : n->m_right, since, first))
        return found;
    if (n->m_changedAt > since)
        return n;
    if (n->m_firstChild && n->m_childrenChangedAt > since) {
        if (const UT_Node* found = ChangedBelow(n->m_firstChild->BalancedRoot(), since, first))
            return found;
    }
    return ChangedBelow(first ? n->m_right : n->m_left, since, first);
}
