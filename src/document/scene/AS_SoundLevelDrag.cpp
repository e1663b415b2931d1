// The sound level's part in copy, cut, drag, paste and template drops: its cells written into and read from drag
// sequences, and sound bytes dropped onto it.
//
// A sequence is a u32 cell count and per cell: the sound name, a second name (only in sequences of version 40 or
// older), the description with frames relative to the sequence's first frame, whether lip-sync data follows, then
// the valid flag, the lip-sync mode and per frame a mouth code (i32) and mouth-drawing name, and last the sound's
// byte count (u32, 0 when an earlier record of the stream carried the bytes or none are available) and its bytes.
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <algorithm>
#include <memory>

namespace {

// Sequences up to this version carry a second name per record.
constexpr int kSecondNameVersion = 40;
// Sequences up to this version hold the older description with fades.
constexpr int kOldDescriptionVersion = 31;
// The least a lip-sync entry takes: its code and the length of its name.
constexpr std::uint64_t kLeastLipSyncEntry = 5;

struct LipSyncRecord
{
    bool present = false;
    bool valid = false;
    bool mode = false;
    std::vector<std::int32_t> mouths;
    std::vector<UT_String> names;
};

void WriteLipSync(CPersistentStore& store, const AS_DopeSheetSoundCell& cell, long from, long frames)
{
    store << cell.LipSyncInfoExist();
    if (!cell.LipSyncInfoExist())
        return;
    store << cell.LipSyncIsValid() << cell.InLipSyncMode();
    for (long frame = from; frame < from + frames; ++frame) {
        // A frame beyond the cell's codes carries 0, which reads back as no entry.
        int mouth = 0;
        UT_String name;
        if (!cell.GetLipSyncInfo(frame, mouth, name))
            mouth = 0;
        store << static_cast<std::int32_t>(mouth) << name;
    }
}

LipSyncRecord ReadLipSync(CPersistentStore& store, const MMX_SoundBufferDesc& desc)
{
    LipSyncRecord record;
    store >> record.present;
    if (!record.present)
        return record;
    store >> record.valid >> record.mode;
    const std::uint32_t frames = desc.m_stopFrame > desc.m_startFrame ? desc.m_stopFrame - desc.m_startFrame : 0;
    store.CheckBytesLeft(frames * kLeastLipSyncEntry);
    record.mouths.resize(frames);
    record.names.resize(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        store >> record.mouths[i] >> record.names[i];
    return record;
}

void ApplyLipSync(AS_DopeSheetSoundCell& cell, const LipSyncRecord& record, long start)
{
    if (!record.present)
        return;
    cell.ClearLipSync(record.valid);
    cell.SetLipSyncMode(record.mode);
    for (std::size_t i = 0; i < record.mouths.size(); ++i)
        cell.SetLipSyncInfo(start + static_cast<long>(i), record.mouths[i] & 0xFF, false);
    for (std::size_t i = 0; i < record.names.size(); ++i)
        cell.SetLipSyncInfo(start + static_cast<long>(i), record.names[i]);
}

void WriteSoundBytes(CPersistentStore& store, const UT_SharedPtr<MMX_SoundData>& sound, DB_RegisterObjList& objects)
{
    unsigned long length = 0;
    const char* bytes = nullptr;
    if (sound && !objects.IsRegistered(sound.Get()))
        bytes = sound->GetSoundDataPtr(length);
    if (!bytes)
        length = 0;
    store << static_cast<std::uint32_t>(length);
    if (length == 0)
        return;
    objects.RegisterStore(sound.Get());
    store.StoreBuffer(reinterpret_cast<const unsigned char*>(bytes), length);
}

// The sound of a record: from its bytes, or through the bank from an earlier record of the drop.
UT_SharedPtr<MMX_SoundData> SoundOfRecord(const UT_String& name, const std::vector<unsigned char>& bytes,
                                          DD_SharedCellsBank& bank, DB_RegisterObjList& objects)
{
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    if (!manager)
        return UT_SharedPtr<MMX_SoundData>();
    if (bytes.empty()) {
        const UT_String mapped = bank.FindCell(name);
        return mapped.empty() ? UT_SharedPtr<MMX_SoundData>() : manager->Find(mapped);
    }
    UT_SharedPtr<MMX_SoundData> sound = manager->CreateWithPtr(name, bytes.data(), bytes.size());
    if (sound) {
        bank.AddCell(name, sound->GetName());
        objects.RegisterLoad(sound.Get());
    }
    return sound;
}

} // namespace

CPersistentObjBase* AS_SoundLevel::CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                                  const DD_DragMode&)
{
    auto sequence = std::make_unique<DD_DragDataStore>();
    CPersistentStore& store = sequence->GetStore();
    const long end = first + count;
    std::vector<const AS_DopeSheetSoundCell*> covering;
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        if (cell.GetSoundBuffer() && static_cast<long>(cell.GetStartFrame()) < end &&
            static_cast<long>(cell.GetStopFrame()) > first)
            covering.push_back(&cell);
    }
    store << static_cast<std::uint32_t>(covering.size());
    const auto rate = static_cast<float>(GetFrameRate());
    for (const AS_DopeSheetSoundCell* cell : covering) {
        MMX_SoundBufferDesc desc;
        cell->GetProperties(&desc);
        const auto start = static_cast<long>(desc.m_startFrame);
        const auto stop = static_cast<long>(desc.m_stopFrame);
        const long lipSyncFrom = std::max(start, first);
        if (start < first)
            desc.m_startTime += static_cast<float>(first - start) / rate;
        desc.m_startFrame = static_cast<std::uint32_t>(lipSyncFrom - first);
        if (stop > end) {
            desc.m_stopFrame = static_cast<std::uint32_t>(count);
            // The sound stops where the span does, also for a cell that begins inside the span.
            desc.m_stopTime =
                desc.m_startTime + static_cast<float>(count - static_cast<long>(desc.m_startFrame)) / rate;
        } else {
            desc.m_stopFrame = static_cast<std::uint32_t>(stop - first);
        }
        store << cell->GetSoundName() << desc;
        WriteLipSync(store, *cell, lipSyncFrom,
                     static_cast<long>(desc.m_stopFrame) - static_cast<long>(desc.m_startFrame));
        WriteSoundBytes(store, cell->GetSoundData(), objects);
    }
    return sequence.release();
}

