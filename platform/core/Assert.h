#pragma once
// Invariants of the engine's own code. Compiled out in release builds; bad data never reaches these.

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
#define LP_ASSERT(cond, msg)                                                              \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                   msg);                                                                  \
      std::abort();                                                                       \
    }                                                                                     \
  } while (false)
#else
#define LP_ASSERT(cond, msg) ((void)0)
#endif
