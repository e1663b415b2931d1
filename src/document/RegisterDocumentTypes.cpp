#include "document/RegisterDocumentTypes.h"

#include "foundation/persist/CPersistentType.h"

void RegisterDocumentTypes()
{
}
