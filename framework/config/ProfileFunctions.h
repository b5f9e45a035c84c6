#pragma once
// The engine side's ini access: each call opens the file, does its one read or
// write and closes it again. Calls on plain files run under one process-wide
// lock, calls on files inside mounted containers under another.
//
// A file name without a separator is taken from the program's folder. A get on
// a plain file that does not exist creates it empty. Puts rewrite the file at
// once and answer false when the value could not be stored; the file is then as
// it was and the failure is in the thread's module error record.

#include <string>

const std::wstring& GetIniString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                 const std::wstring& file, const wchar_t* defaultValue);
int GetIniInt(const wchar_t* section, const wchar_t* key, const std::wstring& file,
              int defaultValue);
float GetIniFloat(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                  float defaultValue);
double GetIniDouble(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                    double defaultValue);

bool PutIniString(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                  const std::wstring& file);
bool PutIniInt(const wchar_t* section, const wchar_t* key, int value, const std::wstring& file);
bool PutIniFloat(const wchar_t* section, const wchar_t* key, float value, const std::wstring& file);

// With inContainer, the file is read from inside the mounted containers (there
// is no put into a container); otherwise as the plain variants above.
int GetIniIntEx(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                int defaultValue, bool inContainer);
const std::wstring& GetIniStringEx(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                   const std::wstring& file, const wchar_t* defaultValue,
                                   bool inContainer);
double GetIniDoubleEx(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                      double defaultValue, bool inContainer);
