#include "framework/storage/SfsErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"

namespace {
constexpr const wchar_t* Names[] = {
    L"SFS_ERR_SmallMem",
    L"SFS_ERR_BadHandle",
    L"SFS_ERR_FileNotFound",
    L"SFS_ERR_FileIsDir",
    L"SFS_ERR_FileNotCreate",
    L"SFS_ERR_BadAccess",
    L"SFS_ERR_IO",
    L"SFS_ERR_Read",
    L"SFS_ERR_Write",
    L"SFS_ERR_BadBuffer",
    L"SFS_ERR_Open",
    L"SFS_ERR_Seek",
    L"SFS_ERR_Close",
    L"SFS_ERR_BadHeader",
    L"SFS_ERR_UnknownVersion",
    L"SFS_ERR_CorruptedHeader",
    L"SFS_ERR_BigSizePath",
    L"SFS_ERR_ExistOpenFiles",
    L"SFS_ERR_NotMounted",
};
constexpr std::uint32_t SfsSeverity = 2;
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
    ReportModuleError(ModuleIds::SfsContainer, static_cast<std::uint32_t>(code), SfsSeverity, name,
                      L"", 0xFFFFFFFFu);
}
