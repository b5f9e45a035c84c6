#pragma once
// One section of the driver's settings file: typed reads and writes of its keys through
// the process-wide profile manager, bound to one ini file by a counted reference. Derived
// classes hold the values as members, read them with their defaults (Load), write them
// (Save), copy them into a working copy (Assign) and take an edited copy back key by key
// (ApplyChanged).

#include <string>

class PreferenceSection {
public:
    explicit PreferenceSection(const std::wstring& sectionName);
    virtual ~PreferenceSection();
    // A copy takes a reference of its own on the file: derived classes copy through Assign.
    PreferenceSection(const PreferenceSection&) = delete;
    PreferenceSection& operator=(const PreferenceSection&) = delete;

    // Takes the other section's name and binds this one to the other's file.
    virtual void CopyFrom(const PreferenceSection& other);
    // Binds the section to the file, opened and read at once; the same path again takes no
    // second reference. The path is kept even when the file cannot be opened.
    virtual void SetFile(const std::wstring& path);
    virtual void Load() = 0;
    virtual void Save() = 0;

    virtual float ReadFloat(const std::wstring& key, float defaultValue);
    virtual int ReadInt(const std::wstring& key, int defaultValue);
    virtual bool ReadBool(const std::wstring& key, bool defaultValue);
    virtual std::wstring ReadString(const std::wstring& key, const std::wstring& defaultValue);
    virtual void WriteFloat(const std::wstring& key, float value);
    virtual void WriteInt(const std::wstring& key, int value);
    virtual void WriteBool(const std::wstring& key, bool value);
    virtual void WriteString(const std::wstring& key, const std::wstring& value);

    // Writes the file's pending changes to disk now.
    void Flush();

    const std::wstring& GetSectionName() const { return sectionName_; }
    void SetSectionName(const std::wstring& name) { sectionName_ = name; }
    const std::wstring& GetPath() const { return path_; }
    // False while unbound or when the bound file could not be opened: writes are then lost.
    bool IsFileOpen() const { return fileOpen_; }

protected:
    // The steps of ApplyChanged: when the edited value differs, it is copied into the member
    // and written under the key at once. Each answers whether it differed.
    bool Apply(const wchar_t* key, int& member, int edited);
    bool Apply(const wchar_t* key, bool& member, bool edited);
    bool Apply(const wchar_t* key, float& member, float edited);
    bool Apply(const wchar_t* key, std::wstring& member, const std::wstring& edited);

    // The end of every ApplyChanged: whether anything differed, except that a file that
    // failed to open makes it false (the values are taken all the same) and is reported in
    // the thread's module error record, so that an edit is never shown as saved when it was
    // not.
    bool AppliedResult(bool changed) const;

private:
    void Release();

    std::wstring sectionName_;
    std::wstring path_;
    bool fileOpen_ = false;
};
