#pragma once
// Tests that decide whether a folder is a map database folder or a path a map
// file, and the collection of the map files below a folder.

#include <string>
#include <vector>

// True when the folder holds entries named vov, db and maps. One trailing
// separator of the folder is ignored.
bool IsDatabaseFolder(const std::wstring& folder);
// True when the folder lacks an entry named vov or one named maps.
bool LacksVovOrMaps(const std::wstring& folder);

// The path ends in "." + extension (any case) and, with validate, is a valid
// container file.
bool HasExtension(const std::wstring& path, bool validate, const std::wstring& extension);
bool IsMapFile(const std::wstring& path, bool validate);
bool IsOvmFile(const std::wstring& path, bool validate);

// Appends every valid container file with the extension anywhere below the
// folder, in walk order. Given the path of a map file, its folder is searched.
// True when the list is not empty afterwards; false for a null folder.
bool FindFilesWithExtension(const wchar_t* folder, std::vector<std::wstring>& list,
                            const std::wstring& extension);
bool FindMapFiles(const wchar_t* folder, std::vector<std::wstring>& list);
