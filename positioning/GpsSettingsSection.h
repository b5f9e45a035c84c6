#pragma once
// One section of the GPS configuration file: its section name and the file it lives in,
// read from and written to the file by the concrete sections.
// (Called IniSection in the settings' own terms; renamed because the ini cache of the
// framework already has a record of that name.)

#include <string>

class GpsSettingsSection {
public:
    GpsSettingsSection(std::wstring sectionName, std::wstring fileName);
    virtual ~GpsSettingsSection() = default;

    // Copies section and file name from the other section.
    virtual void assign(const GpsSettingsSection& other);
    virtual void setFile(const std::wstring& fileName);
    virtual void read() = 0;
    virtual void write() = 0;

    const std::wstring& sectionName() const { return sectionName_; }
    const std::wstring& fileName() const { return fileName_; }

    // The longest folder text the settings keep (259 characters and the terminator on
    // the device); longer texts are cut there.
    static constexpr std::size_t kMaxTextChars = 259;

protected:
    GpsSettingsSection(const GpsSettingsSection&) = default;
    GpsSettingsSection& operator=(const GpsSettingsSection&) = default;

    std::wstring sectionName_;
    std::wstring fileName_;
};
