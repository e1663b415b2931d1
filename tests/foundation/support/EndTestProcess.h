#pragma once

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Ends a test program once its tests have run: the leak check first, then the process, without the libraries'
// static teardown. Qt's PulseAudio engine frees its main loop in a static destructor that now and then races the
// loop's own thread, and libpulse then aborts on an assertion after every test has passed; nothing of the tests'
// own is left to destroy by then, and what the statics still hold is reachable, not leaked.
[[noreturn]] inline void EndTestProcess(int status)
{
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
