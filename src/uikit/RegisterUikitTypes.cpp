#include "uikit/RegisterUikitTypes.h"

#include "uikit/scan/GUT_ScanUserInterface.h"

void RegisterUikitTypes()
{
    UT_ScanUserInterface::SetInstance(std::make_unique<GUT_ScanUserInterface>());
}
