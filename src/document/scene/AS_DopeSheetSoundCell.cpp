/*
 * Keeps a sound placed on a range of frames together with its lip-sync mouths and names, and
 * trims, stores and reads them. Both lists are indexed from the cell's start frame, so a change of
 * the start has to shift them too. The buffer is null when the sound could not be loaded; the name
 * and description from the stream are then kept and written back on the next store. m_valid says
 * whether the lip sync still fits the sound, and changes of the start or the length clear it. The
 * two stream operators must agree field by field.
 */
#include "document/scene/AS_DopeSheetSoundCell.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cmath>

namespace {

// Flags written for each cell: m_valid and m_lipSyncMode. A new flag needs this count and both
// stream operators changed together; the reader skips flags above the count.
constexpr std::int32_t kStoredFlagCount = 2;

// Embedded bytes come first; the file is opened by name when there are none or when no sound can
// be made from them. The result is null without a manager.
UT_SharedPtr<MMX_SoundData> SoundOfStream(const UT_String& name, const std::vector<unsigned char>& bytes)
{
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    if (!manager)
        return UT_SharedPtr<MMX_SoundData>();
    if (!bytes.empty()) {
        if (UT_SharedPtr<MMX_SoundData> sound = manager->CreateWithPtr(name, bytes.data(), bytes.size()))
            return sound;
    }
    return manager->CreateOpenFile(name);
}

void WarnSoundMissing(const UT_String& name)
{
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_LoadString(UT_String("IDS_AS_SOUND_FILE_CANT_BE_LOADED"), "AS_Strings") + name);
}

} // namespace

int AS_DopeSheetSoundCell::FrameRate()
{
    return AS_SoundLevel::GetFrameRate();
}

UT_SharedPtr<MMX_SoundData> AS_DopeSheetSoundCell::GetSoundData() const
{
    return m_buffer ? m_buffer->GetSoundData() : UT_SharedPtr<MMX_SoundData>();
}

// For a missing sound this is the name kept from the stream, so the cell is stored under it again.
UT_String AS_DopeSheetSoundCell::GetSoundName() const
{
    return m_buffer ? m_buffer->GetSoundName() : m_missingName;
}

// desc may be null, which makes the call a plain test for a loaded sound.
bool AS_DopeSheetSoundCell::GetProperties(MMX_SoundBufferDesc* desc) const
{
    if (!m_buffer)
        return false;
    if (desc)
        *desc = m_buffer->GetProperties();
    return true;
}

// The count is capped for each list on its own, since the two may differ in length: dropping 5
// from 3 mouths and 8 names leaves 0 mouths and 3 names.
void AS_DopeSheetSoundCell::DropLeadingEntries(std::size_t count)
{
    m_mouths.erase(m_mouths.begin(), m_mouths.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_mouths.size())));
    m_names.erase(m_names.begin(), m_names.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_names.size())));
}

bool AS_DopeSheetSoundCell::SetProperties(const MMX_SoundBufferDesc* desc)
{
    if (!m_buffer || !desc)
        return false;
    // A copy, because the old start time is still needed after the buffer has taken the new
    // description.
    const MMX_SoundBufferDesc old = m_buffer->GetProperties();
    if (desc->m_startTime != old.m_startTime)
        m_valid = false;
    m_buffer->SetProperties(*desc);
    if (LipSyncInfoExist()) {
        const auto rate = static_cast<float>(FrameRate());
        if (desc->m_startTime < old.m_startTime) {
            // At 24 frames per second, a start moved from 2.0 s to 1.5 s puts 24 * 0.5 = 12 blank
            // entries in front, and the old entries keep their place in the sound. Moving it back
            // drops 12. Parts of a frame are cut off.
            const auto n = static_cast<std::size_t>(rate * (old.m_startTime - desc->m_startTime));
            m_mouths.insert(m_mouths.begin(), n, 0);
            m_names.insert(m_names.begin(), n, UT_String());
            m_valid = false;
        } else if (desc->m_startTime > old.m_startTime) {
            DropLeadingEntries(static_cast<std::size_t>(rate * (desc->m_startTime - old.m_startTime)));
            m_valid = false;
        }
    }
    return true;
}

// Without a buffer the start and the stop are both 0, so the cell spans no frames and
// PositionInCell rejects every frame.
std::uint32_t AS_DopeSheetSoundCell::GetStartFrame() const
{
    return m_buffer ? m_buffer->GetProperties().m_startFrame : 0;
}

std::uint32_t AS_DopeSheetSoundCell::GetStopFrame() const
{
    return m_buffer ? m_buffer->GetProperties().m_stopFrame : 0;
}

