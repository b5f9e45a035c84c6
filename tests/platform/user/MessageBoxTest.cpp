/*
 * Checks how message boxes are answered when no one is there to press a button. Without a handler
 * the answer follows from the button set; with one, the handler gets text, caption and type and
 * its result is returned, from a worker thread too. The handler is a process-wide setting and must
 * be removed before the test's locals that it refers to are gone.
 */
#include "platform/user/MessageBox.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

RUVATO_THREADED_SUITE(MessageBoxTest);

TEST(MessageBoxTest, DefaultAnswerIsTheFirstButton) {
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONHAND, IDOK},
        {MB_YESNO | MB_TOPMOST, IDYES},
        {MB_YESNOCANCEL, IDYES},
        {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
        {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"text\nsecond line", L"ERROR", c.type), c.answer);
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDOK);
}

// Keeps its own copy of the text, so nothing depends on the caller's pointer after the handler
// returns.
struct Seen {
    std::wstring text;
    bool hasCaption;
    UINT type;
};

DWORD ShowFromThread(LPVOID) {
    // The answer travels back as the thread's exit code.
    return static_cast<DWORD>(MessageBoxW(nullptr, L"from a worker", nullptr, MB_OK));
}

TEST(MessageBoxTest, HandlerSeesAndAnswersBoxesOfAnyThread) {
    std::mutex mutex;
    std::vector<Seen> seen;
    platform::SetMessageBoxHandler([&](LPCWSTR text, LPCWSTR caption, UINT type) {
        // The handler can run on the worker thread, so the list needs a lock.
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(Seen{text, caption != nullptr, type});
        return IDNO;
    });
    // IDNO differs from the default IDYES, which shows that the handler answered.
    EXPECT_EQ(MessageBoxW(nullptr, L"Delete?", L"Question", MB_YESNO), IDNO);
    HANDLE thread = CreateThread(nullptr, 0, ShowFromThread, nullptr, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD answer = 0;
    GetExitCodeThread(thread, &answer);
    CloseHandle(thread);
    EXPECT_EQ(answer, static_cast<DWORD>(IDNO));
    platform::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(MessageBoxW(nullptr, L"Delete?", L"Question", MB_YESNO), IDYES);

    // Read without the lock, as the worker has ended and the handler is removed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, L"Delete?");
    EXPECT_TRUE(seen[0].hasCaption);
    EXPECT_EQ(seen[0].type, MB_YESNO);
    EXPECT_EQ(seen[1].text, L"from a worker");
    EXPECT_FALSE(seen[1].hasCaption);
}

} // namespace
