// Reads the bytes as the receiver configuration "DUZED.ini" the way its loaders do: the four
// settings sections, the receiver type "[Default GPS]" names and its sentence templates, and
// the decimal-degree type; a GGA and VTG set then goes through the loaded format into a fix.
#include "framework/config/ProfileFunctions.h"
#include "positioning/GPSReceiverSettings.h"
#include "positioning/ReceiverChannel.h"
#include "positioning/SentenceFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const std::string sentences =
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";
    const wchar_t* path = L"\\DUZED.ini";
    root.WriteHostFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    GPSReceiverSettings settings;
    settings.load(path);
    ParserSection parser;
    settings.getParser(parser);
    std::wstring type;
    GetIniString(type, L"Default GPS", L"GPS", path, L"NMEA");
    ReceiverChannel channel;
    channel.LoadFormat(path, type);
    channel.Feed(sentences.data(), sentences.size());
    if (channel.HasCompleteSet()) {
        GPSFix fix;
        channel.ReadFix(fix);
    }
    SentenceFormat degrees;
    degrees.LoadFromProfile(path, SentenceFormat::kDecimalDegreesType);
    degrees.Feed(sentences.data(), sentences.size());
    float latitude = 0;
    degrees.GetCoordinate(L"latitude", latitude);
    return 0;
}
