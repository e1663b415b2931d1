#pragma once

#include "document/lipsync/LipSincer.h"
#include "foundation/shared/UT_Hook.h"

#include <functional>
#include <memory>
#include <vector>

class AS_DopeSheetSoundCell;
class CLipSyncProgressCallBack;
class MMX_SoundDataIteratorInterface;
class UT_Progress;

// Lip-sync detection over sound cells: listens to the speech of each cell and stores one mouth code per animation
// frame in it (1 to 7 for A to G, 8 for X). A cell's sound is read at 8000 Hz, 16-bit mono, in chunks of 16 seconds;
// each chunk is decoded on its own into timed mouths, and its codes are placed at the chunk's true start in the
// sound, so that long sounds do not drift. The progress runs from 0 to 100 per chunk, and cancelling it stops the
// run: the cell under way is left empty, the cells after it untouched. Frames inside a stretch of at least 200 ms of
// digital silence, of a floor about -70 dBFS or under, or of sound 50 dB under the cell's speech rest (X), whatever
// the recogniser heard there.
//
// One run at a time: the recogniser's state is process-wide, and the progress pumps events, so a second run asked
// for while one is under way is refused. The recogniser's allocator and its facade live for the run only.
class LipSyncAlgorithm
{
public:
    // Decodes one chunk of samples into mouths: 0 when done, -1 when the progress asked to stop. The recogniser
    // (LipSincer::DecodeSound) unless replaced.
    using ChunkDecoder =
        std::function<int(short const* samples, unsigned long byteCount, std::vector<LipSincer::OneMouth_t>& mouths,
                          CLipSyncProgressCallBack* progress)>;
    static UT_Hook<ChunkDecoder>& ChunkDecoderHook();
    // The reader of the sound a cell plays; null when no decoder takes it (the cell is left empty).
    using SoundReader = std::function<std::unique_ptr<MMX_SoundDataIteratorInterface>(AS_DopeSheetSoundCell const&)>;
    static UT_Hook<SoundReader>& SoundReaderHook();

    // Detects lip-sync for every cell of the list, in order; `progress` may be null. False when refused because a
    // run is under way, and when cancelled: every cell then keeps the lip-sync it had before.
    static bool ComputeLipSync(std::vector<AS_DopeSheetSoundCell*> const& cells, double framesPerSecond,
                               UT_Progress* progress);
    // Nothing for a null cell.
    static bool ComputeLipSync(AS_DopeSheetSoundCell* cell, double framesPerSecond, UT_Progress* progress);

    // The chunks of 16 seconds the cells' played lengths make: 1 for a cell of up to 16 seconds, none without sound.
    static int CountChunks(std::vector<AS_DopeSheetSoundCell*> const& cells);
    static bool IsRunning();
};
