#include "mapdata/overmap/OvermapErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

#include <string>

namespace OvermapError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {None, "None"},
    {NoFreeIndex, "NoFreeIndex"},
    {AlreadyOpen, "AlreadyOpen"},
    {UnknownOverlay, "UnknownOverlay"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "OvermapEngine", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(std::uint32_t code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

void PrefixWithOverlay(std::uint32_t index) {
    const IErrorInfo* current = GetThreadErrorInfo();
    if (current == nullptr)
        return;
    // The record is replaced by the report, so its values are copied first.
    const std::wstring text = L"Overmap Id:" + std::to_wstring(index) + L" " + current->GetText();
    const std::wstring text2 = current->GetText2();
    ReportModuleError(current->GetModuleId(), current->GetErrorCode(), current->GetSeverity(),
                      text.c_str(), text2.c_str(), current->GetNumber());
}

} // namespace OvermapError
