#pragma once
// A skin: a folder of bitmaps, font settings and one style file that decide the look of
// every skinned control. Reads the style file's records, makes fonts and loads bitmaps on
// demand, each cached by name until the next Load.
//
// Font faces and bitmap names come from the skin and are taken only as bare names: a name
// with a path separator, a drive colon or ".." is never turned into a path. Font files are
// made known to this process only.

#include "framework/storage/SfsMount.h"
#include "platform/WinTypes.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/controls/SkinFont.h"
#include "ui/controls/SkinStyleRecords.h"

#include <string>
#include <vector>

// A colour text of the files: one base-16 number (stopping at the first non-hex
// character; empty or non-hex is 0) used as the COLORREF 0x00BBGGRR, so "0000FF" is red.
COLORREF ParseHexColor(const std::wstring& text);

// A name from a skin that may be joined to a folder: no separators, drives or "..".
bool IsBareName(const std::wstring& name);

class CSkinStyle {
public:
    CSkinStyle() = default;
    ~CSkinStyle();
    CSkinStyle(const CSkinStyle&) = delete;
    CSkinStyle& operator=(const CSkinStyle&) = delete;

    // Reads the skin skinsFolder\skinName (both without a trailing "\"): drops the fonts
    // and bitmaps of the previous skin, reads the style file skinName.ini and mounts the
    // skin's "SkinIcons.sfs". Missing files and keys give the defaults; always true.
    bool Load(const std::wstring& skinsFolder, const std::wstring& skinName);
    const std::wstring& GetSkinFolder() const { return skinFolder_; }
    const std::wstring& GetStyleFile() const { return styleFile_; }

    // The named font of section FONT, cached by exact name; null for an empty name or
    // when no font can be made.
    SkinFontPtr GetFont(const std::wstring& name);
    // An "Arial" font at the size, not cached.
    SkinFontPtr CreateArialFont(int size, bool bold, bool italic) const;
    // The named bitmap from the skin folder or the icon container, cached by the name in
    // upper case; null when it is found in neither (and then nothing is cached).
    SkinBitmapPtr GetBitmap(const std::wstring& name);
    SkinBitmapPtr GetMainBackground() { return GetBitmap(mainBackground); }
    SkinBitmapPtr GetOtherBackground() { return GetBitmap(otherBackground); }
    SkinBitmapPtr GetMainLandscapeBackground() { return GetBitmap(mainLandscapeBackground); }
    SkinBitmapPtr GetOtherLandscapeBackground() { return GetBitmap(otherLandscapeBackground); }

    // The smaller of the two layout factors, set by the document.
    float fontScale = 1.0f;

    ButtonStyle buttonStandard;
    ButtonStyle buttonPopup;
    ButtonStyle buttonMap;
    ButtonStyle buttonListBox;
    ButtonStyle buttonVeskDual;
    CenteredListStyle buttonListBoxCenter;
    SchematicStyle mainSchematic;
    SchematicStyle secondSchematic;
    ElementStyle elementMap;
    ElementStyle windowPopup;
    ElementStyle progressBar;
    ElementStyle editBox;
    ElementStyle staticText;
    std::wstring mainBackground;
    std::wstring otherBackground;
    std::wstring mainLandscapeBackground;
    std::wstring otherLandscapeBackground;
    HighlightStyle mapHighlight;
    HighlightStyle secondHighlight;
    COLORREF mapBackground = 0;

    // Where font files of faces are looked for.
    static const wchar_t* const kFontsFolder;

private:
    void ReadButtonStyle(const std::wstring& section, ButtonStyle& style);
    void ReadCenteredListStyle(const std::wstring& section, CenteredListStyle& style);
    void ReadElementStyle(const std::wstring& section, ElementStyle& style);
    void ReadSchematicStyle(const std::wstring& section, SchematicStyle& style);
    void ReadHighlightStyle(const std::wstring& section, HighlightStyle& style);
    COLORREF ReadColor(const std::wstring& section, const std::wstring& key,
                       const std::wstring& defaultValue);
    SkinFontPtr CreateSkinFont(const std::wstring& name, const std::wstring& face, int size,
                               bool bold, bool italic) const;
    void RemoveFontFiles();

    std::wstring skinName_;
    std::wstring styleFile_;
    std::wstring skinFolder_;
    std::vector<SkinBitmapPtr> bitmaps_;
    std::vector<SkinFontPtr> fonts_;
    SfsMount icons_;
};
