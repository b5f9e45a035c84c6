#include "framework/config/EngineIniScan.h"

#include "framework/config/detail/IniSyntax.h"

namespace EngineIniScan {

bool FindValue(const LineSource& nextLine, const std::wstring& section, const std::wstring& key,
               std::wstring& value) {
    if (section.empty() || key.empty())
        return false;
    bool inSection = false;
    std::wstring line, name, lineKey, lineValue;
    while (nextLine(line)) {
        if (line.empty())
            continue;
        if (!inSection) {
            inSection =
                IniSyntax::ParseEngineHeader(line, name) && IniSyntax::EqualsNoCase(name, section);
            continue;
        }
        if (line[0] == L'[')
            break;
        if (line[0] == L';')
            continue;
        if (IniSyntax::SplitEngineLine(line, lineKey, lineValue) &&
            IniSyntax::EqualsNoCase(lineKey, key)) {
            value = lineValue;
            return true;
        }
    }
    return false;
}

} // namespace EngineIniScan
