#include "document/lipsync/LS_Decoder.h"

namespace LS {

void Dec_reset_globals() noexcept {}

} // namespace LS
