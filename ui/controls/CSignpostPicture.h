#pragma once
// The signpost of the coming junction over the map ("signpostinfo"): a panel in the colours
// of the road class with the road number in a circle and the destination beside it, fitted
// by choosing among three font sizes and shortened with "..." when even the smallest is too
// wide. The colours of each road class come per colour set from "Signs\SignColors.ini"
// beside the program.

#include "ui/controls/CSkinPicture.h"

#include <cstdint>

class CSignpostPicture : public CSkinPicture {
public:
    static constexpr const wchar_t* kColorFile = L"Signs\\SignColors.ini";
    static constexpr std::int32_t kDefaultColorSet = 17;
    enum RoadClass { kHighway = 0, kMainRoad = 1, kBasicRoad = 2 };

    explicit CSignpostPicture(const std::wstring& name);

    void ReadLayout(const std::wstring& layoutFile) override;
    void ApplySkinStyle() override;
    // Erasing never paints: the paint copies the panel.
    void Draw(HDC dc) override;

    // Up to three characters: a short number as it stands, else the first run of digits, or
    // the first three letters of a number without digits.
    void SetRoadNumber(const std::wstring& text);
    void SetNameText(const std::wstring& text);
    void SetListText(const std::wstring& text);
    void SetRoadClass(std::int32_t roadClass);
    // Reads the set's colours unless it is the set read last.
    void SetColorSet(std::int32_t id);

    // Lays the panel out (when a text changed) and renders it into the panel buffer.
    void Render();

    const std::wstring& GetRoadNumber() const { return roadNumber_; }
    const std::wstring& GetDisplayText() const { return displayText_; }
    COLORREF GetBackgroundColor() const { return background_; }
    COLORREF GetForegroundColor() const { return foreground_; }
    RECT GetTextRect() const { return textRect_; }
    const SkinFontPtr& GetTextFont() const { return textFont_; }
    CMemoryBitmap& GetPanel() { return panel_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout(HDC dc);
    void TakeClassColors();

    bool dirty_ = true;
    std::wstring roadNumber_;
    std::wstring nameText_;
    std::wstring listText_;
    std::wstring displayText_;
    std::int32_t roadClass_ = kHighway;
    std::int32_t colorSet_ = 0;
    bool colorSetRead_ = false;
    SkinFontPtr textFont_;
    SkinFontPtr numberFont_;
    SkinFontPtr textFonts_[3];   // small, medium, large
    SkinFontPtr numberFonts_[3]; // small, medium, large
    COLORREF background_ = 0;
    COLORREF foreground_ = RGB(255, 255, 255);
    COLORREF backgrounds_[3] = {0, 0, 0};
    COLORREF foregrounds_[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    RECT numberEllipse_{};
    RECT numberRect_{};
    RECT textRect_{};
    int penWidth_ = 2;
    int margin_ = 3;
    int frame_ = 2;
    int inset_ = 0;
    CMemoryBitmap panel_;
};
