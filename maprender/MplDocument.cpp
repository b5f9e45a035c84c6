#include "maprender/MplDocument.h"

#include "framework/storage/SfsFileStream.h"
#include "framework/storage/Win32FileStream.h"
#include "maprender/StyleSurface.h"

#include <algorithm>
#include <cwchar>
#include <mutex>

namespace {

// The blocks of the last version 7 file read; nothing else in the system reads them.
std::mutex blocksLock;
std::vector<std::uint8_t> sharedBlocks[2];

bool ReadBlock(FileStream& stream, std::vector<std::uint8_t>& block) {
    std::uint32_t length = 0;
    if (!mpl_io::ReadU32(stream, length))
        return false;
    // A length beyond what the file holds is a cut or damaged file, not an allocation.
    const std::uint32_t position = stream.Seek(0, 1), size = stream.GetSize();
    if (position == 0xFFFFFFFF || size == 0xFFFFFFFF || length > size - std::min(size, position))
        return false;
    block.resize(length);
    return mpl_io::ReadBytes(stream, block.data(), length);
}

std::vector<std::uint8_t> ReadWholeFile(const wchar_t* path) {
    std::vector<std::uint8_t> bytes;
    if (path == nullptr)
        return bytes;
    Win32FileStream file;
    if (!file.Open(path, 0, 0, 2, 2))
        return bytes;
    const std::uint32_t size = file.GetSize();
    if (size != 0xFFFFFFFF) {
        bytes.resize(size);
        if (file.Read(bytes.data(), size) != size)
            bytes.clear();
    }
    file.Close();
    return bytes;
}

} // namespace

void MplDocument::Clear() {
    lines = MplStyleList<LineStyle>();
    symbols = MplStyleList<SymbolStyle>();
    fonts = MplStyleList<FontStyle>();
    areas = MplStyleList<AreaStyle>();
    Background = DefaultBackground;
}

bool MplDocument::Read(FileStream& stream) {
    Clear();
    char magic[4];
    if (!mpl_io::ReadBytes(stream, magic, 4)) {
        MplError::Report(MplError::Read, ErrorSeverity::Error);
        return false;
    }
    if (magic[0] != 'M' || magic[1] != 'P' || magic[2] != 'L' || magic[3] < '1' || magic[3] > '9') {
        MplError::Report(MplError::Format, ErrorSeverity::Error);
        return false;
    }
    const std::uint32_t version = static_cast<std::uint32_t>(magic[3] - '0');
    if (!lines.Read(stream, version)) {
        MplError::Report(MplError::Read, ErrorSeverity::Error);
        return false;
    }
    // Every file holds a symbol list (its default record at least), which files below
    // version 6 cannot hold.
    if (version < SymbolStyle::FirstVersion) {
        MplError::Report(MplError::Format, ErrorSeverity::Error);
        return false;
    }
    if (!symbols.Read(stream, version) || !fonts.Read(stream, version)) {
        MplError::Report(MplError::Read, ErrorSeverity::Error);
        return false;
    }
    if (version >= FirstBlockVersion) {
        std::uint8_t flag = 0;
        if (!mpl_io::ReadBytes(stream, &flag, 1)) {
            MplError::Report(MplError::Read, ErrorSeverity::Warning);
            return false;
        }
        if (flag != 0) {
            std::vector<std::uint8_t> first, second;
            if (!ReadBlock(stream, first) || !ReadBlock(stream, second)) {
                MplError::Report(MplError::Read, ErrorSeverity::Warning);
                return false;
            }
            std::lock_guard<std::mutex> guard(blocksLock);
            sharedBlocks[0] = std::move(first);
            sharedBlocks[1] = std::move(second);
        }
    }
    if (!mpl_io::ReadU32(stream, Background) || !areas.Read(stream, version)) {
        MplError::Report(MplError::Read, ErrorSeverity::Warning);
        return false;
    }
    return true;
}

bool MplDocument::Write(FileStream& stream, const std::uint8_t* block1, std::uint32_t length1,
                        const std::uint8_t* block2, std::uint32_t length2,
                        std::uint32_t version) const {
    if (version == 0)
        version = DefaultVersion;
    const char magic[4] = {'M', 'P', 'L', static_cast<char>('0' + version)};
    bool ok = version <= HighestVersion && mpl_io::WriteBytes(stream, magic, 4) &&
              lines.Write(stream, version) && symbols.Write(stream, version) &&
              fonts.Write(stream, version);
    if (ok && version >= FirstBlockVersion) {
        const bool blocks = block1 != nullptr && length1 != 0 && block2 != nullptr && length2 != 0;
        const std::uint8_t flag = blocks ? 1 : 0;
        ok = mpl_io::WriteBytes(stream, &flag, 1);
        if (ok && blocks)
            ok = mpl_io::WriteU32(stream, length1) && mpl_io::WriteBytes(stream, block1, length1) &&
                 mpl_io::WriteU32(stream, length2) && mpl_io::WriteBytes(stream, block2, length2);
    }
    ok = ok && mpl_io::WriteU32(stream, Background) && areas.Write(stream, version);
    if (!ok)
        MplError::Report(MplError::Write, ErrorSeverity::Error);
    return ok;
}

bool MplDocument::Load(const wchar_t* path) {
    Win32FileStream plain;
    SfsFileStream container;
    FileStream* stream = nullptr;
    if (plain.Open(path, 0, 1, 2, 0))
        stream = &plain;
    else if (container.Open(path, 0, 1, 2, 0))
        stream = &container;
    if (stream == nullptr) {
        MplError::Report(MplError::Open, ErrorSeverity::Error);
        return false;
    }
    DibSurfacePtr surface = StyleSurface::Acquire();
    if (!surface.IsEmpty() && surface->GetScreen() != nullptr)
        StyleSurface::SetColourKey(*surface->GetScreen());
    const bool ok = Read(*stream);
    stream->Close();
    StyleSurface::Drop(surface);
    return ok;
}

bool MplDocument::Save(const wchar_t* path, const wchar_t* block1Path, const wchar_t* block2Path,
                       std::uint32_t version) const {
    Win32FileStream file;
    if (!file.Open(path, 1, 0, 1, 1)) {
        MplError::Report(MplError::Open, ErrorSeverity::Error);
        return false;
    }
    const std::vector<std::uint8_t> block1 = ReadWholeFile(block1Path);
    const std::vector<std::uint8_t> block2 = ReadWholeFile(block2Path);
    const bool ok = Write(file, block1.data(), static_cast<std::uint32_t>(block1.size()),
                          block2.data(), static_cast<std::uint32_t>(block2.size()), version);
    return file.Close() && ok;
}

void MplDocument::SetBackgroundFromText(const wchar_t* text) {
    int red = 0, green = 0, blue = 0;
    if (text != nullptr)
        std::swscanf(text, L"%d %d %d", &red, &green, &blue);
    Background = static_cast<std::uint32_t>(red & 0xFF) +
                 static_cast<std::uint32_t>(green & 0xFF) * 256 +
                 static_cast<std::uint32_t>(blue & 0xFF) * 65536;
}

std::vector<std::uint8_t> MplDocument::SharedBlock(int which) {
    std::lock_guard<std::mutex> guard(blocksLock);
    return which == 0 || which == 1 ? sharedBlocks[which] : std::vector<std::uint8_t>{};
}
