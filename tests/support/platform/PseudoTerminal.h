#pragma once
// A pseudo-terminal pair that stands for a receiver on a serial line: the program opens
// the terminal side as a port ("COM3:", through the table of allowed devices), the test
// speaks for the receiver on the controlling side. Closing the controlling side is
// unplugging the receiver.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

class PseudoTerminal {
public:
    PseudoTerminal();
    // Takes the device name out of the table and closes the controlling side.
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return master_ >= 0; }
    // The host path of the terminal side ("/dev/pts/7").
    const std::string& TerminalPath() const { return terminalPath_; }

    // Allows the device name ("COM3:") and maps it onto the terminal side.
    void Attach(const std::wstring& deviceName);

    // Writes all bytes on the controlling side; false when the line is gone.
    bool Send(std::string_view bytes);
    // Reads what the port wrote until at least count bytes came or the time is up.
    std::string Receive(std::size_t count, std::chrono::milliseconds timeout);
    // Closes the controlling side: the port sees its peer gone.
    void Unplug();

private:
    int master_ = -1;
    std::string terminalPath_;
    std::wstring attached_;
};
