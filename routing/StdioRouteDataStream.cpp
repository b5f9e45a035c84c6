#include "routing/StdioRouteDataStream.h"

StdioRouteDataStream::~StdioRouteDataStream() {
    Close();
}

void StdioRouteDataStream::Open(const wchar_t* path, std::uint32_t mode) {
    if (path == nullptr) {
        return;
    }
    switch (mode) {
    case 0:
        file_ = _wfopen(path, L"rb");
        break;
    case 1:
        file_ = _wfopen(path, L"wb");
        break;
    case 2:
    case 4:
        // Update an existing file, or make a new one.
        file_ = _wfopen(path, L"r+b");
        if (file_ == nullptr) {
            file_ = _wfopen(path, L"w+b");
        }
        break;
    case 3:
    case 5:
        file_ = _wfopen(path, L"w+b");
        break;
    default:
        break;
    }
}

std::uint32_t StdioRouteDataStream::Seek(std::int32_t offset, std::uint32_t origin) {
    const int whence = origin == kOriginBegin     ? SEEK_SET
                       : origin == kOriginCurrent ? SEEK_CUR
                                                  : SEEK_END;
    return static_cast<std::uint32_t>(fseek(file_, offset, whence));
}

bool StdioRouteDataStream::Read(void* buffer, std::uint32_t count) {
    return fread(buffer, 1, count, file_) == count;
}

bool StdioRouteDataStream::Write(const void* buffer, std::uint32_t count) {
    return fwrite(buffer, 1, count, file_) == count;
}

std::uint32_t StdioRouteDataStream::Tell() {
    return static_cast<std::uint32_t>(ftell(file_));
}

bool StdioRouteDataStream::Close() {
    if (file_ != nullptr) {
        fclose(file_);
        file_ = nullptr;
    }
    return true;
}
