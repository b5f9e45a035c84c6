// The built program as a person runs it: its first frame on a fresh card, and two real
// instances handing a command line over.

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class RuvatoProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvato-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ + "/device");
        std::filesystem::create_directories(folder_ + "/locks");
    }
    void TearDown() override {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(folder_);
    }

    // Starts the program; its stderr comes to errFd when given.
    pid_t Start(const std::vector<std::string>& args, int* errFd = nullptr) {
        int pipeFds[2] = {-1, -1};
        if (errFd != nullptr && pipe(pipeFds) != 0)
            return -1;
        pid_t pid = fork();
        if (pid == 0) {
            setenv("RUVATO_DEVICE_ROOT", (folder_ + "/device").c_str(), 1);
            setenv("RUVATO_LOCK_DIR", (folder_ + "/locks").c_str(), 1);
            setenv("RUVATO_DEBUG_OUTPUT", "1", 1);
            if (errFd != nullptr) {
                dup2(pipeFds[1], 2);
                close(pipeFds[0]);
                close(pipeFds[1]);
            }
            std::vector<char*> argv{const_cast<char*>(RUVATO_PROGRAM)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(RUVATO_PROGRAM, argv.data());
            _exit(127);
        }
        if (errFd != nullptr) {
            close(pipeFds[1]);
            *errFd = pipeFds[0];
        }
        return pid;
    }

    int Run(const std::vector<std::string>& args) {
        pid_t pid = Start(args);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads the stream until a line holds the text; false after a generous time-out.
    static bool ReadUntil(int fd, const std::string& text, std::string& seen) {
        while (seen.find(text) == std::string::npos) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 30000) <= 0)
                return false;
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    std::string folder_;
    std::vector<pid_t> running_;
};

TEST_F(RuvatoProgramTest, FirstFrameOnAFreshDemoCardMatchesTheGolden) {
    const std::string command = std::string("'") + RUVATO_DEMOCARD + "' '" + folder_ +
                                "/device' '" + RUVATO_BUILD + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string frame = folder_ + "/first.png";
    ASSERT_EQ(Run({"--headless", "--frame", frame}), 0);
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(test_support::ReadPng(frame, width, height, rgb));
    ASSERT_EQ(width, 240);
    ASSERT_EQ(height, 320);
    EXPECT_TRUE(test_support::MatchesGolden(
        test_support::SourceTreePath("tests/programs/golden/RuvatoFirstFrame.png").string(), width,
        height, [&](int x, int y) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            return static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) |
                                              (p[2] >> 3));
        }));
}

TEST_F(RuvatoProgramTest, ScriptAndScreenSizes) {
    {
        std::FILE* script = std::fopen((folder_ + "/run.txt").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fprintf(script,
                     "# a short drive\nframe %s/a.png\ntap 100 120\nkey 37\nwait 5000\n"
                     "frame %s/b.png\n",
                     folder_.c_str(), folder_.c_str());
        std::fclose(script);
    }
    struct Case {
        const char* size;
        int width, height;
    } cases[] = {{"240x320", 240, 320}, {"480x640", 480, 640}, {"800x480", 800, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(Run({"--headless", "--size", c.size, "--script", folder_ + "/run.txt"}), 0);
        for (const char* name : {"/a.png", "/b.png"}) {
            int width = 0, height = 0;
            std::vector<std::uint8_t> rgb;
            ASSERT_TRUE(test_support::ReadPng(folder_ + name, width, height, rgb)) << name;
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
    std::FILE* bad = std::fopen((folder_ + "/bad.txt").c_str(), "w");
    ASSERT_NE(bad, nullptr);
    std::fputs("wait soon\n", bad);
    std::fclose(bad);
    EXPECT_EQ(Run({"--headless", "--script", folder_ + "/bad.txt"}), 1);
    EXPECT_EQ(Run({"--headless", "--size", "12x"}), 2);
}

TEST_F(RuvatoProgramTest, SecondStartsHandOverAndAKilledInstanceBlocksNoStart) {
    int errFd = -1;
    pid_t first = Start({"--headless"}, &errFd);
    ASSERT_GT(first, 0);
    running_.push_back(first);
    std::string seen;
    ASSERT_TRUE(ReadUntil(errFd, "ruvato: running", seen)) << seen;

    EXPECT_EQ(Run({"--headless", "-home"}), 0);
    EXPECT_TRUE(ReadUntil(errFd, "Command line: -home", seen)) << seen;
    EXPECT_EQ(Run({"--headless", "Bramwick;Mill", "Lane;12"}), 0);
    EXPECT_TRUE(ReadUntil(errFd, "Command line: Bramwick;Mill Lane;12", seen)) << seen;
    close(errFd);

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    running_.clear();
    const std::string frame = folder_ + "/after.png";
    EXPECT_EQ(Run({"--headless", "--frame", frame}), 0);
    EXPECT_TRUE(std::filesystem::exists(frame)) << "started on its own";
}

} // namespace
