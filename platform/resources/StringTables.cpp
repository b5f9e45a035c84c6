#include "platform/resources/Resources.h"

#include "platform/crt/Utf8.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

namespace {

using Table = std::map<UINT, std::wstring>;

std::mutex lock;
std::map<HINSTANCE, Table>& Tables() {
    static std::map<HINSTANCE, Table> tables;
    return tables;
}

std::wstring Unescape(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const wchar_t next = text[i + 1];
        if (next != L'n' && next != L't' && next != L'\\') {
            out += text[i]; // any other backslash is the character itself (paths)
            continue;
        }
        out += next == L'n' ? L'\n' : next == L't' ? L'\t' : L'\\';
        ++i;
    }
    return out;
}

} // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0)
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    buffer[0] = 0;
    auto table = Tables().find(instance);
    if (table == Tables().end())
        return 0;
    auto found = table->second.find(id);
    if (found == table->second.end())
        return 0;
    const int length = std::min<int>(static_cast<int>(found->second.size()), maxCount - 1);
    std::copy_n(found->second.data(), length, buffer);
    buffer[length] = 0;
    return length;
}

bool platform::SetStringTable(HINSTANCE module, const std::string& text) {
    Table table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos ||
            line.find_first_not_of("0123456789") != space || space > 5)
            return false;
        const unsigned long id = std::stoul(line.substr(0, space));
        if (id > 0xFFFF)
            return false;
        table[static_cast<UINT>(id)] = Unescape(platform::Utf8ToWide(line.substr(space + 1)));
    }
    std::lock_guard<std::mutex> guard(lock);
    Tables()[module] = std::move(table);
    return true;
}

bool platform::LoadStringTableFile(HINSTANCE module, const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    if (!file)
        return false;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return SetStringTable(module, text);
}

void platform::RemoveStringTable(HINSTANCE module) {
    std::lock_guard<std::mutex> guard(lock);
    Tables().erase(module);
}
