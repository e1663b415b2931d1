/*
 * Keeps object snapshots in a memory stream that the command owns. StreamIn writes through a
 * temporary store, and both StreamOut forms read back through another one. Each store is given the
 * same palette list, so that list must outlive the command's last read or write.
 */
#include "foundation/commands/UT_StreamCommand.h"

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

namespace {

constexpr unsigned kOwnSize = 12;

// Every read starts at the snapshot's first byte and leaves the stream
// rewound, also when the read throws, so the next read starts clean.
class RewindGuard
{
public:
    explicit RewindGuard(DB_MemFile& stream) : m_stream(stream) { m_stream.Reset(); }
    ~RewindGuard() { m_stream.Reset(); }
    RewindGuard(const RewindGuard&) = delete;
    RewindGuard& operator=(const RewindGuard&) = delete;

private:
    DB_MemFile& m_stream;
};

} // namespace

UT_StreamCommand::UT_StreamCommand(CM_PaletteList* palettes)
    : m_snapshot(std::make_unique<DB_MemFile>()), m_palettes(palettes)
{
}

UT_StreamCommand::~UT_StreamCommand() = default;

unsigned UT_StreamCommand::GetSize() const
{
    // A snapshot of 100 bytes reports 112.
    return static_cast<unsigned>(m_snapshot->GetLength()) + kOwnSize;
}

void UT_StreamCommand::StreamIn(CPersistentObjBase* object)
{
    CPersistentStore store(*m_snapshot, true);
    store.SetPalettes(m_palettes);
    store.StoreObject(object);
    m_snapshot->Reset();
}

CPersistentObjBase* UT_StreamCommand::StreamOut()
{
    // Declared before the store, so it is destroyed after it and the rewind comes last, even when
    // loading throws.
    RewindGuard rewind(*m_snapshot);
    CPersistentStore store(*m_snapshot, true);
    store.SetPalettes(m_palettes);
    return store.LoadDynamic();
}

bool UT_StreamCommand::StreamOut(CPersistentObjBase* object)
{
    // Outside the try block, so the stream is rewound on both the true and the false result.
    RewindGuard rewind(*m_snapshot);
    try {
        CPersistentStore store(*m_snapshot, true);
        store.SetPalettes(m_palettes);
        store.LoadObject(object);
    } catch (...) {
        return false;
    }
    return true;
}
