#include "tests/positioning/InterruptedTool.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

InterruptedRun InterruptTool(const std::vector<std::string>& arguments, const std::string& temp,
                             const std::string& ready, int signal) {
    InterruptedRun run;
    int out[2];
    if (arguments.empty() || pipe(out) != 0) {
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("TMPDIR", temp.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return run;
    }
    // Bounded: a tool that never gets to work is interrupted after a minute all the same.
    pollfd readable{out[0], POLLIN, 0};
    char buffer[512];
    while (run.output.find(ready) == std::string::npos && poll(&readable, 1, 60000) > 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    run.ready = run.output.find(ready) != std::string::npos;
    run.whileRunning = Names(temp);
    kill(pid, signal);
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.after = Names(temp);
    return run;
}
