#pragma once
// String resources. A module's string table is a text file, one string a line:
// "<id> <text>" with the escapes \n, \t and \\ in the text (any other backslash stands
// for itself), UTF-8; empty lines and lines
// starting with "#" are skipped. The program's own table belongs to the null module.

#include "platform/WinTypes.h"

#include <string>

// Copies string id of the module into buffer (at most maxCount - 1 characters and the
// terminating 0) and answers its length; 0 when the module has no such string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);

namespace platform {

// Replaces the module's string table by the table text; false (and the table left as it
// was) when a line is not "<id> <text>".
bool SetStringTable(HINSTANCE module, const std::string& text);
// The same from a host file.
bool LoadStringTableFile(HINSTANCE module, const std::string& hostPath);
void RemoveStringTable(HINSTANCE module);

} // namespace platform
