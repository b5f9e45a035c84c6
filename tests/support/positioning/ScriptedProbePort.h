#pragma once
// A probe's line that carries given bytes and runs on a clock of its own: a read hands out
// up to the chunk size of what is left and takes the bytes' time on the line at the open
// baud rate (ten bits a byte); a read with nothing left takes the port's whole read
// time-out. A silent line is thus listened out at once. The bytes run on across reopens, as
// a receiver keeps talking while the probe changes the line speed.

#include "positioning/IProbePort.h"

#include <cstdint>
#include <string>
#include <vector>

class ScriptedProbePort : public IProbePort {
public:
    explicit ScriptedProbePort(std::string bytes, std::int32_t chunk = 32)
        : bytes_(std::move(bytes)), chunk_(chunk < 1 ? 1 : chunk) {}

    bool Open(const GpsPortSettings& settings) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    bool Write(const void* bytes, std::int32_t count) override;
    void Close() override { open_ = false; }
    void Abort() override { open_ = false; }
    DWORD Now() override { return now_; }

    // A line that cannot be opened.
    void SetOpenable(bool openable) { openable_ = openable; }
    // The baud rate of each open, in order.
    const std::vector<std::int32_t>& Opens() const { return opens_; }
    // What the probe wrote.
    const std::string& Written() const { return written_; }
    // How many bytes the probe has read.
    std::size_t Consumed() const { return at_; }
    bool IsOpen() const { return open_; }

private:
    std::string bytes_;
    std::int32_t chunk_;
    std::size_t at_ = 0;
    DWORD now_ = 0;
    DWORD timeoutMs_ = 0;
    std::int32_t baud_ = 0;
    bool open_ = false;
    bool openable_ = true;
    std::vector<std::int32_t> opens_;
    std::string written_;
};
