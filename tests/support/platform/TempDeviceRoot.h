#pragma once
// A fresh temporary host folder as the device root for the lifetime of the object:
// the previous root comes back and the folder is removed at the end.

#include "tools/writers/DeviceFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TempDeviceRoot : public DeviceFiles {
public:
    TempDeviceRoot();
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    // The host folder that stands for "\".
    const std::string& Root() const { return root_; }
    // The host path of a device path (as platform::ResolveDevicePath).
    std::string HostPath(const std::wstring& devicePath) const;

    // Writes the bytes to the file, creating missing folders on the way (new names as
    // written). Text is written byte for byte, without any line-end change.
    void WriteHostFile(const std::wstring& devicePath, std::string_view bytes) const override;
    using DeviceFiles::WriteHostFile;
    // The file's bytes; empty when it does not exist.
    std::string ReadHostFile(const std::wstring& devicePath) const;
    bool HostFileExists(const std::wstring& devicePath) const;
    void MakeHostFolder(const std::wstring& devicePath) const;

private:
    std::string root_;
    std::string previousRoot_;
};
