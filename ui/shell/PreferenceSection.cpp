/*
 * Ties a derived section to one file and one section name, and sends its reads and writes to the
 * shared profile manager with both. SetFile takes the reference on the file and the destructor
 * gives it back. Edits come in through Apply, one key at a time, and AppliedResult turns the
 * outcome into the caller's answer. The section name is used afresh at each access, so a derived
 * class can change it between reads.
 */
#include "ui/shell/PreferenceSection.h"

#include "framework/config/CProfileManager.h"
#include "framework/config/ProfileErrors.h"

PreferenceSection::PreferenceSection(const std::wstring& sectionName) : sectionName_(sectionName) {}

PreferenceSection::~PreferenceSection() {
    Release();
}

// Only a reference this section holds is dropped: a file that failed to open here may be
// open for another section, whose reference must stay.
void PreferenceSection::Release() {
    if (fileOpen_)
        CProfileManager::GetInstance()->CloseFile(path_);
    fileOpen_ = false;
}

void PreferenceSection::CopyFrom(const PreferenceSection& other) {
    if (&other == this)
        return;
    sectionName_ = other.sectionName_;
    // A virtual call: a section that holds nested sections rebinds them too, as
    // RoutingOptionsSection does.
    SetFile(other.path_);
}

void PreferenceSection::SetFile(const std::wstring& path) {
    // This also means a path that failed to open is not tried again until another path has been
    // set.
    if (path == path_)
        return;
    // Release closes the file by path_, so it must run before the new path is stored.
    Release();
    path_ = path;
    fileOpen_ = !path_.empty() && CProfileManager::GetInstance()->OpenFile(path_, true);
}

float PreferenceSection::ReadFloat(const std::wstring& key, float defaultValue) {
    return static_cast<float>(
        CProfileManager::GetInstance()->ReadDouble(path_, sectionName_, key, defaultValue));
}

int PreferenceSection::ReadInt(const std::wstring& key, int defaultValue) {
    return CProfileManager::GetInstance()->ReadInt(path_, sectionName_, key, defaultValue);
}

bool PreferenceSection::ReadBool(const std::wstring& key, bool defaultValue) {
    // Any number but 0 counts as true, so a stored 2 reads as true and WriteBool would put back 1.
    return ReadInt(key, defaultValue ? 1 : 0) != 0;
}

std::wstring PreferenceSection::ReadString(const std::wstring& key,
                                           const std::wstring& defaultValue) {
    return CProfileManager::GetInstance()->ReadString(path_, sectionName_, key, defaultValue);
}

void PreferenceSection::WriteFloat(const std::wstring& key, float value) {
    CProfileManager::GetInstance()->WriteDouble(path_, sectionName_, key, value);
}

void PreferenceSection::WriteInt(const std::wstring& key, int value) {
    CProfileManager::GetInstance()->WriteInt(path_, sectionName_, key, value);
}

void PreferenceSection::WriteBool(const std::wstring& key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

void PreferenceSection::WriteString(const std::wstring& key, const std::wstring& value) {
    CProfileManager::GetInstance()->WriteString(path_, sectionName_, key, value);
}

void PreferenceSection::Flush() {
    if (fileOpen_)
        CProfileManager::GetInstance()->FlushFile(path_);
}

bool PreferenceSection::Apply(const wchar_t* key, int& member, int edited) {
    if (member == edited)
        return false;
    member = edited;
    WriteInt(key, edited);
    return true;
}

bool PreferenceSection::Apply(const wchar_t* key, bool& member, bool edited) {
    if (member == edited)
        return false;
    member = edited;
    WriteBool(key, edited);
    return true;
}

bool PreferenceSection::Apply(const wchar_t* key, float& member, float edited) {
    // The comparison is exact, with no tolerance: 1.0 against 0.999 is a change and gets written.
    if (!(member != edited))
        return false;
    member = edited;
    WriteFloat(key, edited);
    return true;
}

bool PreferenceSection::Apply(const wchar_t* key, std::wstring& member,
                              const std::wstring& edited) {
    if (member == edited)
        return false;
    member = edited;
    WriteString(key, edited);
    return true;
}

bool PreferenceSection::AppliedResult(bool changed) const {
    // No change gives false whether or not the file is open; only a real change without an open
    // file reaches the report.
    if (!changed || fileOpen_)
        return changed;
    ProfileError::Report(ProfileError::kOpenFailed, path_, 0);
    return false;
}
