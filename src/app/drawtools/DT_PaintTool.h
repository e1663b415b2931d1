#pragma once

#include "app/drawtools/DT_BasePaintTool.h"

// Gives zones and lines the current colour.
class DT_PaintTool : public DT_BasePaintTool
{
public:
    explicit DT_PaintTool(DT_ToolContext& context);
    ~DT_PaintTool() override;
};
