#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

class GR_VectorStroke;

// Orders strokes by creation serial, so that sets of strokes are walked in the same order in every run.
struct GR_StrokeSerialLess
{
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
};

// A set of strokes (not owned) in creation order, with the interface of the ordered tree it stands for: strokes of
// one serial count as one, walks go by serial, and comparing two sets compares their strokes in turn.
//
// Most sets hold a stroke or two: every path of a drawing keeps the group of strokes drawn along it, and a paint
// fill's copies join the group of what they copy by the thousand. Up to four strokes lie sorted inside the set, with
// no allocation and no node to chase; beyond that they go into a tree, as before, and stay there until cleared.
//
// Iterators and references stay valid as the tree's would, except that while the strokes lie inside the set any
// insertion or erasure invalidates them (as for a vector), and so does moving or swapping the set.
class GR_StrokeSet
{
    using Tree = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;
    static constexpr uint32_t s_inlineCount = 4;

public:
    using key_type = GR_VectorStroke*;
    using value_type = GR_VectorStroke*;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = GR_StrokeSerialLess;
    using value_compare = GR_StrokeSerialLess;
    using reference = GR_VectorStroke* const&;
    using const_reference = GR_VectorStroke* const&;

    // Either a place in the inline strokes or a tree iterator; strokes are never changed through it.
    class const_iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = GR_VectorStroke*;
        using difference_type = std::ptrdiff_t;
        using pointer = GR_VectorStroke* const*;
        using reference = GR_VectorStroke* const&;

        const_iterator() = default;

        reference operator*() const { return m_inline ? *m_inline : *m_node; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (m_inline)
                ++m_inline;
            else
                ++m_node;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--()
        {
            if (m_inline)
                --m_inline;
            else
                --m_node;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_inline == b.m_inline && (a.m_inline || a.m_node == b.m_node);
        }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return !(a == b); }

    private:
        friend class GR_StrokeSet;
        explicit const_iterator(GR_VectorStroke* const* place) : m_inline(place) {}
        explicit const_iterator(Tree::const_iterator node) : m_node(node) {}

        GR_VectorStroke* const* m_inline = nullptr;
        Tree::const_iterator m_node;
    };
    using iterator = const_iterator;
    using reverse_iterator = std::reverse_iterator<const_iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    GR_StrokeSet() = default;
    GR_StrokeSet(std::initializer_list<GR_VectorStroke*> strokes) { insert(strokes.begin(), strokes.end()); }
    template <class InputIt> GR_StrokeSet(InputIt first, InputIt last) { insert(first, last); }
    GR_StrokeSet(const GR_StrokeSet& other);
    GR_StrokeSet(GR_StrokeSet&& other) noexcept;
    GR_StrokeSet& operator=(const GR_StrokeSet& other);
    GR_StrokeSet& operator=(GR_StrokeSet&& other) noexcept;
    GR_StrokeSet& operator=(std::initializer_list<GR_VectorStroke*> strokes);
    ~GR_StrokeSet();

    const_iterator begin() const { return m_tree ? const_iterator(m_tree->begin()) : const_iterator(m_strokes); }
    const_iterator end() const
    {
        return m_tree ? const_iterator(m_tree->end()) : const_iterator(m_strokes + m_count);
    }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    bool empty() const { return size() == 0; }
    size_type size() const { return m_tree ? m_tree->size() : m_count; }

    void clear();
    std::pair<const_iterator, bool> insert(GR_VectorStroke* stroke);
    // The hint is not needed: the place is found by serial.
    const_iterator insert(const_iterator /*hint*/, GR_VectorStroke* stroke) { return insert(stroke).first; }
    template <class InputIt> void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
    void insert(std::initializer_list<GR_VectorStroke*> strokes) { insert(strokes.begin(), strokes.end()); }
    std::pair<const_iterator, bool> emplace(GR_VectorStroke* stroke) { return insert(stroke); }
    // The place after the erased stroke.
    const_iterator erase(const_iterator place);
    const_iterator erase(const_iterator first, const_iterator last);
    // The number of strokes erased (0 or 1): the one of the stroke's serial.
    size_type erase(const GR_VectorStroke* stroke);
    void swap(GR_StrokeSet& other) noexcept;

    // Lookups by serial: the stroke found may be another of the same serial, as in the tree.
    const_iterator find(const GR_VectorStroke* stroke) const;
    size_type count(const GR_VectorStroke* stroke) const { return contains(stroke) ? 1 : 0; }
    bool contains(const GR_VectorStroke* stroke) const { return find(stroke) != end(); }
    const_iterator lower_bound(const GR_VectorStroke* stroke) const;
    const_iterator upper_bound(const GR_VectorStroke* stroke) const;
    key_compare key_comp() const { return key_compare(); }
    value_compare value_comp() const { return value_compare(); }

    // Element by element, as the tree's comparisons are: strokes compare by address here, not by serial.
    friend bool operator==(const GR_StrokeSet& a, const GR_StrokeSet& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const GR_StrokeSet& a, const GR_StrokeSet& b) { return !(a == b); }
    friend bool operator<(const GR_StrokeSet& a, const GR_StrokeSet& b)
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator>(const GR_StrokeSet& a, const GR_StrokeSet& b) { return b < a; }
    friend bool operator<=(const GR_StrokeSet& a, const GR_StrokeSet& b) { return !(b < a); }
    friend bool operator>=(const GR_StrokeSet& a, const GR_StrokeSet& b) { return !(a < b); }

private:
    GR_VectorStroke** InlineLowerBound(const GR_VectorStroke* stroke) const;
    // Takes the inline strokes into a new tree.
    void MoveToTree();

    std::unique_ptr<Tree> m_tree;
    GR_VectorStroke* m_strokes[s_inlineCount] = {};
    uint32_t m_count = 0;
};

inline void swap(GR_StrokeSet& a, GR_StrokeSet& b) noexcept
{
    a.swap(b);
}