bool AS_SoundLevel::DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                                 DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool)
{
    auto* sequence = dynamic_cast<DD_DragDataStore*>(&payload);
    if (!sequence)
        return false;
    const UT_String bankName(s_soundBankName);
    DD_SharedCellsBank* bank = banks.FindBank(bankName);
    if (!bank) {
        bank = new DD_SharedCellsBank(GetLevelId(), bankName, GetCommonLevelId().GetId());
        banks.AddBank(bank, true);
    }
    const bool writeCells = mode.m_writeMode != DD_DropMode::eNoCell;
    if (writeCells) {
        SplitSoundCell(GetSoundCellAt(static_cast<int>(frame)), frame);
        if (mode.m_writeMode == DD_DropMode::eInsert)
            MoveAllSoundCellAfterFrame(static_cast<int>(frame), LastFrame(), static_cast<int>(count));
        else
            DeleteCells(static_cast<int>(frame), static_cast<int>(count), false);
    }

    sequence->RestartStore();
    CPersistentStore& store = sequence->GetStore();
    const int version = store.GetFileVersion();
    std::uint32_t records = 0;
    store >> records;
    store.CheckBytesLeft(records);
    bool placed = false;
    for (std::uint32_t r = 0; r < records; ++r) {
        UT_String name;
        store >> name;
        if (version <= kSecondNameVersion) {
            UT_String ignored;
            store >> ignored;
        }
        MMX_SoundBufferDesc desc;
        long fadeIn = -1;
        long fadeOut = -1;
        if (version <= kOldDescriptionVersion)
            desc.LoadOldFormat(store, fadeIn, fadeOut);
        else
            store >> desc;
        const LipSyncRecord lipSync = ReadLipSync(store, desc);
        std::uint32_t length = 0;
        store >> length;
        store.CheckBytesLeft(length);
        std::vector<unsigned char> bytes(length);
        if (length != 0)
            store.LoadBuffer(bytes.data(), length);
        const UT_SharedPtr<MMX_SoundData> sound = SoundOfRecord(name, bytes, *bank, objects);

        desc.m_startFrame += static_cast<std::uint32_t>(frame);
        desc.m_stopFrame += static_cast<std::uint32_t>(frame);
        if (!writeCells)
            continue;
        if (sound && Import(sound, desc) != 0)
            placed = true;
        AS_DopeSheetSoundCell* cell = GetSoundCellAt(static_cast<int>(desc.m_startFrame));
        if (!cell)
            continue;
        ApplyLipSync(*cell, lipSync, desc.m_startFrame);
        MMX_SoundData::SoundFormat format;
        MMX_SoundBuffer* buffer = cell->GetSoundBuffer();
        if (version <= kOldDescriptionVersion && buffer->ComputeFormat() && buffer->GetSoundFormat(format)) {
            MMX_SoundBufferDesc fixed = buffer->GetProperties();
            fixed.FixForOldFormat(fadeIn, fadeOut, format.sampleRate);
            buffer->SetProperties(fixed);
        }
    }
    // Once after all records: the pieces of one sound that meet again are joined, and no record's lip-sync data
    // lands on a cell that an earlier join made start before it.
    if (writeCells)
        MergeSoundCells();
    return placed;
}

bool AS_SoundLevel::DropSound(const unsigned char* bytes, unsigned int length, const UT_String& name,
                              unsigned int frame, const DD_DropMode& mode, unsigned int& placed)
{
    placed = 0;
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    const UT_SharedPtr<MMX_SoundData> sound =
        manager ? manager->CreateWithPtr(name, bytes, length) : UT_SharedPtr<MMX_SoundData>();
    if (!sound)
        return false;
    if (mode.m_writeMode == DD_DropMode::eNoCell)
        return true;
    const auto at = static_cast<long>(frame);
    if (mode.m_writeMode == DD_DropMode::eInsert) {
        const std::unique_ptr<MMX_SoundBuffer> probe = MMX_SoundBuffer::Create(sound, GetFrameRate());
        if (!probe)
            return false;
        const MMX_SoundBufferDesc& desc = probe->GetProperties();
        const long frames = static_cast<long>(desc.m_stopFrame) - static_cast<long>(desc.m_startFrame);
        SplitSoundCell(GetSoundCellAt(static_cast<int>(at)), at);
        MoveAllSoundCellAfterFrame(static_cast<int>(at), LastFrame(), static_cast<int>(frames));
        Import(sound, at);
        placed = static_cast<unsigned int>(frames);
        return true;
    }
    placed = static_cast<unsigned int>(Import(sound, at));
    return true;
}
