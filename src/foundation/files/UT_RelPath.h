#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

// A relative path inside a project or a palette folder, held as text with
// "/" separators and stored in data files as that text.
//
// Text taken in (construction, assignment, reading a file) is cleaned: "\"
// and ":" become "/", the characters > < ? " * become "_", a leading "./" and
// trailing "/" go, and so do empty, "." and ".." components, so a relative
// path never begins with "/" and can't climb out of the folder it is relative
// to, whatever text it was made from.
class UT_RelPath
{
public:
    UT_RelPath() = default;
    UT_RelPath(UT_String const& text);
    UT_RelPath& operator=(UT_String const& text);

    UT_String ToString() const { return m_path; }
    bool IsEmpty() const { return m_path.empty(); }

    // Cleans the text in place (see above).
    void ValidatePath();

    // Appends the other path after a "/"; an empty path takes the other's text.
    UT_RelPath& Add(UT_RelPath const& other);
    UT_RelPath& operator+=(UT_RelPath const& other) { return Add(other); }
    UT_RelPath operator+(UT_RelPath const& other) const;

    // Drops the last component; a text without "/" becomes empty.
    void Up();
    // The last component; empty for an empty path.
    UT_String GetFilename() const;
    // Replaces the last component with the (cleaned) name.
    void SetFilename(UT_String const& name);

    // The text after the last "." of the last component; empty when none.
    UT_String GetExtension() const;
    // Replaces the text after the last "." of the last component (a dot that
    // begins it counts), or appends "." and the extension when there is none.
    // An empty path becomes "." and the extension.
    void SetExtension(UT_String const& extension);
    // Replaces the extension when it is one of the list, else appends one.
    void ReplaceOrAddExtension(std::vector<UT_String> const& extensions, UT_String const& extension);

    bool operator==(UT_RelPath const& other) const { return m_path == other.m_path; }
    bool operator!=(UT_RelPath const& other) const { return !(*this == other); }
    bool operator<(UT_RelPath const& other) const { return m_path < other.m_path; }

private:
    UT_String m_path;
};
