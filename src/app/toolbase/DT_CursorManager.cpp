/*
 * Remembers the last drawn cursor with its point, so erasing still uses that pair after SetCursor
 * has chosen another cursor.
 */
#include "app/toolbase/DT_CursorManager.h"

#include "app/toolbase/DT_Cursor.h"

DT_CursorManager::DT_CursorManager() = default;
DT_CursorManager::~DT_CursorManager() = default;

void DT_CursorManager::EraseCursor(DT_OverlayWindow& overlay)
{
    if (!m_drawnCursor)
        return;
    m_drawnCursor->EraseCursor(overlay, m_drawnPoint);
    m_drawnCursor = nullptr;
}

void DT_CursorManager::DrawCursor(DT_OverlayWindow& overlay, UT_Point const& point)
{
    if (!m_cursor)
        return;
    m_cursor->DrawCursor(overlay, point);
    m_drawnCursor = m_cursor;
    m_drawnPoint = point;
}

void DT_CursorManager::UpdateCursor(DT_OverlayWindow& overlay, UT_Point const& point)
{
    if (!m_cursor)
        return;
    // Erasing must come first: DrawCursor overwrites the remembered cursor and point, and the old
    // shape could no longer be erased.
    EraseCursor(overlay);
    DrawCursor(overlay, point);
}

RM_CursorManager::Cursor DT_CursorManager::GetWindowsCursor() const
{
    return m_cursor ? m_cursor->GetWindowsCursor() : RM_CursorManager::NoCursor;
}
