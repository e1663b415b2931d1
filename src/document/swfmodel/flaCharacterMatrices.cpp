#include "document/swfmodel/flaCharacterMatrices.h"

#include "document/swfmodel/flaCharacter.h"

void flaCharacterMatrices::Add(flaCharacter* character, flaMatrix* matrix, int level)
{
    // The entry is made before the sprite's own frames are visited, so that a sprite placed inside itself (directly
    // or through others) is visited once.
    bool const isNew = m_matrices.try_emplace(character).second;
    if (isNew && character->IsSprite() && level < kMaxLevel)
        character->AssociateCharacterMatrices(*this, level + 1);
    m_matrices[character].Add(matrix, level);
}

flaMatrices const* flaCharacterMatrices::Find(flaCharacter const* character) const
{
    auto const found = m_matrices.find(character);
    return found == m_matrices.end() ? nullptr : &found->second;
}
