#pragma once
// UTF-8 conversion of wide text: host file names and text written to the terminal.

#include <string>
#include <string_view>

namespace platform {

std::string WideToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);

} // namespace platform
