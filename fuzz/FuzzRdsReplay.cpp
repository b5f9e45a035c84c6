// Replays the bytes as a received RDS log through the RDS data source: its worker reads them
// in blocks, assembles the lines across the blocks' ends, hands the groups to a message
// store and logs the lines that are no group. The target waits for the replay's end.
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "traffic/RDSDataSource.h"
#include "traffic/TMCMessageStore.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\rds.log", std::string_view(reinterpret_cast<const char*>(data), size));
    TMCMessageStore store;
    RDSDataSource source(store);
    source.SetLogPath(L"\\rds.out");
    source.setLogMask(RDSDataSource::kLogGroups | RDSDataSource::kLogBadLines);
    if (source.openReplayFile(L"\\rds.log")) {
        while (source.GetStatus() != RDSDataSource::kReplayEnded)
            Sleep(0);
    }
    source.Close();
    store.GetMessages();
    return 0;
}
