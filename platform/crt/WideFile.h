#pragma once
// The C runtime's streams over device paths, as the device's code uses them: bytes on
// disk are Windows-1252 text, converted to and from wide characters; text mode turns
// CRLF into "\n" on reading (a lone LF is a line end too) and "\n" into CRLF on
// writing. Binary mode ("b") moves bytes unchanged.
// Modes: "r", "w", "a", each optionally with "+", "t" or "b" ("rt", "wt", "w+t", "at",
// "rb", "wb", ...). A failed open answers null and sets errno (ENOENT when the file or
// its folder is missing, EACCES when it cannot be opened so, EINVAL for a bad mode);
// an open for reading never changes the file.

#include "platform/WinTypes.h"

// The C library's own declarations come first: they must not see the overloads below.
#include <cstdio>
#include <cwchar>

#include <concepts>

struct WFILE;

WFILE* _wfopen(LPCWSTR path, LPCWSTR mode);
// Flushes every open stream; answers how many are open.
int _flushall();

namespace platform::stream {
int Close(WFILE* stream);
int Flush(WFILE* stream);
wchar_t* GetLine(wchar_t* buffer, int count, WFILE* stream);
char* GetBytesLine(char* buffer, int count, WFILE* stream);
int PutText(const wchar_t* text, WFILE* stream);
int Seek(WFILE* stream, long offset, int origin);
long Tell(WFILE* stream);
// Binary block transfers: whole elements read or written.
size_t ReadBlock(void* buffer, size_t size, size_t count, WFILE* stream);
size_t WriteBlock(const void* buffer, size_t size, size_t count, WFILE* stream);
void Rewind(WFILE* stream);
int AtEnd(WFILE* stream);
int Failed(WFILE* stream);
} // namespace platform::stream

// The C library's names for WFILE streams. They are templates so that a call with a
// FILE* or a null pointer still reaches the C library's own function alone.
template <typename T>
requires std::same_as<T, WFILE>
int fclose(T* stream) {
    return platform::stream::Close(stream);
}

template <typename T>
requires std::same_as<T, WFILE>
int fflush(T* stream) {
    return platform::stream::Flush(stream);
}

// Reads up to count - 1 characters, up to and including a line end; null at the end
// of the file (nothing read) or on an error.
template <typename T>
requires std::same_as<T, WFILE> wchar_t* fgetws(wchar_t* buffer, int count, T* stream) {
    return platform::stream::GetLine(buffer, count, stream);
}

// The same for the bytes of the file, unconverted (text mode still turns CRLF into
// "\n"), for narrow text files.
template <typename T>
requires std::same_as<T, WFILE>
char* fgets(char* buffer, int count, T* stream) {
    return platform::stream::GetBytesLine(buffer, count, stream);
}

// Answers a non-negative value, or -1 on an error.
template <typename T>
requires std::same_as<T, WFILE>
int fputws(const wchar_t* text, T* stream) {
    return platform::stream::PutText(text, stream);
}

// Reads or writes up to count elements of size bytes each; answers how many whole elements
// were moved. Bytes move unchanged, whatever the mode.
template <typename T>
requires std::same_as<T, WFILE> size_t fread(void* buffer, size_t size, size_t count, T* stream) {
    return platform::stream::ReadBlock(buffer, size, count, stream);
}

template <typename T>
requires std::same_as<T, WFILE> size_t fwrite(const void* buffer, size_t size, size_t count,
                                              T* stream) {
    return platform::stream::WriteBlock(buffer, size, count, stream);
}

// Positions are byte offsets in the file.
template <typename T>
requires std::same_as<T, WFILE>
int fseek(T* stream, long offset, int origin) {
    return platform::stream::Seek(stream, offset, origin);
}

template <typename T>
requires std::same_as<T, WFILE>
long ftell(T* stream) {
    return platform::stream::Tell(stream);
}

template <typename T>
requires std::same_as<T, WFILE>
void rewind(T* stream) {
    platform::stream::Rewind(stream);
}

template <typename T>
requires std::same_as<T, WFILE>
int feof(T* stream) {
    return platform::stream::AtEnd(stream);
}

template <typename T>
requires std::same_as<T, WFILE>
int ferror(T* stream) {
    return platform::stream::Failed(stream);
}
