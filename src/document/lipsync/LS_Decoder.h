#pragma once

// The process-wide state of the decoder, restored before every recognition run.
namespace LS {

void Dec_reset_globals() noexcept;

} // namespace LS
