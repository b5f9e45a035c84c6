#pragma once
// Where the keyboards read their layout: the file named by [SKIN] KEYBOARDLAYOUTINI of the
// skin's style file (default "keyboardlayout.ini") in the skin's folder.

#include <string>

class CSkinStyle;

// The layout file's path, or empty when the skin names no bare file name (a name with a
// separator, a drive or ".." is refused): the keyboards then keep their defaults.
std::wstring KeyboardLayoutPath(const CSkinStyle& style);
