#pragma once
// The stream through which every file of the routing data is read: a Win32 file handle, a
// C stdio stream, a file of the container layer, or a whole file held in memory.
//
// Open modes (the Win32 and stdio kinds; the container and memory kinds always read):
//   0 read an existing file            3 read and write, truncating an existing file
//   1 write, created when missing      4 as 2, the file deleted when closed
//   2 read and write, created when missing   5 as 3, the file deleted when closed
// All route data is opened with mode 0; a mode above 5 leaves the stream closed.

#include <cstdint>
#include <memory>

class RouteDataStream {
public:
    static constexpr std::uint32_t kOriginBegin = 0;
    static constexpr std::uint32_t kOriginCurrent = 1;
    static constexpr std::uint32_t kOriginEnd = 2; // any other value counts as the end

    virtual ~RouteDataStream() = default;

    // Success is asked with IsOpen.
    virtual void Open(const wchar_t* path, std::uint32_t mode) = 0;
    // Answers the new position on the Win32, container and memory kinds, fseek's result on
    // the stdio kind; callers do not rely on it.
    virtual std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) = 0;
    // True when exactly count bytes were read.
    virtual bool Read(void* buffer, std::uint32_t count) = 0;
    // Reads count bytes from the byte offset and leaves the position after them: a seek from
    // the beginning and a read, or one positioned read where the kind has one.
    virtual bool ReadAt(std::uint32_t offset, void* buffer, std::uint32_t count) {
        Seek(static_cast<std::int32_t>(offset), kOriginBegin);
        return Read(buffer, count);
    }
    virtual bool Write(const void* buffer, std::uint32_t count) = 0;
    // The whole file content in memory, or null when the stream holds none.
    virtual const std::uint8_t* GetBuffer() const { return nullptr; }
    virtual bool IsOpen() const = 0;
    // The current byte position; 0xFFFFFFFF when it cannot be told.
    virtual std::uint32_t Tell() = 0;
    // Closes the stream when open; always true.
    virtual bool Close() = 0;
};

// A container-layer stream (useSfs) or a Win32 one, opened with OpenRouteDataStream. The
// stream comes back whether or not it opened (null only when memory is exhausted); the
// caller checks IsOpen.
std::unique_ptr<RouteDataStream> CreateRouteDataStream(const wchar_t* path, std::uint32_t mode,
                                                       bool useSfs);

// Closes the stream, opens it again on the path; answers IsOpen.
bool OpenRouteDataStream(RouteDataStream& stream, const wchar_t* path, std::uint32_t mode);
