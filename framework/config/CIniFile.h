#pragma once
// One ini file of the user interface: kept open for reading, read by scanning
// with a cache of what was found, written in memory, and rewritten once on its
// last release or an explicit flush by merging the changes into the file's text.
//
// The object takes no lock: its owner, the profile manager, serialises every call.

#include "framework/config/detail/IniSection.h"
#include "framework/core/EventPublisher.h"
struct WFILE; // a text stream of platform/crt/WideFile.h

#include <cstdint>
#include <string>
#include <vector>

class AtomicRewrite;

class CIniFile {
public:
    explicit CIniFile(const std::wstring& path);
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    bool AddRef();
    // The last release writes the pending changes and closes the file; when they
    // cannot be written, the file stays open with them.
    void Release();
    bool IsOpen() const { return file_ != nullptr; }
    const std::wstring& GetPath() const { return path_; }

    // The section is the header text with its brackets.
    bool Read(const std::wstring& section, const std::wstring& key, std::wstring& value);
    bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Rewrites the file when changes are pending. A failure leaves the file as it
    // was, keeps the changes for a later flush and is reported in the thread's
    // module error record.
    void Flush();
    void LoadAll();
    void LoadSection(const std::wstring& section);

private:
    bool Open();
    void Close();
    IniSection* FindCachedSection(const std::wstring& section);
    void Merge(std::vector<IniSection>& pending, AtomicRewrite& out);

    vexo::EventPublisher<> publisher_; // no event is fired on it
    std::wstring path_;
    WFILE* file_;
    std::int32_t refCount_;
    std::vector<IniSection> sections_;
    bool dirty_;
};
