#pragma once
// The device shell's imaging calls: bitmaps loaded from BMP files, transparent blits and
// fonts added from files for this process.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <string>
#include <vector>

// Draws the source rectangle stretched (nearest pixel) onto the destination rectangle,
// leaving the destination as it is where the source pixel has the transparent colour.
// source is a memory DC or a bitmap handle that is not selected into a DC. Clipped to the
// destination's surface and clip rectangle; FALSE for invalid handles or empty extents.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent);

// A DIB section of a BMP file (a device path): 16, 24 and 32 bits per pixel keep their
// format, 1, 4 and 8 bits become 24 bits. Null when the file is missing or not a whole,
// uncompressed BMP.
HBITMAP SHLoadDIBitmap(LPCWSTR fileName);

// Makes the faces of a font file (a device path) known to this process only; answers the
// number of faces added, 0 on failure. Each call counts; RemoveFontResourceW drops one.
int AddFontResourceW(LPCWSTR fileName);
// FALSE when the file was not added.
BOOL RemoveFontResourceW(LPCWSTR fileName);

namespace platform {

// SHLoadDIBitmap on the bytes of a BMP file.
HBITMAP LoadDIBitmapFromMemory(const void* data, std::size_t size);
// Host paths of the font files added to the process, once each.
std::vector<std::string> AddedFontFiles();

} // namespace platform

#define AddFontResource AddFontResourceW
#define RemoveFontResource RemoveFontResourceW
