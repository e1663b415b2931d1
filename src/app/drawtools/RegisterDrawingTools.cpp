#include "app/drawtools/RegisterDrawingTools.h"

#include "app/drawtools/DT_CanvasTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"

void RegisterDrawingTools()
{
    // Each tool class adds its line here as it is built: the vector context's tools under their numbers, and the
    // view-navigation tools (zoom, grabber, canvas rotate) in all four contexts.
    DT_CanvasTool::RegisterTools();
}
