#pragma once
// The sign pictures of the traffic overlay, loaded from the "signs/" folder of the overlay
// data folder on first use and kept, with the colour of each picture's top-left pixel left
// out when drawn. A file that cannot be loaded, and a name that is no bare ".bmp" file
// name, give a picture that draws nothing and is 0 pixels wide; it is kept too, so the file
// is not tried again until the folder is set anew. Used on the map window's thread only.

#include "framework/gdi/MaskedBitmap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class SignBitmapCache {
public:
    // Empties the cache; the folder becomes the given one, with '\' added unless it ends
    // in '\' or '/', then "signs/".
    void SetFolder(const std::wstring& folder);
    const std::wstring& GetFolder() const { return folder_; }

    // The picture of the name (names are compared exactly, letter case included).
    const MaskedBitmap& Lookup(const std::wstring& name);

    std::size_t GetCount() const { return entries_.size(); }

private:
    std::vector<std::pair<std::wstring, std::shared_ptr<MaskedBitmap>>> entries_;
    std::wstring folder_; // empty until set: nothing is loaded
};
