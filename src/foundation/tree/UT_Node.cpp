#include "foundation/tree/UT_Node.h"

#include <stdexcept>

UT_Node::~UT_Node()
{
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
    UT_Node* next = m_next;
    if (m_parent && m_parent->m_firstChild == this)
        m_parent->m_firstChild = m_next;
    if (m_parent && m_parent->m_lastChild == this)
        m_parent->m_lastChild = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
    m_parent = nullptr;
    m_next = nullptr;
    m_previous = nullptr;
    m_position = 0;
    if (next)
        next->ReassignIndexes();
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
    if (n.IsSelfOrAncestorOf(*this))
        throw std::invalid_argument("UT_Node: a node cannot be linked into its own subtree");
    n.DetachFromGraph();
}

void UT_Node::AddAfter(UT_Node& n)
{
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
    if (m_lastChild) {
        m_lastChild->LinkAfter(n);
        return;
    }
    n.m_parent = this;
    m_firstChild = &n;
    m_lastChild = &n;
    n.ReassignIndexes();
}

void UT_Node::PreAppendChild(UT_Node& n)
{
    PrepareForLinking(n);
    if (m_firstChild) {
        m_firstChild->LinkBefore(n);
        return;
    }
    n.m_parent = this;
    m_firstChild = &n;
    m_lastChild = &n;
    n.ReassignIndexes();
}

void UT_Node::LinkAfter(UT_Node& n)
{
    n.m_parent = m_parent;
    n.m_previous = this;
    n.m_next = m_next;
    if (m_next)
        m_next->m_previous = &n;
    else if (m_parent)
        m_parent->m_lastChild = &n;
    m_next = &n;
    n.ReassignIndexes();
}

void UT_Node::LinkBefore(UT_Node& n)
{
    n.m_parent = m_parent;
    n.m_next = this;
    n.m_previous = m_previous;
    if (m_previous)
        m_previous->m_next = &n;
    else if (m_parent)
        m_parent->m_firstChild = &n;
    m_previous = &n;
    n.ReassignIndexes();
}

UT_Node* UT_Node::GetLastNext()
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetLastNext());
}

const UT_Node* UT_Node::GetLastNext() const
{
    const UT_Node* n = this;
    while (n->m_next)
        n = n->m_next;
    return n;
}

UT_Node* UT_Node::GetChildAt(unsigned int i)
{
    return const_cast<UT_Node*>(static_cast<const UT_Node*>(this)->GetChildAt(i));
}

const UT_Node* UT_Node::GetChildAt(unsigned int i) const
{
    if (!m_lastChild || i > static_cast<unsigned int>(m_lastChild->m_position))
        return nullptr;
    // From the nearer end: appending to a long list of children asks for its last one.
    const auto last = static_cast<unsigned int>(m_lastChild->m_position);
    if (last - i < i) {
        const UT_Node* child = m_lastChild;
        for (unsigned int k = last; k > i; --k)
            child = child->m_previous;
        return child;
    }
    const UT_Node* child = m_firstChild;
    for (unsigned int k = 0; k < i; ++k)
        child = child->m_next;
    return child;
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
        n = n->m_firstChild->GetLastNext();
    return n;
}

int32_t UT_Node::CountImmediateChildren() const
{
    // Siblings are numbered from 0 in chain order.
    return m_lastChild ? m_lastChild->m_position + 1 : 0;
}

int32_t UT_Node::GetLevel() const
{
    int32_t level = 0;
    for (const UT_Node* n = m_parent; n; n = n->m_parent)
        ++level;
    return level;
}

void UT_Node::ReassignIndexes()
{
    int32_t position = m_previous ? m_previous->m_position + 1 : 0;
    for (UT_Node* n = this; n; n = n->m_next)
        n->m_position = position++;
}
