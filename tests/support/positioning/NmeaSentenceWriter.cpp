#include "tests/support/positioning/NmeaSentenceWriter.h"

#include <cstdio>

namespace NmeaSentenceWriter {

namespace {
std::string Hex(unsigned value) {
    char text[3];
    std::snprintf(text, sizeof(text), "%02X", value & 0xFFu);
    return text;
}
unsigned Xor(std::string_view body) {
    unsigned sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    return sum;
}
} // namespace

std::string Checksum(std::string_view body) {
    return Hex(Xor(body));
}

std::string Frame(std::string_view body) {
    return "$" + std::string(body) + "*" + Checksum(body) + "\r\n";
}

std::string FrameWithBadChecksum(std::string_view body) {
    return "$" + std::string(body) + "*" + Hex(Xor(body) + 1) + "\r\n";
}

std::string Log(const std::vector<std::string>& bodies) {
    std::string out;
    for (const std::string& body : bodies)
        out += Frame(body);
    return out;
}

} // namespace NmeaSentenceWriter
