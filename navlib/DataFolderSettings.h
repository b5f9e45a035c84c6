#pragma once
// Where the map data live: the chosen map database (a folder with the sub-folders "vov",
// "maps" and "tmc", or a single ".map" container), the paths derived from it (routing data,
// level file, TMC data), the folder of the voice prompts and the GPS settings file. The
// choice is kept in the navigation library's settings file: [DB] FileName and [Sounds] Path.
//
// The text getters answer the object's own strings, valid until the field changes.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>
#include <string>

class DataFolderSettings {
public:
    static constexpr const wchar_t* kGpsSettingsName = L"duzed.ini";

    // Loads the settings from the file; the GPS settings path is the given one, or
    // "duzed.ini" in the program folder when it is empty.
    DataFolderSettings(const std::wstring& settingsFile, const std::wstring& gpsSettingsPath);
    virtual ~DataFolderSettings() = default;
    DataFolderSettings(const DataFolderSettings&) = delete;
    DataFolderSettings& operator=(const DataFolderSettings&) = delete;

    // The file-open dialog for a ".map" or ".lvl" file; a level file in the "maps" folder of
    // a database selects the database folder. False when cancelled or not a map.
    virtual bool chooseMapFile();
    // A ".map" container, or a database folder that holds "vov" and "maps": the derived paths
    // follow and [DB] FileName is written. False for anything else; the map path then holds
    // the rejected text and the derived paths keep their values.
    virtual bool setMapFile(const wchar_t* path);
    // Records the ".map" path as the selected map file and applies it when it is one.
    virtual bool setDatabaseFolder(const wchar_t* path);
    virtual void setValue(std::uint32_t value);
    virtual const wchar_t* getMapPath() const { return mapPath_.c_str(); }
    virtual const wchar_t* getSelectedMapFile() const { return selectedMapFile_.c_str(); }
    virtual const wchar_t* getRoutingDataPath() const { return routingDataPath_.c_str(); }
    virtual const wchar_t* getLevelFilePath() const { return levelFilePath_.c_str(); }
    virtual const wchar_t* getTmcDataPath() const { return tmcDataPath_.c_str(); }
    virtual const wchar_t* getSettingsFilePath() const { return settingsFile_.c_str(); }
    // The voice prompt folder; while none is set, the folder dialog asks for one and
    // [Sounds] Path keeps it.
    virtual const wchar_t* chooseSoundFolder();
    virtual const wchar_t* getGpsSettingsPath() const { return gpsSettingsPath_.c_str(); }
    virtual std::uint32_t getValue() const { return value_; }
    // "vov", "db" and "maps" all exist below the map path.
    virtual bool isDatabaseFolder() const;

private:
    void Load();
    bool ApplyMapFile(const std::wstring& path);

    std::wstring settingsFile_;
    std::wstring mapPath_;
    std::wstring selectedMapFile_;
    std::wstring routingDataPath_;
    std::wstring levelFilePath_;
    std::wstring tmcDataPath_;
    std::wstring soundFolder_;
    std::wstring gpsSettingsPath_;
    std::wstring mapFolder_; // with its trailing separator
    std::wstring mapFile_;
    std::uint32_t value_ = 0;
};

using DataFolderSettingsPtr = vexo::RefCntPtr<DataFolderSettings, vexo::MTModel>;

// Empty when the object cannot be allocated.
DataFolderSettingsPtr CreateDataFolderSettings(const std::wstring& settingsFile);
DataFolderSettingsPtr CreateDataFolderSettings(const std::wstring& settingsFile,
                                               const std::wstring& gpsSettingsPath);
