#pragma once
// Drawing services of the platform layer: device contexts, bitmaps (monochrome, device
// compatible, DIB sections in RGB565, RGB555, 24-bit and 32-bit), brushes, pixels and raster-op
// blits. Colour and monochrome bitmaps convert as on the device: a colour source becomes
// 1 where it equals the source DC's background colour; a monochrome source draws its 0 bits
// in the destination DC's text colour and its 1 bits in its background colour.
// Handles come from the layer's own GDI table and are never reused.

#include "platform/WinTypes.h"
#include "platform/gdi/LogFont.h"

// ---------------------------------------------------------------------------
// Geometry shared by drawing and windows.

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// ---------------------------------------------------------------------------
// Handles.

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HRGN__;
using HRGN = HRGN__*;
using HGDIOBJ = void*;

// ---------------------------------------------------------------------------
// Records.

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

#define BI_RGB 0L
#define BI_BITFIELDS 3L

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// With BI_BITFIELDS the three colour masks (red, green, blue) follow the header in place
// of the colour table.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[3];
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

#define DIB_RGB_COLORS 0

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

// ---------------------------------------------------------------------------
// Objects.

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH

#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

#define PS_SOLID 0
#define PS_NULL 5

#define CLR_INVALID 0xFFFFFFFFu

// Stock objects are never deleted; DeleteObject on one answers TRUE and does nothing.
HGDIOBJ GetStockObject(int object);
HBRUSH CreateSolidBrush(COLORREF colour);
// PS_SOLID or PS_NULL; a width below 1 draws one pixel wide.
HPEN CreatePen(int style, int width, COLORREF colour);
// planes must be 1; bitsPerPixel 1 (monochrome), 16 (RGB565) or 32. bits, when given,
// holds top-down rows, each padded to a multiple of 2 bytes. A zero width or height gives
// a 1 x 1 monochrome bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap of the format of the bitmap selected into dc (monochrome for a new memory DC),
// or of the screen for a screen DC. Pixels start black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 16-bit (BI_RGB = RGB555, BI_BITFIELDS with 565 or 555 masks), 24-bit (BI_RGB, stored blue,
// green, red) and 32-bit DIB sections;
// section must be null. *bits receives the pixel memory, zero-filled.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Refuses (FALSE) a bitmap that is selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
// BITMAP (or DIBSECTION for a DIB section when the buffer is large enough) for bitmaps,
// LOGBRUSH for brushes, LOGFONTW for fonts. With a null buffer answers the size needed;
// 0 on failure.
int GetObjectW(HGDIOBJ object, int bufferSize, LPVOID buffer);

// ---------------------------------------------------------------------------
// Device contexts.

// A memory DC compatible with dc (the screen when null), holding a 1 x 1 monochrome
// bitmap, the white brush, black text and a white background.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Answers the object previously selected of the same kind, or null. A bitmap can be
// selected into one memory DC at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
// Colours come back as the bitmap stores them (RGB565 white is 0xF8FCF8).
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// HORZRES and VERTRES answer the size of the DC's surface (the screen for a screen DC);
// LOGPIXELSX and LOGPIXELSY the screen's 96 pixels per inch.
int GetDeviceCaps(HDC dc, int index);

// ---------------------------------------------------------------------------
// Raster operations (ternary codes: pattern, source, destination).

#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// The rectangle is clipped to the destination bitmap; destination pixels whose source lies
// outside the source bitmap stay as they are. Source and destination may overlap.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
// Nearest-pixel scaling (the device's COLORONCOLOR mode); negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop);
// Two raster operations in one: the low 24 bits of rop4 (the foreground operation) draw
// where the monochrome mask is 1, bits 24-31 (the background operation's code) where it is
// 0; unscaled, clipped to the destination, the source and the mask. A null mask draws the
// foreground operation alone.
#define MAKEROP4(fore, back) ((((back) << 8) & 0xFF000000u) | (fore))
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop4);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// ---------------------------------------------------------------------------
// Shapes, drawn with the selected pen and brush on a 16-bit RGB565 or a 32-bit surface
// (other surfaces answer FALSE), without anti-aliasing. Wide pens have round ends and
// joins, centred on the outline.

