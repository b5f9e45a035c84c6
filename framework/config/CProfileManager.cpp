#include "framework/config/CProfileManager.h"

#include "framework/config/CIniFile.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"
#include "platform/crt/WideText.h"

#include <algorithm>

namespace {

// "%f" of the largest double: sign, 309 digits, the point and 6 decimals.
constexpr size_t kDoubleTextLength = 320;
constexpr size_t kIntTextLength = 16;

CountedCriticalSection& ProfileLock() {
    static CountedCriticalSection lock;
    return lock;
}

CProfileManager::Pointer& Instance() {
    static CProfileManager::Pointer instance;
    return instance;
}

std::wstring Bracketed(const std::wstring& section) {
    return L"[" + section + L"]";
}

} // namespace

CProfileManager::Pointer CProfileManager::GetInstance() {
    // Under the lock, so that two first calls on two threads make one manager.
    CriticalSectionGuard guard(ProfileLock());
    Pointer& instance = Instance();
    if (!instance)
        instance = Pointer(new CProfileManager);
    return instance;
}

CProfileManager::~CProfileManager() {
    CriticalSectionGuard guard(ProfileLock());
    for (CIniFile* file : files_)
        delete file; // each flushes its pending changes
    files_.clear();
}

CIniFile* CProfileManager::Find(const std::wstring& path) {
    for (CIniFile* file : files_) {
        if (file->GetPath() == path)
            return file;
    }
    return nullptr;
}

bool CProfileManager::OpenFile(const std::wstring& path, bool readWholeFile) {
    CriticalSectionGuard guard(ProfileLock());
    if (CIniFile* open = Find(path)) {
        open->AddRef();
        return true;
    }
    CIniFile* file = new CIniFile(path);
    if (!file->IsOpen()) {
        delete file;
        return false;
    }
    TraceHook(L"Open File: %s\n", path.c_str());
    if (readWholeFile)
        file->LoadAll();
    files_.push_back(file);
    return true;
}

void CProfileManager::CloseFile(const std::wstring& path) {
    CriticalSectionGuard guard(ProfileLock());
    CIniFile* file = Find(path);
    if (file == nullptr)
        return;
    file->Release();
    if (file->IsOpen())
        return;
    delete file;
    files_.erase(std::find(files_.begin(), files_.end(), file));
    TraceHook(L"Close File: %s\n", path.c_str());
}

void CProfileManager::FlushFile(const std::wstring& path) {
    CriticalSectionGuard guard(ProfileLock());
    if (CIniFile* file = Find(path))
        file->Flush();
}

double CProfileManager::ReadDouble(const std::wstring& path, const std::wstring& section,
                                   const std::wstring& key, double defaultValue) {
    CriticalSectionGuard guard(ProfileLock());
    CIniFile* file = Find(path);
    std::wstring text;
    if (file == nullptr || !file->Read(Bracketed(section), key, text))
        return defaultValue;
    double value = 0;
    return WideScan(text.c_str(), L"%lf", &value) == 1 ? value : defaultValue;
}

int CProfileManager::ReadInt(const std::wstring& path, const std::wstring& section,
                             const std::wstring& key, int defaultValue) {
    CriticalSectionGuard guard(ProfileLock());
    CIniFile* file = Find(path);
    std::wstring text;
    if (file == nullptr || !file->Read(Bracketed(section), key, text))
        return defaultValue;
    int value = 0;
    return WideScan(text.c_str(), L"%d", &value) == 1 ? value : defaultValue;
}

std::wstring CProfileManager::ReadString(const std::wstring& path, const std::wstring& section,
                                         const std::wstring& key,
                                         const std::wstring& defaultValue) {
    CriticalSectionGuard guard(ProfileLock());
    CIniFile* file = Find(path);
    std::wstring text;
    if (file == nullptr || !file->Read(Bracketed(section), key, text))
        return defaultValue;
    return text;
}

void CProfileManager::WriteDouble(const std::wstring& path, const std::wstring& section,
                                  const std::wstring& key, double value) {
    wchar_t text[kDoubleTextLength];
    WideFormat(text, kDoubleTextLength, L"%f", value);
    WriteString(path, section, key, text);
}

void CProfileManager::WriteInt(const std::wstring& path, const std::wstring& section,
                               const std::wstring& key, int value) {
    wchar_t text[kIntTextLength];
    WideFormat(text, kIntTextLength, L"%d", value);
    WriteString(path, section, key, text);
}

void CProfileManager::WriteString(const std::wstring& path, const std::wstring& section,
                                  const std::wstring& key, const std::wstring& value) {
    CriticalSectionGuard guard(ProfileLock());
    if (CIniFile* file = Find(path))
        file->Write(Bracketed(section), key, value);
}

void CProfileManager::LoadSection(const std::wstring& path, const std::wstring& section) {
    CriticalSectionGuard guard(ProfileLock());
    if (CIniFile* file = Find(path))
        file->LoadSection(Bracketed(section));
}
