#pragma once

#include <cstdio>
#include <cstdlib>

// The leak checker comes with the address sanitizer: GCC tells of it by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define QD_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QD_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(QD_TEST_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

// Runs the leak check now, once, instead of at exit; without the sanitizer, nothing.
inline void CheckLeaksNow()
{
#if defined(QD_TEST_LEAK_CHECK)
    __lsan_do_leak_check();
#endif
}

// Ends a test program once its tests have run: the leak check first, then the process, without the libraries'
// static teardown. Qt's PulseAudio engine frees its main loop in a static destructor that now and then races the
// loop's own thread, and libpulse then aborts on an assertion after every test has passed; nothing of the tests'
// own is left to destroy by then, and what the statics still hold is reachable, not leaked.
[[noreturn]] inline void EndTestProcess(int status)
{
    std::fflush(nullptr);
    CheckLeaksNow();
    std::_Exit(status);
}
