#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <cstddef>
#include <dirent.h>
#include <iterator>

// A position in the listing of a folder: every entry but "." and "..", hidden
// ones included, in the order the file system gives. At the end the entry is
// empty and the iterator equals PL_FileSpec::end(). A copy continues from the
// same entry on its own, independently of the original.
class PL_FileSpec_iterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = PL_FileSpec;
    using difference_type = std::ptrdiff_t;
    using pointer = PL_FileSpec const*;
    using reference = PL_FileSpec const&;

    // The end iterator.
    PL_FileSpec_iterator() = default;
    // Opens the folder and reads its first entry; a folder that can't be
    // opened gives the end iterator.
    explicit PL_FileSpec_iterator(PL_FileSpec const& folder);
    PL_FileSpec_iterator(PL_FileSpec_iterator const& other);
    PL_FileSpec_iterator& operator=(PL_FileSpec_iterator const& other);
    ~PL_FileSpec_iterator();

    reference operator*() const { return m_entry; }
    pointer operator->() const { return &m_entry; }
    PL_FileSpec_iterator& operator++();

    bool operator==(PL_FileSpec_iterator const& other) const;
    bool operator!=(PL_FileSpec_iterator const& other) const { return !(*this == other); }

private:
    void ReadEntry();
    void Close();

    PL_FileSpec m_entry;
    UT_String m_prefix;
    DIR* m_directory = nullptr;
};
