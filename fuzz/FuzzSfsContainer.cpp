// Mounts arbitrary bytes as a container and reads every file in it. The first input
// byte chooses the read mode, whether magic, version and checksum are made right (so
// that the fuzzer gets past the header), and whether the rest is the container itself
// or patches (2-byte offset, value) to a good container of several block forms; bits 3-4
// choose the sector or page reads and bits 5-7 the sector size. Files are read by name and
// through the directory itself.
#include "framework/storage/ListContainerFiles.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFormat.h"
#include "framework/storage/detail/SfsLayer.h"
#include "framework/storage/detail/SfsLock.h"
#include "platform/files/Files.h"
#include "tests/support/framework/SfsSampleData.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const bool ready = [] {
        SfsSetCacheSize(0, 65536);
        return SfsInit();
    }();
    static std::uint32_t sectorSize = 0;
    if (!ready || size < 1) {
        return 0;
    }
    static const std::vector<std::uint8_t> good = [] {
        SfsContainerWriter w;
        w.Add(L"a.txt", SfsSampleData::Text(40000, 1));
        w.Add(L"Dir\\b.bin", SfsSampleData::Runs(30000, 2));
        w.SetBlockForm(0, SfsContainerWriter::Form::Lzss);
        w.SetBlockForm(1, SfsContainerWriter::Form::DeflateDynamic);
        return w.Build().bytes;
    }();
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 4) != 0) {
        bytes = good;
        for (std::size_t i = 1; i + 3 <= size; i += 3) {
            bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = data[i + 2];
        }
    }
    if ((data[0] & 1) != 0 && bytes.size() >= SfsFormat::HeaderSize) {
        std::memcpy(bytes.data() + SfsFormat::MagicOffset, SfsFormat::Magic, 4);
        SfsFormat::WriteLe32(bytes.data() + SfsFormat::VersionOffset, SfsFormat::Version);
        SfsContainerWriter::FixChecksum(bytes);
    }
    root.WriteHostFile(L"\\Maps\\fuzz.sfs", bytes);
    SfsCheckContainer(L"\\Maps\\fuzz.sfs");
    static const std::uint32_t sectorSizes[] = {0, 512, 1000, 4096, 8192, 16384, 65536, 3};
    sectorSize = sectorSizes[data[0] >> 5 & 7];
    {
        SfsLayer& layer = SfsLayer::Get();
        SfsLock lock(layer.lock);
        layer.sectorSizeOf = [](const std::wstring&) { return sectorSize; };
    }
    const std::uint32_t mode = (data[0] & 2) ? 3 : (data[0] >> 3 & 3);
    if (!SfsMountContainer(L"\\Maps\\fuzz.sfs", L"\\Maps", GENERIC_READ, FILE_SHARE_READ, mode)) {
        return 0;
    }
    std::vector<std::wstring> names;
    ListContainerFiles(L"\\Maps\\fuzz.sfs", names);
    std::vector<std::uint8_t> buffer(40000);
    for (const std::wstring& name : names) {
        const HANDLE h = SfsOpen((L"\\Maps\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
        std::uint32_t got = 0;
        while (h != INVALID_HANDLE_VALUE && SfsRead(h, buffer.data(), 40000, &got, nullptr) &&
               got > 0) {
        }
        SfsClose(h);
    }
    std::vector<SfsEntryInfo> entries;
    if (SfsListEntries(L"\\Maps\\fuzz.sfs", entries)) {
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const HANDLE h = SfsOpenEntry(L"\\Maps\\fuzz.sfs", i, GENERIC_READ, FILE_SHARE_READ);
            std::uint32_t got = 0;
            while (h != INVALID_HANDLE_VALUE && SfsRead(h, buffer.data(), 40000, &got, nullptr) &&
                   got > 0) {
            }
            SfsClose(h);
        }
    }
    SfsUnmountContainer(L"\\Maps\\fuzz.sfs");
    return 0;
}
