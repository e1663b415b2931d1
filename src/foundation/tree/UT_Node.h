#pragma once

#include <cstdint>

// A node of an ordered tree. A node owns its children: deleting a node deletes
// its subtree. Siblings are numbered 0, 1, 2, ... in chain order; every
// linking operation renumbers what it changed. Several roots may stand side by
// side as siblings without a parent.
class UT_Node
{
public:
    UT_Node() = default;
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
    int32_t GetPosition() const { return m_position; }

    UT_Node* GetParent() { return m_parent; }
    const UT_Node* GetParent() const { return m_parent; }
    UT_Node* GetFirstChild() { return m_firstChild; }
    const UT_Node* GetFirstChild() const { return m_firstChild; }
    UT_Node* GetNext() { return m_next; }
    const UT_Node* GetNext() const { return m_next; }
    UT_Node* GetPrevious() { return m_previous; }
    const UT_Node* GetPrevious() const { return m_previous; }

    // Numbers this node one past its previous sibling (0 without one) and the
    // siblings after it on from there.
    void ReassignIndexes();

private:
    bool IsSelfOrAncestorOf(const UT_Node& node) const;
    void PrepareForLinking(UT_Node& n) const;
    // Link a detached node beside this one, under the same parent.
    void LinkAfter(UT_Node& n);
    void LinkBefore(UT_Node& n);

    UT_Node* m_parent = nullptr;
    UT_Node* m_firstChild = nullptr;
    // Kept so that counting, reaching and appending to the children of a node with many costs no walk.
    UT_Node* m_lastChild = nullptr;
    UT_Node* m_next = nullptr;
    UT_Node* m_previous = nullptr;
    int32_t m_position = 0;
};
