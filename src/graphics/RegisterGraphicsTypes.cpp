#include "graphics/RegisterGraphicsTypes.h"

void RegisterGraphicsTypes()
{
}
