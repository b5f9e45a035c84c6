#pragma once
// Splits a "|"-separated text into its non-empty fields, as the profile texts are read.

#include <string>
#include <vector>

namespace navrecords_detail {

inline std::vector<std::wstring> SplitFields(const std::wstring& text) {
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'|', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        if (end > start) {
            fields.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

} // namespace navrecords_detail
