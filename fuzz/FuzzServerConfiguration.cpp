// Reads the bytes as the server's configuration "\Windows\Quorin.ini" the way the server
// reads it: the map to open ([Map] Path) and the folder whose maps it lists ([Map]
// DatabaseFolder). One server (started once) works on a device holding a map with route
// data, a map without and a folder that is no map.
#include "fuzz/FuzzInputs.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/DatabaseList.h"
#include "onboardserver/OnboardServerImpl.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const OnboardServerPtr server = [] {
        const FixtureTown town = fuzzinputs::Town();
        const FixtureMapWriter map(town);
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
        map.WriteFolder(root, L"\\Maps\\Aldham");
        root.WriteHostFile(L"\\Maps\\Notes\\readme.txt", "not a map");
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        MapDatasetPtr datasets;
        CreateDatasets(datasets, cache);
        return CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets),
                                    datasets);
    }();
    if (!server)
        return 0;
    root.WriteHostFile(OnboardServerImpl::kConfigurationFile,
                       std::string_view(reinterpret_cast<const char*>(data), size));
    server->OpenMap(nullptr);
    DatabaseListPtr list;
    server->GetDatabaseList(list, true);
    return 0;
}
