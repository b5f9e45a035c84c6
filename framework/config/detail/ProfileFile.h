#pragma once
// One plain ini file of the engine side, for the length of one locked call:
// every get scans the file from its start, every put rewrites it at once.
// Written lines are "[name]" and "key=value", without blanks.

struct WFILE; // a text stream of platform/crt/WideFile.h

#include <string>

class ProfileFile {
public:
    // A file name without a separator is taken from the program's folder.
    ProfileFile(const std::wstring& file, const std::wstring& section);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    int GetInt(const wchar_t* key, int defaultValue);
    void GetString(std::wstring& out, const wchar_t* key, const wchar_t* defaultValue);
    // False when the value could not be stored; the file is then as it was and
    // the failure is in the thread's module error record.
    bool PutString(const wchar_t* key, const std::wstring& value);
    bool PutInt(const wchar_t* key, int value);

    const std::wstring& GetPath() const { return path_; }

private:
    bool Open();
    bool Find(const wchar_t* key, std::wstring& value);

    std::wstring section_;
    std::wstring path_;
    WFILE* file_;
};
