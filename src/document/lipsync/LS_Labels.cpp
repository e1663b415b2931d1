#include "document/lipsync/LS_Labels.h"

namespace LS {

void Label_reset_globals() noexcept {}

} // namespace LS
