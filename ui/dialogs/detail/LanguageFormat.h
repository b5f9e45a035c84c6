#pragma once
// Language texts that are formats with one argument: the first conversion of the given
// letter ("%d", "%s") takes the value and "%%" reads "%"; every other conversion stays as
// text, so a text can never make the program read arguments it was not given.

#include <string>

namespace dialogs_detail {

std::wstring FillLanguageFormat(const std::wstring& format, wchar_t conversion,
                                const std::wstring& value);

} // namespace dialogs_detail
