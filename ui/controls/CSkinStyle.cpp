/*
 * Loads a skin's style file into colour, size and font records and hands out its fonts and
 * bitmaps. Load fills the records at once, while GetFont and GetBitmap create their objects on
 * first request and keep them in fonts_ and bitmaps_ under their names. Those lists hold names
 * without the skin's folder, so Load empties them before it switches to another skin. Controls
 * copy values out of the records, so after a Load they need their ApplySkinStyle called again to
 * show the new skin.
 */
#include "ui/controls/CSkinStyle.h"

#include "framework/config/CProfileManager.h"
#include "framework/storage/Sfs.h"
#include "platform/files/Files.h"
#include "platform/gdi/Imaging.h"
#include "platform/user/Controls.h"
#include "ui/controls/CPackedDib.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

const wchar_t* const CSkinStyle::kFontsFolder = L"\\Windows\\Fonts";

namespace {

// Size of the BITMAPFILEHEADER at the start of a BMP file; the packed DIB, header first, follows
// it.
constexpr DWORD kBmpFileHeaderSize = 14;
constexpr int kDefaultFontSize = 12;
constexpr LONG kRegularWeight = 400;
constexpr LONG kBoldWeight = 800;
constexpr BYTE kDefaultCharset = 1;     // DEFAULT_CHARSET
constexpr BYTE kAntialiasedQuality = 4; // ANTIALIASED_QUALITY
constexpr BYTE kVariableSwiss = 0x22;   // VARIABLE_PITCH | FF_SWISS

std::wstring FontFile(const std::wstring& face) {
    return std::wstring(CSkinStyle::kFontsFolder) + L"\\" + face + L".ttf";
}

void BroadcastFontChange() {
    // Tells the top-level windows that the set of installed fonts has changed. It is sent, not
    // posted, so the call returns only after they have handled it.
    SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

// The whole file through the container layer (the mounted icon container serves it).
bool ReadContainerFile(const std::wstring& path, std::vector<BYTE>& bytes) {
    HANDLE file =
        SfsOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Seeking to the end (origin 2) yields the size, and 0xFFFFFFFF means failure. The second seek
    // goes back to the start, without which the read would find nothing.
    const std::uint32_t size = SfsSeek(file, 0, nullptr, 2);
    bool ok = size != 0xFFFFFFFFu && SfsSeek(file, 0, nullptr, 0) == 0;
    if (ok) {
        bytes.resize(size);
        std::uint32_t read = 0;
        // A short read counts as failure, although the vector already has its full size by then,
        // so the contents count only when the result is true. An empty file succeeds with no
        // bytes.
        ok = size == 0 || (SfsRead(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    SfsClose(file);
    return ok;
}

} // namespace

// Names are joined to a folder to form a path, and a separator, a colon or ".." could lead out of
// that folder. "Tahoma" passes, "..\\Tahoma" does not; an empty name passes too.
bool IsBareName(const std::wstring& name) {
    return name.find_first_of(L"\\/:") == std::wstring::npos &&
           name.find(L"..") == std::wstring::npos;
}

COLORREF ParseHexColor(const std::wstring& text) {
    // The digits are taken in COLORREF order, blue, green, red: "0000FF" gives 255, which is pure
    // red. Reading stops at the first character that is not a hex digit, and empty text gives 0,
    // black.
    return static_cast<COLORREF>(std::wcstol(text.c_str(), nullptr, 16));
}

CSkinStyle::~CSkinStyle() {
    // Has to come before the list is cleared, since the face names are read from it.
    RemoveFontFiles();
    fonts_.clear();
    bitmaps_.clear();
    icons_.UnmountAll();
}

void CSkinStyle::RemoveFontFiles() {
    // Works per cached font, not per face: GetFont adds the file for each font it creates, and
    // Windows counts these additions. Two names that share a face are therefore removed twice.
    for (const SkinFontPtr& font : fonts_)
        if (IsBareName(font->face) && RemoveFontResourceW(FontFile(font->face).c_str()))
            BroadcastFontChange();
}

bool CSkinStyle::Load(const std::wstring& skinsFolder, const std::wstring& skinName) {
    RemoveFontFiles();
    fonts_.clear();
    bitmaps_.clear();

    skinName_ = skinName;
    // With the folder "Skins" and the name "Blue", the style file is "Skins\\Blue\\Blue.ini". Both
    // members have to be set before the readers below, which take the path from styleFile_.
    skinFolder_ = skinsFolder + L"\\" + skinName;
    styleFile_ = skinFolder_ + L"\\" + skinName + L".ini";

    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(styleFile_, true);
    ReadButtonStyle(L"BUTTONSTANDARD", buttonStandard);
    ReadButtonStyle(L"BUTTONPOPUP", buttonPopup);
    ReadButtonStyle(L"BUTTONMAP", buttonMap);
    ReadButtonStyle(L"BUTTONLISTBOX", buttonListBox);
    ReadButtonStyle(L"BUTTONVESKDUAL", buttonVeskDual);
    ReadCenteredListStyle(L"BUTTONLISTBOXCENTER", buttonListBoxCenter);
    ReadElementStyle(L"ELEMENTMAP", elementMap);
    ReadElementStyle(L"WINDOWPOPUP", windowPopup);
    ReadElementStyle(L"PROGRESSBAR", progressBar);
    ReadElementStyle(L"EDITBOX", editBox);
    ReadElementStyle(L"STATICTEXT", staticText);
    ReadSchematicStyle(L"MAINSCHEMATIC", mainSchematic);
    ReadSchematicStyle(L"SECONDSCHEMATIC", secondSchematic);
    ReadHighlightStyle(L"MAPHIGHLIGHT", mapHighlight);
    ReadHighlightStyle(L"SECONDHIGHLIGHT", secondHighlight);
    bitmaps_.clear();
    mainBackground = profiles->ReadString(styleFile_, L"BITMAP", L"MAIN", L"");
    otherBackground = profiles->ReadString(styleFile_, L"BITMAP", L"OTHER", L"");
    mainLandscapeBackground = profiles->ReadString(styleFile_, L"BITMAP", L"MAINLANDSCAPE", L"");
    otherLandscapeBackground = profiles->ReadString(styleFile_, L"BITMAP", L"OTHERLANDSCAPE", L"");
    mapBackground = ReadColor(L"MAPVIEW", L"BACKGROUND", L"000000");
    profiles->CloseFile(styleFile_);

    // The previous skin's icon container is taken out before the new one goes in, so GetBitmap's
    // container reads no longer reach the old icons.
    icons_.UnmountAll();
    SfsInit();
    icons_.Mount((skinFolder_ + L"\\SkinIcons.sfs").c_str());
    return true;
}

COLORREF CSkinStyle::ReadColor(const std::wstring& section, const std::wstring& key,
                               const std::wstring& defaultValue) {
    // The default is hex text as well and goes through the same parser, so an empty default means
    // black.
    return ParseHexColor(
        CProfileManager::GetInstance()->ReadString(styleFile_, section, key, defaultValue));
}

void CSkinStyle::ReadButtonStyle(const std::wstring& section, ButtonStyle& style) {
    auto profiles = CProfileManager::GetInstance();
    style.textNormal = ReadColor(section, L"TextNormal", L"");
    style.textFocus = ReadColor(section, L"TextFocus", L"");
    style.textPressed = ReadColor(section, L"TextPressed", L"");
    style.textDisabled = ReadColor(section, L"TextDisabled", L"");
    style.textShadow = ReadColor(section, L"TextShadow", L"");
    // Only exactly 1 switches a flag on.
    style.drawBorder = profiles->ReadInt(styleFile_, section, L"DrawBorder", 0) == 1;
    style.drawShadow = profiles->ReadInt(styleFile_, section, L"DrawShadow", 0) == 1;
    style.borderNormal = ReadColor(section, L"BorderNormal", L"");
    style.borderFocus = ReadColor(section, L"BorderFocus", L"");
    style.borderPressed = ReadColor(section, L"BorderPressed", L"");
    style.borderDisabled = ReadColor(section, L"BorderDisabled", L"");
    style.borderShadow = ReadColor(section, L"BorderShadow", L"");
    style.surfaceNormal = ReadColor(section, L"SurfaceNormal", L"");
    style.surfaceFocus = ReadColor(section, L"SurfaceFocus", L"");
    style.surfacePressed = ReadColor(section, L"SurfacePressed", L"");
    style.surfaceDisabled = ReadColor(section, L"SurfaceDisabled", L"");
    // A button without an Alpha key gets 0.2, while the element records default to 0.7.
    style.alpha = static_cast<float>(profiles->ReadDouble(styleFile_, section, L"Alpha", 0.2));
    style.font = profiles->ReadString(styleFile_, section, L"Font", L"Normal");
}

void CSkinStyle::ReadCenteredListStyle(const std::wstring& section, CenteredListStyle& style) {
    // Fills the part shared with ordinary buttons, with the same keys and defaults; only the two
    // search colours are extra.
    ReadButtonStyle(section, style);
    style.surfaceSearch = ReadColor(section, L"SurfaceSearch", L"");
    style.surfaceNoResult = ReadColor(section, L"SurfaceNoResult", L"");
}

void CSkinStyle::ReadElementStyle(const std::wstring& section, ElementStyle& style) {
    auto profiles = CProfileManager::GetInstance();
    style.border = ReadColor(section, L"Border", L"000000");
    style.surface = ReadColor(section, L"Surface", L"000000");
    style.text = ReadColor(section, L"Text", L"FFFFFF");
    // With the default of 0.7 a section that lacks the key is translucent: a picture then uses an
    // alpha of 178, and an edit box draws its text with a transparent background.
    style.alpha = static_cast<float>(profiles->ReadDouble(styleFile_, section, L"Alpha", 0.7));
    style.font = profiles->ReadString(styleFile_, section, L"Font", L"Normal");
}

void CSkinStyle::ReadSchematicStyle(const std::wstring& section, SchematicStyle& style) {
    auto profiles = CProfileManager::GetInstance();
    style.allColor = ReadColor(section, L"allcolor", L"FFFFFF");
    style.forColor = ReadColor(section, L"forcolor", L"0000FF");
    // In COLORREF order the default "0082BF" is red 191, green 130, blue 0, an orange.
    style.routeColor = ReadColor(section, L"routecolor", L"0082BF");
    style.borderColor = ReadColor(section, L"bordercolor", L"FFFFFF");
    style.backgroundColor = ReadColor(section, L"backgroundcolor", L"7D7D7D");
    style.allWidth = profiles->ReadInt(styleFile_, section, L"AllWidth", 1);
    style.arrowSize = profiles->ReadInt(styleFile_, section, L"ArrowSize", 5);
    style.forWidth = profiles->ReadInt(styleFile_, section, L"ForWidth", 1);
    style.lineBorderWidth = profiles->ReadInt(styleFile_, section, L"LineBorderWidth", 1);
    style.radius = profiles->ReadInt(styleFile_, section, L"Radius", 5);
    style.raRadius = profiles->ReadInt(styleFile_, section, L"RARadius", 2);
    style.routeWidth = profiles->ReadInt(styleFile_, section, L"RouteWidth", 1);
}

void CSkinStyle::ReadHighlightStyle(const std::wstring& section, HighlightStyle& style) {
    style.color = ReadColor(section, L"Color", L"0000FF");
    style.size = CProfileManager::GetInstance()->ReadInt(styleFile_, section, L"Size", 0);
}

SkinFontPtr CSkinStyle::GetFont(const std::wstring& name) {
    // The name is compared with case, unlike in GetBitmap. A hit returns the same shared object,
    // still at the fontScale in force when it was created; a new scale reaches cached names only
    // after Load has emptied the list.
    for (const SkinFontPtr& font : fonts_)
        if (font->name == name)
            return font;
    if (name.empty())
        return nullptr;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(styleFile_, true);
    // The keys are built from the name: "Normal" reads Normal_SIZE, Normal_FACE, Normal_BOLD and
    // Normal_ITALIC. A name without any of them still yields a font, Tahoma at size 12, regular.
    const int size = profiles->ReadInt(styleFile_, L"FONT", name + L"_SIZE", kDefaultFontSize);
    const std::wstring face = profiles->ReadString(styleFile_, L"FONT", name + L"_FACE", L"Tahoma");
    const bool bold = profiles->ReadInt(styleFile_, L"FONT", name + L"_BOLD", 0) == 1;
    const bool italic = profiles->ReadInt(styleFile_, L"FONT", name + L"_ITALIC", 0) == 1;
    profiles->CloseFile(styleFile_);
    // A built-in face has no file: the call fails harmlessly.
    if (IsBareName(face) && AddFontResourceW(FontFile(face).c_str()) != 0)
        BroadcastFontChange();
    // The font file has to be added before this point, or Windows would choose a substitute face.
    // A null result is not cached, so the next request tries again.
    SkinFontPtr font = CreateSkinFont(name, face, size, bold, italic);
    if (font)
        fonts_.push_back(font);
    return font;
}

SkinFontPtr CSkinStyle::CreateArialFont(int size, bool bold, bool italic) const {
    // Not entered in fonts_: each call makes a new font, and RemoveFontFiles does not see it.
    return CreateSkinFont(L"", L"Arial", size, bold, italic);
}

SkinFontPtr CSkinStyle::CreateSkinFont(const std::wstring& name, const std::wstring& face, int size,
                                       bool bold, bool italic) const {
    LOGFONTW logFont{};
    // A negative height asks for the character height without internal leading. The product is cut
    // to a whole number: size 12 at scale 1.5 gives -18, at 1.3 it gives -15.
    logFont.lfHeight = -static_cast<LONG>(static_cast<float>(size) * fontScale);
    logFont.lfWeight = bold ? kBoldWeight : kRegularWeight;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfCharSet = kDefaultCharset;
    logFont.lfQuality = kAntialiasedQuality;
    logFont.lfPitchAndFamily = kVariableSwiss;
    // At most 31 characters fit, with the terminating 0.
    std::copy_n(face.c_str(), std::min<size_t>(face.size(), LF_FACESIZE - 1), logFont.lfFaceName);
    auto font = std::make_shared<SkinFont>();
    font->name = name;
    // Keeps the full face even if lfFaceName took only its first 31 characters, because
    // RemoveFontFiles builds the file path from it.
    font->face = face;
    font->size = size;
    font->bold = bold;
    font->italic = italic;
    font->font = CreateFontIndirectW(&logFont);
    if (font->font == nullptr)
        return nullptr;
    return font;
}

SkinBitmapPtr CSkinStyle::GetBitmap(const std::wstring& name) {
    if (name.empty())
        return nullptr;
    // The upper-case copy is only the cache key, so "Map.bmp" and "MAP.BMP" share one bitmap; the
    // path below uses the name as given.
    std::wstring key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    for (const SkinBitmapPtr& bitmap : bitmaps_)
        if (bitmap->name == key)
            return bitmap;
    if (!IsBareName(name))
        return nullptr;
    const std::wstring path = skinFolder_ + L"\\" + name;
    // A loose file in the skin folder wins; only when it cannot be loaded is the same path tried
    // through the container layer.
    HBITMAP handle = SHLoadDIBitmap(path.c_str());
    std::vector<BYTE> bytes;
    // Requiring more than 14 bytes keeps the subtraction below from wrapping around and leaves the
    // DIB at least one byte.
    if (handle == nullptr && ReadContainerFile(path, bytes) && bytes.size() > kBmpFileHeaderSize) {
        // The DIB is given a pointer into the vector, so bytes has to stay alive and unchanged
        // until the section has been created.
        const CPackedDib dib(bytes.data() + kBmpFileHeaderSize,
                             static_cast<DWORD>(bytes.size() - kBmpFileHeaderSize));
        HDC screen = GetDC(nullptr);
        handle = dib.CreateDIBSection(screen);
        ReleaseDC(nullptr, screen);
    }
    // Failures are not remembered: a missing bitmap is looked for again on each request.
    if (handle == nullptr)
        return nullptr;
    BITMAP info{};
    // The size comes from the created bitmap, so both ways of loading fill width and height alike.
    GetObjectW(handle, sizeof(info), &info);
    auto bitmap = std::make_shared<SkinBitmap>();
    bitmap->name = key;
    bitmap->bitmap = handle;
    bitmap->width = info.bmWidth;
    bitmap->height = info.bmHeight;
    bitmaps_.push_back(bitmap);
    return bitmap;
}
