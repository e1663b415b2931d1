#pragma once

#include "document/swfmodel/flaMatrices.h"

#include <map>

class flaCharacter;

// For every character, all the matrices it is placed with, so that characters always placed the same way can be
// transformed once. Looked up by character; the order of the map is never walked.
class flaCharacterMatrices
{
public:
    // Sprite nesting deeper than this is not descended into: a chain of nested sprites must not exhaust the stack.
    static constexpr int kMaxLevel = 64;

    // Appends the placement's matrix to the character's entry. A sprite met for the first time first adds the
    // placements of its own frames, one level deeper.
    void Add(flaCharacter* character, flaMatrix* matrix, int level);
    // The character's entry, or null.
    flaMatrices const* Find(flaCharacter const* character) const;

private:
    std::map<flaCharacter const*, flaMatrices> m_matrices;
};
