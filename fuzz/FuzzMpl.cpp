// Style files: read whole into a document and compiled into a draw style set, bitmap
// blocks decoded through the BMP decoder.
#include "maprender/DrawStyleSet.h"
#include "maprender/MplDocument.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\s.mpl", std::string_view(reinterpret_cast<const char*>(data), size));
    MplDocument document;
    document.Load(L"\\s.mpl");
    DrawStyleSetPtr set = CreateDrawStyleSet();
    if (!set.IsEmpty() && set->Load(L"\\s.mpl")) {
        set->IsBeyondDetail(1010, 2.0f);
        set->GetSymbolEntry(1010);
    }
    return 0;
}
