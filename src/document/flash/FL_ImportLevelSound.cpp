/*
 * Turns the sounds of a movie into sound levels of the scene. ImportFrame starts a streamed sound
 * where a run of stream blocks begins, then places the frame's event sounds, each on a level that
 * is free from that frame on. To place a sound, its blocks are gathered, packed in memory as an
 * MP3 or AIFF file and registered with the sound file manager. Event sounds are then adjusted by
 * their record's loops, in and out points and envelope. Levels and already converted event sounds
 * are kept between frames, so frames are best imported in rising order.
 */
#include "document/flash/FL_ImportLevelSound.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/flash/FL_Adpcm.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSound.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// In and out points and envelope positions count samples at this rate, whatever rate the sound
// itself has. Dividing gives seconds: 22050 is 0.5.
constexpr double kSwfImportPointRate = 44100.0;

// Gives an empty pointer when there is no manager or no data, which the callers pass on as a
// failed import.
UT_SharedPtr<MMX_SoundData> SwfImportSoundFile(UT_String const& name, unsigned char const* bytes, unsigned long size)
{
    AS_SoundFileManager* const manager = AS_SoundFileManager::GetInstance();
    if (!manager || !bytes || size == 0)
        return {};
    return manager->CreateWithPtr(name, bytes, size);
}

// SWF's 16-bit PCM is little-endian whatever the machine.
std::vector<short> SwfImportLittleEndian16(flaBuffer const& block)
{
    // An odd last byte is dropped by the division. The bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF
    // gives -1 through the cast to short.
    std::vector<short> samples(block.GetSize() / 2);
    std::uint8_t const* const bytes = block.GetData();
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

} // namespace

// The list holds pointers into the sound or movie and owns nothing, so both must outlive it.
void SoundBufferList::AddBlock(flaSound const& sound)
{
    push_back(&sound.GetSamples());
}

// Collects the run of stream blocks that starts at the given frame and stops at the first frame
// without one. With blocks in frames 10 to 14 and again from 20, starting at 10 gives five blocks.
void SoundBufferList::AddBlocks(flaMovie const& movie, unsigned int first)
{
    for (int index = static_cast<int>(first); index < movie.GetFrameCount(); ++index) {
        flaBuffer const* const block = movie.GetFrame(index)->GetStreamedSound();
        if (!block)
            break;
        push_back(block);
    }
}

// Works out how many sample frames the data has room for, without decoding it. The top two bits of
// the first byte give the code size, 2 to 5 bits. Each block then has a 22-bit header per channel,
// which holds the first sample, followed by one code per channel for each further sample frame.
std::uint64_t FL_AdpcmFramesIn(std::uint8_t const* data, std::uint64_t bytes, int channels)
{
    if (!data || bytes == 0 || channels < 1)
        return 0;
    std::uint64_t const codeSize = (data[0] >> 6) + 2u;
    auto const width = static_cast<std::uint64_t>(channels);
    std::uint64_t const header = 22 * width;
    std::uint64_t const block = header + codeSize * width * (FL_Adpcm::kBlockFrames - 1);
    std::uint64_t const bits = bytes * 8 - 2;
    std::uint64_t const rest = bits % block;
    std::uint64_t frames = bits / block * FL_Adpcm::kBlockFrames;
    // A cut-off last block counts if its header is complete. Ten mono bytes with 4-bit codes leave
    // 78 bits, less than a block: one frame from the header and 56 / 4 = 14 from codes, 15
    // together.
    if (rest >= header)
        frames += 1 + (rest - header) / (codeSize * width);
    return frames;
}

