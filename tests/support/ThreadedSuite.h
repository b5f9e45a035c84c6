#pragma once
// Marks a test suite whose tests start threads, beside the suite's tests:
//     RUVATO_THREADED_SUITE(FixQueueTest);
// The ThreadSanitizer run (scripts/test --thread) runs the marked suites. The test programs'
// main (tests/support/TestMain.cpp) fails a test that starts a thread in a suite without the
// mark, so that no threaded test is left out of that run.

#define RUVATO_THREADED_SUITE(suite)                                                               \
    [[maybe_unused]] static const bool ruvatoThreadedSuite_##suite =                               \
        ::testsupport::MarkThreadedSuite(#suite)

namespace testsupport {

// Called by the mark at start-up; answers true.
bool MarkThreadedSuite(const char* suite);

} // namespace testsupport
