// The built program as a person runs it: its first frame on a fresh card, and two real
// instances handing a command line over.

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A part of a frame: its left and top pixel and its size; a width of 0 stands for the whole.
struct Part {
    int left = 0, top = 0, width = 0, height = 0;
};

// The card's first demo target, Mill Street in Harwick, as a stored target's text line.
constexpr const char* kDriveEndLine =
    "Drive end|-|49|-|-|Harwick|-|Mill Street|-|-|-|13.62590|52.30450|-|-|-|-|";

// Lines the card's map places nowhere: their hand-over shows the "not found" box, which
// waits for the driver.
constexpr const char* kUnplaceableLine = "Nowhere;Nothing;1";
constexpr const char* kOtherUnplaceableLine = "Elsewhere;Nothing;2";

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

    // Starts the program with the environment's additions; its stderr comes to errFd when
    // given. Every run checks after each script line that the screen equals a repaint from
    // scratch: one differing pixel fails it.
    pid_t Start(const std::vector<std::string>& args, int* errFd = nullptr,
                const std::vector<std::pair<std::string, std::string>>& env = {}) {
        int pipeFds[2] = {-1, -1};
        if (errFd != nullptr && pipe(pipeFds) != 0)
            return -1;
        pid_t pid = fork();
        if (pid == 0) {
            if (oneProcessor_) {
                cpu_set_t allowed;
                CPU_ZERO(&allowed);
                if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
                    int first = 0;
                    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
                        ++first;
                    CPU_ZERO(&allowed);
                    CPU_SET(first, &allowed);
                    sched_setaffinity(0, sizeof allowed, &allowed);
                }
            }
            setenv("RUVATO_DEVICE_ROOT", (folder_ + "/device").c_str(), 1);
            setenv("RUVATO_LOCK_DIR", (folder_ + "/locks").c_str(), 1);
            setenv("RUVATO_DEBUG_OUTPUT", "1", 1);
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            if (errFd != nullptr) {
                dup2(pipeFds[1], 2);
                close(pipeFds[0]);
                close(pipeFds[1]);
            }
            std::vector<char*> argv{const_cast<char*>(RUVATO_PROGRAM),
                                    const_cast<char*>("--check-repaint")};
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

    int Run(const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
        pid_t pid = Start(args, nullptr, env);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads the program's output until the text came; false once the program has said
    // nothing for 120 s (its own watchdog's time: a drive on a loaded machine is long silent).
    static bool ReadUntil(int fd, const std::string& text, std::string& seen) {
        while (seen.find(text) == std::string::npos) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 120000) <= 0)
                return false;
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    // Reads the rest of the program's output (into seen when given), so that it never writes
    // into a closed pipe, and answers its exit status once it has ended.
    int Finish(pid_t pid, int errFd, std::string* seen = nullptr) {
        char buffer[256];
        for (ssize_t got; (got = read(errFd, buffer, sizeof buffer)) > 0;) {
            if (seen != nullptr)
                seen->append(buffer, static_cast<std::size_t>(got));
        }
        close(errFd);
        int status = 0;
        waitpid(pid, &status, 0);
        running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
        return status;
    }

    // Runs the program until it ends, for at most 60 s; answers its exit code, or -2 when it
    // had not ended by then (it is then killed), and adds its output to seen.
    int RunEnding(const std::vector<std::string>& args, std::string& seen) {
        int errFd = -1;
        pid_t pid = Start(args, &errFd);
        if (pid <= 0)
            return -1;
        running_.push_back(pid);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool ended = false;
        while (!ended) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd wait{errFd, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[256];
            const ssize_t got = read(errFd, buffer, sizeof buffer);
            if (got <= 0)
                ended = true;
            else
                seen.append(buffer, static_cast<std::size_t>(got));
        }
        if (!ended)
            kill(pid, SIGKILL);
        const int status = Finish(pid, errFd);
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    void MakeCard() {
        const std::string command = std::string("'") + RUVATO_DEMOCARD + "' '" + folder_ +
                                    "/device' '" + RUVATO_BUILD + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // The card with its receiver: the built-in one, switched on.
    void MakeCardWithItsReceiver() {
        MakeCard();
        std::ofstream prefs(folder_ + "/device/Mounted Volume/Vesk/ruvato/prefs.ini",
                            std::ios::app | std::ios::binary);
        prefs << "[gps]\r\nreceiver=1\r\nreceiver_status=1\r\n";
    }
    void WriteScript(const std::string& name, const std::string& lines) {
        std::FILE* script = std::fopen((folder_ + "/" + name).c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fputs(lines.c_str(), script);
        std::fclose(script);
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The loudest of the 16-bit little-endian samples from the offset on.
    static int Loudest(const std::string& bytes, std::size_t offset) {
        int loudest = 0;
        for (std::size_t i = offset; i + 1 < bytes.size(); i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }
    // Whether the PNG frame matches the golden image of that name in tests/programs/golden
    // (RUVATO_UPDATE_GOLDEN=1 writes it).
    static bool FrameMatchesGolden(const std::string& frame, const std::string& golden,
                                   Part part = Part{}) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        if (!test_support::ReadPng(frame, width, height, rgb))
            return false;
        if (part.width == 0)
            part = Part{0, 0, width, height};
        if (part.left + part.width > width || part.top + part.height > height)
            return false;
        return test_support::MatchesGolden(
            test_support::SourceTreePath("tests/programs/golden/" + golden).string(), part.width,
            part.height, [&](int x, int y) {
                const std::uint8_t* p =
                    &rgb[(static_cast<std::size_t>(y + part.top) * width + x + part.left) * 3];
                return static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) |
                                                  (p[2] >> 3));
            });
    }
    std::string Prefs() const {
        return ReadFile(folder_ + "/device/Mounted Volume/Vesk/ruvato/prefs.ini");
    }

    std::string folder_;
    std::vector<pid_t> running_;
    // The programs started run on one processor only.
    bool oneProcessor_ = false;
};

TEST_F(RuvatoProgramTest, FirstFrameOnAFreshDemoCardMatchesTheGolden) {
    MakeCard();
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

// Each close stores the view, each start shows it again: a card started three times in a row
// shows the same first frame each time.
TEST_F(RuvatoProgramTest, ThreeStartsInARowOnOneCardShowTheSameFirstFrame) {
    MakeCard();
    std::vector<std::vector<std::uint8_t>> frames;
    for (int start = 0; start < 3; ++start) {
        const std::string frame = folder_ + "/start" + std::to_string(start) + ".png";
        ASSERT_EQ(Run({"--headless", "--frame", frame}), 0);
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(test_support::ReadPng(frame, width, height, rgb));
        frames.push_back(std::move(rgb));
    }
    EXPECT_NE(Prefs().find("LastVisibleArea"), std::string::npos) << Prefs();
    for (std::size_t start = 1; start < frames.size(); ++start) {
        ASSERT_EQ(frames[start].size(), frames[0].size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frames[0].size(); i += 3)
            differing += !std::equal(&frames[0][i], &frames[0][i] + 3, &frames[start][i]);
        EXPECT_EQ(differing, 0u) << "start " << start + 1;
    }
}

TEST_F(RuvatoProgramTest, ScriptAndScreenSizes) {
    MakeCard(); // without a map the start-up's message box would wait for a driver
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
    // A replay needs a rate above 0 and the log's seconds.
    for (const char* line : {"replay 0 10\n", "replay 20\n", "replay 20 -1\n"}) {
        bad = std::fopen((folder_ + "/bad.txt").c_str(), "w");
        ASSERT_NE(bad, nullptr);
        std::fputs(line, bad);
        std::fclose(bad);
        EXPECT_EQ(Run({"--headless", "--script", folder_ + "/bad.txt"}), 1) << line;
    }
    EXPECT_EQ(Run({"--headless", "--size", "12x"}), 2);
}

TEST_F(RuvatoProgramTest, SecondStartsHandOverAndAKilledInstanceBlocksNoStart) {
    MakeCard();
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

// While a box for a command line waits for the driver (first the start's own line, then a
// line handed over), a new start still finds the running instance and ends, and a target
// handed over meanwhile closes the box and is taken. No start runs beside the first.
TEST_F(RuvatoProgramTest, StartsWhileABoxWaitsForTheDriverFindTheRunningInstance) {
    MakeCard();
    int errFd = -1;
    pid_t first = Start({"--headless", kUnplaceableLine}, &errFd);
    ASSERT_GT(first, 0);
    running_.push_back(first);
    std::string seen;
    ASSERT_TRUE(ReadUntil(errFd, std::string("Command line: ") + kUnplaceableLine, seen)) << seen;
    std::string others;
    ASSERT_EQ(RunEnding({"--headless"}, others), 0) << others;
    EXPECT_EQ(RunEnding({"--headless", kDriveEndLine}, others), 0) << others;
    // The box has gone: the start-up goes on.
    ASSERT_TRUE(ReadUntil(errFd, "ruvato: running", seen)) << seen;

    int handingErr = -1;
    pid_t handing = Start({"--headless", kOtherUnplaceableLine}, &handingErr);
    ASSERT_GT(handing, 0);
    running_.push_back(handing);
    ASSERT_TRUE(ReadUntil(errFd, std::string("Command line: ") + kOtherUnplaceableLine, seen))
        << seen;
    // The start that handed the line over stops waiting for its answer and ends; the box
    // stays.
    const int status = Finish(handing, handingErr);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    seen.clear();
    ASSERT_EQ(RunEnding({"--headless"}, others), 0) << others;
    EXPECT_EQ(RunEnding({"--headless", kDriveEndLine}, others), 0) << others;
    EXPECT_TRUE(ReadUntil(errFd, "Command line: Drive end", seen)) << seen;
    EXPECT_EQ(others.find("ruvato: running"), std::string::npos) << others;
    close(errFd);
}

// A first start's own line that the map cannot place opens its box during the start-up. The
// script already runs there, the box has its language texts, and the program ends with 0
// whether the box is answered (its OK tapped), closed (by the device event) or left open for
// the program's close.
TEST_F(RuvatoProgramTest, TheBoxOfAFirstStartsOwnLineTakesTheScript) {
    MakeCard();
    const std::string after = folder_ + "/after.png";
    struct Case {
        const char* name;
        std::string lines;
        bool gone; // the box has gone from the screen at the end
    } cases[] = {{"answered", "tap 175 198\nwait 500\nframe " + after + "\n", true},
                 {"closed", "device\nwait 500\nframe " + after + "\n", true},
                 {"left open", "frame " + after + "\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string frame = folder_ + "/box.png";
        std::filesystem::remove(frame);
        WriteScript("box.txt", "wait 500\nframe " + frame + "\n" + c.lines + "state\n");
        std::string seen;
        EXPECT_EQ(
            RunEnding({"--headless", "--script", folder_ + "/box.txt", kUnplaceableLine}, seen), 0)
            << seen;
        EXPECT_NE(seen.find("ruvato: state demo 0"), std::string::npos) << seen;
        EXPECT_TRUE(FrameMatchesGolden(frame, "StartupLineNotFound.png", Part{6, 96, 228, 128}));
        // The box's place at the end against the box.
        int width = 0, height = 0;
        std::vector<std::uint8_t> box, end;
        ASSERT_TRUE(test_support::ReadPng(frame, width, height, box));
        ASSERT_TRUE(test_support::ReadPng(after, width, height, end));
        bool same = true;
        for (int y = 96; y < 96 + 128; ++y)
            for (int x = 6; x < 6 + 228; ++x)
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3 + k;
                    same = same && box[i] == end[i];
                }
        EXPECT_EQ(same, !c.gone);
    }
}

// A command line reaches the running instance as the text it was: UTF-8 arguments widened
// by character, a byte that is not UTF-8 as U+FFFD.
TEST_F(RuvatoProgramTest, AHandedOverLineArrivesAsItsText) {
    MakeCard();
    int errFd = -1;
    pid_t first = Start({"--headless"}, &errFd);
    ASSERT_GT(first, 0);
    running_.push_back(first);
    std::string seen;
    ASSERT_TRUE(ReadUntil(errFd, "ruvato: running", seen)) << seen;
    struct Case {
        const char* name; // the target's name field, placed at the card's drive end
        const char* arrives;
    } cases[] = {{"Straße", "Straße"}, {"Stra\xFF-e", "Stra\uFFFD-e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrives);
        const std::string tail = "|-|49|-|-|Harwick|-|Mill Street|-|-|-|13.62590|52.30450|-|-|-|-|";
        std::string others;
        EXPECT_EQ(RunEnding({"--headless", c.name + tail}, others), 0) << others;
        EXPECT_TRUE(ReadUntil(errFd, std::string("Command line: ") + c.arrives + tail, seen))
            << seen;
    }
    close(errFd);
}

TEST_F(RuvatoProgramTest, TheLouderStepIsSpokenIntoTheSoundFile) {
    MakeCard();
    WriteScript("louder.txt", "wait 1500\nlouder\nspeech\n");
    const std::string wav = folder_ + "/voice.wav";
    const std::string speech = folder_ + "/speech.txt";
    ASSERT_EQ(Run({"--headless", "--script", folder_ + "/louder.txt", "--sound", wav, "--speech",
                   speech}),
              0);
    // The sentence said, at its time on the script's clock.
    const std::string said = ReadFile(speech);
    EXPECT_EQ(said.substr(0, said.find('\t')), "1500") << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_GT(said.size(), 6u) << said;
    const std::string bytes = ReadFile(wav);
    ASSERT_GT(bytes.size(), 44u + 4000u) << "a spoken prompt, not a click";
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_GT(Loudest(bytes, 44), 1000);
    EXPECT_NE(Prefs().find("volume = 60"), std::string::npos) << Prefs();
}

TEST_F(RuvatoProgramTest, TheCardsDemoRouteReadsAsARouteFile) {
    MakeCard();
    const std::string route = folder_ + "/device/Mounted Volume/Vesk/ruvato/Demo/Demo.rte";
    const std::string command =
        std::string("'") + RUVATO_BUILD + "/tools/targets/targets' '" + route + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listed;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        listed += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    // The drive's end first: the demo calculates its route to the first target.
    EXPECT_EQ(listed, "1\tDrive end\tDrive end, Harwick, Mill Street\n"
                      "2\tTown Hall\tTown Hall, Harwick, North Street\n"
                      "3\tHarwick Station\tHarwick Station, Harwick, Queens Street\n");
}

TEST_F(RuvatoProgramTest, TheCardsDriveReplaysAsTheReceiver) {
    MakeCard();
    WriteScript("fix.txt", "fix\n");
    int errFd = -1;
    pid_t pid = Start({"--headless", "--script", folder_ + "/fix.txt", "--gps",
                       "\\Mounted Volume\\Vesk\\ruvato\\Demo\\Demo.gps"},
                      &errFd);
    ASSERT_GT(pid, 0);
    running_.push_back(pid);
    std::string seen;
    // The drive starts at the town's south-west corner, eastwards at town speed.
    EXPECT_TRUE(ReadUntil(errFd, "ruvato: fix 13.60", seen)) << seen;
    EXPECT_TRUE(ReadUntil(errFd, "30 km/h", seen)) << seen;
    const int status = Finish(pid, errFd, &seen);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << seen;
}

// The address view of a handed-over target: its City button opens the city search, and one
// letter typed on the popup's keyboard lists the card's town. The script's wait ends once the
// program is idle, which it is only when the search's results are shown. On one processor
// the search thread runs only when the main thread gives way, so a frame taken while the
// search is still under way would show an empty list.
TEST_F(RuvatoProgramTest, TheCitySearchListsTheTownForItsFirstLetter) {
    MakeCard();
    const std::string f = folder_ + "/";
    WriteScript("city.txt", "wait 5000\n"
                            "tap 120 63\n" // the address view's City button
                            "wait 500\n"
                            "tap 198 199\n" // "H" on the popup's letters pad
                            "wait 100\n"
                            "frame " +
                                f +
                                "city.png\n"
                                "tap 15 16\n" // the popup's Back: the program ends in the view
                                "wait 500\n");
    oneProcessor_ = true;
    ASSERT_EQ(Run({"--headless", "--script", folder_ + "/city.txt", kDriveEndLine}), 0);
    // The popup's input line and its three-line list, "Harwick" in the middle.
    EXPECT_TRUE(
        FrameMatchesGolden(f + "city.png", "CitySearchFirstLetter.png", Part{0, 0, 240, 128}));
}

// The map in scroll mode, its place's popup opened with the scroll-select button: the
// popup's main-menu button brings the map back following the vehicle, with the scroll-mode
// button shown again where scroll mode shows nothing.
TEST_F(RuvatoProgramTest, APopupsMainMenuButtonBringsTheMapBackInFollowMode) {
    MakeCard();
    const std::string f = folder_ + "/";
    WriteScript("menu.txt", "wait 3000\n"
                            "tap 15 88\n" // the map's scroll-mode button
                            "wait 500\n"
                            "tap 120 272\n" // scroll select: the place's popup
                            "wait 500\n"
                            "tap 45 16\n" // the popup's main-menu button
                            "wait 500\n"
                            "frame " +
                                f + "menu.png\n");
    ASSERT_EQ(Run({"--headless", "--script", folder_ + "/menu.txt"}), 0);
    EXPECT_TRUE(FrameMatchesGolden(f + "menu.png", "MainMenuFollowMode.png",
                                   Part{0, 72, 30, 32})); // the scroll-mode button
}

TEST_F(RuvatoProgramTest, SdlWindowAndAudioOnTheDummyDrivers) {
    MakeCard();
    WriteScript("sdl.txt", "frame " + folder_ + "/sdl.png\nlouder\nspeech\n");
    const std::string audio = folder_ + "/audio.raw";
    ASSERT_EQ(Run({"--script", folder_ + "/sdl.txt"}, {{"SDL_VIDEODRIVER", "dummy"},
                                                       {"SDL_AUDIODRIVER", "disk"},
                                                       {"SDL_DISKAUDIOFILE", audio},
                                                       {"SDL_DISKAUDIODELAY", "0"}}),
              0);
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(test_support::ReadPng(folder_ + "/sdl.png", width, height, rgb));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    const std::string bytes = ReadFile(audio);
    EXPECT_GT(Loudest(bytes, 0), 1000) << bytes.size() << " bytes reached SDL's audio output";
}

// An audio output SDL cannot start (here a driver it does not have, as on a machine without a
// sound card) leaves the voice silent: one line on stderr says so, the sentence still goes to
// the sound file, and the program runs its script to the end.
TEST_F(RuvatoProgramTest, AnAudioOutputThatCannotStartLeavesTheProgramRunningSilent) {
    MakeCard();
    WriteScript("silent.txt", "louder\nspeech\nframe " + folder_ + "/silent.png\n");
    const std::string wav = folder_ + "/silent.wav";
    int errFd = -1;
    const pid_t pid = Start({"--script", folder_ + "/silent.txt", "--sound", wav}, &errFd,
                            {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
    ASSERT_GT(pid, 0);
    running_.push_back(pid);
    std::string seen;
    EXPECT_FALSE(ReadUntil(errFd, "\n(the end of the output)", seen)); // reads to its end
    const int status = Finish(pid, errFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    std::size_t lines = 0;
    for (std::size_t at = seen.find("no sound ("); at != std::string::npos;
         at = seen.find("no sound (", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << seen;
    EXPECT_NE(seen.find("ruvato: no sound ("), std::string::npos) << seen;
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/silent.png"));
    const std::string bytes = ReadFile(wav);
    ASSERT_GT(bytes.size(), 44u + 4000u) << "the sentence was spoken into the file";
    EXPECT_GT(Loudest(bytes, 44), 1000);
}

// A stored target handed over on the command line opens the address view; its start, then
// the route options' start, ask for a GPS position while the built-in receiver replays the
// card's drive on the script's clock. The script goes on inside the waiting dialog's modal
// loop: its frame is taken there, and its Cancel leads to the map.
TEST_F(RuvatoProgramTest, AHandedOverTargetLeadsThroughTheOptionsIntoTheWaitForAPosition) {
    MakeCardWithItsReceiver();
    const std::string f = folder_ + "/";
    WriteScript("drive.txt", "wait 5000\n"
                             "tap 120 288\n" // the address view's "Start navigation"
                             "wait 500\n"
                             "frame " +
                                 f +
                                 "options.png\n"
                                 "tap 120 295\n" // the route options' "Start navigation"
                                 "wait 3000\n"
                                 "frame " +
                                 f +
                                 "waiting.png\n"
                                 "state\n"
                                 "tap 120 198\n" // the waiting dialog's Cancel
                                 "wait 500\n"
                                 "state\n");
    int errFd = -1;
    pid_t pid = Start({"--headless", "--script", folder_ + "/drive.txt", kDriveEndLine},
                      // A receiver that never reports: the options' start waits for a position.
                      &errFd, {{"RUVATO_GPSTMC_READY_MS", "none"}});
    ASSERT_GT(pid, 0);
    running_.push_back(pid);
    std::string seen;
    EXPECT_TRUE(ReadUntil(errFd, "Command line: Drive end", seen)) << seen;
    EXPECT_TRUE(ReadUntil(errFd, "ruvato: state demo 0 navigating 0", seen)) << seen;
    const int status = Finish(pid, errFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_EQ(seen.find("cannot run"), std::string::npos) << seen;
    // The whole screen: the route options, then the waiting dialog over them.
    EXPECT_TRUE(FrameMatchesGolden(f + "options.png", "DriveRouteOptions.png"));
    EXPECT_TRUE(FrameMatchesGolden(f + "waiting.png", "DriveWaitingForAPosition.png"));
}

// The whole drive: the handed-over target's route once the built-in receiver has a fix, and
// the card's drive log replayed by the receiver, epoch by epoch on the script's clock, to
// the target. Frames at the route, the first manoeuvre's announcement and the arrival, and
// every sentence spoken with its time, against their goldens. The program is idle only once
// each epoch has become a position, so the frames and prompts do not depend on the
// machine's speed.
TEST_F(RuvatoProgramTest, AHandedOverTargetIsDrivenToItsArrival) {
    MakeCardWithItsReceiver();
    const std::string f = folder_ + "/";
    WriteScript("drive.txt", "wait 5000\n"
                             "tap 120 288\n" // the address view's "Start navigation"
                             "wait 500\n"
                             "tap 120 295\n" // the route options' "Start navigation"
                             "wait 3000\n"
                             "frame " +
                                 f + "route.png\n" +
                                 "wait 32000\n" // past the first manoeuvre's announcement
                                 "frame " +
                                 f + "first.png\n" +
                                 "wait 350000\n" // the log's last epoch came at 384 s
                                 "frame " +
                                 f + "arrival.png\n" + "state\n");
    int errFd = -1;
    pid_t pid = Start(
        {"--headless", "--script", folder_ + "/drive.txt", "--speech", f + "speech.txt",
         kDriveEndLine},
        &errFd, {{"RUVATO_GPSTMC_NMEA_LOG", "\\Mounted Volume\\Vesk\\ruvato\\Demo\\Demo.gps"}});
    ASSERT_GT(pid, 0);
    running_.push_back(pid);
    std::string seen;
    EXPECT_TRUE(ReadUntil(errFd, "ruvato: state demo 0 navigating 1", seen)) << seen;
    const int status = Finish(pid, errFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_EQ(seen.find("cannot run"), std::string::npos) << seen;
    EXPECT_TRUE(FrameMatchesGolden(f + "route.png", "DriveRoute.png"));
    EXPECT_TRUE(FrameMatchesGolden(f + "first.png", "DriveFirstManoeuvre.png"));
    EXPECT_TRUE(FrameMatchesGolden(f + "arrival.png", "DriveArrival.png"));
    const std::string spoken = ReadFile(f + "speech.txt");
    const std::string expected =
        test_support::SourceTreePath("tests/programs/golden/DriveSpeech.txt").string();
    if (std::getenv("RUVATO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(expected, std::ios::binary) << spoken;
    }
    EXPECT_EQ(spoken, ReadFile(expected));
}

// The program closed (the script's end), Return pressed or a tap made while each modal window
// the driver meets is up: every loop returns before the frame and its views go, a key or tap
// reaches only the window on top, and the program ends by itself with 0. Under the sanitizers
// a use of a freed window fails the run with their report.
TEST_F(RuvatoProgramTest, EveryModalWindowEndsCleanlyWhenTheProgramCloses) {
    MakeCard();
    const std::string card = folder_ + "/card";
    std::filesystem::rename(folder_ + "/device", card);
    const std::string ruvato = "/Mounted Volume/Vesk/ruvato/";
    const std::string harwick = "/Mounted Volume/Vesk/Maps/Harwick/";
    // How each point's card differs from the demo card.
    const auto neverRan = [&](const std::string& device) {
        std::string prefs = ReadFile(device + ruvato + "prefs.ini");
        prefs.replace(prefs.find("firstrun=0"), 10, "firstrun=1");
        std::ofstream(device + ruvato + "prefs.ini", std::ios::binary) << prefs;
    };
    const auto noMap = [&](const std::string& device) {
        std::filesystem::remove_all(device + "/Mounted Volume/Vesk/Maps");
    };
    const auto truncatedIndex = [&](const std::string& device) {
        std::filesystem::resize_file(device + harwick + "Cookie2Country.fsr", 7);
    };
    struct Point {
        const char* name;
        std::function<void(const std::string&)> card;
        std::vector<std::string> arguments; // after the script's
        const char* reach;                  // the script lines that open it
        std::vector<std::pair<std::string, std::string>> env;
    };
    const std::vector<Point> points = {
        {"the first-run assistant", neverRan, {}, "wait 1000\n", {}},
        {"the assistant with no map behind it",
         [&](const std::string& device) {
             neverRan(device);
             noMap(device);
         },
         {},
         "wait 1000\n",
         {}},
        {"the no-map box", noMap, {}, "wait 1000\n", {}},
        {"the cannot-open box", truncatedIndex, {}, "wait 1000\n", {}},
        {"the city search", {}, {kDriveEndLine}, "wait 5000\ntap 120 63\nwait 500\n", {}},
        {"the street search", {}, {kDriveEndLine}, "wait 5000\ntap 120 120\nwait 500\n", {}},
        {"the house number search", {}, {kDriveEndLine}, "wait 5000\ntap 43 177\nwait 500\n", {}},
        {"the house number list",
         {},
         {kDriveEndLine},
         "wait 5000\ntap 43 177\nwait 500\ntap 210 303\nwait 500\n",
         {}},
        {"the naming popup", {}, {kDriveEndLine}, "wait 5000\ntap 178 234\nwait 500\n", {}},
        {"the wait for a position",
         {},
         {kDriveEndLine},
         "wait 5000\ntap 120 288\nwait 500\ntap 120 295\nwait 3000\n",
         {{"RUVATO_GPSTMC_READY_MS", "none"}}},
    };
    // What happens at that moment before the script ends.
    const std::vector<std::pair<const char*, const char*>> endings = {
        {"closed", ""},
        {"Return pressed", "key 13\nwait 500\n"},
        {"tapped below", "tap 120 300\nwait 500\ntap 20 300\nwait 500\n"},
    };
    for (const Point& point : points) {
        for (const auto& [ending, lines] : endings) {
            SCOPED_TRACE(std::string(point.name) + ", " + ending);
            std::filesystem::remove_all(folder_ + "/device");
            std::filesystem::copy(card, folder_ + "/device",
                                  std::filesystem::copy_options::recursive);
            if (point.card)
                point.card(folder_ + "/device");
            WriteScript("modal.txt", std::string(point.reach) + lines + "state\n");
            std::vector<std::string> args{"--headless", "--script", folder_ + "/modal.txt"};
            args.insert(args.end(), point.arguments.begin(), point.arguments.end());
            int errFd = -1;
            const pid_t pid = Start(args, &errFd, point.env);
            ASSERT_GT(pid, 0);
            running_.push_back(pid);
            std::string seen;
            EXPECT_TRUE(ReadUntil(errFd, "ruvato: state", seen)) << seen;
            const int status = Finish(pid, errFd);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "status " << status << "\n"
                << seen;
            EXPECT_EQ(seen.find("cannot run"), std::string::npos) << seen;
            EXPECT_EQ(seen.find("Sanitizer"), std::string::npos) << seen;
            EXPECT_EQ(seen.find("runtime error"), std::string::npos) << seen;
        }
    }
}

// Return in the city search reaches the search only: it opens no second search over the
// first (the address view's focused City button beneath takes no click), so Back then leads
// to the address view, as it does without the Return.
TEST_F(RuvatoProgramTest, ReturnInTheCitySearchReachesOnlyTheSearch) {
    MakeCard();
    const std::string card = folder_ + "/card";
    std::filesystem::rename(folder_ + "/device", card);
    std::vector<std::vector<std::uint8_t>> frames;
    for (const char* keys : {"", "key 13\nwait 500\n"}) {
        SCOPED_TRACE(keys);
        std::filesystem::remove_all(folder_ + "/device");
        std::filesystem::copy(card, folder_ + "/device", std::filesystem::copy_options::recursive);
        const std::string frame = folder_ + "/back.png";
        WriteScript("return.txt", std::string("wait 5000\ntap 120 63\nwait 500\n") + keys +
                                      "key 195\nwait 500\nframe " + frame + "\n");
        ASSERT_EQ(Run({"--headless", "--script", folder_ + "/return.txt", kDriveEndLine}), 0);
        int width = 0, height = 0;
        frames.emplace_back();
        ASSERT_TRUE(test_support::ReadPng(frame, width, height, frames.back()));
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "the address view after Back";
}

// The address view of a handed-over target opens its city popup and closes it with the
// popup's back button: the popup's keyboard and list leave no picture behind, and the view
// shows as it did before but for the City button, which no longer has the focus; a repaint
// from scratch shows the same after every line.
TEST_F(RuvatoProgramTest, AClosedCityPopupLeavesTheAddressViewAsItWas) {
    MakeCard();
    const std::string f = folder_ + "/";
    WriteScript("city.txt", "wait 5000\n"
                            "frame " +
                                f +
                                "before.png\n"
                                "tap 120 62\n" // the address view's City
                                "wait 1000\n"
                                "frame " +
                                f +
                                "popup.png\n"
                                "tap 15 15\n" // the popup's back button
                                "wait 1000\n"
                                "frame " +
                                f + "after.png\n");
    int errFd = -1;
    pid_t pid = Start({"--headless", "--script", folder_ + "/city.txt", kDriveEndLine}, &errFd);
    ASSERT_GT(pid, 0);
    running_.push_back(pid);
    std::string seen;
    for (char buffer[256];;) {
        pollfd wait{errFd, POLLIN, 0};
        if (poll(&wait, 1, 120000) <= 0)
            break;
        const ssize_t got = read(errFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    const int status = Finish(pid, errFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_EQ(seen.find("pixels differ"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("cannot run"), std::string::npos) << seen;
    std::vector<std::uint8_t> before, popup, after;
    int width = 0, height = 0;
    ASSERT_TRUE(test_support::ReadPng(f + "before.png", width, height, before));
    ASSERT_TRUE(test_support::ReadPng(f + "popup.png", width, height, popup));
    ASSERT_TRUE(test_support::ReadPng(f + "after.png", width, height, after));
    ASSERT_EQ(before.size(), static_cast<std::size_t>(width) * height * 3);
    ASSERT_EQ(popup.size(), before.size());
    ASSERT_EQ(after.size(), before.size());
    const Part cityButton{4, 36, 232, 54};
    std::size_t popupPixels = 0, stalePixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
            auto differs = [&](const std::vector<std::uint8_t>& frame) {
                return frame[i] != before[i] || frame[i + 1] != before[i + 1] ||
                       frame[i + 2] != before[i + 2];
            };
            popupPixels += differs(popup);
            const bool onButton = x >= cityButton.left && x < cityButton.left + cityButton.width &&
                                  y >= cityButton.top && y < cityButton.top + cityButton.height;
            stalePixels += !onButton && differs(after);
        }
    EXPECT_GT(popupPixels, 10000u) << "the popup covered the view";
    EXPECT_EQ(stalePixels, 0u);
}

} // namespace
