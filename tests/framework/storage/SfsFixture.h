#pragma once
// Shared set-up of the container tests: a temporary device root, a container written
// by the writer at \Storage Card\Maps\map.sfs, and helpers for reading and errors.

#include "framework/core/ErrorInfo.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsErrors.h"
#include "platform/files/Files.h"
#include "tests/support/framework/SfsLayerLeftovers.h"
#include "tests/support/framework/SfsSampleData.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sfstest {

using Bytes = std::vector<std::uint8_t>;
using Form = SfsContainerWriter::Form;

inline const wchar_t* const ContainerPath = L"\\Storage Card\\Maps\\map.sfs";
inline const wchar_t* const MountPoint = L"\\Storage Card\\Maps";

// The calling thread's last container error, 0 when there is none.
inline std::int32_t LastSfsError() {
    IErrorInfo* info = GetThreadErrorInfo();
    if (info == nullptr || info->GetModuleId() != 15) {
        return 0;
    }
    return static_cast<std::int32_t>(info->GetErrorCode());
}

inline void ClearError() {
    ReportModuleError(0, 0, 0, L"", L"", 0);
}

// Files of a typical container: larger than a block, exactly a block, small, empty.
inline SfsContainerWriter SampleWriter() {
    SfsContainerWriter w;
    w.Add(L"MapInfo.txt", SfsSampleData::Text(700, 1));
    w.Add(L"Level0\\Streets.rid", SfsSampleData::Text(80000, 2));
    w.Add(L"Level0\\Streets.dat", SfsSampleData::Random(32768, 3));
    w.Add(L"runs.bin", SfsSampleData::Runs(40000, 4));
    w.Add(L"empty.txt", {});
    return w;
}

inline Bytes SampleFile(const std::wstring& name) {
    if (name == L"MapInfo.txt")
        return SfsSampleData::Text(700, 1);
    if (name == L"Level0\\Streets.rid")
        return SfsSampleData::Text(80000, 2);
    if (name == L"Level0\\Streets.dat")
        return SfsSampleData::Random(32768, 3);
    if (name == L"runs.bin")
        return SfsSampleData::Runs(40000, 4);
    return {};
}

inline const wchar_t* const SampleNames[] = {L"MapInfo.txt", L"Level0\\Streets.rid",
                                             L"Level0\\Streets.dat", L"runs.bin", L"empty.txt"};

inline std::wstring InMaps(const std::wstring& name) {
    return std::wstring(MountPoint) + L"\\" + name;
}

inline HANDLE OpenRead(const std::wstring& path, std::uint32_t share = FILE_SHARE_READ) {
    return SfsOpen(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Reads to the end in chunks of `chunk` bytes.
inline Bytes ReadAll(HANDLE h, std::uint32_t chunk) {
    Bytes all;
    Bytes buffer(chunk);
    for (;;) {
        std::uint32_t got = 0;
        if (!SfsRead(h, buffer.data(), chunk, &got, nullptr)) {
            ADD_FAILURE() << "read failed with " << LastSfsError();
            break;
        }
        if (got == 0) {
            break;
        }
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    return all;
}

class SfsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SfsInit()); }
    // Mounts and open files of the test go before its device root does.
    void TearDown() override { ClearSfsLeftovers(); }

    void WriteContainer(const SfsContainerWriter::Image& image,
                        const std::wstring& path = ContainerPath) {
        root.WriteHostFile(path, image.bytes);
    }

    bool MountSample(const SfsContainerWriter::Image& image) {
        WriteContainer(image);
        return SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, FILE_SHARE_READ, 0);
    }

    TempDeviceRoot root;
};

} // namespace sfstest
