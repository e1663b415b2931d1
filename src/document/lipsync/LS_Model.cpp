#include "document/lipsync/LS_Model.h"

namespace LS {

void Model_reset_globals() noexcept {}

} // namespace LS
