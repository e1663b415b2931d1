#include "document/lipsync/LipSyncAlgorithm.h"

#include "document/lipsync/CLipSyncProgressCallBack.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_SoundFeatures.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/media/MMX_SoundBufferDataIterator.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace LipSyncAlgorithmRun {

constexpr unsigned long kRate = 8000;
constexpr float kChunkSeconds = 16.0f;
// The front end's window (200 samples) and three steps of 80: fewer samples make fewer than the 4 frames that the
// regression of deltas and accelerations needs.
constexpr unsigned long kMinDecodedSamples = 440;
// Sample times in the decoder's units of 100 ns.
constexpr std::int64_t kTicksPerSample = 10000000 / kRate;

bool s_running = false;

// A cell read as it is heard, both sides folded into one channel: its envelope may silence one side of a sound that
// the other side still plays, and the recogniser must hear the speech that side carries.
class HeardCellReader : public MMX_SoundDataIteratorInterface
{
public:
    explicit HeardCellReader(std::unique_ptr<MMX_SoundDataIteratorInterface> cell) : m_cell(std::move(cell)) {}

    void Begin(unsigned long rate, int bits, int channels) override
    {
        m_folds = channels == 1 && bits == 16;
        m_cell->Begin(rate, bits, m_folds ? 2 : channels);
        m_sampleRate = m_cell->m_sampleRate;
        m_bitsPerSample = bits;
        m_channels = channels;
    }
    void Seek(unsigned long frame) override { m_cell->Seek(frame); }
    unsigned long GetSampleCount() const override { return m_cell->GetSampleCount(); }
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        if (!m_folds)
            return m_cell->FillNextBuffer(buffer, frames);
        m_sides.resize(2 * static_cast<std::size_t>(frames));
        if (!m_cell->FillNextBuffer(m_sides.data(), frames))
            return false;
        auto* const out = static_cast<short*>(buffer);
        for (std::size_t i = 0; i < frames; ++i)
            out[i] = static_cast<short>((int(m_sides[2 * i]) + int(m_sides[2 * i + 1])) / 2);
        return true;
    }

private:
    std::unique_ptr<MMX_SoundDataIteratorInterface> m_cell;
    std::vector<short> m_sides;
    bool m_folds = false;
};

std::unique_ptr<MMX_SoundDataIteratorInterface> ReadCellStretch(AS_DopeSheetSoundCell const& cell)
{
    MMX_SoundBufferDesc desc;
    if (!cell.GetProperties(&desc))
        return nullptr;
    std::unique_ptr<MMX_SoundDataIterator> sound = MMX_SoundDataIterator::CreateSoundIterator(cell.GetSoundData());
    if (!sound)
        return nullptr;
    // The cell as it sounds, every loop of it: its length in frames does not cut the speech.
    return std::make_unique<HeardCellReader>(std::make_unique<MMX_SoundBufferDataIterator>(std::move(sound), desc, -1));
}

// The run's progress: 100 steps per chunk, each chunk's frames spread over its hundred.
class CLipSyncProgress : public CLipSyncProgressCallBack
{
public:
    CLipSyncProgress(int chunks, UT_Progress* progress) : m_chunks(chunks), m_progress(progress)
    {
        if (m_progress) {
            m_progress->SetRange(0, static_cast<unsigned int>(100 * m_chunks), 1);
            m_progress->PeekAndPump();
        }
    }

    void SetMax(int frames) override
    {
        ++m_chunk;
        m_frames = frames;
    }

    bool StepTo(int frame) override
    {
        if (!m_progress)
            return true;
        int const within = m_frames > 0 ? 100 * frame / m_frames : 100;
        m_progress->SetPos(static_cast<unsigned int>(within + 100 * std::max(m_chunk, 0)));
        m_progress->PeekAndPump();
        return !m_progress->Cancelled();
    }

private:
    int m_chunks;
    int m_chunk = -1;
    int m_frames = -1;
    UT_Progress* m_progress;
};

