#include "foundation/RegisterFoundationTypes.h"

#include "foundation/persist/CPersistentType.h"
#include "foundation/streams/DB_MemFile.h"

void RegisterFoundationTypes()
{
    static CPersistentType<DB_MemFile> const s_memFileType("DB_MemFile");
}
