#pragma once
// The element the traffic message dialogs draw in each message row: the road as a rounded
// plate in its sign colours, followed by the message's sign pictures from the program's
// "tmc/signs/" folder, scaled down to the row when taller and skipped when too wide.
//
// Sign names come from traffic messages: only bare ".bmp" names are loaded, so a message
// can never make the element open a file outside the sign folder.

#include "framework/gdi/MaskedBitmap.h"
#include "ui/controls/CSkinStatic.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CTmcSign : public CSkinStatic {
public:
    explicit CTmcSign(const std::wstring& name);

    // Empties the cache; the folder (a separator added unless it ends with one) + "tmc/signs/".
    void SetSignFolder(const std::wstring& folder);
    const std::wstring& GetSignFolder() const { return signFolder_; }
    // The road text; a known code takes its plate colours of the kind (0 or 1), an unknown
    // one empties the text (no plate), another kind keeps the colours.
    void SetSign(const std::wstring& roadText, int code, int kind);
    // The pictures to show, in the set's order; the set belongs to the caller and must
    // outlive the next Draw. Null shows none.
    void SetSigns(const std::set<std::wstring>* signs) { signs_ = signs; }

    // The cached picture of the name, loaded on first use; an empty one (drawing nothing)
    // for a file that cannot be loaded or a name that is not a bare ".bmp" name.
    const MaskedBitmap& GetSignBitmap(const std::wstring& name);
    void Draw(HDC dc);

    const std::wstring& GetRoadText() const { return roadText_; }
    COLORREF GetPlateColor() const { return plateColor_; }
    COLORREF GetPlateTextColor() const { return plateTextColor_; }
    // Whether a sign name may become a file name of the sign folder.
    static bool IsSignFileName(const std::wstring& name);

private:
    const std::set<std::wstring>* signs_ = nullptr;
    std::vector<std::pair<std::wstring, std::unique_ptr<MaskedBitmap>>> cache_;
    std::wstring signFolder_;
    std::wstring roadText_;
    COLORREF plateColor_ = 0;
    COLORREF plateTextColor_ = 0;
};
