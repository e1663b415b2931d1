#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/font/FontManager.h"

#include <map>
#include <set>
#include <utility>

// Turns the faces the font system lists, each a family and a style name, into the font service's families. The
// style name's words decide the face: regular (or normal, plain, book, roman) 4, bold 1, italic (or oblique) 2, bold
// italic 8. Any other word (condensed, light) makes a family of its own, named after the family with the words
// appended, so each family has at most four faces.
class FM_FontListBuilder
{
public:
    // (family key: the family in lower case with the extra words, style) to the face's id in the font system.
    using Dictionary = std::map<std::pair<UT_String, unsigned>, unsigned>;

    // Adds one face, in the font system's order; a later face with the same key and style replaces an earlier one.
    // Answers false for a face that is not listed: no family name, or one beginning with a full stop.
    bool AddFace(const UT_String& family, const UT_String& style, unsigned faceId);

    const Dictionary& GetDictionary() const { return m_dictionary; }
    // The families with their style sets, in code-unit order of their display names.
    const std::map<UT_String, unsigned>& GetFamilies() const { return m_families; }
    bool IsEmpty() const { return m_families.empty(); }

    // The words of a style name: pieces between white space, trimmed, without duplicates, in code-unit order.
    static std::set<UT_String> ParseStyle(const UT_String& style);

private:
    Dictionary m_dictionary;
    std::map<UT_String, unsigned> m_families;
};
