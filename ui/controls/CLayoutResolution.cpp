/*
 * Derives the scale factors from the screen size and the layout's design size, and works out the
 * folders for layouts and user settings. Init has to run before any layout is scaled; until then
 * the factors are 1. GetLayoutFolder also depends on Init, because it chooses by the screen size
 * stored there.
 */
#include "ui/controls/CLayoutResolution.h"

#include "framework/config/CProfileManager.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kUserConfigFolderString = 65008;
constexpr int kMaxPath = 260;

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The failure value has all bits set, the directory bit included, so it must be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An empty folder is the root, which always exists.
void CheckUserFolder(const std::wstring& folder) {
    if (!folder.empty() && !FolderExists(folder))
        MessageBoxW(nullptr,
                    L"The UCF-Path does not exist. Correct the Path or set the ressource to "
                    L"\"-\".",
                    nullptr, MB_OK);
}

} // namespace

CLayoutResolution& CLayoutResolution::Instance() {
    static CLayoutResolution instance;
    return instance;
}

void CLayoutResolution::Init(const std::wstring& fileName) {
    HDC screen = GetDC(nullptr);
    screenWidth_ = GetDeviceCaps(screen, HORZRES);
    screenHeight_ = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);

    const std::wstring folder = GetExecutableFolder();
    // The choice uses the size measured just above. A square screen reads its resolution file from
    // "Layout\" here, although GetLayoutFolder prefers "LayoutSquare\" for it.
    const std::wstring path =
        folder +
        (IsLandscape() && FolderExists(folder + L"LayoutLandscape") ? L"LayoutLandscape\\"
                                                                    : L"Layout\\") +
        fileName;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    designWidth_ = profiles->ReadInt(path, L"resolution", L"x", kDefaultDesignWidth);
    designHeight_ = profiles->ReadInt(path, L"resolution", L"y", kDefaultDesignHeight);
    profiles->CloseFile(path);
    // A design size of 0 would make the factors infinite: it counts as the default.
    if (designWidth_ == 0)
        designWidth_ = kDefaultDesignWidth;
    if (designHeight_ == 0)
        designHeight_ = kDefaultDesignHeight;

    // A screen of 480 x 640 with a design of 240 x 320 gives 2.0 for both factors.
    xFactor_ = static_cast<float>(screenWidth_) / static_cast<float>(designWidth_);
    yFactor_ = static_cast<float>(screenHeight_) / static_cast<float>(designHeight_);
    fontFactor_ = xFactor_;
    // Landscape takes a fifth off the font factor: 2.0 becomes 1.6.
    if (IsLandscape())
        fontFactor_ = static_cast<float>(double{fontFactor_} - double{fontFactor_} * 0.2);
}

int CLayoutResolution::ScaleValue(int value, float factor) {
    const float f = static_cast<float>(value) * factor;
    const int i = static_cast<int>(f);
    // 5 x 1.5 = 7.5 becomes 8, but -7.5 is cut to -7, and the difference of -0.5 never rounds it
    // further.
    return (f - static_cast<float>(i)) >= 0.5f ? i + 1 : i;
}

void CLayoutResolution::ScalePoint(POINT& point) const {
    point.x = ScaleX(point.x);
    point.y = ScaleY(point.y);
}

void CLayoutResolution::ScaleSize(SIZE& size) const {
    size.cx = ScaleX(size.cx);
    size.cy = ScaleY(size.cy);
}

// Rectangles that share an edge in design units still share it in pixels. The width may differ
// from a scaled width: at 1.5, edges 1 and 4 become 2 and 6, a width of 4, while ScaleX(3) is 5.
void CLayoutResolution::ScaleRect(RECT& rect) const {
    rect.left = ScaleX(rect.left);
    rect.right = ScaleX(rect.right);
    rect.top = ScaleY(rect.top);
    rect.bottom = ScaleY(rect.bottom);
}

std::wstring GetExecutableFolder() {
    static std::wstring folder;
    WCHAR name[kMaxPath + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, name, kMaxPath);
    folder.assign(name, length);
    const size_t slash = folder.rfind(L'\\');
    // Keeps the text up to the last backslash: "\App\prog.exe" gives "\App\". If the name cannot
    // be read, the result is empty.
    folder.resize(slash == std::wstring::npos ? 0 : slash + 1);
    return folder;
}

std::wstring GetLayoutFolder() {
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const std::wstring folder = GetExecutableFolder();
    // A special folder is used only if it exists; "Layout\" is the fallback and is not checked.
    if (resolution.IsSquare() && FolderExists(folder + L"LayoutSquare"))
        return folder + L"LayoutSquare\\";
    if (resolution.IsLandscape() && FolderExists(folder + L"LayoutLandscape"))
        return folder + L"LayoutLandscape\\";
    return folder + L"Layout\\";
}

std::wstring GetUserConfigFolder() {
    WCHAR text[256] = {};
    // If the string cannot be loaded the text stays empty, and the function returns "\", the root.
    LoadStringW(nullptr, kUserConfigFolderString, text, 256);
    std::wstring folder(text);
    if (folder == L"-")
        return GetExecutableFolder();
    if (!folder.empty() && folder.back() == L'\\') {
        // The check gets the path without its final backslash, and the caller gets it with one.
        CheckUserFolder(folder.substr(0, folder.size() - 1));
        return folder;
    }
    CheckUserFolder(folder);
    return folder + L"\\";
}
