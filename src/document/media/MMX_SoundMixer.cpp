/*
 * Adds the sounds of a column's elements together into one PCM stream. AddCell and AddCells only
 * record elements; BeginCells then fixes the format and opens a reader for each element that can
 * be read. From there the Activate methods place a reader and enter its cell in the sounding set,
 * and MixActive draws from that set and drops cells as they end. Positions and lengths go through
 * FrameStart, so both ways of starting a cell agree on its limits.
 */
#include "document/media/MMX_SoundMixer.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDataIterator.h"
#include "document/media/MMX_Util.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

MMX_SoundMixer::MMX_SoundMixer(unsigned long rate, int bits, int channels, int frameRate) : m_frameRate(frameRate)
{
    // FrameStart divides by this rate, so zero must not get through.
    if (frameRate <= 0)
        throw std::invalid_argument("a sound mixer needs a frame rate above 0");
    m_sampleRate = static_cast<std::uint32_t>(rate);
    m_bitsPerSample = bits;
    m_channels = channels;
}

MMX_SoundMixer::~MMX_SoundMixer() = default;

// Rounds up for either sign. At 44100 output frames and 24 scene frames a second, one scene frame
// is 1837.5 output frames: frame 1 gives 44123 / 24 = 1838, and frame -1 gives -1837, because
// integer division already cuts towards zero.
std::int64_t MMX_SoundMixer::FrameStart(std::int64_t frame) const
{
    std::int64_t const scaled = frame * static_cast<std::int64_t>(m_sampleRate);
    if (scaled >= 0)
        return (scaled + m_frameRate - 1) / m_frameRate;
    return -(-scaled / m_frameRate);
}

unsigned long MMX_SoundMixer::GetSampleCount() const
{
    return static_cast<unsigned long>(std::max<std::int64_t>(FrameStart(m_lastFrame), 0));
}

void MMX_SoundMixer::AddCells(const AS_SoundCol& column)
{
    m_column.Merge(column);
    m_lastFrame = m_column.GetLastFrame();
}

// Touches only the column and the length; the element has no reader until BeginCells runs.
void MMX_SoundMixer::AddCell(const AS_SoundColElem& element)
{
    m_column.push_back(element);
    m_lastFrame = std::max(m_lastFrame, element.m_offset + element.m_stopFrame);
}

void MMX_SoundMixer::ClearBufferList()
{
    // The sounding set holds bare pointers into m_cells, so it is emptied first.
    m_active.clear();
    m_cells.clear();
}

void MMX_SoundMixer::ReportUnreadable(std::size_t serial, const AS_SoundColElem& element, int code)
{
    // BeginCells does not clear this set, so a cell that fails again after a rewind is not
    // reported a second time.
    if (!m_reported.insert(serial).second)
        return;
    MMX_Util::InvalidFormatError(element.m_buffer ? element.m_buffer->GetSoundName() : UT_String(), code);
}

void MMX_SoundMixer::BeginCells(unsigned long rate, int bits, int channels)
{
    m_sampleRate = static_cast<std::uint32_t>(rate);
    m_bitsPerSample = bits;
    m_channels = channels;
    m_position = 0;
    ClearBufferList();
    for (std::size_t serial = 0; serial < m_column.size(); ++serial) {
        const AS_SoundColElem& element = m_column[serial];
        Cell cell;
        cell.serial = serial;
        cell.start = std::int64_t(element.m_offset) + element.m_startFrame;
        cell.stop = std::int64_t(element.m_offset) + element.m_stopFrame;
        cell.skip = static_cast<std::uint64_t>(std::max<std::int64_t>(FrameStart(element.m_skip), 0));
        // One sound that cannot be read stays silent; the others still sound.
        try {
            cell.reader = std::make_unique<MMX_SoundBufferDataIterator>(element.m_buffer, m_frameRate);
            cell.reader->Begin(rate, bits, channels);
        } catch (const QT_Exception& error) {
            ReportUnreadable(serial, element, error.m_error);
            continue;
        } catch (const std::exception&) {
            ReportUnreadable(serial, element, QT_Exception::s_nilPointer);
            continue;
        }
        // A failed element is left out, but later ones keep their column index as serial.
        m_cells.emplace(cell.start, std::move(cell));
    }
    // Makes room for one second of output up front; MixActive still enlarges the buffer for a
    // longer request.
    ResizeWorkBuffer(rate);
}

