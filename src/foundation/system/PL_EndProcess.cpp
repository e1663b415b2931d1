#include "foundation/system/PL_EndProcess.h"

#include <cstdio>
#include <cstdlib>

// The leak checker comes with the address sanitizer: GCC tells of it by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define QD_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QD_LEAK_CHECK 1
#endif
#endif
#if defined(QD_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

void PL_EndProcess(int status)
{
    std::fflush(nullptr);
#if defined(QD_LEAK_CHECK)
    // Ends the process itself, with the sanitizer's exit code, when it finds a leak.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
