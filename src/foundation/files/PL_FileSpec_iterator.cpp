/*
 * Walks a folder through a directory stream owned by each iterator, keeping the current entry as a
 * full path. The stream pointer doubles as the state: null means the end. Construction and
 * increment both go through ReadEntry, which closes the stream when nothing is left.
 */
#include "foundation/files/PL_FileSpec_iterator.h"

#include "foundation/files/PL_FileName.h"

#include <cstring>

PL_FileSpec_iterator::PL_FileSpec_iterator(PL_FileSpec const& folder) : m_prefix(folder.GetFilePath())
{
    // "/a/b" becomes "/a/b/", so entry "c" gives "/a/b/c"; the root "/" must not gain a second
    // slash.
    if (m_prefix.empty() || m_prefix.back() != u'/') {
        m_prefix += u'/';
    }
    m_directory = opendir(folder.GetUTF8Path().c_str());
    ReadEntry();
}

PL_FileSpec_iterator::PL_FileSpec_iterator(PL_FileSpec_iterator const& other)
{
    *this = other;
}

PL_FileSpec_iterator& PL_FileSpec_iterator::operator=(PL_FileSpec_iterator const& other)
{
    // Without this, Close would end the very stream about to be copied.
    if (this == &other) {
        return *this;
    }
    Close();
    m_entry = other.m_entry;
    m_prefix = other.m_prefix;
    if (other.m_directory == nullptr) {
        return *this;
    }
    // A stream of its own, at the place the original has reached.
    m_directory = opendir(PL_FileSpec(m_prefix).GetUTF8Path().c_str());
    if (m_directory == nullptr) {
        m_entry.IFileSpec();
        return *this;
    }
    seekdir(m_directory, telldir(other.m_directory));
    return *this;
}

PL_FileSpec_iterator::~PL_FileSpec_iterator()
{
    Close();
}

PL_FileSpec_iterator& PL_FileSpec_iterator::operator++()
{
    ReadEntry();
    return *this;
}

bool PL_FileSpec_iterator::operator==(PL_FileSpec_iterator const& other) const
{
    bool const atEnd = m_directory == nullptr;
    bool const otherAtEnd = other.m_directory == nullptr;
    // Ended iterators are equal whatever folder they listed, so a default-made one can bound a
    // loop.
    if (atEnd || otherAtEnd) {
        return atEnd == otherAtEnd;
    }
    return m_entry == other.m_entry;
}

void PL_FileSpec_iterator::ReadEntry()
{
    if (m_directory == nullptr) {
        return;
    }
    while (dirent const* entry = readdir(m_directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        // The name's own bytes: one that is not UTF-8 must still name its file.
        m_entry.IFileSpec(m_prefix + PL_FileName::FromBytes(entry->d_name));
        return;
    }
    // readdir also gives null on an error, so a failed read ends the listing too.
    Close();
    m_entry.IFileSpec();
}

void PL_FileSpec_iterator::Close()
{
    if (m_directory != nullptr) {
        closedir(m_directory);
        m_directory = nullptr;
    }
}
