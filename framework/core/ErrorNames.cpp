#include "framework/core/ErrorNames.h"

#include "platform/crt/Utf8.h"

#include <mutex>
#include <vector>

namespace {

struct ModuleNames {
    std::uint32_t moduleId;
    const char* moduleName;
    const ErrorCodeName* names;
    std::size_t count;
};

// Tables register while statics initialise and are read later, from any thread.
struct Registry {
    std::mutex lock;
    std::vector<ModuleNames> modules;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const ModuleNames* Find(const Registry& registry, std::uint32_t moduleId) {
    for (const ModuleNames& m : registry.modules) {
        if (m.moduleId == moduleId) {
            return &m;
        }
    }
    return nullptr;
}

} // namespace

bool RegisterErrorNames(std::uint32_t moduleId, const char* moduleName, const ErrorCodeName* names,
                        std::size_t count) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (ModuleNames& m : registry.modules) {
        if (m.moduleId == moduleId) {
            m = {moduleId, moduleName, names, count};
            return true;
        }
    }
    registry.modules.push_back({moduleId, moduleName, names, count});
    return true;
}

const char* ErrorName(std::uint32_t moduleId, std::uint32_t code) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const ModuleNames* m = Find(registry, moduleId);
    for (std::size_t i = 0; m != nullptr && i < m->count; ++i) {
        if (m->names[i].code == code) {
            return m->names[i].name;
        }
    }
    return nullptr;
}

const char* ModuleName(std::uint32_t moduleId) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const ModuleNames* m = Find(registry, moduleId);
    return m != nullptr ? m->moduleName : nullptr;
}

std::string DescribeError(const IErrorInfo& record) {
    const std::uint32_t module = record.GetModuleId();
    const std::uint32_t code = record.GetErrorCode();
    std::string line;
    if (const char* name = ModuleName(module)) {
        line = name;
    } else {
        line = "module " + std::to_string(module);
    }
    // The container layer's codes are negative; they travel as their 32-bit pattern.
    line += " error " + std::to_string(static_cast<std::int32_t>(code));
    if (const char* name = ErrorName(module, code)) {
        line += ' ';
        line += name;
    }
    line += " (severity " + std::to_string(record.GetSeverity()) + ")";
    for (const wchar_t* text : {record.GetText(), record.GetText2()}) {
        if (text != nullptr && *text != L'\0') {
            line += ": " + platform::WideToUtf8(text);
        }
    }
    return line;
}
