#pragma once
// Writer of NMEA 0183 sentences as receivers send them: "$", the body, "*", the XOR
// checksum of the body in two upper-case hex digits, CR LF. Computed here on its own,
// so tests check the reader's framing against an independent one.

#include <string>
#include <string_view>
#include <vector>

namespace NmeaSentenceWriter {

std::string Checksum(std::string_view body);
std::string Frame(std::string_view body);
// The same with a checksum that is off by one.
std::string FrameWithBadChecksum(std::string_view body);
// Frames every body and joins them.
std::string Log(const std::vector<std::string>& bodies);

} // namespace NmeaSentenceWriter
