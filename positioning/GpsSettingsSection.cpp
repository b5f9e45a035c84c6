#include "positioning/GpsSettingsSection.h"

#include <utility>

GpsSettingsSection::GpsSettingsSection(std::wstring sectionName, std::wstring fileName)
    : sectionName_(std::move(sectionName)), fileName_(std::move(fileName)) {}

void GpsSettingsSection::assign(const GpsSettingsSection& other) {
    sectionName_ = other.sectionName_;
    fileName_ = other.fileName_;
}

void GpsSettingsSection::setFile(const std::wstring& fileName) {
    fileName_ = fileName;
}
