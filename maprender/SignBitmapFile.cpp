#include "maprender/SignBitmapFile.h"

#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/eimg/code/eimg.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <cwctype>
#include <vector>

namespace SignBitmapFile {

namespace {

// BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixel rows.
constexpr std::size_t kFileHeaderSize = 14;

} // namespace

bool IsSafeName(const std::wstring& name) {
    static const std::wstring kExtension = L".bmp";
    if (name.size() <= kExtension.size())
        return false;
    for (wchar_t c : name)
        if (c == L'\\' || c == L'/' || c == L':' || c < 0x20)
            return false;
    if (name.find(L"..") != std::wstring::npos)
        return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (static_cast<wchar_t>(std::towlower(name[name.size() - kExtension.size() + i])) !=
            kExtension[i])
            return false;
    return true;
}

HBITMAP Decode(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    // The decoder reads the bitmap that follows the file header; it finds the rows from
    // the bitmap's own header and colour table.
    eimg_MemoryStream stream(data + kFileHeaderSize, size - kFileHeaderSize);
    eimg_BmpDecoder decoder;
    if (!decoder.ReadHeader(stream))
        return nullptr;
    const std::uint32_t width = decoder.GetWidth(), height = decoder.GetHeight();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    eGML_BitmapRGB32 image(nullptr, width, height, true, pixels.data());
    if (!decoder.Decode(image))
        return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        return nullptr;
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
    return bitmap;
}

HBITMAP Load(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<std::uint8_t> bytes;
    bool read = false;
    if (size != INVALID_FILE_SIZE && size <= kMaxFileSize) {
        bytes.resize(size);
        DWORD got = 0;
        read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    }
    CloseHandle(file);
    return read ? Decode(bytes.data(), bytes.size()) : nullptr;
}

} // namespace SignBitmapFile
