#pragma once
// Names of map files that map data itself gives (level names, style files, iso level
// files) are taken relative to the map folder. They may name files in sub-folders, but
// never a file outside the folder: an absolute name, a name with a drive or device
// colon, or one with a ".." component is refused.

#include <string>

bool IsInsideMapFolder(const std::wstring& name);