// Moves the stop frame back by n and leaves the lip-sync lists alone; ResizeLipSyncInfo cuts their
// surplus. Zero, a negative n or a missing buffer changes nothing.
void AS_DopeSheetSoundCell::TrimFrameAtEnd(long n)
{
    if (n <= 0 || !m_buffer)
        return;
    MMX_SoundBufferDesc desc = m_buffer->GetProperties();
    desc.m_stopFrame -= static_cast<std::uint32_t>(n);
    // The stop time is derived from the frames, not reduced by n. With start time 1.0 s, frames 24
    // to 48, 24 frames per second and n = 6, the stop frame is 42 and the stop time 1.0 + 18 / 24
    // = 1.75 s.
    desc.m_stopTime = desc.m_startTime +
                      static_cast<float>(static_cast<long>(desc.m_stopFrame) - static_cast<long>(desc.m_startFrame)) /
                          static_cast<float>(FrameRate());
    m_valid = false;
    m_buffer->SetProperties(desc);
}

// Start frame and start time move on together while the stop stays, so the cell gets n frames
// shorter. The lists lose n entries, which keeps entry 0 on the new start frame: with start 10 and
// n = 3, the mouth of frame 13 becomes entry 0.
void AS_DopeSheetSoundCell::TrimFrameAtStart(long n)
{
    if (n <= 0 || !m_buffer)
        return;
    MMX_SoundBufferDesc desc = m_buffer->GetProperties();
    desc.m_startFrame += static_cast<std::uint32_t>(n);
    desc.m_startTime += static_cast<float>(n) / static_cast<float>(FrameRate());
    m_valid = false;
    m_buffer->SetProperties(desc);
    if (LipSyncInfoExist())
        DropLeadingEntries(static_cast<std::size_t>(n));
}

// Fills target with copies of the lists and a buffer of its own. The returned pointer is that
// buffer, still owned by target, so the caller must not free it.
MMX_SoundBuffer* AS_DopeSheetSoundCell::Clone(AS_DopeSheetSoundCell& target) const
{
    target.m_mouths = m_mouths;
    target.m_names = m_names;
    target.m_valid = m_valid;
    target.m_lipSyncMode = m_lipSyncMode;
    target.m_missingName = m_missingName;
    target.m_missingDesc = m_missingDesc;
    target.m_buffer = MMX_SoundBuffer::Clone(m_buffer).release();
    return target.m_buffer;
}

// A missing sound counts as editable; a sound looped twice or more does not.
bool AS_DopeSheetSoundCell::IsEditable() const
{
    return !m_buffer || m_buffer->GetLoop() < 2;
}

// Adds one byte per mouth, four per name, four fixed, each name's characters plus one, and the
// buffer. Without a buffer, 10 mouths and two names of 3 and 0 characters give 10 + 8 + 4 + 4 + 1
// = 27.
int AS_DopeSheetSoundCell::GetSize() const
{
    std::size_t size = m_mouths.size() + 4 * m_names.size() + 4;
    for (const UT_String& name : m_names)
        size += name.size() + 1;
    if (m_buffer)
        size += static_cast<std::size_t>(m_buffer->GetSize());
    return static_cast<int>(size);
}

// The flag alone is not enough: a cell that has grown longer than its mouth list is not valid
// either. Without a buffer the length is 0 and the flag decides.
bool AS_DopeSheetSoundCell::LipSyncIsValid() const
{
    return m_valid && m_mouths.size() >= static_cast<std::size_t>(GetStopFrame() - GetStartFrame());
}

// Only ever sets the flag. With fewer mouths than frames it stays as it was.
void AS_DopeSheetSoundCell::ValidateLipSync()
{
    if (m_mouths.size() >= static_cast<std::size_t>(GetStopFrame() - GetStartFrame()))
        m_valid = true;
}

void AS_DopeSheetSoundCell::ClearLipSync(bool valid)
{
    m_mouths.clear();
    m_names.clear();
    m_valid = valid;
}

// The stop frame is outside the cell: with start 10 and stop 14, frames 10 to 13 give 0 to 3 and
// frame 14 gives -1. The signed arithmetic makes frames before the start negative instead of
// wrapping round.
long AS_DopeSheetSoundCell::PositionInCell(long frame) const
{
    const long position = frame - static_cast<long>(GetStartFrame());
    const long count = static_cast<long>(GetStopFrame()) - static_cast<long>(GetStartFrame());
    return position >= 0 && position < count ? position : -1;
}

// Limited by the mouth list, not by the stop frame, so surplus entries left by a trim at the end
// can still be read. On false, name is empty and mouth is untouched.
bool AS_DopeSheetSoundCell::GetLipSyncInfo(long frame, int& mouth, UT_String& name) const
{
    name.clear();
    const long position = frame - static_cast<long>(GetStartFrame());
    if (position < 0 || static_cast<std::size_t>(position) >= m_mouths.size())
        return false;
    const auto index = static_cast<std::size_t>(position);
    if (index < m_names.size())
        name = m_names[index];
    // A stored 0 means that no mouth was set, and reads as the rest mouth.
    mouth = m_mouths[index] == 0 ? s_restMouth : m_mouths[index];
    return true;
}

