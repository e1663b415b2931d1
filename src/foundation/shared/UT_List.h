#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>

template <class P> class UT_List;

// A circular doubly linked list whose links live in the elements: every
// element type derives from UT_List<T*>::Node. The list owns nothing; an
// element is in at most one list at a time and must be erased from it before
// it is destroyed.
template <class T> class UT_List<T*>
{
public:
    class Node
    {
    public:
        // A node in no list links to itself in both directions.
        Node() : m_previous(this), m_next(this) {}
        // Links are not a node's value: a copy starts outside every list.
        Node(const Node& /*other*/) : m_previous(this), m_next(this) {}
        Node& operator=(const Node& /*other*/) { return *this; }
        virtual ~Node() = default;

        bool IsLinked() const { return m_next != this; }

    private:
        friend class UT_List;

        Node* m_previous;
        Node* m_next;
    };

    template <class NodePtr, class ElementPtr> class BasicIterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = ElementPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ElementPtr;

        BasicIterator() = default;
        explicit BasicIterator(NodePtr node) : m_node(node) {}

        ElementPtr operator*() const { return static_cast<ElementPtr>(m_node); }
        BasicIterator& operator++()
        {
            m_node = m_node->m_next;
            return *this;
        }
        BasicIterator operator++(int)
        {
            BasicIterator before = *this;
            ++*this;
            return before;
        }
        BasicIterator& operator--()
        {
            m_node = m_node->m_previous;
            return *this;
        }
        BasicIterator operator--(int)
        {
            BasicIterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const BasicIterator& other) const { return m_node == other.m_node; }

        NodePtr GetNode() const { return m_node; }

    private:
        NodePtr m_node = nullptr;
    };

    using iterator = BasicIterator<Node*, T*>;
    using const_iterator = BasicIterator<const Node*, const T*>;

    UT_List() = default;
    UT_List(const UT_List&) = delete;
    UT_List& operator=(const UT_List&) = delete;
    // Unlinks nothing: elements still in the list keep stale links, as the
    // list never owned them.
    virtual ~UT_List() = default;

    iterator begin() { return iterator(m_sentinel.m_next); }
    iterator end() { return iterator(&m_sentinel); }
    const_iterator begin() const { return const_iterator(m_sentinel.m_next); }
    const_iterator end() const { return const_iterator(&m_sentinel); }

    int32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    // Links the element before the position. An element already in a list
    // would corrupt both lists, so it is refused.
    iterator insert(iterator position, T* element)
    {
        Node* node = element;
        if (!node)
            throw std::invalid_argument("UT_List::insert: null element");
        if (node->IsLinked() || node == &m_sentinel)
            throw std::invalid_argument("UT_List::insert: element is already in a list");
        Node* next = position.GetNode();
        Node* previous = next->m_previous;
        node->m_previous = previous;
        node->m_next = next;
        previous->m_next = node;
        next->m_previous = node;
        ++m_count;
        return iterator(node);
    }

    // Unlinks the element at the position and leaves it linked to itself, so it
    // can be inserted again. Returns the position that followed it.
    iterator erase(iterator position)
    {
        Node* node = position.GetNode();
        if (node == &m_sentinel)
            throw std::out_of_range("UT_List::erase: end position");
        Node* next = node->m_next;
        node->m_previous->m_next = next;
        next->m_previous = node->m_previous;
        node->m_previous = node;
        node->m_next = node;
        --m_count;
        return iterator(next);
    }

private:
    Node m_sentinel;
    int32_t m_count = 0;
};
