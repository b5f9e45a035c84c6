#pragma once
// The sign bitmap files of the overlays: which names may be opened, and the reading of a
// BMP file (file header, then a device-independent bitmap of 4, 8 or 24 bits, as the
// image decoder reads them) into a 32-bit DIB section.

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SignBitmapFile {

// Files larger than this are not sign pictures and are not read.
constexpr std::size_t kMaxFileSize = 1u << 20;
// Neither side of a sign is longer than this.
constexpr std::uint32_t kMaxSide = 512;

// Sign names come from received traffic data: only a bare file name (no folder, drive or
// parent part, no control character) ending in ".bmp" (any letter case) is opened.
bool IsSafeName(const std::wstring& name);

// The bitmap of the bytes of a BMP file, or null when they are not one the decoder reads.
HBITMAP Decode(const std::uint8_t* data, std::size_t size);

// The bitmap of the file, or null when it is missing, too large or not readable.
HBITMAP Load(const std::wstring& path);

} // namespace SignBitmapFile