// Only grows, and growing wipes the contents, so it has to come before a reader fills the buffer.
void MMX_SoundMixer::ResizeWorkBuffer(unsigned long frames)
{
    std::size_t const bytes = std::size_t(frames) * static_cast<std::size_t>(std::max(GetFrameSize(), 0));
    if (bytes > m_workBuffer.size())
        m_workBuffer.assign(bytes, 0);
}

void MMX_SoundMixer::ClearSoundBuffer(void* buffer, unsigned long frames) const
{
    std::size_t const bytes = std::size_t(frames) * static_cast<std::size_t>(std::max(GetFrameSize(), 0));
    std::memset(buffer, m_bitsPerSample == 8 ? 128 : 0, bytes);
}

// Adds to what the target holds, so the target must start as silence. Bytes are centred on 0 for
// the sum: 200 and 220 become 72 + 92 = 164, are held to 127 and stored as 255. Other sample sizes
// leave the target unchanged.
void MMX_SoundMixer::MixSoundBuffer(void* target, const void* source, unsigned long frames) const
{
    std::size_t const samples = std::size_t(frames) * static_cast<std::size_t>(std::max(m_channels, 0));
    if (m_bitsPerSample == 16) {
        auto* out = static_cast<std::int16_t*>(target);
        const auto* in = static_cast<const std::int16_t*>(source);
        for (std::size_t i = 0; i < samples; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(int(out[i]) + int(in[i]), -32768, 32767));
    } else if (m_bitsPerSample == 8) {
        auto* out = static_cast<unsigned char*>(target);
        const auto* in = static_cast<const unsigned char*>(source);
        for (std::size_t i = 0; i < samples; ++i)
            out[i] = static_cast<unsigned char>(std::clamp((int(out[i]) - 128) + (int(in[i]) - 128), -128, 127) + 128);
    }
}

bool MMX_SoundMixer::Activate(Cell& cell, std::uint64_t offset, std::uint64_t remaining)
{
    // The reader's stream begins before the element's first frame, so the skip is added to the
    // offset.
    std::uint64_t const readerPosition = cell.skip + offset;
    if (remaining == 0 || readerPosition >= cell.reader->GetSampleCount())
        return false;
    cell.reader->Seek(readerPosition);
    cell.remaining = remaining;
    m_active[cell.serial] = &cell;
    return true;
}

bool MMX_SoundMixer::ActivateFromStart(Cell& cell)
{
    // The difference of two rounded starts makes adjoining cells meet exactly. At 44100 and 24,
    // frames 1 to 2 last 3675 - 1838 = 1837 output frames; rounding the span by itself would give
    // 1838 and overlap the next cell by one.
    std::int64_t const length = FrameStart(cell.stop) - FrameStart(cell.start);
    return Activate(cell, 0, static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0)));
}

bool MMX_SoundMixer::ActivateAt(Cell& cell, std::uint64_t position)
{
    auto const at = static_cast<std::int64_t>(position);
    // For a cell over scene frames 1 to 4 at those rates, position 5000 gives offset 5000 - 1838 =
    // 3162 and leaves 7350 - 5000 = 2350.
    std::int64_t const offset = std::max<std::int64_t>(at - FrameStart(cell.start), 0);
    std::int64_t const remaining = std::max<std::int64_t>(FrameStart(cell.stop) - at, 0);
    return Activate(cell, static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(remaining));
}

unsigned long MMX_SoundMixer::MixActive(unsigned char* target, unsigned long frames)
{
    ResizeWorkBuffer(frames);
    auto const frameSize = static_cast<std::size_t>(std::max(GetFrameSize(), 0));
    unsigned long most = 0;
    // Goes by serial, which matters because each addition saturates: 30000 + 10000 - 10000 ends at
    // 22767, while 30000 - 10000 + 10000 ends at 30000.
    for (auto it = m_active.begin(); it != m_active.end();) {
        Cell& cell = *it->second;
        auto const wanted = static_cast<unsigned long>(std::min<std::uint64_t>(frames, cell.remaining));
        unsigned long delivered = 0;
        bool over = false;
        // A reader may answer with fewer frames than asked and still go on.
        while (delivered < wanted) {
            unsigned long got = wanted - delivered;
            if (!cell.reader->FillNextBuffer(m_workBuffer.data() + delivered * frameSize, got)) {
                over = true;
                break;
            }
            if (got == 0)
                break;
            delivered += std::min(got, wanted - delivered);
        }
        // Frames delivered before a reader ended or failed are still mixed.
        MixSoundBuffer(target, m_workBuffer.data(), delivered);
        most = std::max(most, delivered);
        cell.remaining -= delivered;
        if (over || cell.remaining == 0)
            it = m_active.erase(it);
        else
            ++it;
    }
    return most;
}
