#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>

// A vector of plain values that keeps up to N of them inside itself and goes to the heap only beyond that. Most
// paths of a drawing are a line or a curve or two: with their points inside the path object, a stored path is one
// block of memory instead of two, and reading a stroke's path misses the cache once instead of twice.
//
// Only for trivially copyable values: elements are moved with memcpy. The part of std::vector's interface the
// paths use; iterators are pointers, invalidated by any change of size or capacity (as for std::vector), and by
// moving the vector while its values are inside it.
template <class T, unsigned N> class GR_SmallVector
{
    static_assert(std::is_trivially_copyable_v<T>, "values are moved with memcpy");
    static_assert(N > 0, "a small vector keeps at least one value inside");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    GR_SmallVector() = default;
    GR_SmallVector(const GR_SmallVector& other) { assign(other.begin(), other.end()); }
    GR_SmallVector(GR_SmallVector&& other) noexcept { TakeFrom(other); }
    GR_SmallVector& operator=(const GR_SmallVector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    GR_SmallVector& operator=(GR_SmallVector&& other) noexcept
    {
        if (this != &other) {
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    ~GR_SmallVector() { FreeHeap(); }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }
    // Whether the values lie inside the vector itself.
    bool IsInline() const { return m_capacity == N; }

    T* data() { return IsInline() ? m_storage.m_inline : m_storage.m_heap; }
    const T* data() const { return IsInline() ? m_storage.m_inline : m_storage.m_heap; }
    T& operator[](size_type index) { return data()[index]; }
    const T& operator[](size_type index) const { return data()[index]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void clear() { m_size = 0; }

    void reserve(size_type wanted)
    {
        if (wanted > m_capacity)
            MoveTo(wanted);
    }

    // Back inside when the values fit, else down to a heap block of their number.
    void shrink_to_fit()
    {
        if (!IsInline() && m_size < m_capacity)
            MoveTo(m_size);
    }

    // New values are value-initialised.
    void resize(size_type count)
    {
        reserve(count);
        if (count > m_size)
            std::uninitialized_value_construct_n(data() + m_size, count - m_size);
        m_size = static_cast<uint32_t>(count);
    }

    void push_back(const T& value)
    {
        // The value may lie in this vector: copied before the room can move.
        const T copy = value;
        if (m_size == m_capacity)
            MoveTo(Grown(m_size + 1));
        data()[m_size++] = copy;
    }

    // The range must not lie in this vector.
    template <class InputIt> void assign(InputIt first, InputIt last)
    {
        clear();
        // Exactly the room asked for, as a copy of a std::vector has: stored paths are copies and stay as they are.
        reserve(static_cast<size_type>(std::distance(first, last)));
        insert(end(), first, last);
    }

    // The range must not lie in this vector.
    template <class InputIt> iterator insert(const_iterator position, InputIt first, InputIt last)
    {
        const size_type count = static_cast<size_type>(std::distance(first, last));
        T* place = OpenGap(position, count);
        std::copy(first, last, place);
        return place;
    }

    iterator insert(const_iterator position, size_type count, const T& value)
    {
        const T copy = value;
        T* place = OpenGap(position, count);
        std::fill_n(place, count, copy);
        return place;
    }

    iterator erase(const_iterator first, const_iterator last)
    {
        T* values = data();
        const size_type from = static_cast<size_type>(first - values);
        const size_type to = static_cast<size_type>(last - values);
        if (to > from) {
            std::memmove(values + from, values + to, (m_size - to) * sizeof(T));
            m_size = static_cast<uint32_t>(m_size - (to - from));
        }
        return values + from;
    }

private:
    size_type Grown(size_type wanted) const { return std::max<size_type>(wanted, 2 * size_type(m_capacity)); }

    // Room for count values at the position, the values after it moved up; returns the place.
    T* OpenGap(const_iterator position, size_type count)
    {
        const size_type index = static_cast<size_type>(position - data());
        if (m_size + count > m_capacity)
            MoveTo(Grown(m_size + count));
        T* values = data();
        std::memmove(values + index + count, values + index, (m_size - index) * sizeof(T));
        m_size = static_cast<uint32_t>(m_size + count);
        return values + index;
    }

    // The values into room for capacity of them: inside when they fit, else a new heap block.
    void MoveTo(size_type capacity)
    {
        T* source = data();
        if (capacity <= N) {
            if (IsInline())
                return;
            T* heap = m_storage.m_heap;
            std::memcpy(m_storage.m_inline, heap, m_size * sizeof(T));
            ::operator delete(heap);
            m_capacity = N;
            return;
        }
        T* heap = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::memcpy(heap, source, m_size * sizeof(T));
        FreeHeap();
        m_storage.m_heap = heap;
        m_capacity = static_cast<uint32_t>(capacity);
    }

    void FreeHeap()
    {
        if (!IsInline())
            ::operator delete(m_storage.m_heap);
    }

    // Leaves other empty and inline; this must hold no heap block.
    void TakeFrom(GR_SmallVector& other)
    {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.IsInline())
            std::memcpy(m_storage.m_inline, other.m_storage.m_inline, m_size * sizeof(T));
        else
            m_storage.m_heap = other.m_storage.m_heap;
        other.m_size = 0;
        other.m_capacity = N;
    }

    uint32_t m_size = 0;
    uint32_t m_capacity = N;
    union Storage {
        // Neither member is set up here: m_capacity tells which one holds the values.
        Storage() {}
        T* m_heap;
        T m_inline[N];
    } m_storage;
};
