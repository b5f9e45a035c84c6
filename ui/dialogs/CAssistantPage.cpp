/*
 * Owns a page's texts and pictures and runs each step over all of them. The Add methods fill the
 * lists from the derived constructors; Create then sets the wording, ApplySkinStyle the look,
 * ReadLayout the places, and DrawContent paints. FindStatic and FindPicture return pointers that
 * stay owned by the page.
 */
#include "ui/dialogs/CAssistantPage.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/LanguageFormat.h"

CAssistantPage::CAssistantPage(std::wstring name, std::wstring layoutFile, HINSTANCE module)
    : name_(std::move(name)), layoutFile_(std::move(layoutFile)), module_(module) {}

CAssistantPage::~CAssistantPage() = default;

void CAssistantPage::AddStatic(const std::wstring& name, UINT textId) {
    texts_.push_back({std::make_unique<CSkinStatic>(name), textId, false});
}

void CAssistantPage::AddTitle() {
    texts_.push_back({std::make_unique<CSkinStatic>(L"title"), kTitleFormat, true});
}

void CAssistantPage::AddPicture(const std::wstring& name) {
    pictures_.push_back(std::make_unique<CLayoutBitmap>(name));
}

CSkinStatic* CAssistantPage::FindStatic(const std::wstring& name) {
    for (Text& text : texts_)
        if (text.control->GetName() == name)
            return text.control.get();
    return nullptr;
}

CLayoutBitmap* CAssistantPage::FindPicture(const std::wstring& name) {
    for (auto& picture : pictures_)
        if (picture->GetName() == name)
            return picture.get();
    return nullptr;
}

std::wstring CAssistantPage::LoadText(UINT id, int size) const {
    if (module_ == nullptr)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int length = LoadStringW(module_, id, text.data(), size);
    // LoadStringW reports the length without the terminator, at most size - 1, and 0 for a missing
    // string, which leaves an empty text.
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void CAssistantPage::Create(CAssistantDialog* /*dialog*/) {
    for (Text& text : texts_) {
        // The numbers are asked for now and not in the constructor, since RunFirstRunAssistant
        // reads the page total after most pages are made.
        if (text.title) {
            // The language text is a format of two numbers, filled by the checked formatter.
            const auto [number, count] = TitleNumbers();
            std::wstring title;
            LanguageFormat::Format(LoadText(kTitleFormat, kTitleSize), {number, count}, title);
            // Keeps at most 127 characters, as many as a buffer of kTitleSize holds beside its
            // terminator.
            text.control->SetText(title.substr(0, kTitleSize - 1));
        } else if (text.textId != 0) {
            text.control->SetText(LoadText(text.textId, kTextSize));
        }
    }
}

void CAssistantPage::ApplySkinStyle() {
    for (Text& text : texts_)
        text.control->ApplySkinStyle();
    for (auto& picture : pictures_)
        picture->LoadBitmap();
}

void CAssistantPage::ReadLayout() {
    // A page without controls does not open its layout file at all.
    if (texts_.empty() && pictures_.empty())
        return;
    const std::wstring path = GetLayoutFolder() + layoutFile_;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    for (Text& text : texts_)
        text.control->ReadLayout(path);
    for (auto& picture : pictures_)
        picture->ReadLayout(path);
    profiles->CloseFile(path);
}

void CAssistantPage::DrawContent(HDC dc) {
    for (Text& text : texts_)
        text.control->Draw(dc);
    for (auto& picture : pictures_)
        picture->Draw(dc, kTransparent);
}
