/*
 * Each override records its call through Record before it does anything else; the answers are
 * fixed or come from the facade's public fields, so a test steers the code under test with the
 * fields and checks it with the list. Make builds a facade from the two Next slots and publishes
 * it in last, which the destructor takes back. The list, the slots and last belong to the process,
 * so what one test leaves there reaches the next.
 */
#include "tests/support/navlib/RecordingNavLibCore.h"

#include "platform/crt/Utf8.h"

#include <atomic>
#include <mutex>

namespace {
// Held by Record for each append. Calls() hands out the list without it, so a test reads or clears
// the list while no facade call is running.
std::mutex callsLock;
std::atomic<RecordingNavLibCore*> last{nullptr};
} // namespace

std::vector<std::string>& RecordingNavLibCore::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void RecordingNavLibCore::Record(const std::string& call) {
    std::lock_guard<std::mutex> guard(callsLock);
    Calls().push_back(call);
}

// A null budget is recorded as 0 and cannot be told from a budget of 0 in the list.
void RecordingNavLibCore::Make(NavLibCorePtr& out, const std::uint32_t* budgetKB) {
    Record("CreateNavLibCore(" + std::to_string(budgetKB != nullptr ? *budgetKB : 0) + ")");
    auto* core = new RecordingNavLibCore;
    // The slots are copied from, not emptied, so later facades start with the same objects until
    // the test clears them.
    core->mapControl = NextMapControl();
    core->logFacility = NextLogFacility();
    // Set before out takes the new facade: if that assignment frees an earlier one, its destructor
    // finds another pointer here and leaves it.
    last = core;
    out = NavLibCorePtr(core);
}

vexo::RefCntPtr<MapControlImpl, vexo::MTModel>& RecordingNavLibCore::NextMapControl() {
    static vexo::RefCntPtr<MapControlImpl, vexo::MTModel> next;
    return next;
}

vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel>& RecordingNavLibCore::NextLogFacility() {
    static vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel> next;
    return next;
}

RecordingNavLibCore* RecordingNavLibCore::Last() {
    return last.load();
}

RecordingNavLibCore::~RecordingNavLibCore() {
    // The exchange needs a variable it can overwrite with the value it found. It clears last only
    // while last still names this facade, so destroying an older one does not lose the newer.
    RecordingNavLibCore* self = this;
    last.compare_exchange_strong(self, nullptr);
}

namespace {
std::string Flag(bool create) {
    return create ? "(create)" : "(no create)";
}
} // namespace

