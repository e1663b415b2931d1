#pragma once

#include "foundation/shared/UT_ShareBase.h"
#include "uikit/resources/RM_CursorManager.h"

class DT_OverlayWindow;
class UT_Point;

// A tool's cursor: the system cursor the view shows while the tool is current, and a shape the tool may draw under
// the pointer on the overlay window. Tools share their cursor with the cursor manager through UT_SharedPtr.
class DT_Cursor : public UT_ShareBase
{
public:
    explicit DT_Cursor(RM_CursorManager::Cursor windowsCursor) : m_windowsCursor(windowsCursor) {}
    ~DT_Cursor() override;

    // Neither draws anything here: a tool that wants a shape under the pointer overrides them.
    virtual void EraseCursor(DT_OverlayWindow& overlay, UT_Point const& point);
    virtual void DrawCursor(DT_OverlayWindow& overlay, UT_Point const& point);

    void SetWindowsCursor(RM_CursorManager::Cursor windowsCursor) { m_windowsCursor = windowsCursor; }
    RM_CursorManager::Cursor GetWindowsCursor() const { return m_windowsCursor; }

private:
    RM_CursorManager::Cursor m_windowsCursor;
};
