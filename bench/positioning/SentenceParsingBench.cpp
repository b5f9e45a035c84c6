// Receiver sentences read as the fix worker reads them: each framed GGA sentence fed to the
// configurable sentence format (framing, checksum, the control-byte check, fields stored by
// name), then its position, HDOP, altitude and satellites read back as numbers (the plain
// decimal check included). The baseline in the same run is a minimal parser of the same
// fields: checksum, split at the commas, strtod and strtol. Counters: nanoseconds per
// sentence of both and the ratio.
#include "positioning/SentenceFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Sentences() {
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
        char body[128];
        std::snprintf(body, sizeof body,
                      "GPGGA,%06d,%09.4f,N,%010.4f,E,1,%02d,%.2f,%.1f,M,46.9,M,,",
                      120000 + i % 6000, 4807.038 + i * 0.001, 1131.0 + i * 0.002, 4 + i % 8,
                      0.7 + (i % 10) * 0.1, 500.0 + i % 50);
        unsigned checksum = 0;
        for (const char* c = body; *c != 0; ++c) {
            checksum ^= static_cast<unsigned char>(*c);
        }
        char framed[160];
        std::snprintf(framed, sizeof framed, "$%s*%02X\r\n", body, checksum);
        out.push_back(framed);
    }
    return out;
}

struct Fields {
    float latitude = 0, longitude = 0, hdop = 0, altitude = 0;
    std::int32_t satellites = 0;
};

float Degrees(double ddmm) {
    const double d = std::floor(ddmm * 0.01);
    return static_cast<float>((ddmm - d * 100.0) / 60.0 + d);
}

// The fields the format reads, parsed as directly as C allows.
bool MinimalParse(const std::string& s, Fields& out) {
    if (s.empty() || s[0] != '$') {
        return false;
    }
    const std::size_t star = s.find('*');
    if (star == std::string::npos || star + 3 > s.size()) {
        return false;
    }
    unsigned checksum = 0;
    for (std::size_t i = 1; i < star; ++i) {
        checksum ^= static_cast<unsigned char>(s[i]);
    }
    if (checksum != std::strtoul(s.substr(star + 1, 2).c_str(), nullptr, 16)) {
        return false;
    }
    const char* field[15] = {};
    int n = 0;
    for (std::size_t i = 1; i < star && n < 15; ++i) {
        if (s[i - 1] == ',' || i == 1) {
            field[n++] = s.c_str() + i;
        }
    }
    if (n < 10) {
        return false;
    }
    out.latitude = Degrees(std::strtod(field[2], nullptr));
    out.longitude = Degrees(std::strtod(field[4], nullptr));
    out.satellites = static_cast<std::int32_t>(std::strtol(field[7], nullptr, 10));
    out.hdop = static_cast<float>(std::strtod(field[8], nullptr));
    out.altitude = static_cast<float>(std::strtod(field[9], nullptr));
    return true;
}

void BM_GgaSentencesThroughTheFormat(benchmark::State& state) {
    const std::vector<std::string> sentences = Sentences();
    SentenceFormat format;
    const std::map<std::wstring, std::wstring> table = {
        {L"StartDelimiter", L"$"},
        {L"EndDelimiter", L"^0D^0A"},
        {L"ChecksumDelimiter", L"*"},
        {L"FieldDelimiter", L","},
        {L"Input1",
         L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,"},
    };
    format.LoadFromTable(table, {L""});
    auto read = [&format](Fields& f) {
        format.GetCoordinate(L"latitude", f.latitude);
        format.GetCoordinate(L"longitude", f.longitude);
        format.GetFloat(L"hdop", f.hdop);
        format.GetFloat(L"altitude", f.altitude);
        format.GetInt(L"satellites", f.satellites);
    };
    // Both read the same values (up to float rounding): the largest difference of a field.
    double difference = 0;
    for (const std::string& s : sentences) {
        Fields a, b;
        format.Feed(s.data(), s.size());
        read(a);
        MinimalParse(s, b);
        for (float d : {a.latitude - b.latitude, a.longitude - b.longitude, a.hdop - b.hdop,
                        a.altitude - b.altitude, float(a.satellites - b.satellites)}) {
            difference = std::max(difference, static_cast<double>(std::fabs(d)));
        }
    }
    using Clock = std::chrono::steady_clock;
    double parsed = 0, minimal = 0;
    std::int64_t count = 0;
    float sum = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const std::string& s : sentences) {
            format.Feed(s.data(), s.size());
            Fields f;
            read(f);
            sum +=
                f.latitude + f.longitude + f.hdop + f.altitude + static_cast<float>(f.satellites);
        }
        parsed += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (const std::string& s : sentences) {
            Fields f;
            MinimalParse(s, f);
            sum -=
                f.latitude + f.longitude + f.hdop + f.altitude + static_cast<float>(f.satellites);
        }
        minimal += std::chrono::duration<double>(Clock::now() - start).count();
        count += static_cast<std::int64_t>(sentences.size());
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_sentence"] = parsed / static_cast<double>(count) * 1e9;
    state.counters["minimal_ns_per_sentence"] = minimal / static_cast<double>(count) * 1e9;
    state.counters["ratio_to_minimal"] = minimal > 0 ? parsed / minimal : 0.0;
    state.counters["largest_difference"] = difference;
}
BENCHMARK(BM_GgaSentencesThroughTheFormat)->Unit(benchmark::kMillisecond);

} // namespace