// For an event sound the first block is the whole sound and out is replaced. For a stream the
// decoded blocks are appended to out one after another.
void DecodeADPCM(flaSound const& sound, SoundBufferList const& blocks, std::vector<short>& out)
{
    int const channels = sound.GetChannels() == 2 ? 2 : 1;
    auto const width = static_cast<std::size_t>(channels);
    if (!sound.IsStream()) {
        // The count a file announces is bounded by what its data can hold before anything is allocated.
        flaBuffer const* const data = blocks.empty() ? nullptr : blocks.front();
        std::uint64_t const frames =
            data ? std::min<std::uint64_t>(sound.GetSampleCount(),
                                           FL_AdpcmFramesIn(data->GetData(), data->GetSize(), channels))
                 : 0;
        out.assign(static_cast<std::size_t>(frames) * width, 0);
        FL_Adpcm decoder(channels == 2, 0);
        if (frames > 0)
            decoder.Decompress(data->GetData(), data->GetSize(), out.data(), static_cast<unsigned int>(frames));
        return;
    }
    for (flaBuffer const* block : blocks) {
        std::uint64_t const frames = FL_AdpcmFramesIn(block->GetData(), block->GetSize(), channels);
        if (frames == 0)
            continue;
        // Kept as an index, not a pointer, because resize may move the samples.
        std::size_t const at = out.size();
        out.resize(at + static_cast<std::size_t>(frames) * width);
        // Each stream block begins with its own code size, so it gets a fresh decoder.
        FL_Adpcm decoder(channels == 2, 0);
        decoder.Decompress(block->GetData(), block->GetSize(), out.data() + at, static_cast<unsigned int>(frames));
    }
}

// MP3 data is not decoded; the blocks are joined as they are. An exception from the import becomes
// an empty pointer, so one bad sound does not end the movie's import.
UT_SharedPtr<MMX_SoundData> WriteSoundMP3(flaSound const&, SoundBufferList const& blocks, UT_String const& name)
{
    std::vector<unsigned char> bytes;
    for (flaBuffer const* block : blocks)
        bytes.insert(bytes.end(), block->GetBytes().begin(), block->GetBytes().end());
    try {
        return SwfImportSoundFile(name, bytes.data(), bytes.size());
    } catch (std::exception const&) {
        return {};
    }
}

UT_SharedPtr<MMX_SoundData> WriteSoundAIFF(flaSound const& sound, SoundBufferList const& blocks, UT_String const& name)
{
    try {
        int const channels = sound.GetChannels() == 2 ? 2 : 1;
        bool const adpcm = sound.GetCompressFormat() == flaSound::kADPCM;
        // ADPCM decodes to 16-bit samples whatever sample size the sound states.
        int const bits = adpcm || sound.GetSampleSize() != 8 ? 16 : 8;
        MMX_SoundWriter writer(true, sound.GetSampleRate(), bits, channels);
        if (adpcm) {
            std::vector<short> samples;
            DecodeADPCM(sound, blocks, samples);
            // The writer counts sample frames, not single samples: 2000 stereo shorts are 1000
            // frames.
            writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()),
                              static_cast<unsigned long>(samples.size() / static_cast<std::size_t>(channels)));
        } else {
            // Bytes in one sample frame, 4 for 16-bit stereo. A block of 10 such bytes gives 2
            // frames, and the incomplete rest is left out.
            auto const frameBytes = static_cast<unsigned long>(bits / 8 * channels);
            for (flaBuffer const* block : blocks) {
                unsigned long const frames = block->GetSize() / frameBytes;
                if (bits == 8) {
                    writer.AddSamples(block->GetData(), frames);
                    continue;
                }
                // Brought to the machine's own byte order first, as the decoded ADPCM samples
                // already are; 8-bit samples have no byte order and go in directly.
                std::vector<short> const samples = SwfImportLittleEndian16(*block);
                writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), frames);
            }
        }
        unsigned long size = 0;
        unsigned char const* const image = writer.GetData(size);
        // Asked after the last call on the writer, so a failure in any step above is noticed. The
        // image is used while the writer still exists.
        if (writer.HasFailed())
            return {};
        return SwfImportSoundFile(name, image, size);
    } catch (std::exception const&) {
        return {};
    }
}

