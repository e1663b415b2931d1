#pragma once

// How every program that runs our code ends: the application, the test programs. Call it once the application
// object, and everything parented to it, is gone.
//
// Flushes what was written to the standard streams, runs the leak check in a build with the address sanitizer (so
// that a block that a destructor of the application's teardown forgot is reported and fails the run), then ends
// the process without the libraries' static teardown. Qt 6.4's PulseAudio engine is such a static: its destructor
// disconnects from the sound server without taking the lock of the main loop whose thread still runs, the thread
// wakes to the disconnection and works on the same structures, and libpulse now and then aborts on an assertion
// after the program has saved everything and closed. What the libraries' statics still hold at the leak check is
// reachable from them, not leaked.
[[noreturn]] void PL_EndProcess(int status);
