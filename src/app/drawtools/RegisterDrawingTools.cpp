#include "app/drawtools/RegisterDrawingTools.h"

#include "app/drawtools/CEllipseTool.h"
#include "app/drawtools/CLineTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_PenTool.h"
#include "app/drawtools/DT_RectTool.h"

namespace {

// The pencil and the shape tools of vector drawings.
void RegisterPencilAndShapeTools()
{
    using Manager = DT_DrawingToolManager;
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Pencil,
                          [](DT_ToolContext& context) { return new DT_PenTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Rectangle,
                          [](DT_ToolContext& context) { return new DT_RectTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Ellipse,
                          [](DT_ToolContext& context) { return new CEllipseTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Line,
                          [](DT_ToolContext& context) { return new CLineTool(context); });
}

} // namespace

void RegisterDrawingTools()
{
    // Each tool class adds its line here as it is built: the vector context's tools under their numbers, and the
    // view-navigation tools (zoom, grabber, canvas rotate) in all four contexts.
    RegisterPencilAndShapeTools();
}
