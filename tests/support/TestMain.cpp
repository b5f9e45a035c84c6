// The main of every test program: runs the tests as gmock's own main does, and watches which
// tests start threads (the marks of tests/support/ThreadedSuite.h).
//   RUVATO_THREADED_SUITES=1 <test program>   lists the marked suites and runs nothing
#include "tests/support/ThreadedSuite.h"

#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <set>
#include <string>

// The sanitizers have their own pthread_create; the normal build does the watching.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RUVATO_WATCH_THREADS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RUVATO_WATCH_THREADS 0
#endif
#endif
#ifndef RUVATO_WATCH_THREADS
#define RUVATO_WATCH_THREADS 1
#endif

namespace {

std::set<std::string>& Marked() {
    static std::set<std::string> suites;
    return suites;
}

std::atomic<unsigned long> threadsStarted{0};

// The suite as declared: without the instance prefix of a parameterised suite ("Plain/Suite")
// and the type index of a typed one ("Suite/0").
std::string DeclaredSuite(std::string name) {
    const std::size_t last = name.rfind('/');
    if (last != std::string::npos && last + 1 < name.size() &&
        name.find_first_not_of("0123456789", last + 1) == std::string::npos) {
        name.erase(last);
    }
    const std::size_t prefix = name.rfind('/');
    return prefix == std::string::npos ? name : name.substr(prefix + 1);
}

class ThreadWatch : public ::testing::EmptyTestEventListener {
public:
    bool FoundUnmarked() const { return unmarked_; }

private:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = threadsStarted.load(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const std::string suite = DeclaredSuite(test.test_suite_name());
        if (threadsStarted.load() != before_ && Marked().count(suite) == 0) {
            std::printf("[ THREADS  ] %s.%s starts a thread, but its suite is not marked: "
                        "RUVATO_THREADED_SUITE(%s); (tests/support/ThreadedSuite.h) beside its "
                        "tests puts it in the ThreadSanitizer run\n",
                        test.test_suite_name(), test.name(), suite.c_str());
            unmarked_ = true;
        }
    }

    unsigned long before_ = 0;
    bool unmarked_ = false;
};

} // namespace

bool testsupport::MarkThreadedSuite(const char* suite) {
    Marked().insert(suite);
    return true;
}

#if RUVATO_WATCH_THREADS
// Every thread of the process starts here, whether from the platform layer, std::thread or a
// library: counted, then started by the C library.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    threadsStarted.fetch_add(1);
    return create(thread, attributes, start, argument);
}
#endif

int main(int argc, char** argv) {
    if (std::getenv("RUVATO_THREADED_SUITES") != nullptr) {
        std::printf("threaded suites:\n");
        for (const std::string& suite : Marked()) {
            std::printf("%s\n", suite.c_str());
        }
        return 0;
    }
    ::testing::InitGoogleMock(&argc, argv);
    ThreadWatch* watch = new ThreadWatch;
    ::testing::UnitTest::GetInstance()->listeners().Append(watch); // owned by gtest
    const int result = RUN_ALL_TESTS();
    // fontconfig keeps the configuration its start-up reads until FcFini: freed here, the
    // leak check sees only what the tests and the project leave (an FcPattern never
    // destroyed, say).
    FcFini();
    return watch->FoundUnmarked() ? 1 : result;
}
