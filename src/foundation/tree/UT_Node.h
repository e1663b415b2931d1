#pragma once

#include <cstdint>

// A node of an ordered tree. A node owns its children: deleting a node deletes
// its subtree. Siblings are numbered 0, 1, 2, ... in chain order. Several roots
// may stand side by side as siblings without a parent.
//
// Beside the chain links, the siblings of a chain form a balanced binary tree in
// chain order (a treap: each node weighs its subtree), so that a node's number,
// the sibling at a number and each link or unlink cost a walk of the balanced
// tree's height instead of the chain: a drawing holds a layer for every brush
// stroke, and an edit of hundreds of them would otherwise walk and renumber the
// thousands of others once for each.
class UT_Node
{
public:
    UT_Node();
    // A node's links are its place in one tree: a copy would corrupt it.
    UT_Node(const UT_Node&) = delete;
    UT_Node& operator=(const UT_Node&) = delete;
    virtual ~UT_Node();

    // Deletes the children, first one first, through their virtual destructors.
    void DeleteChildren();
    // Unlinks the node from its parent and siblings; it keeps its children.
    void DetachFromGraph();

    // The linking operations take a node that is detached from every tree; a
    // node that is still linked is detached first. Linking a node into its
    // own subtree (itself or an ancestor of this node) throws
    // std::invalid_argument, as it would make a cycle.
    void AddAfter(UT_Node& n);
    void AddBefore(UT_Node& n);
    void AppendChild(UT_Node& n);
    void PreAppendChild(UT_Node& n);

    UT_Node* GetLastNext();
    const UT_Node* GetLastNext() const;
    UT_Node* GetChildAt(unsigned int i);
    const UT_Node* GetChildAt(unsigned int i) const;
    UT_Node* GetRootnode();
    const UT_Node* GetRootnode() const;
    UT_Node* GetNextLeaf();
    const UT_Node* GetNextLeaf() const;
    UT_Node* GetPreviousLeaf();
    const UT_Node* GetPreviousLeaf() const;

    int32_t CountImmediateChildren() const;
    int32_t GetLevel() const;
    // The index among the siblings, 0 for the first.
    int32_t GetPosition() const;
    // The sibling (this node included) at the given index of this node's chain, or null.
    UT_Node* GetSiblingAt(unsigned int i);
    const UT_Node* GetSiblingAt(unsigned int i) const;

    UT_Node* GetParent() { return m_parent; }
    const UT_Node* GetParent() const { return m_parent; }
    UT_Node* GetFirstChild() { return m_firstChild; }
    const UT_Node* GetFirstChild() const { return m_firstChild; }
    UT_Node* GetNext() { return m_next; }
    const UT_Node* GetNext() const { return m_next; }
    UT_Node* GetPrevious() { return m_previous; }
    const UT_Node* GetPrevious() const { return m_previous; }

    // Numbers this node one past its previous sibling (0 without one) and the
    // siblings after it on from there. The numbers follow every linking
    // operation already: nothing is left to do.
    void ReassignIndexes() {}

    // A count over every tree of the process that grows with each link or unlink of a node: while it stays, every
    // tree holds the same nodes in the same places, and a walk of one finds what it found before.
    static uint64_t GetLinkChangeCount();

    // Of this node's tree (its root and the root's siblings), in depth-first order, the first node (the last, in the
    // order that meets a node before its subtree and the subtrees after it before both) that was linked, lost a
    // sibling or its last child, or had its content changed when the link change count stood above `since`; null
    // when none. Every leaf before the first one's subtree (after the last one's) stands as it stood at `since`.
    // Costs a walk of the balanced trees' height for each level.
    const UT_Node* FindFirstChangedSince(uint64_t since) const;
    const UT_Node* FindLastChangedSince(uint64_t since) const;

protected:
    // For a node whose content a walk of its tree reads (a layer node's layer): counts a link change and notes this
    // node as changed for FindFirstChangedSince / FindLastChangedSince.
    void NoteContentChanged();

private:
    static void CountLinkChange();
    // Notes the node as changed at the current link change count, up to its root.
    void NoteChanged();
    static uint64_t ChangedBelowOf(const UT_Node* n) { return n ? n->m_changedBelow : 0; }
    void RecountChangedBelow();
    // The first changed node of n's balanced subtree in depth-first order, or (not first) in the mirrored order.
    static const UT_Node* ChangedBelow(const UT_Node* n, uint64_t since, bool first);

    bool IsSelfOrAncestorOf(const UT_Node& node) const;
    void PrepareForLinking(UT_Node& n) const;
    // Link a detached node beside this one, under the same parent.
    void LinkAfter(UT_Node& n);
    void LinkBefore(UT_Node& n);

    // The balanced tree of the chain.
    static int32_t WeightOf(const UT_Node* n) { return n ? n->m_weight : 0; }
    const UT_Node* BalancedRoot() const;
    // Hangs the detached node n in the balanced tree right after (or before) this node, then lifts it to its place.
    void HangAfter(UT_Node& n);
    void HangBefore(UT_Node& n);
    void HangBelow(UT_Node& under, UT_Node*& slot);
    void LiftToPlace();
    void RotateUp();
    void UnhangFromBalancedTree();
    static void ChangeWeights(UT_Node* from, int32_t by);

    UT_Node* m_parent = nullptr;
    UT_Node* m_firstChild = nullptr;
    // Kept so that counting, reaching and appending to the children of a node with many costs no walk.
    UT_Node* m_lastChild = nullptr;
    UT_Node* m_next = nullptr;
    UT_Node* m_previous = nullptr;
    // The balanced tree of the chain: its links, the number of nodes under and with this one, and the heap key
    // that keeps it balanced whatever the order of linking.
    UT_Node* m_up = nullptr;
    UT_Node* m_left = nullptr;
    UT_Node* m_right = nullptr;
    int32_t m_weight = 1;
    uint32_t m_priority;
    // The link change count when this node last changed, and bounds from above of the latest change among its
    // children's subtrees and in its balanced subtree (its own, its children's and those of the nodes under it).
    uint64_t m_changedAt = 0;
    uint64_t m_childrenChangedAt = 0;
    uint64_t m_changedBelow = 0;
};
