#pragma once

#include "app/drawtools/DT_RectTool.h"

// The rectangle tool's gesture drawing the ellipse inscribed in the box, as four cubic quarter arcs.
class CEllipseTool : public DT_RectTool
{
public:
    explicit CEllipseTool(DT_ToolContext& context);
    ~CEllipseTool() override;

    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    void CalcBezierPath(UT_Point const& first, UT_Point const& second, float thickness) override;
    UT_String GetToolName() const override;
    GR_LayerType GetLayerType() const override;
};
