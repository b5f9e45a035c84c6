// Font files added for this process: fontconfig's application fonts, never installed for
// the system. fontconfig cannot drop one file, so removing a file clears the application
// fonts and adds the remaining ones again.

#include "platform/gdi/Imaging.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

// Held across both the map and the fontconfig calls, so the count of a path and its registration
// change together.
std::mutex lock;
// Keyed by the resolved path, so two device names for the same host path share one count.
std::map<std::string, int>& Added() { // host path -> number of adds
    static std::map<std::string, int> added;
    return added;
}

// Opens face 0 only to learn how many faces the file holds. A null pattern means FreeType cannot
// read it as a font, and 0 tells the caller to refuse it.
int FacesIn(const std::string& path) {
    int count = 0;
    FcBlanks* blanks = nullptr;
    FcPattern* face =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, blanks, &count);
    if (face == nullptr)
        return 0;
    FcPatternDestroy(face);
    return count > 0 ? count : 1;
}

} // namespace

int AddFontResourceW(LPCWSTR fileName) {
    if (fileName == nullptr)
        return 0;
    const std::string path = platform::ResolveDevicePath(fileName);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock);
    FcInit();
    const int faces = FacesIn(path);
    if (faces == 0) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    int& count = Added()[path];
    // Only the first add registers the file; later ones just raise the count. If registration
    // fails the entry is erased again, otherwise the next add would see a count of 1 and skip
    // fontconfig.
    if (count++ == 0 &&
        !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        Added().erase(path);
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    return faces;
}

BOOL RemoveFontResourceW(LPCWSTR fileName) {
    if (fileName == nullptr)
        return FALSE;
    const std::string path = platform::ResolveDevicePath(fileName);
    std::lock_guard<std::mutex> guard(lock);
    auto found = Added().find(path);
    if (found == Added().end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // A file added twice stays registered until its second removal.
    if (--found->second > 0)
        return TRUE;
    // Erased before the loop, which would otherwise add the file straight back after the clear.
    Added().erase(found);
    FcConfigAppFontClear(nullptr);
    for (const auto& [other, count] : Added())
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(other.c_str()));
    return TRUE;
}

// Answers a copy taken under the lock, in path order, with each file once however often it was
// added.
std::vector<std::string> platform::AddedFontFiles() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> files;
    for (const auto& entry : Added())
        files.push_back(entry.first);
    return files;
}
