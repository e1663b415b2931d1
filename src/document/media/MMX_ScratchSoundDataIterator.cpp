/*
 * Reads raw sound frames straight from a file, with no decoding or conversion. The constructor
 * opens the file and derives the frame count from its size; Begin and Seek then move the file
 * position and m_position together, and FillNextBuffer reads on from there.
 */
#include "document/media/MMX_ScratchSoundDataIterator.h"

#include "document/media/MMX_SoundData.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr int kBits = 16;
constexpr int kChannels = 2;
// Two channels of 16 bits each, so 2 x 2 bytes.
constexpr long kFrameBytes = 4;

} // namespace

MMX_ScratchSoundDataIterator::MMX_ScratchSoundDataIterator(UT_SharedPtr<MMX_SoundData> const& sound)
{
    PL_FileSpec const& spec = sound->GetScratchFile();
    m_file = spec.get_fs("rb");
    if (!m_file)
        throw QT_Exception(QT_Exception::s_nilPointer);
    m_name = sound->GetName();
    m_nativeSampleRate = m_sampleRate = kRate;
    m_nativeBitsPerSample = m_bitsPerSample = kBits;
    m_nativeChannels = m_channels = kChannels;
    qint64 const size = QFileInfo(spec.GetFilePath().ToQString()).size();
    // A partial frame at the end is not counted: 10 bytes give 2 frames.
    m_nativeFrameCount = static_cast<std::uint32_t>(
        std::min<qint64>(std::max<qint64>(size, 0) / kFrameBytes, std::numeric_limits<std::uint32_t>::max()));
}

MMX_ScratchSoundDataIterator::~MMX_ScratchSoundDataIterator()
{
    std::fclose(m_file);
}

void MMX_ScratchSoundDataIterator::Begin(unsigned long, int, int)
{
    std::fseek(m_file, 0, SEEK_SET);
    m_position = 0;
}

void MMX_ScratchSoundDataIterator::Seek(unsigned long frame)
{
    if (frame < m_nativeFrameCount) {
        std::fseek(m_file, static_cast<long>(frame) * kFrameBytes, SEEK_SET);
        m_position = static_cast<std::uint32_t>(frame);
    } else {
        // A target at or past the last frame parks at the end, so the next read delivers nothing
        // and returns false.
        std::fseek(m_file, 0, SEEK_END);
        m_position = m_nativeFrameCount;
    }
}

bool MMX_ScratchSoundDataIterator::FillNextBuffer(void* buffer, unsigned long& frames)
{
    // A read of no frames would return 0 and look like the end of the sound.
    if (frames == 0)
        return true;
    std::size_t const got = std::fread(buffer, kFrameBytes, frames, m_file);
    frames = got;
    m_position += static_cast<std::uint32_t>(got);
    return got > 0;
}

unsigned long MMX_ScratchSoundDataIterator::GetSampleCount() const
{
    return m_nativeFrameCount;
}
