#include "uikit/RegisterUikitTypes.h"

void RegisterUikitTypes()
{
}
