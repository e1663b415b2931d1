// Linked into every benchmark program: the application's heap policy is taken before main runs, before any
// benchmark builds its data, so that what a benchmark measures is what the application does.
#include "foundation/system/PL_AllocatorPolicy.h"

namespace {

[[maybe_unused]] bool const s_allocatorPolicySet = PL_SetAllocatorPolicy();

} // namespace
