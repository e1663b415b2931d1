#pragma once

#include "document/media/AS_SoundCol.h"

#include <vector>

class AS_CellIterator;
class AS_SPCompositionOrder;
class MMX_SoundBuffer;

// Appends, for the iterator's levels that are visible in the scene, the buffers of the sound levels (only the
// streamed ones when asked), each element with the offset given; withMedia adds the sounds of the templates that
// media-link levels play, at the frames that show them.
void AS_CollectSound(AS_CellIterator& it, bool streamedOnly, bool withMedia, AS_SoundCol& list, int offset);
// The buffers of the order's sound levels visible in the scene (only the streamed ones when asked).
void AS_SoundBuffersOfOrder(const AS_SPCompositionOrder& order, bool streamedOnly,
                            std::vector<MMX_SoundBuffer*>& buffers);
