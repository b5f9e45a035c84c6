/*
 * Derives the routing, level and TMC paths from one chosen map path and keeps the choice in an ini
 * file. Construction passes the stored choice through setMapFile(), the same check a new choice
 * gets. A single map container serves as its own routing and level file, while a database folder
 * is searched for them. The dialog methods just obtain a path: chooseMapFile() hands it to
 * setMapFile(), and chooseSoundFolder() writes it to the ini file and reads it back.
 */
#include "navlib/DataFolderSettings.h"

#include "framework/config/FileDialog.h"
#include "framework/config/FolderDiscovery.h"
#include "framework/config/ProfileFunctions.h"
#include "framework/config/ResolveInProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/user/FileDialog.h"

#include <cwchar>
#include <cwctype>
#include <new>

namespace {

constexpr wchar_t kDbSection[] = L"DB";
constexpr wchar_t kFileNameKey[] = L"FileName";
constexpr wchar_t kSoundsSection[] = L"Sounds";
constexpr wchar_t kPathKey[] = L"Path";

// The first file matching "*.<extension>" in the folder, as folder + "\" + name; empty when
// there is none.
std::wstring FirstFile(const std::wstring& folder, const wchar_t* extension) {
    // FindFirstFileW yields the bare name, so the folder is put back in front of it. With several
    // matches the one the file system lists first is taken.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*." + extension).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return {};
    }
    FindClose(find);
    return folder + L"\\" + data.cFileName;
}

} // namespace

DataFolderSettings::DataFolderSettings(const std::wstring& settingsFile,
                                       const std::wstring& gpsSettingsPath)
    : settingsFile_(settingsFile),
      gpsSettingsPath_(gpsSettingsPath.empty() ? ResolveInProgramFolder(kGpsSettingsName)
                                               : gpsSettingsPath) {
    Load();
}

DataFolderSettingsPtr CreateDataFolderSettings(const std::wstring& settingsFile) {
    return DataFolderSettingsPtr(new (std::nothrow) DataFolderSettings(settingsFile, L""));
}

DataFolderSettingsPtr CreateDataFolderSettings(const std::wstring& settingsFile,
                                               const std::wstring& gpsSettingsPath) {
    return DataFolderSettingsPtr(new (std::nothrow)
                                     DataFolderSettings(settingsFile, gpsSettingsPath));
}

void DataFolderSettings::Load() {
    std::wstring path;
    GetIniString(path, kDbSection, kFileNameKey, settingsFile_, L"");
    // Empty text, the default for a missing key, is refused and leaves the paths empty. An
    // accepted path is written straight back to the settings file.
    setMapFile(path.c_str());
    GetIniString(soundFolder_, kSoundsSection, kPathKey, settingsFile_, L"");
    value_ = 0;
}

bool DataFolderSettings::ApplyMapFile(const std::wstring& path) {
    mapFile_ = path;
    const std::size_t cut = path.find_last_of(L"\\/");
    // The cut keeps the separator: "D:\nav\eu.map" gives "D:\nav\", and a bare file name gives an
    // empty folder.
    mapFolder_ = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    levelFilePath_ = routingDataPath_ = mapFile_;
    mapPath_ = path;
    tmcDataPath_ = mapFolder_;
    return true;
}

bool DataFolderSettings::setMapFile(const wchar_t* path) {
    if (path == nullptr || *path == 0) {
        return false;
    }
    mapPath_ = path;
    if (IsMapFile(mapPath_, true)) {
        if (!ApplyMapFile(mapPath_)) {
            return false;
        }
        // The derived paths are already in place here, so a false from this write does not undo
        // them.
        return PutIniString(kDbSection, kFileNameKey, mapPath_.c_str(), settingsFile_);
    }
    std::wstring folder = mapPath_;
    // The sub-folders are appended with their own separator, so a trailing one is dropped:
    // "D:\db\" becomes "D:\db". A lone "\" becomes empty and is refused below.
    if (folder.back() == L'\\' || folder.back() == L'/') {
        folder.pop_back();
    }
    if (folder.empty() || LacksVovOrMaps(folder)) {
        return false;
    }
    mapPath_ = folder;
    PutIniString(kDbSection, kFileNameKey, mapPath_.c_str(), settingsFile_);
    // A folder without a matching file is still accepted; the path concerned is then empty.
    routingDataPath_ = FirstFile(folder + L"/vov", L"rd");
    levelFilePath_ = FirstFile(folder + L"/maps", L"lvl");
    tmcDataPath_ = folder + L"/tmc";
    return true;
}

// Unlike setMapFile() this does not write the settings file, so the next load brings back the
// stored choice.
bool DataFolderSettings::setDatabaseFolder(const wchar_t* path) {
    if (path == nullptr || *path == 0) {
        return false;
    }
    selectedMapFile_ = path;
    if (!IsMapFile(selectedMapFile_, true)) {
        return false;
    }
    return ApplyMapFile(selectedMapFile_);
}

void DataFolderSettings::setValue(std::uint32_t value) {
    value_ = value;
}

bool DataFolderSettings::chooseMapFile() {
    wchar_t file[MAX_PATH] = {};
    // "Maps" and its patterns, each ended by a zero, and the zero that ends the list.
    static constexpr wchar_t kFilter[] = L"Maps \0*.map;*.lvl\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = nullptr; // the layer's dialog stands alone, over every window
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = L"Please select .map or .lvl file.";
    dialog.Flags = 6;
    if (!GetOpenFileNameW(&dialog)) {
        return false;
    }
    std::wstring chosen = file;
    std::wstring folded = chosen;
    for (wchar_t& c : folded) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    // Map containers are named in any letter case on the storage card.
    if (folded.find(L".map") == std::wstring::npos) {
        // A level file: the database folder is two levels above it.
        const wchar_t separator = chosen.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
        const std::size_t last = chosen.rfind(separator);
        // The test for 0 keeps last - 1 from wrapping around. In "D:\db\maps\a.lvl" the separators
        // found are at 10 and 5, and erasing from 5 leaves "D:\db". With fewer than two separators
        // the path stays whole and setMapFile() decides.
        const std::size_t second = last == std::wstring::npos || last == 0
                                       ? std::wstring::npos
                                       : chosen.rfind(separator, last - 1);
        if (second != std::wstring::npos) {
            chosen.erase(second);
        }
    }
    return setMapFile(chosen.c_str());
}

const wchar_t* DataFolderSettings::chooseSoundFolder() {
    if (soundFolder_.empty()) {
        FileDialog dialog(nullptr, L"Please select folder that contains \"SENTENCES.SRC\" file.",
                          nullptr);
        if (dialog.Show()) {
            PutIniString(kSoundsSection, kPathKey, dialog.GetFileName(), settingsFile_);
        }
    }
    // Read back even when no dialog was shown, so a folder changed in the file since loading is
    // picked up. After a cancelled dialog the file is unchanged.
    GetIniString(soundFolder_, kSoundsSection, kPathKey, settingsFile_, L"");
    return soundFolder_.c_str();
}

bool DataFolderSettings::isDatabaseFolder() const {
    return IsDatabaseFolder(mapPath_);
}
