#pragma once

// The process-wide state of the HMM definition reader, restored before every recognition run.
namespace LS {

void Model_reset_globals() noexcept;

} // namespace LS
