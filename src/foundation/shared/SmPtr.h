#pragma once

#include <cstdint>

// A counted pointer whose counts live in a block shared by all pointers made
// from the first one. An owning pointer keeps the object alive; a non-owning
// one keeps only the block alive, so it can tell (IsValid) whether the object
// is still there and can be turned into an owning one with Assign.
template <class T> class SmPtr
{
public:
    SmPtr() = default;

    SmPtr(T* object)
    {
        if (!object)
            return;
        m_block = new Block{0, 0, object};
        m_owning = true;
        Inc();
    }

    SmPtr(const SmPtr& other) : m_block(other.m_block), m_owning(other.m_owning) { Inc(); }

    ~SmPtr() { Dec(); }

    SmPtr& operator=(const SmPtr& other) { return Assign(other, other.m_owning); }

    // Takes the other pointer's block with the owning flag given here. The new
    // reference is counted before the old one is dropped, so re-pointing at the
    // same block never destroys the object on the way; changing only the flag
    // of a pointer to the same block adjusts the owner count accordingly.
    SmPtr& Assign(const SmPtr& other, bool owning)
    {
        if (other.m_block == m_block && owning == m_owning)
            return *this;
        SmPtr old;
        old.m_block = m_block;
        old.m_owning = m_owning;
        m_block = other.m_block;
        m_owning = m_block != nullptr && owning;
        Inc();
        return *this; // `old` drops the previous reference here
    }

    bool IsValid() const { return m_block && m_block->object; }
    bool IsOwning() const { return m_owning; }

    T* Get() const { return m_block ? m_block->object : nullptr; }
    T& operator*() const { return *m_block->object; }
    T* operator->() const { return m_block->object; }

private:
    struct Block
    {
        int32_t references; // pointers of either kind holding the block
        int32_t owners;     // owning pointers among them
        T* object;          // null once the last owner has let go
    };

    void Inc()
    {
        if (!m_block)
            return;
        ++m_block->references;
        if (m_owning)
            ++m_block->owners;
    }

    // Drops this pointer's reference and leaves it empty.
    void Dec()
    {
        Block* block = m_block;
        const bool owning = m_owning;
        m_block = nullptr;
        m_owning = false;
        if (!block)
            return;
        if (owning && --block->owners == 0) {
            T* object = block->object;
            block->object = nullptr;
            // The block stays alive across the deletion: a destructor that
            // looks at another pointer of this block sees it already invalid.
            ++block->references;
            delete object;
            --block->references;
        }
        if (--block->references == 0)
            delete block;
    }

    Block* m_block = nullptr;
    bool m_owning = false;
};
