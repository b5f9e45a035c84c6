// The built program left alone on the demo card: with the demo mode set, five minutes on the
// script's clock without input start the demonstration drive on the demo map.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class RuvatoDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvato-demo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ + "/device");
        std::filesystem::create_directories(folder_ + "/locks");
        const std::string card = std::string("'") + RUVATO_DEMOCARD + "' '" + folder_ +
                                 "/device' '" + RUVATO_BUILD + "' >/dev/null";
        ASSERT_EQ(std::system(card.c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void AddToPrefs(const std::string& lines) {
        std::ofstream prefs(folder_ + "/device/Mounted Volume/Vesk/ruvato/prefs.ini",
                            std::ios::app | std::ios::binary);
        prefs << lines;
    }
    void WriteScript(const std::string& lines) {
        std::ofstream script(folder_ + "/demo.txt", std::ios::binary);
        script << lines;
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Runs the program headless on the script until it ends; its stderr comes back in
    // output, the exit code as the result (-1 when it did not end by itself).
    int RunScript(std::string& output) {
        int pipeFds[2] = {-1, -1};
        if (pipe(pipeFds) != 0)
            return -1;
        const std::string script = folder_ + "/demo.txt";
        const std::string speech = folder_ + "/speech.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("RUVATO_DEVICE_ROOT", (folder_ + "/device").c_str(), 1);
            setenv("RUVATO_LOCK_DIR", (folder_ + "/locks").c_str(), 1);
            dup2(pipeFds[1], 2);
            close(pipeFds[0]);
            close(pipeFds[1]);
            execl(RUVATO_PROGRAM, RUVATO_PROGRAM, "--headless", "--script", script.c_str(),
                  "--speech", speech.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        // Read until the program closes its end; a generous bound against a hang.
        bool hung = false;
        for (;;) {
            pollfd wait{pipeFds[0], POLLIN, 0};
            if (poll(&wait, 1, 240000) <= 0) {
                hung = true;
                break;
            }
            char buffer[512];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            output.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
        if (hung)
            kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        return !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string folder_;
};

// Four minutes 59 seconds change nothing; at five minutes the demo drive runs: the demo map
// open, its route calculated from the replayed recording's first fix, and the first manoeuvre
// spoken at that moment of the script's clock.
TEST_F(RuvatoDemoTest, FiveMinutesWithoutInputStartTheDemoDrive) {
    AddToPrefs("[demomode]\r\ndemomode=1\r\n");
    WriteScript("wait 299000\n"
                "state\n"
                "wait 1000\n"
                "state\n"
                "wait 5000\n"
                "state\n");
    std::string output;
    ASSERT_EQ(RunScript(output), 0) << output;
    const std::string idle = "ruvato: state demo 0 navigating 0 replaying 0\n";
    const std::string demo = "ruvato: state demo 1 navigating 1 replaying 1\n";
    const std::size_t first = output.find("ruvato: state");
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.substr(first, idle.size() + 2 * demo.size()), idle + demo + demo) << output;
    EXPECT_EQ(output.find("cannot run"), std::string::npos) << output;
    const std::string said = ReadFile(folder_ + "/speech.txt");
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "300000\t[TurnLeft]\n") << said;
}

// Without the demo mode the program stays as it was, however long it is left alone.
TEST_F(RuvatoDemoTest, WithoutTheDemoModeNothingStarts) {
    WriteScript("wait 306000\nstate\n");
    std::string output;
    ASSERT_EQ(RunScript(output), 0) << output;
    EXPECT_NE(output.find("ruvato: state demo 0 navigating 0 replaying 0"), std::string::npos)
        << output;
    EXPECT_EQ(ReadFile(folder_ + "/speech.txt"), "");
}

} // namespace
