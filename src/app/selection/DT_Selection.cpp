/*
 * Keeps a selection and a backup of it in a memory stream. Backup writes the selection record and
 * rewinds the stream; Restore reads it back as often as asked, rewinding after each read. The
 * state of the drawing at a fruitless restore is remembered, so that Restore can return early
 * until that state changes or the backup is replaced or flushed.
 */
#include "app/selection/DT_Selection.h"

#include "app/selection/DT_SelectionContext.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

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
    m_fruitlessRestore.reset();
    if (Empty())
        return;
    auto stream = std::make_unique<DB_MemFile>();
    CPersistentStore store(*stream, true);
    Store(context, store);
    stream->Reset();
    // The stream becomes the backup only once it is complete, so a Store that throws leaves none
    // behind.
    m_backup = std::move(stream);
}

DT_Selection::DrawingState DT_Selection::CurrentDrawingState(DT_SelectionContext& context)
{
    DrawingState state;
    state.key = context.GetCurrentDrawingId();
    if (const GR_VectorDrawingObj* drawing = context.GetCurrentDrawingAccess().GetCurrentDrawing()) {
        state.drawing = drawing;
        state.stamp = drawing->GetModificationStamp().GetValue();
    }
    return state;
}

void DT_Selection::Restore(DT_SelectionContext& context)
{
    if (!m_backup)
        return;
    const DrawingState state = CurrentDrawingState(context);
    // An empty optional equals no state, so this holds only after a fruitless restore.
    if (m_fruitlessRestore == state)
        return;
    const bool wasEmpty = Empty();
    m_fruitlessRestore.reset();
    {
        // Declared before the store, so the rewind comes after the store is destroyed.
        const RewindOnExit rewind(*m_backup);
        CPersistentStore store(*m_backup, true);
        Restore(context, store);
    }
    // Restoring adds to the selection, so only one that was empty before shows that nothing was
    // found.
    if (wasEmpty && Empty())
        m_fruitlessRestore = state;
}

void DT_Selection::FlushBackup()
{
    m_backup.reset();
    m_fruitlessRestore.reset();
}

bool DT_Selection::Store(DT_SelectionContext& context, CPersistentStore& store) const
{
    return m_paintedZoneSelection.Store(context, store);
}

bool DT_Selection::Restore(DT_SelectionContext& context, CPersistentStore& store)
{
    return m_paintedZoneSelection.Restore(context, store, nullptr);
}