// Frames outside the cell are ignored. A list that is too short grows just far enough, and the gap
// is filled with 0, the unset mouth.
void AS_DopeSheetSoundCell::SetLipSyncInfo(long frame, int mouth, bool clearValid)
{
    const long position = PositionInCell(frame);
    if (position < 0)
        return;
    const auto index = static_cast<std::size_t>(position);
    if (m_mouths.size() < index + 1)
        m_mouths.resize(index + 1, 0);
    // One byte is kept per frame, so mouth has to lie between 0 and 255.
    m_mouths[index] = static_cast<std::uint8_t>(mouth);
    if (clearValid)
        m_valid = false;
}

// Works as the overload for mouths does, but on the names, and leaves m_valid alone.
void AS_DopeSheetSoundCell::SetLipSyncInfo(long frame, const UT_String& name)
{
    const long position = PositionInCell(frame);
    if (position < 0)
        return;
    const auto index = static_cast<std::size_t>(position);
    if (m_names.size() < index + 1)
        m_names.resize(index + 1);
    m_names[index] = name;
}

// Cuts both lists to the cell's length and never extends them.
void AS_DopeSheetSoundCell::ResizeLipSyncInfo()
{
    const auto count = static_cast<std::size_t>(GetStopFrame() - GetStartFrame());
    if (m_mouths.size() > count)
        m_mouths.resize(count);
    if (m_names.size() > count)
        m_names.resize(count);
}

void AS_DopeSheetSoundCell::CompleteLipSyncInfo(bool clearValid)
{
    const auto count = static_cast<std::size_t>(GetStopFrame() - GetStartFrame());
    // The list is filled to one entry more than the cell has frames: 5 mouths in a cell of 12
    // frames become 13. A list already that long is left alone, and so is m_valid. The names are
    // not filled up.
    if (m_mouths.size() > count)
        return;
    m_mouths.resize(count + 1, 0);
    if (clearValid)
        m_valid = false;
}

// The start frame shows the sound's name, with the loop count if it repeats. Later frames show a
// number, preceded by the name where a new loop begins.
UT_String AS_DopeSheetSoundCell::GetExposureSymbole(unsigned long frame, int frameRate) const
{
    if (!m_buffer)
        return UT_String();
    const MMX_SoundBufferDesc& desc = m_buffer->GetProperties();
    const long offset = static_cast<long>(frame) - static_cast<long>(desc.m_startFrame);
    const auto rate = static_cast<float>(frameRate);
    // Frames of the sound that lie before the cell's start, so that the numbers count from the
    // beginning of the sound. A start time of 0.5 s at 24 frames per second gives 12, and the
    // frame at offset 3 shows 12 + 3 + 1 = 16.
    const auto lead = static_cast<long>(desc.m_startTime * rate);
    const UT_String name = m_buffer->GetSoundName();
    if (offset == 0) {
        if (desc.m_loopCount > 1)
            return name + UT_FormatMessage(" x%d", static_cast<int>(desc.m_loopCount));
        return name;
    }
    UT_String text;
    const float loop = (desc.m_stopTime - desc.m_startTime) * rate;
    // An empty or non-finite loop length would spoil the division below; such a cell shows numbers
    // only.
    if (loop > 0 && std::isfinite(loop)) {
        // The search starts two loops before the estimate, which leaves room for rounding and
        // spares the earlier loops. With a loop of 10.5 frames and offset 21, it starts at 0 and
        // tries 0, 11 and 21; the third matches if the sound has at least three loops.
        const double first = static_cast<double>(offset) / loop - 2.0;
        auto j = first > 0 ? static_cast<long>(first) : 0L;
        for (; j < static_cast<long>(desc.m_loopCount); ++j) {
            if (static_cast<long>(std::ceil(loop * static_cast<float>(j))) == offset) {
                text = name;
                break;
            }
        }
    }
    return text + UT_FormatMessage(" %d", static_cast<int>(lead + offset + 1));
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_DopeSheetSoundCell& cell)
{
    const MMX_SoundBuffer* buffer = cell.m_buffer;
    // A cell without a buffer writes back what it kept on reading, so loading and storing it
    // without the sound file loses neither name nor description.
    store << cell.GetSoundName() << (buffer ? buffer->GetProperties() : cell.m_missingDesc);
    if (store.IsStream1File()) {
        unsigned long length = 0;
        const char* bytes = nullptr;
        if (UT_SharedPtr<MMX_SoundData> sound = cell.GetSoundData())
            bytes = sound->GetSoundDataPtr(length);
        if (!bytes)
            length = 0;
        // The length is written even when it is 0, because the reader expects the field in every
        // file of this kind.
        store << static_cast<std::uint32_t>(length);
        if (length != 0)
            store.StoreBuffer(reinterpret_cast<const unsigned char*>(bytes), length);
    }
    store << kStoredFlagCount << cell.m_valid << cell.m_lipSyncMode;
    store << static_cast<std::uint32_t>(cell.m_mouths.size());
    if (!cell.m_mouths.empty())
        store.StoreBuffer(cell.m_mouths.data(), cell.m_mouths.size());
    store << static_cast<std::uint32_t>(cell.m_names.size());
    for (const UT_String& name : cell.m_names)
        store << name;
    return store;
}

