#pragma once
// Line syntax of the two ini families.
//
// The user interface family (CIniFile) matches section headers by prefix, trims
// blanks, tabs and line ends, and writes "key = value". The engine family
// (ProfileFile, ContainerProfileFile) needs a closing bracket, compares names
// whole, trims spaces only, and writes "key=value".

#include <string>

namespace IniSyntax {

// Case-insensitive comparison of whole texts, and of the start of a text.
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix);

// The text without its final line feed, if it has one.
std::wstring WithoutLineFeed(const std::wstring& line);

// User interface family.
// Leading spaces and tabs, then trailing spaces, carriage returns, line feeds
// and tabs are removed.
std::wstring TrimUiText(const std::wstring& text);
// Splits at the first "=" and trims both parts. A line without "=" gives an
// empty key and an empty value and answers false.
bool SplitUiLine(const std::wstring& line, std::wstring& key, std::wstring& value);
// key + " = " + value + line feed.
std::wstring UiKeyLine(const std::wstring& key, const std::wstring& value);

// Engine family.
// Leading and trailing spaces are removed, unless the text holds nothing else.
std::wstring TrimEngineText(const std::wstring& text);
// "[" in column 1 and a "]" after it: the name between them, trimmed of spaces.
bool ParseEngineHeader(const std::wstring& line, std::wstring& name);
// Splits at the first "="; the value loses one trailing line feed, then one
// trailing carriage return; both parts are trimmed. False without "=".
bool SplitEngineLine(const std::wstring& line, std::wstring& key, std::wstring& value);
// "[" + name + "]" + line feed, and key + "=" + value + line feed.
std::wstring EngineHeaderLine(const std::wstring& name);
std::wstring EngineKeyLine(const std::wstring& key, const std::wstring& value);

} // namespace IniSyntax
