#pragma once
// Cutting a multi-line text for a field that shows three lines.

#include <string>

// The text before its third line break (the break's carriage return dropped), or the whole
// text when it has fewer than three line feeds.
std::wstring FirstThreeLines(const std::wstring& text);
