#pragma once
// Texts of the map database in the system's code page, turned into wide names.

#include <memory>

// The narrow text up to `end` (or up to its terminating zero when `end` is null, and
// never past a zero byte) converted to wide characters, then title-cased. Null for a
// null text.
std::unique_ptr<wchar_t[]> ConvertNameToWide(const char* begin, const char* end);

// In place, up to the terminating zero or `end`: every character is lower-cased except
// the first and those after one of " .-(;,/\", which are upper-cased. A text that
// starts "Ad ", "Ak " or "As " and goes on gets its second letter upper-cased too.
void TitleCaseName(wchar_t* text, const wchar_t* end);
