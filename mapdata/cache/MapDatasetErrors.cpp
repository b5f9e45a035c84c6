#include "mapdata/cache/MapDatasetErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace MapDatasetError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {kMountFailed, "MountFailed"},
    {kNoLevel, "NoLevel"},
    {kOpenRid, "OpenRid"},
    {kRidlVersion, "RidlVersion"},
    {kRidlMagic, "RidlMagic"},
    {kReadPage, "ReadPage"},
    {kOpenDat, "OpenDat"},
    {kReadRaw, "ReadRaw"},
    {kFirstTypeTable, "FirstTypeTable"},
    {kSecondTypeTable, "SecondTypeTable"},
    {kPostalCodes, "PostalCodes"},
    {kCountryCodes, "CountryCodes"},
    {kCookieIndex, "CookieIndex"},
    {kETree, "ETree"},
    {kNTree, "NTree"},
    {kRelations, "Relations"},
    {kNoEntryPoints, "NoEntryPoints"},
    {kNoHouseNumbers, "NoHouseNumbers"},
    {kNoSignposts, "NoSignposts"},
    {kNoDescriptions, "NoDescriptions"},
    {kSlotBeyond, "SlotBeyond"},
    {kVersion, "Version"},
    {kNoNameFile, "NoNameFile"},
    {kIdPageZero, "IdPageZero"},
    {kNoBuffers, "NoBuffers"},
    {kIndexBeyond, "IndexBeyond"},
    {kProject, "Project"},
    {kNoMemory, "NoMemory"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "MapDataset", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

bool Report(std::uint32_t code, ErrorSeverity severity, const wchar_t* text, std::uint32_t number) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), text, L"", number);
    return false;
}

} // namespace MapDatasetError
