#pragma once
// Iterates over the entries of a folder that match a name pattern, optionally
// walking its sub-folders depth first: a folder's own matches come before those
// of its sub-folders, and folders whose names begin with "." are never entered.
// The iteration runs while the current handle is not INVALID_HANDLE_VALUE.

#include "platform/files/Files.h"

#include <string>
#include <vector>

class CFileFinder {
public:
    // An empty folder means the root folder.
    CFileFinder(const std::wstring& folder, const std::wstring& pattern, bool recursive);
    ~CFileFinder();
    CFileFinder(const CFileFinder&) = delete;
    CFileFinder& operator=(const CFileFinder&) = delete;

    // Moves to the next match; false at the end.
    bool FindNext();
    // The folder of the current match.
    const std::wstring& CurrentFolder() const;
    // The current match's folder relative to the start folder: empty for the
    // start folder itself, otherwise beginning with "\".
    void RelativeFolder(std::wstring& out) const;

    // The current match, read directly by callers.
    WIN32_FIND_DATAW findData;
    HANDLE handle;

private:
    struct Level {
        HANDLE handle; // enumerates this folder's siblings (the start folder: none)
        std::wstring path;
    };

    bool StartFileSearch();
    bool MoveToNextFolder();
    bool Descend();
    bool Advance();

    std::vector<Level> stack_; // the top is the back
    WIN32_FIND_DATAW folderData_;
    size_t startLength_;
    std::wstring pattern_;
    bool recursive_;
};
