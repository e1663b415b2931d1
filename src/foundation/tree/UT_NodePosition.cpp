#include "foundation/tree/UT_NodePosition.h"

#include "foundation/tree/UT_Node.h"

#include <algorithm>
#include <limits>

UT_NodePosition::UT_NodePosition(const UT_Node* n)
{
    if (n)
        Set(*n);
}

void UT_NodePosition::Set(const UT_Node& n)
{
    // Sized once and filled from the node up: an editor announcing thousands of layers takes one block each.
    std::size_t depth = 0;
    for (const UT_Node* node = &n; node; node = node->GetParent())
        ++depth;
    m_indexes.resize(depth);
    for (const UT_Node* node = &n; node; node = node->GetParent())
        m_indexes[--depth] = static_cast<uint32_t>(node->GetPosition());
}

UT_Node* UT_NodePosition::GetNode(UT_Node& root) const
{
    return const_cast<UT_Node*>(GetNode(static_cast<const UT_Node&>(root)));
}

const UT_Node* UT_NodePosition::GetNode(const UT_Node& root) const
{
    if (m_indexes.empty())
        return nullptr;
    // The first entry counts on from the given root along its chain.
    const uint64_t first = static_cast<uint64_t>(root.GetPosition()) + m_indexes.front();
    if (first > std::numeric_limits<unsigned int>::max())
        return nullptr;
    const UT_Node* node = root.GetSiblingAt(static_cast<unsigned int>(first));
    for (std::size_t level = 1; node && level < m_indexes.size(); ++level)
        node = node->GetChildAt(m_indexes[level]);
    return node;
}

int32_t UT_NodePosition::EqualityLevel(const UT_NodePosition& other) const
{
    const auto mismatch =
        std::mismatch(m_indexes.begin(), m_indexes.end(), other.m_indexes.begin(), other.m_indexes.end());
    return static_cast<int32_t>(mismatch.first - m_indexes.begin());
}

UT_NodePosition UT_NodePosition::GetNextSibling() const
{
    UT_NodePosition next(*this);
    if (!next.m_indexes.empty())
        ++next.m_indexes.back();
    return next;
}

void UT_NodePosition::Append(unsigned int index)
{
    m_indexes.push_back(index);
}

void UT_NodePosition::Append(const UT_NodePosition& other)
{
    // Copied first: the other path may be this one.
    const std::vector<uint32_t> tail = other.m_indexes;
    m_indexes.insert(m_indexes.end(), tail.begin(), tail.end());
}
