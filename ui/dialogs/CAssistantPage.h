#pragma once
// One page of the first-run assistant: windowless skinned texts and pictures that the
// assistant dialog draws while the page is current. The base holds no texts or pictures,
// so its operations do nothing; each page lists its own in its constructor.

#include "navlib/NavLibCore.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutBitmap.h"
#include "ui/controls/CSkinStatic.h"

#include <memory>
#include <string>
#include <vector>

class CAssistantDialog;

class CAssistantPage {
public:
    // The numbered title's format: page number and number of pages.
    static constexpr UINT kTitleFormat = 805;
    static constexpr int kTitleSize = 128;
    static constexpr int kTextSize = 1024;
    // Magenta is transparent in the pages' pictures.
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);

    CAssistantPage(std::wstring name, std::wstring layoutFile, HINSTANCE module);
    virtual ~CAssistantPage();
    CAssistantPage(const CAssistantPage&) = delete;
    CAssistantPage& operator=(const CAssistantPage&) = delete;

    virtual void Show(bool show) = 0;
    // Each text takes the skin's look, each picture its bitmap.
    virtual void ApplySkinStyle();
    // Every text and picture reads its section of the layout folder's copy of the file.
    virtual void ReadLayout();
    virtual void Draw(CDC* dc) = 0;
    virtual bool CanGoNext() { return true; }
    // Sets the texts: the numbered title and the language texts.
    virtual void Create(CAssistantDialog* dialog);
    virtual void OnChar(UINT /*character*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual bool IsReady() { return true; }
    virtual bool CanClose() { return true; }
    virtual void SetCore(const NavLibCorePtr& core) { core_ = core; }

    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetLayoutFile() const { return layoutFile_; }
    // The texts and pictures by section name; null when the page has none of the name.
    CSkinStatic* FindStatic(const std::wstring& name);
    CLayoutBitmap* FindPicture(const std::wstring& name);

protected:
    // A text of the page; textId 0 leaves it empty.
    void AddStatic(const std::wstring& name, UINT textId = 0);
    // The title "title", numbered by TitleNumbers.
    void AddTitle();
    void AddPicture(const std::wstring& name);
    // The page number and the number of pages its title shows.
    virtual std::pair<int, int> TitleNumbers() const { return {0, 0}; }
    // Every text, then every picture.
    void DrawContent(HDC dc);

private:
    struct Text {
        std::unique_ptr<CSkinStatic> control;
        UINT textId;
        bool title;
    };
    std::wstring LoadText(UINT id, int size) const;

    std::wstring name_;
    std::wstring layoutFile_;
    HINSTANCE module_;
    NavLibCorePtr core_;
    std::vector<Text> texts_;
    std::vector<std::unique_ptr<CLayoutBitmap>> pictures_;
};

using CAssistantPagePtr = vexo::RefCntPtr<CAssistantPage, vexo::STModel>;
