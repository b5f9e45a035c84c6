// targets <file>: the stored targets of a target file ("recent.txt", "favorites.txt") or a
// route file (".rte"), read as the program reads them: for each, its number, its display
// text and its detail text, separated by tabs. Lines the program would skip are skipped.
// targets --write <file>: writes such a file with the storage the route manager saves
// routes with, one stored target (in country 49) for each line read from the standard
// input: label, city, street, longitude and latitude, separated by tabs.

#include "navlib/TargetStorageImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

int Write(const char* file) {
    TargetStorageImpl storage(nullptr, ToDevicePath(file));
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        char* end = nullptr;
        const float x = fields.size() == 5 ? std::strtof(fields[3].c_str(), &end) : 0.0f;
        const bool xRead = end != nullptr && *end == '\0' && !fields[3].empty();
        const float y = fields.size() == 5 ? std::strtof(fields[4].c_str(), &end) : 0.0f;
        if (fields.size() != 5 || !xRead || *end != '\0' || fields[4].empty()) {
            std::fprintf(stderr, "targets: line %d: label, city, street, longitude, latitude\n",
                         number);
            return 1;
        }
        StoredTargetHandle record = StoredTargetRecord::Make(nullptr);
        record->label = platform::Utf8ToWide(fields[0]);
        record->countryId = 49;
        record->cityName = platform::Utf8ToWide(fields[1]);
        record->streetName = platform::Utf8ToWide(fields[2]);
        record->x = x;
        record->y = y;
        storage.addStoredTarget(record, true);
    }
    if (!storage.save()) {
        std::fprintf(stderr, "targets: %s: cannot be written\n", file);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    platform::SetDeviceRoot("/");
    if (argc == 3 && std::string(argv[1]) == "--write")
        return Write(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: targets <file>\n       targets --write <file>\n");
        return 2;
    }
    if (!fs::is_regular_file(argv[1])) {
        std::fprintf(stderr, "targets: %s: no such file\n", argv[1]);
        return 1;
    }
    TargetStorageImpl storage(nullptr, ToDevicePath(argv[1]));
    if (!storage.load()) {
        std::fprintf(stderr, "targets: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::vector<StoredTargetHandle> entries;
    int n = 0;
    for (const StoredTargetHandle& entry : storage.getTargets(entries)) {
        std::printf("%d\t%s\t%s\n", ++n, platform::WideToUtf8(entry->getDisplayText(false)).c_str(),
                    platform::WideToUtf8(entry->getDetailText(false)).c_str());
    }
    return 0;
}
