#pragma once
// Text conversions of the container layer: paths are compared upper-cased, and names
// inside containers are narrow strings in the device's code page.

#include <string>

// The text upper-cased as the device's file system folds names (CharUpperW).
std::wstring SfsUpper(const wchar_t* text);

// The name in the device's code page (wcstombs); false when a character has no narrow
// form, so that no container can hold the name.
bool SfsNarrow(const std::wstring& text, std::string& narrow);

// A narrow name widened from the device's code page (mbstowcs).
std::wstring SfsWiden(const char* narrow);

// Shows a message box with caption "ERROR" (topmost, error icon, no owner).
void SfsShowErrorBox(const wchar_t* text);
