#include "traffic/TrafficErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"

bool ReportTrafficError(TrafficError code, TrafficSeverity severity, const wchar_t* text,
                        std::uint32_t number) {
    ReportModuleError(ModuleIds::TrafficMessages, static_cast<std::uint32_t>(code),
                      static_cast<std::uint32_t>(severity), text, L"", number);
    return false;
}
