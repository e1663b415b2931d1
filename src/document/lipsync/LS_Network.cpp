#include "document/lipsync/LS_Network.h"

namespace LS {

void Parse_reset_globals() noexcept {}

} // namespace LS