bool RecordingNavLibCore::Open() {
    Record("Open");
    return openResult;
}
vexo::IntfPtr<LogFacilityImpl>&
RecordingNavLibCore::getLogFacility(vexo::IntfPtr<LogFacilityImpl>& out, bool create) {
    // The create argument only shows in the record, as "getLogFacility(create)" or
    // "getLogFacility(no create)"; nothing is made for it. With no logFacility set, out is
    // emptied, so an earlier pointer in it does not survive.
    Record("getLogFacility" + Flag(create));
    if (logFacility)
        out = vexo::IntfPtr<LogFacilityImpl>(logFacility);
    else
        out.reset();
    return out;
}
vexo::IntfPtr<TMCManagerImpl>&
RecordingNavLibCore::getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out, bool create) {
    // Unlike the log facility and map control getters, this leaves out as the caller passed it;
    // the other manager getters and the factories do the same.
    Record("getTMCManager" + Flag(create));
    return out;
}
vexo::IntfPtr<AdressSearchImpl>&
RecordingNavLibCore::getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out, bool create) {
    Record("getAdressSearch" + Flag(create));
    return out;
}
vexo::IntfPtr<MapControlImpl>&
RecordingNavLibCore::getMapControl(vexo::IntfPtr<MapControlImpl>& out, bool create) {
    Record("getMapControl" + Flag(create));
    if (mapControl)
        out = vexo::IntfPtr<MapControlImpl>(mapControl);
    else
        out.reset();
    return out;
}
vexo::IntfPtr<GPSManagerImpl>&
RecordingNavLibCore::getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out, bool create) {
    Record("getGPSManager" + Flag(create));
    return out;
}
vexo::IntfPtr<RoutingImpl>& RecordingNavLibCore::getRouting(vexo::IntfPtr<RoutingImpl>& out,
                                                            bool create) {
    Record("getRouting" + Flag(create));
    return out;
}
vexo::IntfPtr<SchematicViewDrawerImpl>&
RecordingNavLibCore::getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out,
                                            bool create) {
    Record("getSchematicViewDrawer" + Flag(create));
    return out;
}
vexo::IntfPtr<TargetStorageImpl>&
RecordingNavLibCore::TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                          const std::wstring& fileName) {
    Record("TargetStorageFactory(" + platform::WideToUtf8(fileName) + ")");
    return out;
}
vexo::IntfPtr<RouteManagerImpl>&
RecordingNavLibCore::RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) {
    Record("RouteManagerFactory");
    return out;
}
vexo::IntfPtr<TargetImpl>& RecordingNavLibCore::TargetFactory(vexo::IntfPtr<TargetImpl>& out) {
    Record("TargetFactory");
    return out;
}
vexo::IntfPtr<StoredTargetRecord>&
RecordingNavLibCore::StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) {
    Record("StoredTargetFactory");
    return out;
}
void RecordingNavLibCore::getMapNames(std::list<std::wstring>&) {
    Record("getMapNames");
}
std::wstring& RecordingNavLibCore::getOpenMapName(std::wstring& out) {
    Record("getOpenMapName");
    out.clear();
    return out;
}
bool RecordingNavLibCore::selectMap(const std::wstring& name) {
    Record("selectMap(" + platform::WideToUtf8(name) + ")");
    // A refused selection keeps the old map: with openMap L"A" and selectResult false, selecting
    // L"B" returns false and isOpenMap(L"A") stays true.
    if (selectResult)
        openMap = name;
    return selectResult;
}
bool RecordingNavLibCore::isMapOpen() {
    Record("isMapOpen");
    return false;
}
bool RecordingNavLibCore::isOpenMap(const std::wstring& name) {
    Record("isOpenMap(" + platform::WideToUtf8(name) + ")");
    // Without the empty check, an empty name would match before any map is selected.
    return !openMap.empty() && name == openMap;
}
bool RecordingNavLibCore::resetMapState() {
    Record("resetMapState");
    return true;
}
bool RecordingNavLibCore::loadOverlayMaps(const std::wstring& folder) {
    Record("loadOverlayMaps(" + platform::WideToUtf8(folder) + ")");
    return true;
}
void RecordingNavLibCore::removeOverlayMaps() {
    Record("removeOverlayMaps");
}
// Recorded only: after setSoundLanguage(3), getSoundLanguage still returns the field the test set,
// 0 by default.
void RecordingNavLibCore::setSoundLanguage(std::int32_t language) {
    Record("setSoundLanguage(" + std::to_string(language) + ")");
}
std::int32_t RecordingNavLibCore::getSoundLanguage() {
    Record("getSoundLanguage");
    return soundLanguage;
}
void RecordingNavLibCore::setAdviceMode(std::int32_t mode) {
    Record("setAdviceMode(" + std::to_string(mode) + ")");
}
std::uint8_t RecordingNavLibCore::setAdviceFlag(std::uint8_t flag) {
    // to_string promotes the byte to int, so a flag of 5 is recorded as "5", not as a character.
    Record("setAdviceFlag(" + std::to_string(flag) + ")");
    return 0;
}
bool RecordingNavLibCore::announceLouder() {
    Record("announceLouder");
    return false;
}
bool RecordingNavLibCore::announceQuieter() {
    Record("announceQuieter");
    return false;
}
bool RecordingNavLibCore::playAttention() {
    Record("playAttention");
    return false;
}
std::uint32_t RecordingNavLibCore::setVolume(std::int32_t level) {
    Record("setVolume(" + std::to_string(level) + ")");
    volume = level;
    return 0;
}
std::int32_t RecordingNavLibCore::getVolume() {
    Record("getVolume");
    return volume;
}
std::wstring& RecordingNavLibCore::getProgramFolder(std::wstring& out) {
    Record("getProgramFolder");
    return out;
}
void RecordingNavLibCore::clearCaches() {
    Record("clearCaches");
}
std::uint32_t RecordingNavLibCore::getInstanceValue() {
    Record("getInstanceValue");
    return instanceValue;
}
bool RecordingNavLibCore::hasStreetIndexFlag() {
    Record("hasStreetIndexFlag");
    return false;
}
