/*
 * Defines the vector members out of line and instantiates them for float and double alone. The
 * constructor takes the block from the recogniser's allocator and the destructor gives it back
 * there; the length stays fixed in between and bounds each loop and transfer. The binary members
 * move bare elements with no length stored beside them.
 */
#include "document/lipsync/LS_VectorOf.h"

#include "document/lipsync/LS_CLocaleScope.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipsyncMemoryManager.h"

#include <cstring>
#include <istream>
#include <type_traits>

namespace LS {

namespace {

// Selects the DVector or Vector wording of an error at compile time; the status is the same for
// both.
template <typename T> constexpr bool kDouble = std::is_same_v<T, double>;

} // namespace

template <typename T> VectorOf<T>::VectorOf(int size) : m_size(size), m_data(nullptr)
{
    // A negative size would become a huge unsigned count, so it skips the allocation and fails in
    // the null test below.
    if (size >= 0)
        m_data = static_cast<T*>(LipsyncMemoryManager::calloc(static_cast<unsigned long>(size), sizeof(T)));
    if (!m_data) {
        if constexpr (kDouble<T>)
            Error(2, "CreateDVector: Cannot create vector with %d elements", size);
        else
            Error(2, "CreateVector: Cannot create vector with %d elements", size);
    }
}

template <typename T> VectorOf<T>::~VectorOf()
{
    LipsyncMemoryManager::free(m_data);
}

template <typename T> void VectorOf<T>::Zero()
{
    std::memset(m_data, 0, sizeof(T) * static_cast<std::size_t>(m_size));
}

template <typename T> void VectorOf<T>::Copy(VectorOf& dst) const
{
    // A longer destination keeps its tail: copying 3 elements into 5 leaves elements 4 and 5
    // untouched.
    if (dst.m_size < m_size)
        Error(999, "CopyVector: Destination holds %d elements, %d needed", dst.m_size, m_size);
    std::memcpy(dst.m_data, m_data, sizeof(T) * static_cast<std::size_t>(m_size));
}

template <typename T> void VectorOf<T>::Read(std::istream& in)
{
    // Going element by element lets the error name the component: a failure at i = 2 reports 3,
    // with components 1 and 2 already overwritten.
    for (int i = 0; i < m_size; ++i) {
        if (!in.read(reinterpret_cast<char*>(m_data + i), sizeof(T))) {
            if constexpr (kDouble<T>)
                Error(8, "ReadDVector: Reading vector component %d", i + 1);
            else
                Error(8, "ReadVector: Reading vector component %d", i + 1);
        }
    }
}

template <typename T> void VectorOf<T>::Write(std::FILE* out) const
{
    LS_CLocaleScope const cLocale;
    for (int i = 0; i < m_size; ++i)
        std::fprintf(out, "%e ", static_cast<double>(m_data[i]));
    std::fprintf(out, "\n");
}

template <typename T> void VectorOf<T>::BRead(std::FILE* in)
{
    // The count is the vector's own, so it must have been created with the length that was
    // written.
    if (std::fread(m_data, sizeof(T), static_cast<std::size_t>(m_size), in) != static_cast<std::size_t>(m_size)) {
        if constexpr (kDouble<T>)
            Error(3, "BReadDVector: BRead DVector failed");
        else
            Error(3, "BReadVector: BRead Vector failed");
    }
}

template <typename T> void VectorOf<T>::BWrite(std::FILE* out) const
{
    if (std::fwrite(m_data, sizeof(T), static_cast<std::size_t>(m_size), out) != static_cast<std::size_t>(m_size)) {
        if constexpr (kDouble<T>)
            Error(3, "BWriteDVector: BWrite DVector failed");
        else
            Error(3, "BWriteVector: BWrite Vector failed");
    }
}

template <typename T> void VectorOf<T>::Show(char const* title, int max) const
{
    LS_CLocaleScope const cLocale;
    std::printf("%s\n   ", title);
    for (int i = 0; i < m_size && i < max; ++i)
        std::printf("%8.2f ", static_cast<double>(m_data[i]));
    if (m_size > max)
        std::printf("...");
    std::printf("\n");
}

// With the bodies in this file, another element type needs its own line here to link.
template class VectorOf<float>;
template class VectorOf<double>;

} // namespace LS
