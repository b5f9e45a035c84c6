#pragma once
// Runs a command-line tool with its temporary folder ($TMPDIR) set, interrupts it with a signal
// once its output shows it at work, and reports what it kept in that folder meanwhile and after.

#include <string>
#include <vector>

struct InterruptedRun {
    bool ready = false;                    // the output showed the text waited for
    std::vector<std::string> whileRunning; // names in the temporary folder before the signal
    std::vector<std::string> after;        // and once the tool has ended
    int endSignal = 0;                     // the signal that ended the tool; 0 when it exited
    std::string output;
};

InterruptedRun InterruptTool(const std::vector<std::string>& arguments, const std::string& temp,
                             const std::string& ready, int signal);
