#pragma once
// File names compare case-insensitively, as on the device's storage.

// Negative, 0 or positive, as if both names were lower case.
int CompareFileNames(const wchar_t* a, const wchar_t* b);