// Reads the fields in the order operator<< writes them. A sound that cannot be loaded brings up a
// warning, and reading goes on, so the rest of the stream stays aligned.
CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetSoundCell& cell)
{
    UT_String name;
    MMX_SoundBufferDesc desc;
    long fadeIn = -1;
    long fadeOut = -1;
    store >> name;
    const bool oldLayout = store.GetFileVersion() <= 31;
    if (oldLayout)
        desc.LoadOldFormat(store, fadeIn, fadeOut);
    else
        store >> desc;
    std::vector<unsigned char> bytes;
    if (store.IsStream1File()) {
        std::uint32_t length = 0;
        store >> length;
        // Checked before the vector is resized, so that a length beyond the end of the stream does
        // not lead to a huge allocation.
        store.CheckBytesLeft(length);
        bytes.resize(length);
        if (length != 0)
            store.LoadBuffer(bytes.data(), length);
    }

    cell.m_buffer = nullptr;
    if (UT_SharedPtr<MMX_SoundData> sound = SoundOfStream(name, bytes)) {
        cell.m_buffer = MMX_SoundBuffer::Create(sound, desc).release();
        MMX_SoundData::SoundFormat format;
        // The old layout's fades are converted with the sample rate, which is known only once the
        // buffer has its format. The buffer is therefore created with the description as read and
        // given the converted one afterwards.
        if (cell.m_buffer && oldLayout && cell.m_buffer->ComputeFormat() && cell.m_buffer->GetSoundFormat(format)) {
            desc.FixForOldFormat(fadeIn, fadeOut, format.sampleRate);
            cell.m_buffer->SetProperties(desc);
        }
    }
    // Either the buffer or the kept name and description carries the data, never both.
    cell.m_missingName = cell.m_buffer ? UT_String() : name;
    cell.m_missingDesc = cell.m_buffer ? MMX_SoundBufferDesc() : desc;
    if (!cell.m_buffer)
        WarnSoundMissing(name);

    std::int32_t flagCount = 0;
    // The stored count lets files with fewer or more flags be read: with 0, m_valid becomes false;
    // with 1, m_lipSyncMode keeps its value; with 4, two flags are read and two skipped.
    store >> flagCount;
    if (flagCount <= 0)
        cell.m_valid = false;
    if (flagCount >= 1)
        store >> cell.m_valid;
    if (flagCount >= 2)
        store >> cell.m_lipSyncMode;
    if (flagCount > kStoredFlagCount) {
        store.CheckBytesLeft(static_cast<std::uint64_t>(flagCount - kStoredFlagCount));
        for (std::int32_t i = kStoredFlagCount; i < flagCount; ++i) {
            bool ignored = false;
            store >> ignored;
        }
    }
    std::uint32_t mouthCount = 0;
    store >> mouthCount;
    // A mouth takes one byte, so the count is also the number of bytes needed.
    store.CheckBytesLeft(mouthCount);
    cell.m_mouths.assign(mouthCount, 0);
    if (mouthCount != 0)
        store.LoadBuffer(cell.m_mouths.data(), mouthCount);
    std::uint32_t nameCount = 0;
    store >> nameCount;
    // Every string takes at least one byte.
    store.CheckBytesLeft(nameCount);
    cell.m_names.assign(nameCount, UT_String());
    for (UT_String& mouthName : cell.m_names)
        store >> mouthName;
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, const std::vector<AS_DopeSheetSoundCell>& cells)
{
    store << static_cast<std::uint32_t>(cells.size());
    for (const AS_DopeSheetSoundCell& cell : cells)
        store << cell;
    return store;
}

// Cells are appended to those already in the vector.
CPersistentStore& operator>>(CPersistentStore& store, std::vector<AS_DopeSheetSoundCell>& cells)
{
    std::uint32_t count = 0;
    store >> count;
    // Each cell takes more than one byte, so a count above the bytes left cannot be right.
    store.CheckBytesLeft(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // In the vector before it is read, so that a buffer made before a read error has an owner to free it.
        cells.emplace_back();
        store >> cells.back();
    }
    return store;
}
