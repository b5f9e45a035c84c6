// sfspack: packs a folder into an SFS container, lists a container's files or
// extracts them, so a person can make and look into the containers of the data.
//
//   sfspack pack <folder> <container> [raw|lzss|deflate]
//   sfspack list <container>
//   sfspack extract <container> <folder>

#include "platform/files/Files.h"
#include "tools/sfspack/SfsPackCommands.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: sfspack pack <folder> <container> [raw|lzss|deflate]\n"
                         "       sfspack list <container>\n"
                         "       sfspack extract <container> <folder>\n");
    return 2;
}

// The container layer works on device paths: the host's root is made the device root,
// so an absolute host path is a device path with "\" separators.
std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

int Pack(const fs::path& folder, const fs::path& container, const std::string& form) {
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

// The container layer resolves device paths below the device root: the host's root
// becomes the device root, so an absolute host path is a device path.
int List(const fs::path& container) {
    platform::SetDeviceRoot("/");
    return sfspack::ListContainer(ToDevicePath(container), stdout, stderr);
}

int Extract(const fs::path& container, const fs::path& folder) {
    platform::SetDeviceRoot("/");
    return sfspack::ExtractContainer(ToDevicePath(container), fs::absolute(folder), stderr);
}

} // namespace

int main(int argc, char** argv) {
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
