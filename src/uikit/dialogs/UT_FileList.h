#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <vector>

// One group of files chosen together whose names differ only in a trailing number (frame0001, frame0002 ...).
class UT_FileList
{
public:
    UT_FileList() = default;
    UT_FileList(UT_String const& name, PL_FileSpec const& first);

    void AddSuffixes(PL_FileSpec const& file);
    // The members in numeric order of their trailing numbers; equal numbers keep the order they were added in.
    std::vector<PL_FileSpec> Vectorize() const;

    UT_String const& Name() const { return m_name; }

private:
    UT_String m_name;
    std::vector<PL_FileSpec> m_files;
};

// Splits a file's name into the base and the trailing number of its stem (the path before the last "."; empty when
// there is no "." or it starts the path), keeping only what follows the stem's last "/". A stem made of digits only
// is all base and leaves `number` as it was. Always true.
bool ExtractParts(PL_FileSpec const& file, UT_String& base, UT_String& number);
// Whether a's trailing number is smaller than b's (no number counts as 0). Bases are not compared.
bool _FileLess(PL_FileSpec const& a, PL_FileSpec const& b);
