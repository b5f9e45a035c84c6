#pragma once
// The system's file-open dialog, as far as the program uses it. There is no
// screen to show it on here: the dialog answers with the path chosen
// beforehand through platform::SetOpenFileNameAnswer, or as cancelled.

#include "platform/WinTypes.h"

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter; // pairs of display text and pattern, ended by two zeros
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile; // receives the chosen path
    DWORD nMaxFile;   // characters of lpstrFile, the terminating zero included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPVOID lpfnHook;
    LPCWSTR lpTemplateName;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// Errors of CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define FNERR_BUFFERTOOSMALL 0x3003u

// Non-zero when a file was chosen: its path is then in lpstrFile. Zero when the
// dialog was cancelled or the record is not usable (see CommDlgExtendedError).
BOOL GetOpenFileNameW(LPOPENFILENAMEW openFileName);
// The reason of the last failure of GetOpenFileNameW; 0 after a cancel.
DWORD CommDlgExtendedError();

namespace platform {

// The path the next dialogs answer with; null (the default) answers as cancelled.
void SetOpenFileNameAnswer(LPCWSTR path);

} // namespace platform
