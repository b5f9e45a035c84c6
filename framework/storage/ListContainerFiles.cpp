#include "framework/storage/ListContainerFiles.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFormat.h"
#include "framework/storage/SfsText.h"

#include <cstdlib>

bool ListContainerFiles(const wchar_t* containerPath, std::vector<std::wstring>& names) {
    char** list = nullptr;
    std::int32_t count = 0;
    if (!SfsListNames(containerPath, &list, &count)) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::wstring name = SfsWiden(list[i]);
        if (name.size() > SfsFormat::MaxPath) {
            name.resize(SfsFormat::MaxPath);
        }
        names.push_back(std::move(name));
        std::free(list[i]);
    }
    std::free(list);
    return true;
}
