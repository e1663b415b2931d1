#include "app/selection/DT_Selection.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

namespace {

// Rewinds the backup however the restore ends, so that the next restore reads it from the start.
class RewindOnExit
{
public:
    explicit RewindOnExit(DB_MemFile& stream) : m_stream(stream) {}
    RewindOnExit(const RewindOnExit&) = delete;
    RewindOnExit& operator=(const RewindOnExit&) = delete;
    ~RewindOnExit() { m_stream.Reset(); }

private:
    DB_MemFile& m_stream;
};

} // namespace

DT_Selection::DT_Selection() = default;

DT_Selection::~DT_Selection() = default;

void DT_Selection::Backup(DT_SelectionContext& context)
{
    m_backup.reset();
    if (Empty())
        return;
    auto stream = std::make_unique<DB_MemFile>();
    CPersistentStore store(*stream, true);
    Store(context, store);
    stream->Reset();
    m_backup = std::move(stream);
}

void DT_Selection::Restore(DT_SelectionContext& context)
{
    if (!m_backup)
        return;
    const RewindOnExit rewind(*m_backup);
    CPersistentStore store(*m_backup, true);
    Restore(context, store);
}

void DT_Selection::FlushBackup()
{
    m_backup.reset();
}

bool DT_Selection::Store(DT_SelectionContext& context, CPersistentStore& store) const
{
    return m_paintedZoneSelection.Store(context, store);
}

bool DT_Selection::Restore(DT_SelectionContext& context, CPersistentStore& store)
{
    return m_paintedZoneSelection.Restore(context, store, nullptr);
}
