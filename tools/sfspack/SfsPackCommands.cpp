#include "tools/sfspack/SfsPackCommands.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFormat.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace sfspack {

namespace {

// Mounts the container at its own folder for the lifetime of the object.
class MountedContainer {
public:
    explicit MountedContainer(const std::wstring& path) : path_(path) {
        const std::size_t cut = path.find_last_of(L"\\/");
        const std::wstring mountPoint = cut == std::wstring::npos ? L"" : path.substr(0, cut);
        mounted_ = SfsInit() && SfsMountContainer(path.c_str(), mountPoint.c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ, 0);
    }
    ~MountedContainer() {
        if (mounted_)
            SfsUnmountByPath(path_.c_str());
    }
    MountedContainer(const MountedContainer&) = delete;
    MountedContainer& operator=(const MountedContainer&) = delete;

    bool IsMounted() const { return mounted_; }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    bool mounted_ = false;
};

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

bool OpenAndList(const MountedContainer& container, std::vector<SfsEntryInfo>& entries,
                 std::FILE* err) {
    if (!container.IsMounted()) {
        std::fprintf(err, "sfspack: %s is not a valid container\n",
                     Narrow(container.Path()).c_str());
        return false;
    }
    if (!SfsListEntries(container.Path().c_str(), entries)) {
        std::fprintf(err, "sfspack: cannot read the names of %s\n",
                     Narrow(container.Path()).c_str());
        return false;
    }
    return true;
}

// A stored name as printed: control characters, which a terminal might act on, appear
// as \xNN.
std::string Shown(const std::string& name) {
    std::string shown;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

bool IsFolder(const SfsEntryInfo& entry) {
    return (entry.attributes & SfsFormat::AttributeDirectory) != 0;
}

// Copies entry `index` to `target` block by block; the bytes read must be the declared
// size. On failure the partial file is removed and `why` says what went wrong.
bool CopyEntry(const std::wstring& container, std::uint32_t index, const SfsEntryInfo& entry,
               const fs::path& target, std::string& why) {
    HANDLE file = SfsOpenEntry(container.c_str(), index, GENERIC_READ, FILE_SHARE_READ);
    if (file == INVALID_HANDLE_VALUE) {
        why = "cannot be opened in the container";
        return false;
    }
    std::unique_ptr<char[]> buffer(new char[SfsFormat::BlockSize]);
    std::uint64_t total = 0;
    bool ok = true;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = "cannot be created";
            ok = false;
        }
        while (ok) {
            std::uint32_t got = 0;
            if (!SfsRead(file, buffer.get(), SfsFormat::BlockSize, &got, nullptr)) {
                why = "cannot be read from the container";
                ok = false;
            } else if (got == 0) {
                break;
            } else if (!out.write(buffer.get(), got)) {
                why = "cannot be written";
                ok = false;
            }
            total += got;
        }
        if (ok && !out.flush()) {
            why = "cannot be written";
            ok = false;
        }
    }
    SfsClose(file);
    if (ok && total != entry.size) {
        why = "gave " + std::to_string(total) + " of its " + std::to_string(entry.size) + " bytes";
        ok = false;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(target, ignored);
    }
    return ok;
}

} // namespace

bool StoredNameToRelativePath(const std::string& name, fs::path& relative, std::string& why) {
    relative.clear();
    if (name.empty()) {
        why = "has no name";
        return false;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find_first_of("\\/", start);
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) {
            why = start == 0 ? "is an absolute path" : "has an empty part";
            return false;
        }
        if (part == "." || part == "..") {
            why = "has a \"" + part + "\" part";
            return false;
        }
        if (part.find(':') != std::string::npos) {
            why = "has a drive part";
            return false;
        }
        relative /= part;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

int ListContainer(const std::wstring& containerPath, std::FILE* out, std::FILE* err) {
    MountedContainer container(containerPath);
    std::vector<SfsEntryInfo> entries;
    if (!OpenAndList(container, entries, err))
        return 1;
    for (const SfsEntryInfo& entry : entries) {
        if (IsFolder(entry))
            std::fprintf(out, "%10s  %s\n", "folder", Shown(entry.name).c_str());
        else
            std::fprintf(out, "%10u  %s\n", entry.size, Shown(entry.name).c_str());
    }
    return 0;
}

int ExtractContainer(const std::wstring& containerPath, const fs::path& folder, std::FILE* err) {
    MountedContainer container(containerPath);
    std::vector<SfsEntryInfo> entries;
    if (!OpenAndList(container, entries, err))
        return 1;
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error || !fs::is_directory(base)) {
        std::fprintf(err, "sfspack: %s is not a folder\n", folder.c_str());
        return 1;
    }

    // Every safe name with its relative path; the folders that the files need.
    int status = 0;
    std::map<std::uint32_t, fs::path> safe;
    std::set<fs::path> files;
    std::set<fs::path> folders;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        fs::path relative;
        std::string why;
        if (!StoredNameToRelativePath(entries[i].name, relative, why)) {
            std::fprintf(err, "sfspack: refused %s: the name %s\n", Shown(entries[i].name).c_str(),
                         why.c_str());
            status = 1;
            continue;
        }
        safe[i] = relative;
        (IsFolder(entries[i]) ? folders : files).insert(relative);
        for (fs::path up = relative.parent_path(); !up.empty(); up = up.parent_path())
            folders.insert(up);
    }

    std::set<fs::path> written;
    for (const auto& [index, relative] : safe) {
        const SfsEntryInfo& entry = entries[index];
        const bool folderEntry = IsFolder(entry);
        if (!folderEntry && folders.count(relative) != 0) {
            std::fprintf(err, "sfspack: skipped %s: a file and a folder have this name\n",
                         Shown(entry.name).c_str());
            status = 1;
            continue;
        }
        if (!folderEntry && !written.insert(relative).second) {
            std::fprintf(err, "sfspack: skipped %s: an earlier file has this name\n",
                         Shown(entry.name).c_str());
            status = 1;
            continue;
        }
        const fs::path target = base / relative;
        const fs::path parent = folderEntry ? target : target.parent_path();
        fs::create_directories(parent, error);
        if (error) {
            std::fprintf(err, "sfspack: skipped %s: cannot make its folder\n",
                         Shown(entry.name).c_str());
            status = 1;
            continue;
        }
        // A folder or link already in the target folder must not lead outside it.
        const fs::path resolved = fs::weakly_canonical(parent, error);
        if (error ||
            std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end()).first !=
                base.end()) {
            std::fprintf(err, "sfspack: refused %s: it resolves outside %s\n",
                         Shown(entry.name).c_str(), folder.c_str());
            status = 1;
            continue;
        }
        if (folderEntry)
            continue;
        if (fs::is_symlink(target, error) || fs::is_directory(target, error)) {
            std::fprintf(err, "sfspack: skipped %s: a folder or link of this name is there\n",
                         Shown(entry.name).c_str());
            status = 1;
            continue;
        }
        std::string why;
        if (!CopyEntry(container.Path(), index, entry, target, why)) {
            std::fprintf(err, "sfspack: skipped %s: it %s\n", Shown(entry.name).c_str(),
                         why.c_str());
            status = 1;
        }
    }
    return status;
}

} // namespace sfspack
