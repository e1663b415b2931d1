// The per-level column settings as they come from a project file. The first byte picks whether the rest is read as
// current data or as old (version 31) data without widths and flags. Reading must refuse the bytes with
// DB_Exception or give settings that store again.
#include "FuzzEntry.h"

#include "FuzzStoreBodies.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <cstddef>
#include <cstdint>

namespace fuzz_column_settings {

void ReadBody(CPersistentStore& store, std::uint8_t)
{
    PR_UserColorSettings settings;
    settings.Load(store);
    DB_MemFile again;
    CPersistentStore out(again, false);
    settings.Store(out);
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_column_settings)(std::uint8_t const* data, std::size_t size)
{
    return FuzzStoreBody(data, size, 31, ReadBody);
}

} // namespace fuzz_column_settings
