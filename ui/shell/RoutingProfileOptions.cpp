/*
 * Parses one stored profile line field by field, the position of a field deciding the member it
 * sets, and reports whether five fields were found.
 */
#include "ui/shell/RoutingProfileOptions.h"

#include "platform/crt/WideText.h"

#include <cwchar>
#include <vector>

bool RoutingProfileOptions::fromText(const std::wstring& text) {
    // wcstok writes terminators into its input, so it works on a terminated copy.
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(0);
    wchar_t* state = nullptr;
    int count = 0;
    for (wchar_t* field = std::wcstok(buffer.data(), L"|", &state); field != nullptr && count < 5;
         field = std::wcstok(nullptr, L"|", &state), ++count) {
        switch (count) {
        case 0:
            preferenceIndex = _wtol(field);
            break;
        case 1:
            routeType = _wtol(field);
            break;
        case 2:
            highwayPref = static_cast<float>(std::wcstod(field, nullptr));
            break;
        // Ferry comes before toll road: "18|2|1|0.5|0.8" gives ferryPref 0.5 and tollroadPref 0.8.
        case 3:
            ferryPref = static_cast<float>(std::wcstod(field, nullptr));
            break;
        default:
            tollroadPref = static_cast<float>(std::wcstod(field, nullptr));
            break;
        }
    }
    return count == 5;
}
