#pragma once

#include "app/drawtools/DT_BasePaintTool.h"

// Takes the colour from zones and hides lines.
class DT_UnpaintTool : public DT_BasePaintTool
{
public:
    explicit DT_UnpaintTool(DT_ToolContext& context);
    ~DT_UnpaintTool() override;
};
