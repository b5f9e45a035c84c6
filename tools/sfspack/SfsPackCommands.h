#pragma once
// The list and extract commands of sfspack, on a container named by its device path.
// Every file is read through the container's own directory, one block at a time, and a
// stored name becomes a host path only when it stays inside the target folder.

#include <cstdio>
#include <filesystem>
#include <string>

namespace sfspack {

// The relative host path of a stored name: its parts split at "\" and "/". A name with
// an empty, ".", ".." or drive ("C:") part is refused and `why` says so.
bool StoredNameToRelativePath(const std::string& name, std::filesystem::path& relative,
                              std::string& why);

// Prints the size and name of every entry; reads no file data. 0 on success, 1 when the
// container cannot be mounted.
int ListContainer(const std::wstring& containerPath, std::FILE* out, std::FILE* err);

// Writes every entry below `folder`. Entries that are refused or cannot be read are
// reported on `err` and skipped (no partial file is left); the status is then 1.
int ExtractContainer(const std::wstring& containerPath, const std::filesystem::path& folder,
                     std::FILE* err);

} // namespace sfspack
