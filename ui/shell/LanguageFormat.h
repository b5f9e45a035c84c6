#pragma once
// The one formatter of texts from the language libraries that carry placeholders. A
// language text is data: it is never handed to printf. Its placeholders must match the
// arguments given, one for one and kind for kind ("%s" and "%ls" a text, "%d", "%i" and
// "%u" a number, "%%" a percent sign); any other directive, or a count or kind that does
// not match, fails, so no text can make the formatter read an argument that is not there.

#include <string>
#include <variant>
#include <vector>

class LanguageFormat {
public:
    using Argument = std::variant<long long, std::wstring>;

    // The text with its placeholders replaced; false, with the format itself as the
    // result, when the placeholders do not match the arguments.
    static bool Format(const std::wstring& format, const std::vector<Argument>& arguments,
                       std::wstring& out);
};
