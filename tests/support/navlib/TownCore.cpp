/*
 * Parses a town description, writes its map, address, route and style files under the temporary
 * root, then points the configuration at the level file and opens a core on it. The files and the
 * configuration are in place before the core is made. The town counts as open only when the street
 * index is.
 */
#include "tests/support/navlib/TownCore.h"

#include "navlib/GNSDevice.h"
#include "onboardserver/OnboardServerImpl.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

TownCore::TownCore(const std::string& extraDescription,
                   const std::function<void(FixtureAddressWriter&)>& edit)
    : TownCore(Whole{}, std::string(kFixtureTownDescription) + extraDescription, edit) {}

// The constructor is private, so make_unique could not reach it.
std::unique_ptr<TownCore> TownCore::OfDescription(const std::string& description) {
    return std::unique_ptr<TownCore>(new TownCore(Whole{}, description, nullptr));
}

TownCore::TownCore(Whole, const std::string& description,
                   const std::function<void(FixtureAddressWriter&)>& edit) {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(description, town, error)) {
        // Leaves core_ null and open_ false: Index() then gives an empty pointer, and Core() must
        // not be called.
        return;
    }
    const FixtureMapWriter map(town);
    FixtureAddressWriter address(map);
    // The edit has to come before MapFiles() is taken, or its changes would not reach the written
    // folder.
    if (edit) {
        edit(address);
    }
    FixtureMapWriter::WriteFolder(root_, L"\\Maps\\Bramwick", address.MapFiles());
    WriteTownRouteData(town, root_, L"\\Maps\\Bramwick");
    mpl_writer::WriteFixtureStyles(
        root_, L"\\Maps\\Bramwick",
        {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
    root_.MakeHostFolder(L"\\Prog");
    const std::wstring levelPath = L"\\Maps\\Bramwick\\" + map.LevelFileName();
    IniTextWriter config;
    config.Set(L"Map", L"Path", levelPath);
    config.WriteTo(root_, OnboardServerImpl::kConfigurationFile);
    core_ = std::make_unique<NavLibCoreImpl>(1024, L"\\Prog\\", L"", L"");
    StreetIndexPtr index;
    if (core_->Open()) {
        core_->getStreetIndex(index);
    }
    // The server makes its street index without opening it on the map.
    if (index && !index->IsOpen()) {
        index->Open(levelPath.c_str());
    }
    open_ = index && index->IsOpen();
}

TownCore::~TownCore() {
    // Destroys the core before the shared GNSDevice instance is released; left to the members' own
    // destruction, it would go after.
    core_.reset();
    GNSDevice::releaseInstance();
}

StreetIndexPtr TownCore::Index() {
    StreetIndexPtr index;
    if (core_) {
        core_->getStreetIndex(index);
    }
    return index;
}
