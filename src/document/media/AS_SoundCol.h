#pragma once

#include "document/media/AS_SoundColElem.h"

#include <vector>

// The flat list of sounds that playback and export mix.
class AS_SoundCol : public std::vector<AS_SoundColElem>
{
public:
    void Merge(const AS_SoundCol& other);
    void AddOffset(int offset);
    // Puts the elements of each buffer together, ordered by buffer identity.
    void ResolveOverlap();
    // The largest offset + stop frame; 0 when empty.
    int GetLastFrame() const;
};
