// For tests that need something a fresh machine may lack (a generated locale, a tool):
// skip with a visible notice, or fail when HARMONODE_REQUIRE_ALL=1 asks for everything.
#ifndef HARMONODE_TESTS_SUPPORT_REQUIRETOOL_H
#define HARMONODE_TESTS_SUPPORT_REQUIRETOOL_H

#include <gtest/gtest.h>

bool everything_required();

#define HX_SKIP_OR_FAIL(reason)                                    \
    do {                                                           \
        if (everything_required()) {                               \
            FAIL() << "HARMONODE_REQUIRE_ALL=1 but: " << (reason); \
        }                                                          \
        GTEST_SKIP() << "SKIPPED: " << (reason);                   \
    } while (0)

#endif
