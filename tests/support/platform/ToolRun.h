#pragma once
// Runs one of the project's command-line programs as a person runs it from a shell, and
// collects what it printed.

#include <string>

namespace test_support {

struct ToolRun {
    int exitCode;       // -1 when the program could not run or did not exit by itself
    std::string output; // standard output and standard error together
};

// Runs "program arguments" through the shell (arguments as the shell splits them).
ToolRun RunProgram(const std::string& program, const std::string& arguments);

} // namespace test_support
