#include "tests/support/platform/WavWriter.h"

namespace test_support {

namespace {

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

std::string WavImage(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    Put16(body, 1); // PCM
    Put16(body, 1); // mono
    Put32(body, rate);
    Put32(body, rate * 2);
    Put16(body, 2);
    Put16(body, 16);
    body += "data";
    Put32(body, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t sample : samples)
        Put16(body, static_cast<std::uint16_t>(sample));
    std::string image = "RIFF";
    Put32(image, static_cast<std::uint32_t>(body.size()));
    return image + body;
}

} // namespace test_support
