#include "framework/storage/SfsErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"
#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

namespace {
// The codes in their order, -1 first.
// clang-format off
#define SFS_ERROR_CODES(X) \
    X(SmallMem) \
    X(BadHandle) \
    X(FileNotFound) \
    X(FileIsDir) \
    X(FileNotCreate) \
    X(BadAccess) \
    X(IO) \
    X(Read) \
    X(Write) \
    X(BadBuffer) \
    X(Open) \
    X(Seek) \
    X(Close) \
    X(BadHeader) \
    X(UnknownVersion) \
    X(CorruptedHeader) \
    X(BigSizePath) \
    X(ExistOpenFiles) \
    X(NotMounted)
// clang-format on

#define SFS_WIDE_NAME(name) L"SFS_ERR_" #name,
constexpr const wchar_t* Names[] = {SFS_ERROR_CODES(SFS_WIDE_NAME)};
#define SFS_CODE_NAME(name) {static_cast<std::uint32_t>(SFS_ERR_##name), "SFS_ERR_" #name},
constexpr ErrorCodeName kCodeNames[] = {SFS_ERROR_CODES(SFS_CODE_NAME)};
#undef SFS_CODE_NAME
#undef SFS_WIDE_NAME
#undef SFS_ERROR_CODES

[[maybe_unused]] const bool kNamesRegistered = RegisterErrorNames(
    ModuleIds::SfsContainer, "SfsContainer", kCodeNames, sizeof kCodeNames / sizeof kCodeNames[0]);
constexpr ErrorSeverity SfsSeverity = ErrorSeverity::Error;
} // namespace

void SfsErrorName(std::int32_t code, const wchar_t** name) {
    if (name == nullptr) {
        return;
    }
    const std::int32_t count = static_cast<std::int32_t>(sizeof(Names) / sizeof(Names[0]));
    *name = code <= -1 && code >= -count ? Names[-code - 1] : L"SFS_ERR_Unknown";
}

void SfsReportError(std::int32_t code) {
    const wchar_t* name = nullptr;
    SfsErrorName(code, &name);
    ReportModuleError(ModuleIds::SfsContainer, static_cast<std::uint32_t>(code),
                      SeverityValue(SfsSeverity), name, L"", 0xFFFFFFFFu);
}
