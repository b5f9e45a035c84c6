// sfspack: packs a folder into an SFS container, lists a container's files or
// extracts them, so a person can make and look into the containers of the data.
//
//   sfspack pack <folder> <container> [raw|lzss|deflate]
//   sfspack list <container>
//   sfspack extract <container> <folder>

#include "framework/storage/Sfs.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: sfspack pack <folder> <container> [raw|lzss|deflate]\n"
                         "       sfspack list <container>\n"
                         "       sfspack extract <container> <folder>\n");
    return 2;
}

// The container layer works on device paths: the host's root is made the device root,
// so an absolute host path is a device path with "\" separators.
std::wstring ToDevicePath(const fs::path& hostPath)
{
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

struct Mounted {
    std::wstring container;
    std::wstring mountPoint;
    std::vector<std::string> names;
};

bool Mount(const fs::path& container, Mounted& out)
{
    platform::SetDeviceRoot("/");
    if (!SfsInit()) {
        return false;
    }
    out.container = ToDevicePath(container);
    out.mountPoint = ToDevicePath(fs::absolute(container).parent_path());
    if (!SfsMountContainer(out.container.c_str(), out.mountPoint.c_str(), GENERIC_READ,
                           FILE_SHARE_READ, 0)) {
        std::fprintf(stderr, "sfspack: %s is not a valid container\n", container.c_str());
        return false;
    }
    char** names = nullptr;
    std::int32_t count = 0;
    if (!SfsListNames(out.container.c_str(), &names, &count)) {
        std::fprintf(stderr, "sfspack: cannot list %s\n", container.c_str());
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        out.names.emplace_back(names[i]);
        std::free(names[i]);
    }
    std::free(static_cast<void*>(names));
    return true;
}

// Reads one file of the mounted container whole; false on a read error.
bool ReadEntry(const Mounted& mounted, const std::string& name, std::vector<char>& data)
{
    std::vector<wchar_t> wide(name.size() + 1);
    AnsiToWide(wide.data(), name.c_str(), wide.size());
    std::wstring path = mounted.mountPoint;
    if (!path.empty() && path.back() != L'\\') {
        path += L'\\';
    }
    path += wide.data();
    HANDLE file = SfsOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    data.clear();
    char buffer[32768];
    bool ok = true;
    for (;;) {
        std::uint32_t got = 0;
        if (!SfsRead(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    SfsClose(file);
    return ok;
}

int Pack(const fs::path& folder, const fs::path& container, const std::string& form)
{
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "sfspack: %s is not a folder\n", folder.c_str());
        return 1;
    }
    SfsContainerWriter writer;
    if (form == "raw") {
        writer.SetForm(SfsContainerWriter::Form::Raw);
    } else if (form == "lzss") {
        writer.SetForm(SfsContainerWriter::Form::Lzss);
    } else if (form == "deflate") {
        writer.SetForm(SfsContainerWriter::Form::DeflateDynamic);
    } else {
        return Usage();
    }
    writer.AddFolder(folder.string());
    const SfsContainerWriter::Image image = writer.Build();
    const fs::path temporary = container.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.bytes.data()),
                  static_cast<std::streamsize>(image.bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "sfspack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    fs::rename(temporary, container, error);
    if (error) {
        std::fprintf(stderr, "sfspack: cannot write %s\n", container.c_str());
        return 1;
    }
    std::printf("%s: %zu files, %zu bytes\n", container.c_str(), image.layout.names.size(),
                image.bytes.size());
    return 0;
}

int List(const fs::path& container)
{
    Mounted mounted;
    if (!Mount(container, mounted)) {
        return 1;
    }
    int status = 0;
    for (const std::string& name : mounted.names) {
        std::vector<char> data;
        if (ReadEntry(mounted, name, data)) {
            std::printf("%10zu  %s\n", data.size(), name.c_str());
        } else {
            std::printf("%10s  %s\n", "unreadable", name.c_str());
            status = 1;
        }
    }
    return status;
}

int Extract(const fs::path& container, const fs::path& folder)
{
    Mounted mounted;
    if (!Mount(container, mounted)) {
        return 1;
    }
    int status = 0;
    for (const std::string& name : mounted.names) {
        fs::path relative;
        for (std::size_t start = 0; start <= name.size();) {
            const std::size_t end = name.find('\\', start);
            const std::string part =
                name.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Names come from the container: never let one leave the target folder.
            if (part == ".." || part == ".") {
                relative.clear();
                break;
            }
            if (!part.empty()) {
                relative /= part;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        std::vector<char> data;
        if (relative.empty() || !ReadEntry(mounted, name, data)) {
            std::fprintf(stderr, "sfspack: skipped %s\n", name.c_str());
            status = 1;
            continue;
        }
        const fs::path target = folder / relative;
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "sfspack: cannot write %s\n", target.c_str());
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "pack" && (argc == 4 || argc == 5)) {
        return Pack(argv[2], argv[3], argc == 5 ? argv[4] : "deflate");
    }
    if (command == "list" && argc == 3) {
        return List(argv[2]);
    }
    if (command == "extract" && argc == 4) {
        return Extract(argv[2], argv[3]);
    }
    return Usage();
}
