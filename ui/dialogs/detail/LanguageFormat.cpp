/*
 * Fills the format in one pass over its characters, so percent signs inside the inserted value are
 * never expanded.
 */
#include "ui/dialogs/detail/LanguageFormat.h"

namespace dialogs_detail {

std::wstring FillLanguageFormat(const std::wstring& format, wchar_t conversion,
                                const std::wstring& value) {
    std::wstring out;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            // With L'd' and "5", "%d of %d, 100%%" becomes "5 of %d, 100%".
            if (format[i + 1] == conversion && !filled) {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace dialogs_detail
