/*
 * Holds the single recogniser instance, runs samples through it and converts the timed mouths into
 * codes per animation frame. DecodeSound creates the instance when needed, encodes the samples
 * into a local DataFile and has the decoder fill the mouth list; TimeList2FrameList then works on
 * that list alone, without the recogniser.
 */
#include "document/lipsync/LipSincer.h"

#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_Decoder.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"

#include <cerrno>

std::unique_ptr<LipSincer> LipSincer::sLipSincer;

LipSincer::LipSincer(LipSyncConfigAdaptor& adaptor)
{
    // The shell keeps the list for the whole run: it must outlive every call.
    static char const* const s_arguments[] = {"nul", ""};
    LS::InitShell(1, s_arguments);
    LS::InitDecoder(adaptor);
}

void LipSincer::Init(LipSyncConfigAdaptor& adaptor)
{
    // If the constructor throws, the pointer stays null and the next call tries again from the
    // start.
    if (!sLipSincer)
        sLipSincer.reset(new LipSincer(adaptor));
}

void LipSincer::Dispose()
{
    sLipSincer.reset();
}

int LipSincer::DecodeSound(short const* samples, unsigned long byteCount, std::vector<OneMouth_t>& mouths,
                           CLipSyncProgressCallBack* progress)
{
    errno = 0;
    LipSyncConfigAdaptor adaptor;
    Init(adaptor);
    LS::DataFile data;
    LS::LipSyncEnc(samples, static_cast<int>(byteCount), &data);
    mouths.clear();
    // The result is kept so that DisposePLR runs after a stop (-1) as well as after a full decode.
    int const result = LS::MatchData(&data, mouths, progress);
    LS::DisposePLR();
    return result;
}

int LipSincer::MouthCode(int mouth)
{
    // 'X' is 88 and would give 24, hence 0, in the subtraction below, which takes 'A' (65) to 1.
    if (mouth == 'X')
        return s_restCode;
    int const code = mouth - 64;
    return code > s_restCode ? 0 : code;
}

void LipSincer::TimeList2FrameList(std::vector<OneMouth_t> const& mouths, float framesPerSecond,
                                   std::vector<int>& frames)
{
    TimeList2FrameList(mouths, static_cast<double>(framesPerSecond), 0, frames);
}

long LipSincer::TimeList2FrameList(std::vector<OneMouth_t> const& mouths, double framesPerSecond, std::int64_t start,
                                   std::vector<int>& frames)
{
    std::int64_t time = start;
    int pendingCode = 0;
    long pendingStart = -1;
    long pendingEnd = -1;
    long first = -1;
    for (OneMouth_t const& mouth : mouths) {
        auto const frameStart = static_cast<long>(framesPerSecond * (static_cast<double>(time) * 1E-7));
        time += mouth.duration;
        auto const frameEnd = static_cast<long>(framesPerSecond * (static_cast<double>(time) * 1E-7));
        if (first < 0)
            first = frameStart;
        // A mouth is held back until the next one's start is known. At 10 frames per second,
        // durations 1500000, 400000 and 1500000 span frames 0-1, 1-1 and 1-3: the second covers no
        // frame and is dropped, giving one code of the first and two of the third.
        if (frameStart != pendingStart && frameEnd > 0)
            frames.insert(frames.end(), static_cast<std::size_t>(pendingEnd - pendingStart), pendingCode);
        pendingCode = MouthCode(mouth.mouth);
        pendingStart = frameStart;
        pendingEnd = frameEnd;
    }
    frames.insert(frames.end(), static_cast<std::size_t>(pendingEnd - pendingStart), pendingCode);
    return first;
}
