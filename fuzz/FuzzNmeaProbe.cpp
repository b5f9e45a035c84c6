// The COM port probe listening on a line that carries the input: byte 0 sets how many bytes
// a read brings (1 to 32), byte 1 the number of baud rates (1 to 5) and passes (1 to 3), the
// rest is what the receiver sends. The line runs on its own clock, so a silent line is
// listened out at once. A probe that reports NMEA must have read a "$GP".
#include "onboardserver/geometry/EventHolder.h"
#include "positioning/NmeaPortProbe.h"
#include "tests/support/positioning/ScriptedProbePort.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static constexpr std::int32_t kBauds[] = {4800, 38400, 19200, 9600, 57600};
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    ScriptedProbePort line(bytes, data[0] % 32 + 1);
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe probe(1, &found, &silent, &failed, line);
    probe.setBaudRates(std::vector<std::int32_t>(kBauds, kBauds + data[1] % 5 + 1));
    probe.setPasses(data[1] / 5 % 3 + 1);
    if (probe.probe() == NmeaPortProbe::kFound &&
        bytes.substr(0, line.Consumed()).find("$GP") == std::string::npos)
        __builtin_trap();
    return 0;
}
