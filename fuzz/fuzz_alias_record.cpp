// Feeds arbitrary bytes to the file reference reader: it must refuse or
// accept them, never read outside the buffer, and what it accepts must write
// back to the same bytes.
#include "FuzzEntry.h"

#include "foundation/files/PL_AliasRecord.h"
#include "foundation/files/PL_SavableID.h"

#include <algorithm>
#include <cstdlib>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_alias_record)(unsigned char const* data, std::size_t size)
{
    PL_SavableID block;
    block.FromStoredBytes(data, size);

    PL_AliasRecord record;
    if (record.FromBytes(data, size) == 0) {
        std::vector<unsigned char> const again = record.ToBytes();
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
            std::abort();
        }
    }
    return 0;
}