// The format decides both the packing and the name's extension; a format not listed gives an empty
// pointer.
UT_SharedPtr<MMX_SoundData> WriteSound(flaSound const& sound, SoundBufferList const& blocks, UT_String const& name)
{
    switch (sound.GetCompressFormat()) {
    case flaSound::kMP3:
        return WriteSoundMP3(sound, blocks, name + UT_String(".mp3"));
    case flaSound::kUncompressed:
    case flaSound::kADPCM:
        return WriteSoundAIFF(sound, blocks, name + UT_String(".aiff"));
    }
    return {};
}

FL_ImportLevelSound::FL_ImportLevelSound(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie)
    : m_scene(scene), m_movie(movie), m_baseName(baseName)
{
}

// The index must be the frame's own position in the movie, since the frame before it is looked up
// from it.
void FL_ImportLevelSound::ImportFrame(flaFrame const& frame, flaFrame const*, unsigned int index)
{
    flaSound const* const stream = m_movie.GetStreamSound();
    if (stream && stream->IsSupported() && frame.GetStreamedSound()) {
        flaFrame const* const before = index > 0 ? m_movie.GetFrame(static_cast<int>(index) - 1) : nullptr;
        // Only the first frame of a run places the stream, because ImportSound gathers the rest of
        // the run. With blocks in frames 10 to 14, frames 11 to 14 place nothing.
        if (!before || !before->GetStreamedSound())
            PlaceStreamedSound(FindLevelForSound(index), stream, index);
    }
    std::vector<flaSoundInfo const*> records;
    frame.GetAllSoundEvent(records);
    for (flaSoundInfo const* record : records) {
        // A record of a sound the movie lacks, or cannot read, takes no level.
        flaSound const* const sound = m_movie.GetSound(record->GetSoundId());
        if (sound && sound->IsSupported())
            PlaceEventSound(FindLevelForSound(index), *record, index);
    }
}

void FL_ImportLevelSound::GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const
{
    levels.insert(levels.end(), m_createdLevels.begin(), m_createdLevels.end());
}

// Takes the first level that is free, or makes a new one. A level whose last frame is 20 can take
// a sound at 21 but not at 20, so sounds starting together land on different levels. Gaps before
// existing cells are not looked for.
AS_SoundLevel* FL_ImportLevelSound::FindLevelForSound(unsigned int frame)
{
    for (DopeSheetLevelId const id : m_createdLevels) {
        auto* const level = dynamic_cast<AS_SoundLevel*>(m_scene.GetLevelPtr(id));
        // A level whose cells all end before the frame, or that holds none.
        if (level && (level->GetCells().empty() || level->LastFrame() < static_cast<int>(frame)))
            return level;
    }
    return CreateMainLevel(m_baseName, static_cast<unsigned int>(m_movie.GetFrameCount()));
}

AS_SoundLevel* FL_ImportLevelSound::CreateMainLevel(UT_String const& name, unsigned int frames)
{
    std::vector<DopeSheetLevelId> ids;
    std::vector<AS_CommonLevelId> commonIds;
    AS_DopeSheetLevelObj* const level = DC_CreateLevel(&m_scene, 1, m_scene.UniqLevelName(name), kSoundLevelType,
                                                       static_cast<int>(frames), ids, commonIds);
    auto* const sound = dynamic_cast<AS_SoundLevel*>(level);
    // A failed creation is not recorded and returns null, which PlaceSound turns down.
    if (sound)
        m_createdLevels.push_back(sound->GetLevelId());
    return sound;
}

