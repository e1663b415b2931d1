#pragma once

// The process-wide state of the label names, restored before every recognition run.
namespace LS {

void Label_reset_globals() noexcept;

} // namespace LS
