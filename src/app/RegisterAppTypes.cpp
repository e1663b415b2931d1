#include "app/RegisterAppTypes.h"

void RegisterAppTypes()
{
}
