#pragma once
// A style file in memory: line styles, symbols, fonts and area colours keyed by object
// type code, and the background colour. Reads files of versions 1 to 9 and writes them.
//
// File: magic "MPL" + version digit; line list; symbol list; font list; from version 7 a
// block flag byte with two optional blocks; the background; the area list.

#include "framework/storage/FileStream.h"
#include "maprender/AreaStyle.h"
#include "maprender/FontStyle.h"
#include "maprender/LineStyle.h"
#include "maprender/MplStyleList.h"
#include "maprender/SymbolStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

class MplDocument {
public:
    static constexpr std::uint32_t DefaultVersion = 7;
    static constexpr std::uint32_t HighestVersion = 9;
    static constexpr std::uint32_t FirstBlockVersion = 7;
    static constexpr std::uint32_t DefaultBackground = 0xFFFFFF;

    MplDocument() { Clear(); }

    void Clear();
    // Reads a file from the stream's start position; false (errors 8, 10) when it is not
    // a style file or is cut. A failed read leaves the document partly filled.
    bool Read(FileStream& stream);
    // Version 0 writes version 7. The block flag is 1 only when both blocks are given.
    bool Write(FileStream& stream, const std::uint8_t* block1, std::uint32_t length1,
               const std::uint8_t* block2, std::uint32_t length2, std::uint32_t version) const;
    // Opens a plain file, else a file of a mounted container (error 7 when neither opens).
    bool Load(const wchar_t* path);
    // Block files may be null; one that does not open gives an empty block.
    bool Save(const wchar_t* path, const wchar_t* block1Path, const wchar_t* block2Path,
              std::uint32_t version) const;
    // "red green blue" in decimal, each taken modulo 256.
    void SetBackgroundFromText(const wchar_t* text);

    // The two blocks the last version 7 read found (shared by every document).
    static std::vector<std::uint8_t> SharedBlock(int which);

    MplStyleList<LineStyle> lines;
    MplStyleList<SymbolStyle> symbols;
    MplStyleList<FontStyle> fonts;
    MplStyleList<AreaStyle> areas;
    std::uint32_t Background = DefaultBackground;
};
