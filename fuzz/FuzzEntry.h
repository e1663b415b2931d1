#pragma once

// The names of a fuzz target's entry points. A libFuzzer program has one target and calls them by libFuzzer's own
// names; the plain seed runner of the test builds links every target into one program, in batches of several
// targets per translation unit, so there each gets its target's name (target_TestOneInput, target_Initialize) and
// each target keeps its helpers in a namespace of its own name.
#ifdef QD_FUZZ_SEED_RUNNER
#define QD_FUZZ_TEST_ONE_INPUT(target) target##_TestOneInput
#define QD_FUZZ_INITIALIZE(target) target##_Initialize
#else
#define QD_FUZZ_TEST_ONE_INPUT(target) LLVMFuzzerTestOneInput
#define QD_FUZZ_INITIALIZE(target) LLVMFuzzerInitialize
#endif
