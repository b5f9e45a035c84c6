// Streams over file handles of the platform layer, with a read and a write buffer.

#include "platform/crt/WideFile.h"

#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct WFILE {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool canRead = false;
    bool canWrite = false;
    bool append = false;
    bool text = true;
    bool atEnd = false;
    bool failed = false;
    std::vector<char> readBuffer; // bytes read from the file, not yet consumed
    size_t readPosition = 0;
    std::string writeBuffer; // bytes not yet written to the file
    std::mutex mutex;
};

namespace {

constexpr size_t kReadChunk = 4096;
constexpr size_t kWriteLimit = 4096;

std::mutex streamsMutex;
std::set<WFILE*> streams;

int ErrnoFromLastError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        return EIO;
    }
}

bool WriteOut(WFILE* stream) {
    if (stream->writeBuffer.empty())
        return true;
    if (stream->append)
        SetFilePointer(stream->file, 0, nullptr, FILE_END);
    DWORD written = 0;
    bool ok = WriteFile(stream->file, stream->writeBuffer.data(),
                        static_cast<DWORD>(stream->writeBuffer.size()), &written, nullptr) &&
              written == stream->writeBuffer.size();
    stream->writeBuffer.clear();
    if (!ok) {
        stream->failed = true;
        errno = ErrnoFromLastError(GetLastError());
    }
    return ok;
}

// Unread buffered bytes go back to the file, so that its position is the stream's.
void DropReadBuffer(WFILE* stream) {
    size_t unread = stream->readBuffer.size() - stream->readPosition;
    if (unread > 0)
        SetFilePointer(stream->file, -static_cast<LONG>(unread), nullptr, FILE_CURRENT);
    stream->readBuffer.clear();
    stream->readPosition = 0;
}

// The next byte of the file, or -1 at the end (or on an error).
int PeekByte(WFILE* stream) {
    if (stream->readPosition == stream->readBuffer.size()) {
        if (!WriteOut(stream))
            return -1;
        stream->readBuffer.resize(kReadChunk);
        stream->readPosition = 0;
        DWORD read = 0;
        if (!ReadFile(stream->file, stream->readBuffer.data(), kReadChunk, &read, nullptr)) {
            stream->failed = true;
            read = 0;
        }
        stream->readBuffer.resize(read);
        if (read == 0) {
            stream->atEnd = true;
            return -1;
        }
    }
    return static_cast<unsigned char>(stream->readBuffer[stream->readPosition]);
}

// The next character of the stream as a byte ('\n' for CRLF in text mode), or -1.
int NextByte(WFILE* stream) {
    int byte = PeekByte(stream);
    if (byte < 0)
        return -1;
    ++stream->readPosition;
    if (byte == '\r' && stream->text && PeekByte(stream) == '\n') {
        ++stream->readPosition;
        return '\n';
    }
    return byte;
}

