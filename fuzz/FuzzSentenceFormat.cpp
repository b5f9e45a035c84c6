// Feeds the bytes to sentence formats in chunks: the default NMEA delimiters with GGA and
// VTG inputs, and delimiters and a template taken from the input's first line (caret
// escapes included); then reads every field back and rebuilds the input sentences.
#include "positioning/SentenceFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

void Exercise(SentenceFormat& format, const std::uint8_t* data, std::size_t size) {
    std::size_t offset = 0;
    std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 40;
    while (offset < size) {
        const std::size_t n = std::min(chunk, size - offset);
        format.Feed(data + offset, n);
        offset += n;
        chunk = 1 + (chunk * 7 + 3) % 41;
        if (format.HasCompleteSet())
            format.ResetCounters();
    }
    for (const wchar_t* name :
         {L"utctime", L"latitude", L"longitude", L"speed", L"course", L"hdop", L"quality", L"x"}) {
        std::int32_t i = 0;
        float f = 0;
        std::uint32_t t = 0;
        wchar_t text[10];
        format.GetInt(name, i);
        format.GetFloat(name, f);
        format.GetCoordinate(name, f);
        format.GetTime(name, t);
        format.CopyText(name, text, 10);
        format.SetCoordinate(name, f);
        format.SetFloat(name, f, L"%.2f");
        format.SetInt(name, i, L"%d");
    }
    for (std::int32_t input = 0; input <= format.InputCount(); ++input) {
        std::wstring sentence;
        format.BuildInputSentence(input, sentence);
    }
}

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::map<std::wstring, std::wstring> nmea = {
        {L"StartDelimiter", L"$"},
        {L"EndDelimiter", L"^0D^0A"},
        {L"ChecksumDelimiter", L"*"},
        {L"FieldDelimiter", L","},
        {L"Input1GGA", L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,"
                       L"altitude,,,,,"},
        {L"Input2GGA", L"GPVTG,course,,,,,,speed,"},
        {L"speedMultiplierGGA", L"1.851998"}};
    SentenceFormat format;
    format.LoadFromTable(nmea, {L"GGA", L"GGA"});
    Exercise(format, data, size);

    // The first line: start, checksum, end and field delimiters and a template, split
    // at "|".
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = bytes.find('\n');
    const std::string line = bytes.substr(0, lineEnd == std::string::npos ? 0 : lineEnd);
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t bar = line.find('|', start);
        const std::size_t end = bar == std::string::npos ? line.size() : bar;
        parts.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    parts.resize(5);
    const std::map<std::wstring, std::wstring> custom = {
        {L"StartDelimiter", Widen(parts[0])}, {L"ChecksumDelimiter", Widen(parts[1])},
        {L"EndDelimiter", Widen(parts[2])},   {L"FieldDelimiter", Widen(parts[3])},
        {L"Input1X", Widen(parts[4])},        {L"latitudeMultiplierX", L"1e39"},
        {L"utctimeOffsetX", L"-1e300"}};
    SentenceFormat configured;
    configured.LoadFromTable(custom, {L"X"});
    Exercise(configured, data, size);
    return 0;
}
