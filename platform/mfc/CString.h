/*
 * Puts int-based lengths and positions over std::wstring, with -1 in place of npos for a failed
 * search.
 */
#pragma once
// The class library's wide string: a std::wstring with the library's names.

#include "platform/WinTypes.h"

#include <string>

class CString : public std::wstring {
public:
    using std::wstring::basic_string;
    CString() = default;
    CString(const std::wstring& text) : std::wstring(text) {}
    CString(std::wstring&& text) : std::wstring(std::move(text)) {}

    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    void Empty() { clear(); }
    // The pointer is valid only until the string is changed or destroyed.
    operator LPCWSTR() const { return c_str(); }
    // An index outside the text throws std::out_of_range.
    wchar_t GetAt(int index) const { return at(static_cast<size_t>(index)); }
    CString Left(int count) const { return CString(substr(0, static_cast<size_t>(count))); }
    // A start equal to the length gives an empty string; a larger one throws std::out_of_range.
    CString Mid(int first) const { return CString(substr(static_cast<size_t>(first))); }
    // In L"a.b.c", Find(L'.') answers 1, Find(L'.', 2) answers 3 and ReverseFind(L'.') answers 3.
    int Find(wchar_t c, int start = 0) const {
        const size_t at = find(c, static_cast<size_t>(start));
        return at == npos ? -1 : static_cast<int>(at);
    }
    int ReverseFind(wchar_t c) const {
        const size_t at = rfind(c);
        return at == npos ? -1 : static_cast<int>(at);
    }
    // Upper-cases in place, character by character.
    CString& MakeUpper();
};
