#pragma once
// Checks of what a process holds before its first use of something process-wide (the
// mount registry, a window class, a thread's error record) cannot run after other tests
// of the same program. EXPECT_IN_FRESH_PROCESS runs them in a new run of the test
// program that runs the current test alone (a death test in the "threadsafe" style,
// which starts the program anew instead of forking it).
//
// The checks are a callable answering 0 when every one holds, else the number of the
// first that failed; the expectation shows that number as the exit code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define EXPECT_IN_FRESH_PROCESS(checks)                                                            \
    do {                                                                                           \
        const std::string savedStyle = GTEST_FLAG_GET(death_test_style);                           \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
        EXPECT_EXIT(std::exit((checks)()), ::testing::ExitedWithCode(0), "");                      \
        GTEST_FLAG_SET(death_test_style, savedStyle);                                              \
    } while (false)