BOOL Polyline(HDC dc, const POINT* points, int count);
// Filled with the brush (alternate rule), outlined with the pen; the outline closes.
BOOL Polygon(HDC dc, const POINT* points, int count);
// The ellipse inside (left, top) - (right, bottom), right and bottom excluded.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Filled with the brush and outlined with the pen, right and bottom excluded.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// A rectangle with corners rounded by an ellipse of width x height pixels.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);

// ---------------------------------------------------------------------------
// Fonts and text. Faces are found through fontconfig and drawn with FreeType, one bit per
// pixel in the DC's text colour. The device's faces ("Arial", "Tahoma", "MS Sans Serif",
// "Microsoft Sans Serif") ask for Liberation Sans, whose widths match theirs; a face that
// is not there falls back to what fontconfig offers (DejaVu Sans).

#define TRANSPARENT 1
#define OPAQUE 2

// A negative height is the character height in pixels, a positive one the cell height,
// 0 a default of 12 pixels. Null when the record is null or no face can be loaded.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// count -1: the text ends at its 0.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

// Lines break at line feeds and, with DT_WORDBREAK, between words that would pass the
// rectangle's right edge. With DT_CALCRECT nothing is drawn: the rectangle's right and
// bottom are set to what the text needs. Answers the text's height (0 on failure).
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Draws the text with the top left of its first character cell at (x, y). A font with an
// escapement (tenths of a degree, counterclockwise) turns the text around that point. The
// background mode OPAQUE fills the (turned) text cell in the background colour; ETO_OPAQUE
// fills the rectangle, ETO_CLIPPED keeps the text inside it. Without dx the characters
// advance by their own widths, otherwise dx[i] pixels after character i.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx);
// The extent of the whole text (unturned); fit (when given) receives how many characters fit
// within maxExtent pixels, dx (when given) the extent after each character, count entries.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                           LPSIZE size);

// ---------------------------------------------------------------------------
// Regions and clipping. Regions are rectangles: CombineRgn intersects (RGN_AND) or copies
// (RGN_COPY) and answers ERROR for the other modes. A DC's clip region limits BitBlt,
// PatBlt, FillRect and unscaled StretchBlt; shapes, lines and text are not clipped.

#ifndef ERROR
#define ERROR 0
#endif
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
// NULLREGION or SIMPLEREGION, with the region's box; ERROR for an invalid handle.
int GetRgnBox(HRGN region, LPRECT rect);
// Copies the DC's clip region into region: 1 when the DC has one, 0 when it has none, -1
// on failure.
int GetClipRgn(HDC dc, HRGN region);
// Makes a copy of region the DC's clip region; null removes the clip region.
int SelectClipRgn(HDC dc, HRGN region);
// The part of the DC's surface that drawing may reach, in the DC's coordinates.
int GetClipBox(HDC dc, LPRECT rect);
// TRUE when some of the rectangle lies inside the clip box.
BOOL RectVisible(HDC dc, const RECT* rect);

// ---------------------------------------------------------------------------
// Hooks for the display backends and tests.

namespace platform {

// The screen is a 16-bit RGB565 surface, 240 x 320 until set; GetDC(NULL) draws on it. Replacing
// its size makes a new, black surface.
void SetScreenSize(int width, int height);
SIZE GetScreenSize();

// Frees what the font lookup (fontconfig) keeps once the program has ended its drawing, so that
// the leak check sees only what the program leaves; a later lookup starts it again.
void EndFontLookup();

} // namespace platform

// ---------------------------------------------------------------------------
// Drawing modes of lines. R2_NOT inverts the pixels of a polyline one pixel wide, each
// segment without its last pixel, so that a polyline drawn twice restores what it covered;
// the other modes draw with the pen.

#define R2_BLACK 1
#define R2_NOT 6
#define R2_COPYPEN 13
#define R2_WHITE 16

// Answers the previous mode; 0 for an invalid DC or mode.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
