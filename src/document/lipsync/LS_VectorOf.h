#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

#include <cassert>
#include <cstdio>
#include <iosfwd>

namespace LS {

// The body of the recogniser's vectors (Vector of floats, DVector of doubles): `size` elements numbered from 1, held
// in a block of the recogniser's allocator, cleared when made. Failures throw LS_RecogniserError through Error with
// the status and message of the vector kind.
template <typename T> class VectorOf : public LipsyncMemoryManagerObject
{
public:
    // Status 2 when the block cannot be had (or the size is negative).
    explicit VectorOf(int size);
    virtual ~VectorOf();
    VectorOf(VectorOf const&) = delete;
    VectorOf& operator=(VectorOf const&) = delete;

    int Size() const { return m_size; }
    T& operator[](int i)
    {
        assert(i >= 1 && i <= m_size);
        return m_data[i - 1];
    }
    T operator[](int i) const
    {
        assert(i >= 1 && i <= m_size);
        return m_data[i - 1];
    }
    // Element 1 first.
    T* Data() { return m_data; }
    T const* Data() const { return m_data; }

    void Zero();
    // Copies every element into dst, which must be at least as long (status 999 otherwise).
    void Copy(VectorOf& dst) const;
    // Each element as raw bytes in the machine's order; status 8 naming the component (from 1) that could not be
    // read.
    void Read(std::istream& in);
    // Every element as "%e " then a newline.
    void Write(std::FILE* out) const;
    // All elements as raw bytes; status 3 on a short transfer.
    void BRead(std::FILE* in);
    void BWrite(std::FILE* out) const;
    // The title, a newline, three blanks, at most `max` elements as "%8.2f " ("..." when there are more), a newline.
    void Show(char const* title, int max) const;

private:
    int m_size;
    T* m_data;
};

} // namespace LS
