#include "ui/controls/CT9KeyboardWnd.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/detail/KeyboardLayoutFile.h"

#include <algorithm>
#include <vector>

namespace {

struct ArrangementKeys {
    const wchar_t* normal;
    const wchar_t* normalDefault;
    const wchar_t* pressed;
    const wchar_t* pressedDefault;
    const wchar_t* columns;
    const wchar_t* rows;
};

constexpr int kDefaultColumns = 4;
constexpr int kDefaultRows = 3;

const ArrangementKeys kKeys[4] = {
    {L"T9LetterVertical", L"t9highletters.bmp", L"T9LetterVerticalPressed",
     L"t9highletterspressed.bmp", L"T9ColumnsVertikalLetter", L"T9RowsVertikalLetter"},
    {L"T9NumberVertical", L"highnumbers.bmp", L"T9NumberVerticalPressed", L"highnumberspressed.bmp",
     L"T9ColumnsVertikalNumber", L"T9RowsVertikalNumber"},
    {L"T9LetterHorizontal", L"t9crossletters.bmp", L"T9LetterHorizontalPressed",
     L"t9crossletterspressed.bmp", L"T9ColumnsHorizontalLetter", L"T9RowsHorizontalLetter"},
    {L"T9NumberHorizontal", L"crossnumbers.bmp", L"T9NumberHorizontalPressed",
     L"crossnumberspressed.bmp", L"T9ColumnsHorizontalNumber", L"T9RowsHorizontalNumber"},
};

const wchar_t* const kTextKeys[9] = {L"T9ONE", L"T9TWO",   L"T9THREE", L"T9FOUR", L"T9FIVE",
                                     L"T9SIX", L"T9SEVEN", L"T9EIGHT", L"T9NINE"};
const wchar_t* const kDefaultTexts[9] = {L"*-_.,#§!$&", L"ABCÄÁÀÅÃÂÆÇ", L"DEFÉÈËÊ",
                                         L"GHIÌÍÎÏ",    L"JKL",         L"MNOÖÒÓÔÕØÑ",
                                         L"PQRSß",      L"TUVÜÙÚÛ",     L"WXYZÝ"};

const wchar_t* const kSwitch = L"SWITCH";
const wchar_t* const kNull = L"NULL";
const wchar_t* const kBackspace = L"BACKSPACE";

// Each character followed by a blank: character n sits at index 2n.
std::wstring Spaced(const std::wstring& text) {
    std::wstring spaced;
    for (wchar_t c : text) {
        spaced += c;
        spaced += L' ';
    }
    return spaced;
}

std::vector<std::wstring> Split(const std::wstring& list) {
    std::vector<std::wstring> entries;
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find(L'|', start);
        entries.push_back(list.substr(start, bar - start));
        if (bar == std::wstring::npos)
            return entries;
        start = bar + 1;
    }
}

void ReadRect(CProfileManager& profiles, const std::wstring& path, const wchar_t* section,
              RECT& rect) {
    rect.left = profiles.ReadInt(path, section, L"left", rect.left);
    rect.top = profiles.ReadInt(path, section, L"top", rect.top);
    rect.right = profiles.ReadInt(path, section, L"right", rect.right);
    rect.bottom = profiles.ReadInt(path, section, L"bottom", rect.bottom);
}

