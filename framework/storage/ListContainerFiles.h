#pragma once
// The names stored in a mounted container, as wide strings in directory order.

#include <string>
#include <vector>

// Appends the names to `names`; false when the container is not mounted.
bool ListContainerFiles(const wchar_t* containerPath, std::vector<std::wstring>& names);
