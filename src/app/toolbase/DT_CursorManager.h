#pragma once

#include "app/toolbase/DT_Cursor.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/units/UT_Point.h"
#include "uikit/resources/RM_CursorManager.h"

class DT_OverlayWindow;

// The current tool's cursor, and where it was drawn last on the overlay window, so the shape under the pointer can
// be erased before the canvas or the pointer changes.
class DT_CursorManager
{
public:
    DT_CursorManager();
    ~DT_CursorManager();
    DT_CursorManager(DT_CursorManager const&) = delete;
    DT_CursorManager& operator=(DT_CursorManager const&) = delete;

    void SetCursor(UT_SharedPtr<DT_Cursor> const& cursor) { m_cursor = cursor; }
    // Erases the cursor drawn last, if any.
    void EraseCursor(DT_OverlayWindow& overlay);
    void DrawCursor(DT_OverlayWindow& overlay, UT_Point const& point);
    // Erases, then draws at the point, when there is a cursor.
    void UpdateCursor(DT_OverlayWindow& overlay, UT_Point const& point);
    // After a full redraw nothing of the drawn cursor is left to erase.
    void FlushNextErase() { m_drawnCursor = nullptr; }
    // The current cursor's system cursor; NoCursor without one.
    RM_CursorManager::Cursor GetWindowsCursor() const;

private:
    UT_SharedPtr<DT_Cursor> m_cursor;
    UT_Point m_drawnPoint;
    UT_SharedPtr<DT_Cursor> m_drawnCursor;
};
