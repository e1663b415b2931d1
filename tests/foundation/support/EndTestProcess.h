#pragma once

#include <QCoreApplication>
#include <QObject>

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

// Runs the leak check now, once, instead of at exit; without the sanitizer, nothing. For the test programs whose
// platform libraries leave blocks behind as the application goes; the others end by PL_EndProcess once their
// application is gone, as the program does.
inline void CheckLeaksNow()
{
#if defined(QD_TEST_LEAK_CHECK)
    __lsan_do_leak_check();
#endif
}

// The proof that the leak check at the end sees what the application's teardown forgets: with
// QD_TEST_PLANT_TEARDOWN_LEAK set in the environment, an object parented to the application forgets a block of 300
// bytes as it is destroyed, and the program must fail with LeakSanitizer's report of it.
class TeardownLeakPlant : public QObject
{
public:
    using QObject::QObject;
    ~TeardownLeakPlant() override
    {
        // Kept in a volatile for a moment, so that the compiler may not leave the allocation out.
        char* volatile forgotten = new char[kBytes];
        forgotten[0] = 1;
        forgotten = nullptr;
    }

    static constexpr int kBytes = 300;
};

inline void PlantTeardownLeakWhenAsked(QCoreApplication& application)
{
    if (!qEnvironmentVariableIsEmpty("QD_TEST_PLANT_TEARDOWN_LEAK"))
        new TeardownLeakPlant(&application);
}
