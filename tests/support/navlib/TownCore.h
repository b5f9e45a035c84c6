#pragma once
// The fixture town with its address data, routing data and styles under a temporary device
// root, and a facade opened on it whose street index is open: what the targets, the stored
// targets and the route files work on. extraDescription adds statements to the town.

#include "navlib/NavLibCoreImpl.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <functional>
#include <memory>
#include <string>

class FixtureAddressWriter;

class TownCore {
public:
    static constexpr const wchar_t* kLevelPath = L"\\Maps\\Bramwick\\Bramwick.lvl";

    explicit TownCore(const std::string& extraDescription = std::string(),
                      const std::function<void(FixtureAddressWriter&)>& edit = nullptr);
    // A town of a whole description (as tools/mapmake reads one) instead of the fixture
    // town; its level file is folder's with the map's name.
    static std::unique_ptr<TownCore> OfDescription(const std::string& description);
    ~TownCore();
    TownCore(const TownCore&) = delete;
    TownCore& operator=(const TownCore&) = delete;

    // False when the town could not be written or the facade did not open on it.
    bool IsOpen() const { return open_; }
    NavLibCoreImpl& Core() { return *core_; }
    StreetIndexPtr Index();
    const TempDeviceRoot& Root() const { return root_; }

private:
    struct Whole {};
    TownCore(Whole, const std::string& description,
             const std::function<void(FixtureAddressWriter&)>& edit);

    TempDeviceRoot root_;
    std::unique_ptr<NavLibCoreImpl> core_;
    bool open_ = false;
};