// The codes of one cell, frame by frame from the start of its sound. Each chunk's codes go at the frame where the
// chunk starts; a chunk is decoded a little short of its length (its last 20 ms make no observation frame), and the
// gap before the next chunk or the end of the sound keeps its last mouth.
class CellCodes
{
public:
    void Place(long first, std::vector<int> const& codes)
    {
        if (first < 0)
            return;
        auto const at = static_cast<std::size_t>(first);
        if (m_codes.size() < at)
            m_codes.resize(at, m_codes.empty() ? LipSincer::s_restCode : m_codes.back());
        else
            m_codes.resize(at);
        m_codes.insert(m_codes.end(), codes.begin(), codes.end());
    }

    void Rest(long first, long end)
    {
        Place(first, std::vector<int>(static_cast<std::size_t>(std::max(0L, end - first)), LipSincer::s_restCode));
    }

    // The last mouth lasts to the end of the sound.
    void ExtendTo(long end)
    {
        if (!m_codes.empty() && m_codes.size() < static_cast<std::size_t>(end))
            m_codes.resize(static_cast<std::size_t>(end), m_codes.back());
    }

    std::vector<int>& Codes() { return m_codes; }

    void WriteInto(AS_DopeSheetSoundCell& cell) const
    {
        long const start = cell.GetStartFrame();
        for (std::size_t i = 0; i < m_codes.size(); ++i)
            cell.SetLipSyncInfo(start + static_cast<long>(i), m_codes[i], false);
    }

private:
    std::vector<int> m_codes;
};

long FrameAt(double framesPerSecond, std::int64_t ticks)
{
    return static_cast<long>(framesPerSecond * (static_cast<double>(ticks) * 1E-7));
}

// Silence is rest, whatever the models make of it: they learnt speech over a noise floor, and digital zeros or a floor
// far below the speech lie outside anything they heard. The guard measures every 10 ms window of what detection read
// (the cell's sound at 8000 Hz mono, from its start) and, once the whole sound is known, rests every frame that lies
// wholly in a run of quiet windows lasting kQuietRunWindows or more. A window is quiet when its level is at most
// kFloorDbfs (digital silence and floors about -70 dBFS and under, however soft the speech) or kBelowSpeechDb under
// the speech level: the level that the loudest twentieth of the audible windows reaches, so that a click or two does
// not set it. Shorter quiet runs stay the models' to judge: a stop's closure is a short silence with a closed mouth.
class SilenceGuard
{
public:
    static constexpr unsigned long kWindow = 80;
    static constexpr double kFloorDbfs = -66.0;
    static constexpr double kBelowSpeechDb = 50.0;
    static constexpr double kSpeechQuantile = 0.95;
    static constexpr std::size_t kQuietRunWindows = 20;

    // Takes in the next samples of the sound.
    void Listen(short const* samples, unsigned long count)
    {
        for (unsigned long i = 0; i < count; ++i) {
            m_sum += double(samples[i]) * double(samples[i]);
            if (++m_inWindow == kWindow)
                EndWindow();
        }
    }

    // Rests every frame of `codes` (counted from the sound's start) that lies wholly in a long quiet run.
    void Rest(std::vector<int>& codes, double framesPerSecond)
    {
        if (m_inWindow > 0)
            EndWindow();
        std::vector<bool> const silent = LongQuietRuns();
        double const heard = static_cast<double>(m_samples);
        for (std::size_t f = 0; f < codes.size(); ++f) {
            double const from = static_cast<double>(f) / framesPerSecond * kRate;
            double const to = std::min(heard, static_cast<double>(f + 1) / framesPerSecond * kRate);
            if (from < to && AllSilent(silent, static_cast<std::size_t>(from / kWindow),
                                       static_cast<std::size_t>(std::ceil(to / kWindow))))
                codes[f] = LipSincer::s_restCode;
        }
    }

private:
    // The mean square of a full-scale square wave is 32768^2.
    static double MeanSquareAt(double dbfs) { return 32768.0 * 32768.0 * std::pow(10.0, dbfs / 10.0); }

    void EndWindow()
    {
        m_meanSquares.push_back(m_sum / static_cast<double>(m_inWindow));
        m_samples += m_inWindow;
        m_sum = 0;
        m_inWindow = 0;
    }

