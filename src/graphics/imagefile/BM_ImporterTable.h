#pragma once

#include "foundation/strings/UT_String.h"

#include <map>
#include <set>
#include <string>

// The image formats that can be read: each format's description with the set
// of its file extensions, both ordered byte-wise. Filled one reader entry at a
// time; builds the filter text of the image-import file dialog.
class BM_ImporterTable
{
public:
    using Formats = std::map<std::string, std::set<std::string>>;

    // One entry: a description and its comma-separated extensions. An extension
    // list already added is skipped entirely, even under another description;
    // otherwise the list's extensions (empty pieces dropped) replace any set
    // stored under that description.
    void Add(const std::string& description, const std::string& extensionList);

    // Exact, case-sensitive: callers pass lower-case extensions.
    bool Contains(const std::string& extension) const;
    bool IsEmpty() const { return m_formats.empty(); }
    const Formats& GetFormats() const { return m_formats; }

    // "<all supported> (*.a *.b ...);;<format> (*.a ...);;...;;<all files> (*)",
    // the texts of IDS_BM_SUPPORTED_IMAGE_FORMATS and IDS_BM_ALL_FILES from
    // "BM_Strings" included. The extension "pnt" is never listed. False, filter
    // untouched, for an empty table.
    bool BuildFilter(UT_String& filter) const;

private:
    Formats m_formats;
    std::set<std::string> m_seenLists;
};
