/*
 * Registers DB_MemFile through a local static, so repeated calls register it once.
 */
#include "foundation/RegisterFoundationTypes.h"

#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_MemFile.h"

void RegisterFoundationTypes()
{
    static CPersistentType<DB_MemFile> const s_memFileType("DB_MemFile");
}