    double QuietLevel() const
    {
        double const floor = MeanSquareAt(kFloorDbfs);
        std::vector<double> audible;
        std::copy_if(m_meanSquares.begin(), m_meanSquares.end(), std::back_inserter(audible),
                     [floor](double level) { return level > floor; });
        if (audible.empty())
            return floor;
        auto const at = audible.begin() + static_cast<std::ptrdiff_t>(kSpeechQuantile * double(audible.size() - 1));
        std::nth_element(audible.begin(), at, audible.end());
        return std::max(floor, *at * std::pow(10.0, -kBelowSpeechDb / 10.0));
    }

    std::vector<bool> LongQuietRuns() const
    {
        double const quiet = QuietLevel();
        std::vector<bool> silent(m_meanSquares.size(), false);
        std::size_t runStart = 0;
        for (std::size_t w = 0; w <= m_meanSquares.size(); ++w) {
            if (w < m_meanSquares.size() && m_meanSquares[w] <= quiet)
                continue;
            if (w - runStart >= kQuietRunWindows)
                std::fill(silent.begin() + static_cast<std::ptrdiff_t>(runStart),
                          silent.begin() + static_cast<std::ptrdiff_t>(w), true);
            runStart = w + 1;
        }
        return silent;
    }

    static bool AllSilent(std::vector<bool> const& silent, std::size_t from, std::size_t to)
    {
        if (from >= to || to > silent.size())
            return false;
        return std::all_of(silent.begin() + static_cast<std::ptrdiff_t>(from),
                           silent.begin() + static_cast<std::ptrdiff_t>(to), [](bool quiet) { return quiet; });
    }

    std::vector<double> m_meanSquares;
    double m_sum = 0;
    unsigned long m_inWindow = 0;
    unsigned long m_samples = 0;
};

// Up to a chunk of samples, asking again while the reader delivers less than asked: the number delivered.
unsigned long FillChunk(MMX_SoundDataIteratorInterface& reader, short* samples)
{
    unsigned long filled = 0;
    while (filled < static_cast<unsigned long>(LS::kChunkSamples)) {
        unsigned long count = static_cast<unsigned long>(LS::kChunkSamples) - filled;
        if (!reader.FillNextBuffer(samples + filled, count) || count == 0)
            break;
        filled += count;
    }
    return filled;
}

enum class CellOutcome
{
    Done,
    Cancelled
};

// Reads and decodes the cell's sound chunk by chunk and writes the codes into it, unless cancelled.
CellOutcome DecodeCell(AS_DopeSheetSoundCell& cell, double framesPerSecond, std::vector<short>& samples,
                       CLipSyncProgress& progress)
{
    std::unique_ptr<MMX_SoundDataIteratorInterface> const reader = LipSyncAlgorithm::SoundReaderHook().Get()(cell);
    if (!reader)
        return CellOutcome::Done;
    reader->Begin(kRate, 16, 1);
    LipSyncAlgorithm::ChunkDecoder const& decode = LipSyncAlgorithm::ChunkDecoderHook().Get();
    CellCodes codes;
    SilenceGuard silence;
    std::int64_t chunkStart = 0;
    std::vector<LipSincer::OneMouth_t> mouths;
    std::vector<int> chunkCodes;
    while (unsigned long const count = FillChunk(*reader, samples.data())) {
        std::int64_t const chunkEnd = chunkStart + static_cast<std::int64_t>(count) * kTicksPerSample;
        if (count < kMinDecodedSamples) {
            // Too short for the front end's regression: every frame it touches rests.
            codes.Rest(FrameAt(framesPerSecond, chunkStart), FrameAt(framesPerSecond, chunkEnd - 1) + 1);
        } else {
            if (decode(samples.data(), 2 * count, mouths, &progress) == -1)
                return CellOutcome::Cancelled;
            chunkCodes.clear();
            codes.Place(LipSincer::TimeList2FrameList(mouths, framesPerSecond, chunkStart, chunkCodes), chunkCodes);
        }
        silence.Listen(samples.data(), count);
        chunkStart = chunkEnd;
    }
    codes.ExtendTo(FrameAt(framesPerSecond, chunkStart - 1) + 1);
    silence.Rest(codes.Codes(), framesPerSecond);
    codes.WriteInto(cell);
    return CellOutcome::Done;
}

