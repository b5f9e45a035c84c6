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
    std::string data;
    for (std::int16_t sample : samples)
        Put16(data, static_cast<std::uint16_t>(sample));
    return WavImage(WavFormat{1, 1, rate, 2, 16}, data);
}

std::string WavImage(const WavFormat& format, const std::string& data) {
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    Put16(body, format.tag);
    Put16(body, format.channels);
    Put32(body, format.rate);
    Put32(body, format.rate * format.blockAlign);
    Put16(body, format.blockAlign);
    Put16(body, format.bitsPerSample);
    body += "data";
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    if (data.size() % 2 != 0)
        body += '\0'; // chunks are padded to even sizes
    std::string image = "RIFF";
    Put32(image, static_cast<std::uint32_t>(body.size()));
    return image + body;
}

} // namespace test_support
