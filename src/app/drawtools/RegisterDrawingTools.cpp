#include "app/drawtools/RegisterDrawingTools.h"

#include "app/drawtools/CFreehandTool.h"
#include "app/drawtools/DT_BrushSelectionTool.h"
#include "app/drawtools/DT_CanvasTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"

void RegisterDrawingTools()
{
    // Each tool class adds its line here as it is built: the vector context's tools under their numbers, and the
    // view-navigation tools (zoom, grabber, canvas rotate) in all four contexts.
    DT_CanvasTool::RegisterTools();

    // The brushes.
    using ToolEnum = DT_DrawingToolManager::ToolEnum;
    using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;
    DT_DrawingToolManager::RegisterTool(ToolTypeEnum::VectorToolType, ToolEnum::Brush,
                                        [](DT_ToolContext& context) { return new CFreehandTool(context); });
    DT_DrawingToolManager::RegisterTool(ToolTypeEnum::VectorToolType, ToolEnum::Eraser, [](DT_ToolContext& context) {
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::EraserBrush, context);
    });
    DT_DrawingToolManager::RegisterTool(
        ToolTypeEnum::VectorToolType, ToolEnum::BrushSelection, [](DT_ToolContext& context) {
            return new DT_BrushSelectionTool(DT_BrushSelectionTool::BrushSelection, context);
        });
}
