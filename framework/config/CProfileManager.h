#pragma once
// The process-wide access to the user interface's ini files. Each distinct path
// is opened once as a CIniFile, shared by every caller and counted; reads and
// writes name the file by its path. Every operation runs under one global lock,
// so any thread may call the manager.

#include "framework/core/ConnectionList.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/SharedPtr.h"

#include <string>
#include <vector>

class CIniFile;

class CProfileManager {
public:
    // Callers on several threads hold copies, so the count is interlocked.
    using Pointer = SharedPtr<CProfileManager, vexo::MTModel>;

    static Pointer GetInstance();
    ~CProfileManager();
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Opens the file, creating it empty when it does not exist; a file already
    // open gets one more reference. False when it can neither be read nor created.
    bool OpenFile(const std::wstring& path, bool readWholeFile);
    // Drops one reference; the last one writes the pending changes and closes it.
    void CloseFile(const std::wstring& path);
    // Writes the pending changes now. A failed rewrite leaves the file as it was
    // and is reported in the thread's module error record.
    void FlushFile(const std::wstring& path);

    // Sections are bare names; reads answer the default when the file is not
    // open here, the key is missing or its text does not convert.
    double ReadDouble(const std::wstring& path, const std::wstring& section,
                      const std::wstring& key, double defaultValue);
    int ReadInt(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                int defaultValue);
    std::wstring ReadString(const std::wstring& path, const std::wstring& section,
                            const std::wstring& key, const std::wstring& defaultValue);
    // Writes reach the disk at the next flush; to a file not open here, nothing.
    void WriteDouble(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                     double value);
    void WriteInt(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                  int value);
    void WriteString(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                     const std::wstring& value);
    void LoadSection(const std::wstring& path, const std::wstring& section);

private:
    CProfileManager() = default;
    // The open file of exactly this path (case and separators count), or null.
    CIniFile* Find(const std::wstring& path);

    vexo::ConnectionList subscriber_;  // nothing connects through it
    vexo::EventPublisher<> publisher_; // no event is fired on it
    std::vector<CIniFile*> files_;
};
