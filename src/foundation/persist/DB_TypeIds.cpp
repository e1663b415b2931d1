/*
 * Makes the build fail when two entries of kAllTypeIds hold the same number, comparing each pair
 * once at compile time; nothing here runs later.
 */
#include "foundation/persist/DB_TypeIds.h"

#include <cstddef>

namespace {

constexpr bool AllDistinct()
{
    constexpr std::size_t count = sizeof kAllTypeIds / sizeof kAllTypeIds[0];
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (kAllTypeIds[i] == kAllTypeIds[j])
                return false;
        }
    }
    return true;
}

static_assert(AllDistinct(), "two persistent classes share a type id");

} // namespace
