// A fuzz target's check: a failed one says which and stops the run there,
// so that the fuzzer keeps the input that found it.
#pragma once

#include <stdio.h>

#define REQUIRE(c)                                                          \
    do {                                                                    \
        if (!(c)) {                                                         \
            fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #c);  \
            __builtin_trap();                                               \
        }                                                                   \
    } while (0)
