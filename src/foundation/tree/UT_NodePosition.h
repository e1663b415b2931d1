#pragma once

#include <cstdint>
#include <vector>

class UT_Node;

// The path of sibling indexes from the root to a node: the root's own
// position, then the position of each node below it, the node's last. It names
// a node independently of its address and orders nodes in tree order (a node
// before its descendants, siblings by position).
class UT_NodePosition
{
public:
    UT_NodePosition() = default;
    // Empty for a null node.
    explicit UT_NodePosition(const UT_Node* n);

    void Set(const UT_Node& n);

    // The node at this path in the tree whose first root is the given node, or
    // null when the path leads nowhere or is empty.
    UT_Node* GetNode(UT_Node& root) const;
    const UT_Node* GetNode(const UT_Node& root) const;

    bool operator<(const UT_NodePosition& other) const { return m_indexes < other.m_indexes; }
    bool operator>(const UT_NodePosition& other) const { return other < *this; }
    bool operator==(const UT_NodePosition& other) const { return m_indexes == other.m_indexes; }
    bool operator!=(const UT_NodePosition& other) const { return !(*this == other); }

    // The number of leading entries the two paths share.
    int32_t EqualityLevel(const UT_NodePosition& other) const;

    // The position right after this one among its siblings; empty for an empty path.
    UT_NodePosition GetNextSibling() const;

    void Append(unsigned int index);
    void Append(const UT_NodePosition& other);

    const std::vector<uint32_t>& GetIndexes() const { return m_indexes; }

private:
    std::vector<uint32_t> m_indexes;
};
