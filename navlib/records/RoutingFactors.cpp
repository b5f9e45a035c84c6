#include "navlib/records/RoutingFactors.h"

#include "navlib/records/detail/SplitFields.h"

#include <charconv>
#include <cwchar>

RoutingFactors::RoutingFactors() : valid(0) {
    for (float& factor : factors) {
        factor = 1.0f;
    }
}

bool RoutingFactors::fromText(const std::wstring& text) {
    const std::vector<std::wstring> fields = navrecords_detail::SplitFields(text);
    int count = 0;
    for (const std::wstring& field : fields) {
        if (count == kFactorCount) {
            break;
        }
        factors[count++] = static_cast<float>(std::wcstod(field.c_str(), nullptr));
    }
    if (count < kFactorCount) {
        valid = 0;
        return false;
    }
    valid = 1;
    return true;
}

std::wstring RoutingFactors::toText() const {
    std::wstring text;
    for (int i = 0; i < kFactorCount; ++i) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, factors[i]);
        std::string number(buffer, result.ptr);
        if (number.find_first_of(".en") == std::string::npos) {
            number += ".0"; // "1.0", as the preferences write their defaults
        }
        if (i > 0) {
            text += L'|';
        }
        text.append(number.begin(), number.end());
    }
    return text;
}
