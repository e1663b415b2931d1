#pragma once

#include "app/drawtools/DT_ToolContext.h"

// The context of bitmap cells: only the view-navigation tools work there, and they need nothing beyond the base.
class DT_BitmapToolContext : public DT_ToolContext
{
public:
    DT_BitmapToolContext(DT_DrawingToolManager& manager, DT_ToolsSettings& settings) : DT_ToolContext(manager, settings)
    {
    }
    ~DT_BitmapToolContext() override;
};
