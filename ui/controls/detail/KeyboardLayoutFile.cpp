/*
 * Reads one file name from the skin's style file and joins it to the skin's folder.
 */
#include "ui/controls/detail/KeyboardLayoutFile.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CSkinStyle.h"

std::wstring KeyboardLayoutPath(const CSkinStyle& style) {
    auto profiles = CProfileManager::GetInstance();
    const std::wstring& styleFile = style.GetStyleFile();
    profiles->OpenFile(styleFile, true);
    const std::wstring name =
        profiles->ReadString(styleFile, L"SKIN", L"KEYBOARDLAYOUTINI", L"keyboardlayout.ini");
    profiles->CloseFile(styleFile);
    // The name comes out of a skin, so it must not lead out of that skin's folder.
    if (name.empty() || !IsBareName(name))
        return L"";
    return style.GetSkinFolder() + L"\\" + name;
}
