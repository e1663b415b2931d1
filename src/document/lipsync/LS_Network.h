#pragma once

// The process-wide state of the recognition network, restored before every recognition run.
namespace LS {

void Parse_reset_globals() noexcept;

} // namespace LS
