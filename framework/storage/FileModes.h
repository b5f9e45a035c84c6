#pragma once
// The tables that turn the open-mode indexes of the file streams into system values,
// so that callers name a mode once for plain files and container files alike.

#include "platform/files/Files.h"

#include <cstdint>

namespace FileModes {

// Access: 0 read, 1 write, 2 both.
constexpr std::uint32_t Access[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
// Share for plain files: 0 none, 1 read, 2 and 3 read and write.
constexpr std::uint32_t PlainShare[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE};
// Share for container files: index 3 adds delete sharing.
constexpr std::uint32_t SfsShare[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
// Creation: 0 new, 1 always create, 2 existing, 3 open or create.
constexpr std::uint32_t Creation[] = {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS};
// Flags: 0 none, 1 sequential, 2 random access.
constexpr std::uint32_t Flags[] = {0, FILE_FLAG_SEQUENTIAL_SCAN, FILE_FLAG_RANDOM_ACCESS};

struct Values {
    std::uint32_t access;
    std::uint32_t share;
    std::uint32_t creation;
    std::uint32_t flags;
};

// The system values of the indexes, with the plain or container share column; false
// when an index lies outside its table.
bool Resolve(std::uint32_t access, std::uint32_t share, std::uint32_t creation, std::uint32_t flags,
             bool container, Values& values);

} // namespace FileModes
