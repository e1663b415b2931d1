/*
 * Collects numbered files and sorts them by the number at the end of the name. Vectorize sorts a
 * copy with _FileLess, which gets each number through ExtractParts, so the stored order stays as
 * added.
 */
#include "uikit/dialogs/UT_FileList.h"

#include <algorithm>

namespace {

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

int TrailingNumber(PL_FileSpec const& file)
{
    UT_String base;
    UT_String number;
    ExtractParts(file, base, number);
    // A stem of digits only, such as "0012", leaves the number empty and so counts as 0.
    return number.empty() ? 0 : UT_W2Int(number);
}

} // namespace

UT_FileList::UT_FileList(UT_String const& name, PL_FileSpec const& first) : m_name(name), m_files{first} {}

void UT_FileList::AddSuffixes(PL_FileSpec const& file)
{
    m_files.push_back(file);
}

std::vector<PL_FileSpec> UT_FileList::Vectorize() const
{
    std::vector<PL_FileSpec> sorted = m_files;
    std::stable_sort(sorted.begin(), sorted.end(), _FileLess);
    return sorted;
}

// For "shots/frame0012.png" the stem is "shots/frame0012", cut to "frame0012", giving base "frame"
// and number "0012".
bool ExtractParts(PL_FileSpec const& file, UT_String& base, UT_String& number)
{
    UT_String const path = file.GetFilePath();
    auto const dot = path.rfind(u'.');
    UT_String stem = (dot != UT_String::npos && dot != 0) ? path.substr(0, dot) : UT_String();
    auto const slash = stem.rfind(u'/');
    if (slash != UT_String::npos && slash != 0) {
        stem = stem.substr(slash + 1);
    }
    std::size_t digitsStart = stem.size();
    while (digitsStart > 0 && IsDigit(stem[digitsStart - 1])) {
        --digitsStart;
    }
    if (digitsStart == 0) {
        base = stem;
        return true;
    }
    base = stem.substr(0, digitsStart);
    number = stem.substr(digitsStart);
    return true;
}

bool _FileLess(PL_FileSpec const& a, PL_FileSpec const& b)
{
    // Compares as numbers, so frame2 comes before frame10.
    return TrailingNumber(a) < TrailingNumber(b);
}