LPCWSTR T9WindowClass() {
    static const std::wstring name = AfxRegisterWndClass(
        CS_HREDRAW | CS_VREDRAW, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return name.c_str();
}

int Truncated(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

} // namespace

CT9KeyboardWnd::CT9KeyboardWnd() {
    for (int i = 0; i < 4; ++i)
        arrangements_[i] = {kDefaultColumns, kDefaultRows, kKeys[i].normalDefault,
                            kKeys[i].pressedDefault};
    for (int i = 0; i < 9; ++i)
        keyTexts_[i] = kDefaultTexts[i];
}

bool CT9KeyboardWnd::Create(CWnd* parent, UINT id) {
    if (!CWnd::Create(T9WindowClass(), L"T9_Keyboard", WS_CHILD, RECT{0, 0, 20, 40}, parent, id))
        return false;
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const RECT design = resolution.IsLandscape() ? stateRectLandscape_ : stateRect_;
    const RECT rect{Truncated(design.left, resolution.GetScaleX()),
                    Truncated(design.top, resolution.GetScaleY()),
                    Truncated(design.right, resolution.GetScaleX()),
                    Truncated(design.bottom, resolution.GetScaleY())};
    if (!stateButton_.Create(L"T9STATE", WS_CHILD, rect, parent, id + 1))
        return false;
    stateButton_.SetTextFlags(DT_NOPREFIX | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    // The skin's standard button colours and font.
    stateButton_.ApplySkinStyle();
    return true;
}

void CT9KeyboardWnd::LoadLayout() {
    CSkinStyle* style = GetSkinStyle();
    const std::wstring path = style != nullptr ? KeyboardLayoutPath(*style) : L"";
    if (path.empty())
        return;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    for (int i = 0; i < 4; ++i) {
        const ArrangementKeys& keys = kKeys[i];
        Arrangement& a = arrangements_[i];
        a.normal = profiles->ReadString(path, L"Bitmaps", keys.normal, keys.normalDefault);
        a.pressed = profiles->ReadString(path, L"Bitmaps", keys.pressed, keys.pressedDefault);
        a.columns = profiles->ReadInt(path, L"Dimension", keys.columns, kDefaultColumns);
        a.rows = profiles->ReadInt(path, L"Dimension", keys.rows, kDefaultRows);
    }
    for (int i = 0; i < 9; ++i)
        keyTexts_[i] = profiles->ReadString(path, L"Keys", kTextKeys[i], kDefaultTexts[i]);
    ReadRect(*profiles, path, L"T9State", stateRect_);
    ReadRect(*profiles, path, L"T9StateLandscape", stateRectLandscape_);
    profiles->CloseFile(path);
}

int CT9KeyboardWnd::ArrangementIndex(int orientation, int pad) {
    const int base = orientation == kVertical ? 0 : orientation == kHorizontal ? 2 : -1;
    const int offset = pad == kLetters ? 0 : pad == kNumbers ? 1 : -1;
    return base < 0 || offset < 0 ? -1 : base + offset;
}

void CT9KeyboardWnd::SelectPad(int orientation, int pad, bool redraw) {
    pad_ = pad;
    if (orientation != 0)
        orientation_ = orientation;
    const int index = ArrangementIndex(orientation_, pad_);
    std::wstring normal;
    std::wstring pressed;
    if (index >= 0) {
        columns_ = arrangements_[index].columns;
        rows_ = arrangements_[index].rows;
        normal = arrangements_[index].normal;
        pressed = arrangements_[index].pressed;
    }
    BuildKeyCells(index);
    SetKeyBitmaps(normal, pressed, columns_, rows_);
    if (redraw)
        ApplyPosition();
}

void CT9KeyboardWnd::BuildKeyCells(int index) {
    std::wstring list;
    switch (index) {
    case 0:
    case 2: {
        const int keys = index == 0 ? 9 : 8;
        for (int i = 0; i < keys; ++i)
            list += (i > 0 ? L"|" : L"") + keyTexts_[i];
        list += index == 0 ? L"|SWITCH|NULL|BACKSPACE" : L"| |NULL";
        break;
    }
    case 1:
        list = L"1|2|3|4|5|6|7|8|9|SWITCH|0|BACKSPACE";
        break;
    case 3:
        list = L"1|2|3|BACKSPACE|4|5|6|SWITCH|7|8|9|0";
        break;
    default:
        break;
    }
    keyCells_.assign(static_cast<size_t>(std::max(rows_, 0)),
                     std::vector<std::wstring>(static_cast<size_t>(std::max(columns_, 0))));
    if (list.empty())
        return;
    // Row by row; when the list is used up, it starts again at its first entry.
    const std::vector<std::wstring> entries = Split(list);
    size_t next = 0;
    for (auto& row : keyCells_)
        for (auto& cell : row) {
            cell = entries[next];
            next = (next + 1) % entries.size();
        }
}

const std::wstring& CT9KeyboardWnd::Cell(int column, int row) const {
    static const std::wstring none;
    if (row < 0 || static_cast<size_t>(row) >= keyCells_.size() || column < 0 ||
        static_cast<size_t>(column) >= keyCells_[static_cast<size_t>(row)].size())
        return none;
    return keyCells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void CT9KeyboardWnd::SendToParent(wchar_t character) {
    SendMessageW(::GetParent(m_hWnd), WM_CHAR, character, 0);
}

void CT9KeyboardWnd::ConfirmSelection() {
    const LRESULT selection = SendMessageW(target_, EM_GETSEL, 0, 0);
    SendMessageW(target_, EM_SETSEL, HIWORD(selection), HIWORD(selection));
    SendMessageW(target_, EM_SCROLLCARET, 0, 0);
}

void CT9KeyboardWnd::HideState() {
    if (stateButton_.GetSafeHwnd() != nullptr)
        stateButton_.ShowWindow(SW_HIDE);
}

void CT9KeyboardWnd::OnKeyPressed(int column, int row) {
    currentKeyText_ = Cell(column, row);
    if (currentKeyText_ == kSwitch) {
        if (pad_ == kLetters) {
            ConfirmSelection();
            HideState();
            SelectPad(orientation_, kNumbers, true);
        } else {
            SelectPad(orientation_, kLetters, true);
        }
        return;
    }
    if (currentKeyText_ == kBackspace) {
        SendToParent(L'\b');
        lastColumn_ = lastRow_ = -1;
        HideState();
        return;
    }
    if (currentKeyText_.empty() || currentKeyText_ == kNull) {
        KillTimer(m_hWnd, kMultiTapTimer);
        letterIndex_ = 0;
        lastColumn_ = lastRow_ = -1;
        ConfirmSelection();
        HideState();
        return;
    }
    if (pad_ == kNumbers) {
        letterIndex_ = 0;
        SendToParent(currentKeyText_[0]);
        return;
    }
    KillTimer(m_hWnd, kMultiTapTimer);
    SetTimer(m_hWnd, kMultiTapTimer, kMultiTapTimeout, nullptr);
    currentKeyText_ = Spaced(currentKeyText_);
    if (column == lastColumn_ && row == lastRow_) {
        letterIndex_ += 2;
        // Past the last character the cycle starts again; nothing is delivered.
        if (static_cast<size_t>(letterIndex_) >= currentKeyText_.size())
            letterIndex_ = 0;
    } else {
        if (lastColumn_ != -1 && lastRow_ != -1) {
            const std::wstring pending = Spaced(Cell(lastColumn_, lastRow_));
            if (static_cast<size_t>(letterIndex_) < pending.size())
                SendToParent(pending[static_cast<size_t>(letterIndex_)]);
        }
        letterIndex_ = 0;
    }
    stateButton_.SetLetters(currentKeyText_);
    stateButton_.SetHighlight(letterIndex_);
    stateButton_.ShowWindow(SW_SHOW);
    lastColumn_ = column;
    lastRow_ = row;
}

void CT9KeyboardWnd::OnMultiTapTimer() {
    KillTimer(m_hWnd, kMultiTapTimer);
    // Only a pending letter is delivered: after another kind of key (a number, SWITCH,
    // BACKSPACE) the current text is no letter group, and a long press must not type it.
    const bool pending = lastColumn_ != -1 && lastRow_ != -1;
    lastColumn_ = lastRow_ = -1;
    if (pending && target_ != nullptr && static_cast<size_t>(letterIndex_) < currentKeyText_.size())
        SendToParent(currentKeyText_[static_cast<size_t>(letterIndex_)]);
    HideState();
}

LRESULT CT9KeyboardWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kMultiTapTimer) {
        OnMultiTapTimer();
        return 0;
    }
    return CKeyGridWnd::WindowProc(message, wParam, lParam);
}
