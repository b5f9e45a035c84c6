// The built program left alone on the demo card: with the demo mode set, five minutes on the
// script's clock without input start the demonstration drive on the demo map.

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

    // Runs the program headless on the script until it ends, checking after each line that
    // the screen equals a repaint from scratch; its stderr comes back in output, the exit
    // code as the result (-1 when it did not end by itself).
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
            execl(RUVATO_PROGRAM, RUVATO_PROGRAM, "--headless", "--check-repaint", "--script",
                  script.c_str(), "--speech", speech.c_str(), static_cast<char*>(nullptr));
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

// Whether the part of the PNG frame (left, top, width, height) matches the golden image of
// that name in tests/programs/golden (RUVATO_UPDATE_GOLDEN=1 writes it).
bool PartMatchesGolden(const std::string& frame, const std::string& golden, int left, int top,
                       int width, int height) {
    int frameWidth = 0, frameHeight = 0;
    std::vector<std::uint8_t> rgb;
    if (!test_support::ReadPng(frame, frameWidth, frameHeight, rgb) || left + width > frameWidth ||
        top + height > frameHeight)
        return false;
    return test_support::MatchesGolden(
        test_support::SourceTreePath("tests/programs/golden/" + golden).string(), width, height,
        [&](int x, int y) {
            const std::uint8_t* p =
                &rgb[(static_cast<std::size_t>(y + top) * frameWidth + x + left) * 3];
            return static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) |
                                              (p[2] >> 3));
        });
}

// Four minutes 59 seconds change nothing; at five minutes the demo drive runs: the demo map
// open, its route calculated from the replayed recording's first fix, and the first manoeuvre
// spoken at that moment of the script's clock. A tap on the map asks whether to stop it; Yes
// ends the drive and reopens the card's map.
TEST_F(RuvatoDemoTest, FiveMinutesWithoutInputStartTheDemoDriveAndATapStopsIt) {
    AddToPrefs("[demomode]\r\ndemomode=1\r\n");
    const std::string question = folder_ + "/question.png";
    WriteScript("wait 299000\n"
                "state\n"
                "wait 1000\n"
                "state\n"
                "wait 5000\n"
                "state\n"
                "tap 120 160\n" // the map
                "wait 500\n"
                "frame " +
                question +
                "\n"
                "tap 175 198\n" // the question's Yes
                "wait 500\n"
                "state\n");
    std::string output;
    ASSERT_EQ(RunScript(output), 0) << output;
    const std::string idle = "ruvato: state demo 0 navigating 0 replaying 0 map Harwick\n";
    const std::string demo = "ruvato: state demo 1 navigating 1 replaying 1 map "
                             "\\Mounted Volume\\Vesk\\ruvato\\Demo\\Demo.map\n";
    const std::size_t first = output.find("ruvato: state");
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.substr(first, 2 * idle.size() + 2 * demo.size()), idle + demo + demo + idle)
        << output;
    EXPECT_EQ(output.find("cannot run"), std::string::npos) << output;
    const std::string said = ReadFile(folder_ + "/speech.txt");
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "300000\t[TurnLeft]\n") << said;
    // The question's own area: the map behind it moves with the replayed drive.
    EXPECT_TRUE(PartMatchesGolden(question, "DemoStopQuestion.png", 12, 102, 216, 116));
}

// Without the demo mode the program stays as it was, however long it is left alone.
TEST_F(RuvatoDemoTest, WithoutTheDemoModeNothingStarts) {
    WriteScript("wait 306000\nstate\n");
    std::string output;
    ASSERT_EQ(RunScript(output), 0) << output;
    EXPECT_NE(output.find("ruvato: state demo 0 navigating 0 replaying 0 map Harwick\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(ReadFile(folder_ + "/speech.txt"), "");
}

} // namespace
