// Creation, deletion and description of GDI objects.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiPen.h"
#include "platform/gdi/detail/GdiState.h"

#include <cstring>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiBrush;
using platform::gdi::GdiFont;
using platform::gdi::GdiObject;
using platform::gdi::GdiState;
using platform::gdi::PixelFormat;

namespace {

// Bitmaps beyond these sizes are refused rather than allocated.
constexpr int kMaxDimension = 1 << 15;
// A bitmap of exactly this size still passes: 8192 by 8192 pixels at 32 bits take 32768 bytes a
// row, 2^28 bytes in all.
constexpr size_t kMaxBytes = size_t{1} << 28;

// Judges a size before anything is allocated and sets the last error itself, so a caller only has
// to return null.
bool SizeAllowed(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Rows are rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // gives 3 words, hence 12 bytes a row.
    const size_t bytes = (static_cast<size_t>(width) * BitsPerPixel(format) + 31) / 32 * 4 *
                         static_cast<size_t>(height);
    if (bytes > kMaxBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

// Locks the state's mutex, which is not recursive, so a caller must not hold it. The handle table
// then shares ownership of the bitmap until DeleteObject removes it.
HBITMAP Insert(std::shared_ptr<GdiBitmap> bitmap) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    return static_cast<HBITMAP>(GdiState::Instance().Insert(std::move(bitmap)));
}

HBITMAP NewBitmap(int width, int height, PixelFormat format) {
    // A zero extent gives a 1 by 1 monochrome bitmap whatever format was asked for; negative
    // extents go on to SizeAllowed and are refused.
    if (width == 0 || height == 0) {
        width = height = 1;
        format = PixelFormat::Mono;
    }
    if (!SizeAllowed(width, height, format))
        return nullptr;
    return Insert(std::make_shared<GdiBitmap>(width, height, format, false, true));
}

// The format of a 16-, 24- or 32-bit DIB header, or false when it is not one the layer draws.
bool DibFormat(const BITMAPINFO& info, PixelFormat& format) {
    const BITMAPINFOHEADER& header = info.bmiHeader;
    DWORD masks[3] = {0, 0, 0};
    // The masks are the three DWORDs at bmiColors, so with BI_BITFIELDS the caller's structure
    // must reach that far. For BI_RGB they stay zero and the tests below go by the compression
    // alone.
    if (header.biCompression == BI_BITFIELDS)
        std::memcpy(masks, info.bmiColors, sizeof(masks));
    else if (header.biCompression != BI_RGB)
        return false;
    if (header.biBitCount == 16) {
        // Sixteen bits without masks mean 5-5-5; 5-6-5 has to be spelled out by its masks.
        if (header.biCompression == BI_RGB ||
            (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)) {
            format = PixelFormat::Rgb555;
            return true;
        }
        if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
            format = PixelFormat::Rgb565;
            return true;
        }
        return false;
    }
    if (header.biBitCount == 24 && header.biCompression == BI_RGB) {
        format = PixelFormat::Rgb24;
        return true;
    }
    // Only the order with red in the high colour byte is taken; masks that put red in 0xFF fall
    // through to false.
    if (header.biBitCount == 32) {
        if (header.biCompression == BI_RGB ||
            (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)) {
            format = PixelFormat::Rgb32;
            return true;
        }
    }
    return false;
}

} // namespace