// Event sounds are converted once and shared by later records. A stream is not kept, because its
// data depends on the frame where the run starts.
UT_SharedPtr<MMX_SoundData> FL_ImportLevelSound::ImportSound(flaSound const* sound, unsigned int frame)
{
    if (!sound->IsStream()) {
        auto const known = m_importedSounds.find(sound);
        if (known != m_importedSounds.end())
            return known->second;
    }
    SoundBufferList blocks;
    if (sound->IsStream())
        blocks.AddBlocks(m_movie, frame);
    else
        blocks.AddBlock(*sound);
    // The number goes up with each attempt, even one that then fails, so no two conversions here
    // get the same number.
    UT_String const name =
        UT_FormatMessage(UT_LoadString("IDS_FL_MOVIE_FORMAT", "FL_Strings"), m_baseName, m_nextSoundNumber++);
    UT_SharedPtr<MMX_SoundData> data = WriteSound(*sound, blocks, name);
    // Failures are not remembered, so the next record of that sound tries again.
    if (data && !sound->IsStream())
        m_importedSounds.emplace(sound, data);
    return data;
}

bool FL_ImportLevelSound::PlaceSound(AS_SoundLevel* level, flaSound const* sound, unsigned int frame)
{
    if (!level || !sound || !sound->IsSupported())
        return false;
    UT_SharedPtr<MMX_SoundData> const data = ImportSound(sound, frame);
    return data && level->Import(data, static_cast<long>(frame)) > 0;
}

bool FL_ImportLevelSound::PlaceStreamedSound(AS_SoundLevel* level, flaSound const* sound, unsigned int frame)
{
    return PlaceSound(level, sound, frame);
}

// The sound is placed first, because the description read below belongs to the cell that placing
// creates. Fields the record does not set keep the values found there.
void FL_ImportLevelSound::PlaceEventSound(AS_SoundLevel* level, flaSoundInfo const& record, unsigned int frame)
{
    flaSound const* const sound = m_movie.GetSound(record.GetSoundId());
    if (!sound || sound->IsStream() || !PlaceSound(level, sound, frame))
        return;
    MMX_SoundBufferDesc desc;
    if (!level->GetSoundDesc(static_cast<long>(frame), &desc))
        return;
    // A count of 0 is raised to 1; otherwise the played length below would come out as zero.
    if (record.HasLoops())
        desc.m_loopCount = std::max<std::uint32_t>(record.GetLoopCount(), 1);
    if (record.HasInPoint())
        desc.m_startTime = static_cast<float>(record.GetInPoint() / kSwfImportPointRate);
    if (record.HasOutPoint())
        desc.m_stopTime = static_cast<float>(record.GetOutPoint() / kSwfImportPointRate);

    double const fps = std::max(AS_SoundLevel::GetFrameRate(), 1);
    // Length in frames over all loops, each loop rounded up to whole frames. At 24 frames a
    // second, 0.5 seconds looped 3 times is 12 * 3 = 36.
    double const played = std::ceil((double{desc.m_stopTime} - desc.m_startTime) * fps) * desc.m_loopCount;
    // The stop frame is only ever moved earlier: a sound at frame 10 that plays 36 frames stops at
    // 46 if it ran further. An empty or reversed range leaves it alone.
    if (played >= 1 && frame + played < desc.m_stopFrame)
        desc.m_stopFrame = frame + static_cast<std::uint32_t>(played);

    if (record.HasEnvelope()) {
        // The record's envelope replaces the existing points instead of adding to them. Positions
        // become seconds and levels become factors, with 32767 as 1.0.
        desc.m_envelope.m_points.clear();
        for (std::uint8_t i = 0; i < record.GetEnvelopePointCount(); ++i) {
            flaSoundInfo::EnvelopePoint const& point = record.GetEnvelopePoint(i);
            desc.m_envelope.AddPoint(
                MMX_EnvelopeDesc::TimeAndLevels{static_cast<float>(point.position / kSwfImportPointRate),
                                                point.leftLevel / 32767.0f, point.rightLevel / 32767.0f});
        }
    }
    // The changes were made to a local description and take effect only when written back here.
    level->SetSoundDesc(static_cast<long>(frame), &desc);
}