template <typename Char, typename Convert>
Char* ReadLine(Char* buffer, int count, WFILE* stream, Convert convert) {
    if (buffer == nullptr || count <= 0 || stream == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (!stream->canRead) {
        stream->failed = true;
        return nullptr;
    }
    int length = 0;
    while (length < count - 1) {
        int byte = NextByte(stream);
        if (byte < 0)
            break;
        buffer[length++] = convert(static_cast<char>(byte));
        if (byte == '\n')
            break;
    }
    if (length == 0 && count > 1)
        return nullptr;
    buffer[length] = 0;
    return buffer;
}

bool ParseMode(const wchar_t* mode, WFILE& stream, DWORD& access, DWORD& creation) {
    if (mode == nullptr)
        return false;
    switch (mode[0]) {
    case L'r':
        stream.canRead = true;
        access = GENERIC_READ;
        creation = OPEN_EXISTING;
        break;
    case L'w':
        stream.canWrite = true;
        access = GENERIC_WRITE;
        creation = CREATE_ALWAYS;
        break;
    case L'a':
        stream.canWrite = true;
        stream.append = true;
        access = GENERIC_WRITE;
        creation = OPEN_ALWAYS;
        break;
    default:
        return false;
    }
    for (const wchar_t* p = mode + 1; *p != 0; ++p) {
        if (*p == L'+') {
            stream.canRead = stream.canWrite = true;
            access = GENERIC_READ | GENERIC_WRITE;
        } else if (*p == L'b') {
            stream.text = false;
        } else if (*p == L't') {
            stream.text = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

WFILE* _wfopen(LPCWSTR path, LPCWSTR mode) {
    auto stream = std::make_unique<WFILE>();
    DWORD access = 0, creation = 0;
    if (path == nullptr || !ParseMode(mode, *stream, access, creation)) {
        errno = EINVAL;
        return nullptr;
    }
    stream->file = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream->file == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromLastError(GetLastError());
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(streamsMutex);
    streams.insert(stream.get());
    return stream.release();
}

int platform::stream::Close(WFILE* stream) {
    if (stream == nullptr)
        return EOF;
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        streams.erase(stream);
    }
    bool ok = WriteOut(stream);
    ok = CloseHandle(stream->file) && ok;
    delete stream;
    return ok ? 0 : EOF;
}

int platform::stream::Flush(WFILE* stream) {
    if (stream == nullptr)
        return EOF;
    std::lock_guard<std::mutex> lock(stream->mutex);
    return WriteOut(stream) ? 0 : EOF;
}

int _flushall() {
    std::lock_guard<std::mutex> lock(streamsMutex);
    for (WFILE* stream : streams) {
        std::lock_guard<std::mutex> streamLock(stream->mutex);
        WriteOut(stream);
    }
    return static_cast<int>(streams.size());
}

wchar_t* platform::stream::GetLine(wchar_t* buffer, int count, WFILE* stream) {
    return ReadLine(buffer, count, stream, AnsiCharToWide);
}

char* platform::stream::GetBytesLine(char* buffer, int count, WFILE* stream) {
    return ReadLine(buffer, count, stream, [](char c) { return c; });
}

int platform::stream::PutText(const wchar_t* text, WFILE* stream) {
    if (text == nullptr || stream == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (!stream->canWrite) {
        stream->failed = true;
        errno = EBADF;
        return -1;
    }
    DropReadBuffer(stream);
    for (const wchar_t* p = text; *p != 0; ++p) {
        if (*p == L'\n' && stream->text)
            stream->writeBuffer += '\r';
        stream->writeBuffer += WideCharToAnsi(*p);
    }
    if (stream->writeBuffer.size() >= kWriteLimit && !WriteOut(stream))
        return -1;
    return 0;
}

int platform::stream::Seek(WFILE* stream, long offset, int origin) {
    if (stream == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (!WriteOut(stream))
        return -1;
    DropReadBuffer(stream);
    DWORD method = origin == SEEK_SET ? FILE_BEGIN : (origin == SEEK_CUR ? FILE_CURRENT : FILE_END);
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        errno = EINVAL;
        return -1;
    }
    LONG high = static_cast<LONG>(static_cast<LONGLONG>(offset) >> 32);
    if (SetFilePointer(stream->file, static_cast<LONG>(offset), &high, method) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS) {
        errno = EINVAL;
        return -1;
    }
    stream->atEnd = false;
    return 0;
}

long platform::stream::Tell(WFILE* stream) {
    if (stream == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(stream->mutex);
    LONG high = 0;
    DWORD low = SetFilePointer(stream->file, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return -1;
    long long position = (static_cast<long long>(high) << 32) | low;
    position -= static_cast<long long>(stream->readBuffer.size() - stream->readPosition);
    position += static_cast<long long>(stream->writeBuffer.size());
    return static_cast<long>(position);
}

void platform::stream::Rewind(WFILE* stream) {
    if (stream == nullptr)
        return;
    Seek(stream, 0, SEEK_SET);
    std::lock_guard<std::mutex> lock(stream->mutex);
    stream->failed = false;
}

int platform::stream::AtEnd(WFILE* stream) {
    if (stream == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(stream->mutex);
    return stream->atEnd ? 1 : 0;
}

int platform::stream::Failed(WFILE* stream) {
    if (stream == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(stream->mutex);
    return stream->failed ? 1 : 0;
}

size_t platform::stream::ReadBlock(void* buffer, size_t size, size_t count, WFILE* stream) {
    if (buffer == nullptr || stream == nullptr || size == 0 || count == 0)
        return 0;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (!stream->canRead) {
        stream->failed = true;
        errno = EBADF;
        return 0;
    }
    if (!WriteOut(stream))
        return 0;
    const size_t wanted = size * count;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    // Bytes already buffered by a line read come first.
    size_t buffered = stream->readBuffer.size() - stream->readPosition;
    if (buffered > 0) {
        size_t n = buffered < wanted ? buffered : wanted;
        std::copy_n(stream->readBuffer.data() + stream->readPosition, n, out);
        stream->readPosition += n;
        done = n;
    }
    while (done < wanted) {
        DWORD read = 0;
        DWORD chunk = static_cast<DWORD>(wanted - done > 0x40000000u ? 0x40000000u : wanted - done);
        if (!ReadFile(stream->file, out + done, chunk, &read, nullptr)) {
            stream->failed = true;
            break;
        }
        if (read == 0) {
            stream->atEnd = true;
            break;
        }
        done += read;
    }
    return done / size;
}

size_t platform::stream::WriteBlock(const void* buffer, size_t size, size_t count, WFILE* stream) {
    if (buffer == nullptr || stream == nullptr || size == 0 || count == 0)
        return 0;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (!stream->canWrite) {
        stream->failed = true;
        errno = EBADF;
        return 0;
    }
    DropReadBuffer(stream);
    stream->writeBuffer.append(static_cast<const char*>(buffer), size * count);
    if (!WriteOut(stream))
        return 0;
    return count;
}
