#include "app/RegisterAppTypes.h"

// Drawing tools
#include "app/drawtools/RegisterDrawingTools.h"

void RegisterAppTypes()
{
    // Drawing tools
    RegisterDrawingTools();
}
