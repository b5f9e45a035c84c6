#include "mapdata/database/DatasetErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"

bool ReportDatasetError(std::uint32_t code, std::uint32_t severity)
{
    ReportModuleError(ModuleIds::MapDataset, code, severity, L"", L"", 0xFFFFFFFFu);
    return false;
}
