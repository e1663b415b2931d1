#pragma once

// The heap policy of the whole program, set once at the start of every program that runs our code: the application,
// the test programs and the benchmarks (so that a benchmark measures what the application does).
//
// Large drawings allocate and free many megabytes of small blocks per edit or export. With the allocator's
// adaptive defaults the heap's top was given back to the system after each such burst and faulted in again by the
// next, a little at a time. The policy keeps a bounded top and grows the heap in larger steps instead.
//
// Returns false, changing nothing, where the allocator in use does not take the policy (jemalloc, which the builds
// without the sanitizers link; a sanitizer's allocator; a C library other than glibc). Calling it again is harmless.
bool PL_SetAllocatorPolicy();
