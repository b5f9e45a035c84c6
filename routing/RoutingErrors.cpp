#include "routing/RoutingErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"

void ReportRoutingError(RoutingError code) {
    ReportModuleError(ModuleIds::RoutingData, static_cast<std::uint32_t>(code),
                      static_cast<std::uint32_t>(RoutingErrorSeverity::Error), L"", L"",
                      0xFFFFFFFF);
}
