#include "app/RegisterAppTypes.h"

#include "app/drawtools/DT_CanvasTool.h"

void RegisterAppTypes()
{
    // The view navigation tools.
    DT_CanvasTool::RegisterTools();
}