HGDIOBJ GetStockObject(int object) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    // Stock handles are computed from the object's number. Pens are tested first because they have
    // their own numbering within the table, behind the default bitmap; a number in neither range
    // gives null.
    if (object >= WHITE_PEN && object <= NULL_PEN)
        return GdiState::Instance().StockPenHandle(object);
    if (object < WHITE_BRUSH || object > NULL_BRUSH)
        return nullptr;
    return GdiState::Instance().StockHandle(object);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    // The mask keeps the 24 colour bits and drops the flag byte of a COLORREF, so 0x02FF0000 is
    // stored as 0xFF0000. A negative width counts as 0.
    return static_cast<HPEN>(GdiState::Instance().Insert(std::make_shared<platform::gdi::GdiPen>(
        colour & 0xFFFFFFu, width < 0 ? 0 : width, style == PS_NULL)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    return static_cast<HBRUSH>(
        GdiState::Instance().Insert(std::make_shared<GdiBrush>(colour & 0xFFFFFFu, false)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    PixelFormat format;
    if (planes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (bitsPerPixel) {
    case 1:
        format = PixelFormat::Mono;
        break;
    // Plain 16-bit bitmaps are 5-6-5, unlike a 16-bit DIB section without masks, which DibFormat
    // makes 5-5-5.
    case 16:
        format = PixelFormat::Rgb565;
        break;
    case 24:
        format = PixelFormat::Rgb24;
        break;
    case 32:
        format = PixelFormat::Rgb32;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // NewBitmap locks and unlocks the mutex on its own, so the lock for copying the pixels is
    // taken only after it returns.
    HBITMAP handle = NewBitmap(width, height, format);
    if (handle != nullptr && bits != nullptr) {
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        auto bitmap = GdiState::Instance().FindAs<GdiBitmap>(handle);
        std::memcpy(bitmap->Bits(), bits, bitmap->ByteSize());
    }
    return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    PixelFormat format;
    {
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        auto context = FindObject<DeviceContext>(dc);
        if (!context)
            return nullptr;
        // The format follows the bitmap selected into the DC, so a DC holding a monochrome bitmap
        // yields a monochrome one.
        format = context->bitmap->Format();
    }
    return NewBitmap(width, height, format);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    // Cleared first, so that the failing paths below leave the caller a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    PixelFormat format;
    // The order matters: info is tested for null before its header is read, and DibFormat comes
    // last, once the header is known to be of full size.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biPlanes != 1 ||
        !DibFormat(*info, format)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const LONG width = info->bmiHeader.biWidth;
    const LONG height = info->bmiHeader.biHeight;
    // The sign of the height gives the row order: -320 means 320 rows with the top row first, 320
    // the same rows with the bottom one first.
    const bool topDown = height < 0;
    const int rows = topDown ? -static_cast<int>(height) : static_cast<int>(height);
    if (height == INT32_MIN || !SizeAllowed(width, rows, format))
        return nullptr;
    auto bitmap = std::make_shared<GdiBitmap>(width, rows, format, true, topDown);
    // Fetched before the move below empties the local pointer. The pixels belong to the bitmap, so
    // the address holds only as long as the bitmap lives.
    void* memory = bitmap->Bits();
    HBITMAP handle = Insert(std::move(bitmap));
    if (bits != nullptr)
        *bits = memory;
    return handle;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::shared_ptr<GdiObject> removed; // the last reference may go outside the lock
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    GdiState& state = GdiState::Instance();
    std::shared_ptr<GdiObject> found = state.Find(object);
    // Device contexts share the handle table but are not deleted here; their handles are answered
    // like unknown ones.
    if (!found || dynamic_cast<DeviceContext*>(found.get()) != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object reports success and leaves it in the table, so its handle keeps
    // working.
    if (found->stock)
        return TRUE;
    // A bitmap still selected into a DC stays; only bitmaps are checked for this, not pens,
    // brushes or fonts.
    if (auto* bitmap = dynamic_cast<GdiBitmap*>(found.get());
        bitmap != nullptr && bitmap->selectedInto != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Declared before the lock, this reference is destroyed after the mutex is released, while
    // found goes before that. The object's destructor thus runs unlocked, and anyone else sharing
    // the object keeps it alive.
    removed = state.Remove(object);
    return TRUE;
}

// Answers the number of bytes written, or with a null buffer the number needed; 0 means failure.
// The kind of object is found by trying brush, font and bitmap in turn, so a pen ends as an
// invalid handle.
int GetObjectW(HGDIOBJ object, int bufferSize, LPVOID buffer) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    std::shared_ptr<GdiObject> found = FindObject<GdiObject>(object);
    if (!found)
        return 0;
    if (auto* brush = dynamic_cast<GdiBrush*>(found.get())) {
        if (buffer == nullptr)
            return sizeof(LOGBRUSH);
        if (bufferSize < static_cast<int>(sizeof(LOGBRUSH)))
            return 0;
        LOGBRUSH record{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->colour, 0};
        std::memcpy(buffer, &record, sizeof(record));
        return sizeof(record);
    }
    if (auto* font = dynamic_cast<GdiFont*>(found.get())) {
        if (buffer == nullptr)
            return sizeof(LOGFONTW);
        if (bufferSize < static_cast<int>(sizeof(LOGFONTW)))
            return 0;
        std::memcpy(buffer, &font->logFont, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    auto* bitmap = dynamic_cast<GdiBitmap*>(found.get());
    if (bitmap == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A DIB section is described in full when only the size is asked for or the buffer has room; a
    // smaller buffer gets just the BITMAP part.
    const int wanted =
        bitmap->IsDibSection() &&
                (buffer == nullptr || bufferSize >= static_cast<int>(sizeof(DIBSECTION)))
            ? sizeof(DIBSECTION)
            : sizeof(BITMAP);
    if (buffer == nullptr)
        return wanted;
    if (bufferSize < static_cast<int>(sizeof(BITMAP)))
        return 0;
    // DIBSECTION begins with its BITMAP, so one record serves both answers: the final copy takes
    // the first wanted bytes.
    DIBSECTION record{};
    record.dsBm.bmType = 0;
    record.dsBm.bmWidth = bitmap->Width();
    record.dsBm.bmHeight = bitmap->Height();
    record.dsBm.bmWidthBytes = bitmap->Stride();
    record.dsBm.bmPlanes = 1;
    record.dsBm.bmBitsPixel = static_cast<WORD>(BitsPerPixel(bitmap->Format()));
    // Only a DIB section reveals the address of its pixels.
    record.dsBm.bmBits = bitmap->IsDibSection() ? bitmap->Bits() : nullptr;
    if (wanted == sizeof(DIBSECTION)) {
        BITMAPINFOHEADER& header = record.dsBmih;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = bitmap->Width();
        // The same sign rule as in CreateDIBSection, so a top-down bitmap of 320 rows reports
        // -320.
        header.biHeight = bitmap->IsTopDown() ? -bitmap->Height() : bitmap->Height();
        header.biPlanes = 1;
        header.biBitCount = record.dsBm.bmBitsPixel;
        header.biSizeImage = static_cast<DWORD>(bitmap->ByteSize());
        switch (bitmap->Format()) {
        case PixelFormat::Rgb565:
            // Only 5-6-5 needs BI_BITFIELDS; the other formats keep the zero of the cleared
            // record, which is BI_RGB, and still report their masks.
            header.biCompression = BI_BITFIELDS;
            record.dsBitfields[0] = 0xF800;
            record.dsBitfields[1] = 0x07E0;
            record.dsBitfields[2] = 0x001F;
            break;
        case PixelFormat::Rgb555:
            record.dsBitfields[0] = 0x7C00;
            record.dsBitfields[1] = 0x03E0;
            record.dsBitfields[2] = 0x001F;
            break;
        case PixelFormat::Rgb24:
        case PixelFormat::Rgb32:
            record.dsBitfields[0] = 0xFF0000;
            record.dsBitfields[1] = 0xFF00;
            record.dsBitfields[2] = 0xFF;
            break;
        case PixelFormat::Mono:
            break;
        }
    }
    std::memcpy(buffer, &record, static_cast<size_t>(wanted));
    return wanted;
}
