#pragma once
// Finds a key of a section in a text of the engine family, reading lines from
// the start: the first header whose name equals the section (case-insensitive)
// starts it, a line beginning with "[" ends it, ";" marks a comment, and the
// first key line of that key gives the value.

#include <functional>
#include <string>

namespace EngineIniScan {

// nextLine gives the next line of the text and answers false at its end.
using LineSource = std::function<bool(std::wstring& line)>;

bool FindValue(const LineSource& nextLine, const std::wstring& section, const std::wstring& key,
               std::wstring& value);

} // namespace EngineIniScan
