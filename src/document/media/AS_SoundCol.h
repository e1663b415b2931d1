#pragma once

#include "document/media/AS_SoundColElem.h"

#include <vector>

// The flat list of sounds that playback and export mix.
class AS_SoundCol : public std::vector<AS_SoundColElem>
{
public:
    void Merge(const AS_SoundCol& other);
    void AddOffset(int offset);
    // Orders the elements by the frame they start at; those starting together keep their order.
    void ResolveOverlap();
    // The largest offset + stop frame; 0 when empty.
    int GetLastFrame() const;
};
