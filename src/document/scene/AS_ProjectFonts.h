#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CDopeSheetObj;
class CPersistentStore;

// The fonts of a project's text: text layers name fonts by their number in the font list of the machine that saved
// them, and the project file keeps the name of every number its text uses, so that the text finds its fonts on
// another machine.
class AS_ProjectFonts
{
public:
    using Table = std::map<std::int32_t, UT_String>;

    // Stored numbers to numbers of this machine's list, in ascending number order: a name found in the list keeps
    // the index it has there; a name the list lacks is added to it (with every style) and takes the new index.
    static std::map<unsigned, unsigned> Conversion(const Table& table);
    static bool IsIdentity(const std::map<unsigned, unsigned>& conversion);
    // Renumbers the fonts of every text layer of the scenes' vector drawings, loading them as needed, and marks each
    // drawing that holds text modified.
    static void Renumber(const std::vector<CDopeSheetObj*>& scenes, const std::map<unsigned, unsigned>& conversion);
    // The numbers of the fonts the text of the scenes' vector drawings uses.
    static std::set<unsigned> UsedFonts(const std::vector<CDopeSheetObj*>& scenes);
    // The count and, in ascending order, each number with its name; a number beyond this machine's list (text pasted
    // from another running program) has no name to write and is left out.
    static void StoreTable(CPersistentStore& store, const std::set<unsigned>& used);
};