void ShowRecogniserError(LS_RecogniserError const& error)
{
    if (UT_MessageHandler* const handler = UT_GetMessageHandler())
        handler->HandleMessage(UT_MessageHandler::kError, UT_String(),
                               UT_String((std::string("Lip-sync detection failed: ") + error.what()).c_str()),
                               UT_String(), UT_String(), UT_String());
}

// The recogniser's allocator and facade for the length of a run, the facade going first whatever ends it. After a
// recogniser error the recogniser starts again from nothing.
class RunScope
{
public:
    RunScope() : m_memory(std::in_place) { s_running = true; }
    ~RunScope()
    {
        LipSincer::Dispose();
        m_memory.reset();
        s_running = false;
    }
    RunScope(RunScope const&) = delete;
    RunScope& operator=(RunScope const&) = delete;

    void Restart()
    {
        LipSincer::Dispose();
        m_memory.reset();
        m_memory.emplace();
    }

private:
    std::optional<LipsyncMemoryManager> m_memory;
};

} // namespace LipSyncAlgorithmRun

UT_Hook<LipSyncAlgorithm::ChunkDecoder>& LipSyncAlgorithm::ChunkDecoderHook()
{
    static UT_Hook<ChunkDecoder> s_hook(&LipSincer::DecodeSound);
    return s_hook;
}

UT_Hook<LipSyncAlgorithm::SoundReader>& LipSyncAlgorithm::SoundReaderHook()
{
    static UT_Hook<SoundReader> s_hook(&LipSyncAlgorithmRun::ReadCellStretch);
    return s_hook;
}

bool LipSyncAlgorithm::IsRunning()
{
    return LipSyncAlgorithmRun::s_running;
}

int LipSyncAlgorithm::CountChunks(std::vector<AS_DopeSheetSoundCell*> const& cells)
{
    int chunks = 0;
    for (AS_DopeSheetSoundCell const* cell : cells) {
        MMX_SoundBufferDesc desc;
        if (!cell || !cell->GetProperties(&desc))
            continue;
        float const seconds = (desc.m_stopTime - desc.m_startTime) * static_cast<float>(desc.m_loopCount);
        chunks += seconds <= LipSyncAlgorithmRun::kChunkSeconds
                      ? 1
                      : static_cast<int>(std::ceil(seconds / LipSyncAlgorithmRun::kChunkSeconds));
    }
    return chunks;
}

bool LipSyncAlgorithm::ComputeLipSync(AS_DopeSheetSoundCell* cell, double framesPerSecond, UT_Progress* progress)
{
    if (!cell)
        return !IsRunning();
    return ComputeLipSync(std::vector<AS_DopeSheetSoundCell*>{cell}, framesPerSecond, progress);
}

bool LipSyncAlgorithm::ComputeLipSync(std::vector<AS_DopeSheetSoundCell*> const& cells, double framesPerSecond,
                                      UT_Progress* progress)
{
    using namespace LipSyncAlgorithmRun;
    if (s_running)
        return false;
    if (cells.empty())
        return true;
    RunScope run;
    CLipSyncProgress chunkProgress(CountChunks(cells), progress);
    std::vector<short> samples(static_cast<std::size_t>(LS::kChunkSamples));
    bool errorShown = false;
    // A cancel puts back every cell of the run as it was before.
    std::vector<std::pair<AS_DopeSheetSoundCell*, AS_DopeSheetSoundCell::LipSyncState>> before;
    for (AS_DopeSheetSoundCell* const cell : cells) {
        if (!cell)
            continue;
        before.emplace_back(cell, cell->GetLipSyncState());
        cell->ClearLipSync(true);
        if (!cell->GetSoundBuffer()) {
            cell->ClearLipSync(false);
            continue;
        }
        try {
            if (DecodeCell(*cell, framesPerSecond, samples, chunkProgress) == CellOutcome::Cancelled) {
                for (auto& [done, state] : before)
                    done->SetLipSyncState(std::move(state));
                return false;
            }
        } catch (LS_RecogniserError const& error) {
            cell->ClearLipSync(false);
            if (!std::exchange(errorShown, true))
                ShowRecogniserError(error);
            run.Restart();
        } catch (...) {
            // A sound that cannot be read leaves its cell empty; the run goes on.
        }
    }
    return true;
}
