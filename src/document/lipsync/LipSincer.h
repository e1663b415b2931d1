#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CLipSyncProgressCallBack;
class LipSyncConfigAdaptor;

// The facade of lip-sync detection over the recogniser: it loads the models once per detection run (Init) and turns
// chunk after chunk of 8 kHz speech into timed mouths (DecodeSound). The recogniser's memory belongs to the run's
// allocator (LipsyncMemoryManager), which must be current from Init to Dispose; the run disposes of the instance
// before its allocator goes, whatever ends it.
class LipSincer
{
public:
    // One recognised mouth: its class letter ('A' to 'G' as character codes 65 to 71, or 'X', 88) and its duration
    // in 100 ns units.
    struct OneMouth_t
    {
        int mouth = 0;
        int duration = 0;

        bool operator==(OneMouth_t const&) const = default;
    };

    // Mouth codes of a frame: 1 to 7 for 'A' to 'G', 8 for 'X', 0 for any other label.
    static constexpr int s_restCode = 8;

    // Creates the instance unless there is one: the shell gets the program name "nul", the decoder loads the model
    // list, the models, the grammar and the bigram through the adaptor. Recogniser errors throw.
    static void Init(LipSyncConfigAdaptor& adaptor);
    static void Dispose();
    static bool Exists() { return sLipSincer != nullptr; }

    // Decodes byteCount / 2 samples (8000 Hz, 16-bit mono) into `mouths` (emptied first): 0 when decoded, -1 when
    // the progress (which may be null) asked to stop. The first call of a run creates the instance.
    static int DecodeSound(short const* samples, unsigned long byteCount, std::vector<OneMouth_t>& mouths,
                           CLipSyncProgressCallBack* progress);

    // Appends one mouth code per animation frame that the mouths cover, counted from the first mouth's start.
    static void TimeList2FrameList(std::vector<OneMouth_t> const& mouths, float framesPerSecond,
                                   std::vector<int>& frames);
    // The same for mouths that start `start` (100 ns units) into the sound: frames are counted from the sound's
    // start, and the codes appended begin at the first mouth's frame, which is answered (-1 for no mouths).
    static long TimeList2FrameList(std::vector<OneMouth_t> const& mouths, double framesPerSecond, std::int64_t start,
                                   std::vector<int>& frames);
    // The code of a mouth letter.
    static int MouthCode(int mouth);

private:
    explicit LipSincer(LipSyncConfigAdaptor& adaptor);

    // The single instance while a detection run is under way.
    static std::unique_ptr<LipSincer> sLipSincer;
};
