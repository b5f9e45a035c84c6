#include "ui/shell/LanguageFormat.h"

#include <vector>

bool LanguageFormat::Format(const std::wstring& format, const std::vector<Argument>& arguments,
                            std::wstring& out) {
    const std::vector<Argument>& args = arguments;
    std::wstring result;
    std::size_t next = 0;
    auto fail = [&] {
        out = format;
        return false;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            result += format[i];
            continue;
        }
        if (++i >= format.size())
            return fail();
        wchar_t kind = format[i];
        if (kind == L'%') {
            result += L'%';
            continue;
        }
        if (kind == L'l' && i + 1 < format.size() && format[i + 1] == L's')
            kind = format[++i];
        if (next >= args.size())
            return fail();
        const Argument& arg = args[next++];
        if (kind == L's') {
            if (!std::holds_alternative<std::wstring>(arg))
                return fail();
            result += std::get<std::wstring>(arg);
        } else if (kind == L'd' || kind == L'i' || kind == L'u') {
            if (!std::holds_alternative<long long>(arg))
                return fail();
            result += std::to_wstring(std::get<long long>(arg));
        } else {
            return fail();
        }
    }
    if (next != args.size())
        return fail();
    out = result;
    return true;
}
