#pragma once

#include "app/selection/DT_DrawingSelection.h"
#include "document/scene/AS_DrawingKey.h"

#include <cstdint>
#include <memory>
#include <optional>

class CPersistentStore;
class DB_MemFile;
class DT_SelectionContext;

// The current selection of the vector drawing tools, the painted zone selection, with a private snapshot of it, the
// backup. The backup brings the selection back after it was cleared: when the user comes back to a tool, after a
// command rebuilt the drawing, after undo. Being a selection record, it survives edits that rebuild objects with the
// same geometry, and it selects nothing while another drawing is current.
//
// The two parts are independent: tools and commands change the selection; only Backup and FlushBackup change the
// backup.
class DT_Selection
{
public:
    DT_Selection();
    DT_Selection(const DT_Selection&) = delete;
    DT_Selection& operator=(const DT_Selection&) = delete;
    virtual ~DT_Selection();

    DT_DrawingSelection& GetPaintedZoneSelection() { return m_paintedZoneSelection; }
    const DT_DrawingSelection& GetPaintedZoneSelection() const { return m_paintedZoneSelection; }

    // Clears the selection; the backup stays.
    void Clear() { m_paintedZoneSelection.Clear(); }
    bool Empty() const { return m_paintedZoneSelection.IsEmpty(); }

    // Replaces the backup by a record of the selection, or drops it when the selection is empty.
    void Backup(DT_SelectionContext& context);
    // The record Backup wrote, rewound; null when there is none.
    const DB_MemFile* GetBackup() const { return m_backup.get(); }
    // Adds the backup's content to the selection; the backup stays and can be restored again. Read errors pass on,
    // and the backup is still rewound for the next restore. A restore that found nothing is not read again while the
    // current drawing and its content stay as they were: it would find nothing again.
    void Restore(DT_SelectionContext& context);
    void FlushBackup();

    // The selection record of the current selection into (out of) a caller's store, as undo steps keep it.
    virtual bool Store(DT_SelectionContext& context, CPersistentStore& store) const;
    virtual bool Restore(DT_SelectionContext& context, CPersistentStore& store);

private:
    // The current drawing as a restore saw it: its key, the drawing and its modification stamp.
    struct DrawingState
    {
        AS_DrawingKey key;
        const void* drawing = nullptr;
        std::uint64_t stamp = 0;
        bool operator==(const DrawingState&) const = default;
    };
    static DrawingState CurrentDrawingState(DT_SelectionContext& context);

    DT_DrawingSelection m_paintedZoneSelection;
    std::unique_ptr<DB_MemFile> m_backup;
    // Where the last restore of the backup found nothing. The idle-time validation of the selection commands asks
    // for a restore whenever the selection is empty, and each reads the whole record against the whole layer.
    std::optional<DrawingState> m_fruitlessRestore;
};
