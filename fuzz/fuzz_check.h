#pragma once

#include <cstdio>
#include <cstdlib>

// Harness invariants stay checked in every build type (NDEBUG would silence assert); a failure
// aborts, which libFuzzer records as a crash with the input that caused it.
#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)
