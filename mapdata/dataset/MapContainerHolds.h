#pragma once
// The map containers that datasets mounted through the process-wide map mount
// (GetMapSfsMount), with how many datasets hold each. The process-wide mount holds a
// container once however many datasets use it; when the last dataset lets a container go
// the mount lets go of it too, and of nothing that another dataset still holds. Callers
// hold the map-data lock.

#include <cstdint>
#include <string>

namespace MapContainerHolds {

// Mounts the container and counts one more holder; false (nothing counted) when the
// mount fails.
bool Acquire(const std::wstring& containerPath);
// Counts one holder less; the last one unmounts the container (unless files of it are
// still open: it then stays mounted until the next release).
void Release(const std::wstring& containerPath);
// How many datasets hold the container.
std::uint32_t Holders(const std::wstring& containerPath);

} // namespace MapContainerHolds
