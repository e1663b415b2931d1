/*
 * Passes a tool's questions about the current cell on to the manager and keeps no answer, so two
 * calls may differ if the cell changes in between. The manager and settings come in as references
 * and are never replaced, which is why they are used without a null check.
 */
#include "app/drawtools/DT_ToolContext.h"

#include "app/drawtools/DT_BitmapToolContext.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_MediaToolContext.h"
#include "app/drawtools/DT_SoundToolContext.h"

DT_ToolContext::DT_ToolContext(DT_DrawingToolManager& manager, DT_ToolsSettings& settings)
    : m_manager(&manager), m_settings(&settings)
{
}

DT_ToolContext::~DT_ToolContext()
{
    m_grOps = nullptr;
    m_canvas = nullptr;
    m_undoRedoManager = nullptr;
}

// May create the drawing, unlike GetDrawingObj, which just reports the current one.
GR_DrawingObj* DT_ToolContext::LoadDrawingObj(bool* existed)
{
    return m_manager->LoadDrawingObj(existed);
}

AS_DopeSheetDrawingObj* DT_ToolContext::GetDopeSheetDrawingObj() const
{
    return m_manager->GetDopeSheetDrawingObj();
}

GR_DrawingObj* DT_ToolContext::GetDrawingObj() const
{
    return m_manager->GetDrawingObj();
}

AS_DrawingKey DT_ToolContext::GetCurrentDrawingId() const
{
    return m_manager->GetCurrentDrawingId();
}

bool DT_ToolContext::IsInOverrideMode() const
{
    return m_manager->IsInOverrideMode();
}

bool DT_ToolContext::IsLocked() const
{
    return m_manager->IsLocked();
}

// The destructors of the derived contexts are defined here.
DT_BitmapToolContext::~DT_BitmapToolContext() = default;
DT_SoundToolContext::~DT_SoundToolContext() = default;
DT_MediaToolContext::~DT_MediaToolContext() = default;
