#include "maprender/SignBitmapCache.h"

#include "maprender/SignBitmapFile.h"
#include "platform/kernel/Kernel.h"

void SignBitmapCache::SetFolder(const std::wstring& folder) {
    entries_.clear();
    folder_ = folder;
    if (folder_.empty() || (folder_.back() != L'/' && folder_.back() != L'\\'))
        folder_ += L'\\';
    folder_ += L"signs/";
}

const MaskedBitmap& SignBitmapCache::Lookup(const std::wstring& name) {
    for (const auto& entry : entries_)
        if (entry.first == name)
            return *entry.second;
    HBITMAP loaded = nullptr;
    if (!folder_.empty() && SignBitmapFile::IsSafeName(name))
        loaded = SignBitmapFile::Load(folder_ + name);
    else
        OutputDebugStringW((L"SignBitmapCache: refused sign name " + name + L"\n").c_str());
    auto bitmap = std::make_shared<MaskedBitmap>(loaded, MaskedBitmap::kTopLeftColour);
    if (loaded != nullptr)
        DeleteObject(loaded);
    entries_.emplace_back(name, bitmap);
    return *bitmap;
}
