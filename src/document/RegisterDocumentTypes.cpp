#include "document/RegisterDocumentTypes.h"

#include "document/dragdrop/DD_RegisterTypes.h"
#include "foundation/persist/CPersistentType.h"

void RegisterDocumentTypes()
{
    DD_RegisterTypes();
}
