#pragma once
// The scratch folder of a command-line tool: made under the temporary folder ($TMPDIR, else
// /tmp) and removed when the tool ends, also when it is interrupted (SIGINT, SIGTERM, SIGHUP).
// The settings readers create the one file the tools keep there, so that is the file removed
// on a signal.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    // <temporary folder>/<prefix>-XXXXXX; Path() is empty when it cannot be made.
    ScratchFolder(const char* prefix, const char* file) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        const std::string pattern =
            (ec ? std::filesystem::path("/tmp") : temp).string() + "/" + prefix + "-XXXXXX";
        const std::string filePath = pattern + "/" + file;
        if (filePath.size() >= sizeof(file_)) {
            return;
        }
        std::strcpy(folder_, pattern.c_str());
        if (mkdtemp(folder_) == nullptr) {
            folder_[0] = '\0';
            return;
        }
        path_ = folder_;
        file_[0] = '\0';
        std::strcat(std::strcat(std::strcat(file_, folder_), "/"), file);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(signal, &ScratchFolder::OnSignal);
        }
    }
    ~ScratchFolder() {
        if (path_.empty()) {
            return;
        }
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File() const { return file_; }

private:
    // Only calls that are safe in a signal handler; then the signal ends the tool as usual.
    static void OnSignal(int signal) {
        unlink(file_);
        rmdir(folder_);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

    static inline char folder_[4096];
    static inline char file_[4096];
    std::string path_;
};
