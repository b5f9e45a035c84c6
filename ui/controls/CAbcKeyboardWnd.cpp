#include "ui/controls/CAbcKeyboardWnd.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/detail/KeyboardLayoutFile.h"

#include <algorithm>

namespace {

const wchar_t* const kDefaultLetters = L"BCDEFGHIJKLMNOPQRSTUVWXYZA ";
const wchar_t* const kDefaultNumbers = L"2345678901";
const wchar_t* const kDefaultSymbols = L"ÄÁÀÅÃÂÆÇÉÈËÊÌÍÎÏÖÒÓÔÕØÑßÜÙÚÛÝ";

struct ArrangementKeys {
    const wchar_t* normal;
    const wchar_t* normalDefault;
    const wchar_t* pressed;
    const wchar_t* pressedDefault;
    const wchar_t* columns;
    int columnsDefault;
    const wchar_t* rows;
    int rowsDefault;
};

const ArrangementKeys kKeys[6] = {
    {L"LetterVertical", L"highletters.bmp", L"LetterVerticalPressed", L"highletterspressed.bmp",
     L"ColumnsVertikalLetter", 6, L"RowsVertikalLetter", 5},
    {L"NumberVertical", L"highnumbers.bmp", L"NumberVerticalPressed", L"highnumberspressed.bmp",
     L"ColumnsVertikalNumber", 3, L"RowsVertikalNumber", 4},
    {L"SymbolVertical", L"highsymbols.bmp", L"SymbolVerticalPressed", L"highsymbolspressed.bmp",
     L"ColumnsVertikalSymbol", 6, L"RowsVertikalSymbol", 5},
    {L"LetterHorizontal", L"crossletters.bmp", L"LetterHorizontalPressed",
     L"crossletterspressed.bmp", L"ColumnsHorizontalLetter", 6, L"RowsHorizontalLetter", 5},
    {L"NumberHorizontal", L"crossnumbers.bmp", L"NumberHorizontalPressed",
     L"crossnumberspressed.bmp", L"ColumnsHorizontalNumber", 4, L"RowsHorizontalNumber", 3},
    {L"SymbolHorizontal", L"crosssymbols.bmp", L"SymbolHorizontalPressed",
     L"crosssymbolspressed.bmp", L"ColumnsHorizontalSymbol", 6, L"RowsHorizontalSymbol", 5},
};

// A fixed cell: character `index` of the pad's text, or (index < 0) the code -index.
using FixedRow = std::vector<int>;

// Characters first..first+count-1 of the pad's text.
FixedRow Run(int first, int count) {
    FixedRow row;
    for (int i = 0; i < count; ++i)
        row.push_back(first + i);
    return row;
}

FixedRow Append(FixedRow row, std::initializer_list<int> more) {
    row.insert(row.end(), more);
    return row;
}

constexpr int Code(wchar_t code) {
    return -static_cast<int>(code);
}

// The filled positions of each arrangement, row by row.
std::vector<FixedRow> FixedCells(int index) {
    const int space = Code(L' ');
    const int back = Code(L'\b');
    const int letters = Code(CAbcKeyboardWnd::kToLetters);
    switch (index) {
    case 0: // vertical letters
        return {Run(0, 6),
                Run(6, 6),
                Run(12, 6),
                Run(18, 6),
                {24, 25, space, Code(CAbcKeyboardWnd::kToNumbers),
                 Code(CAbcKeyboardWnd::kToSymbols), back}};
    case 1: // vertical numbers
        return {Run(0, 3), Run(3, 3), Run(6, 3), {letters, 9, back}};
    case 2: // vertical symbols
        return {Run(0, 6), Run(6, 6), Run(12, 6), Run(18, 6), Append(Run(24, 5), {letters})};
    case 3: // horizontal letters
        return {Run(0, 9), Run(9, 9), Append(Run(18, 8), {space})};
    case 4: // horizontal numbers
        return {Run(0, 5), Run(5, 5)};
    case 5: // horizontal symbols
        return {Run(0, 10), Run(10, 10), Append(Run(20, 9), {space})};
    default:
        return {};
    }
}

} // namespace

CAbcKeyboardWnd::CAbcKeyboardWnd()
    : letters_(kDefaultLetters), numbers_(kDefaultNumbers), symbols_(kDefaultSymbols) {
    for (int i = 0; i < 6; ++i)
        arrangements_[i] = {kKeys[i].columnsDefault, kKeys[i].rowsDefault, kKeys[i].normalDefault,
                            kKeys[i].pressedDefault};
}

namespace {
LPCWSTR AbcWindowClass() {
    static const std::wstring name = AfxRegisterWndClass(
        CS_HREDRAW | CS_VREDRAW, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return name.c_str();
}
} // namespace

bool CAbcKeyboardWnd::Create(CWnd* parent, UINT id) {
    return CWnd::Create(AbcWindowClass(), L"ABC_Keyboard", WS_CHILD, RECT{0, 0, 20, 40}, parent,
                        id);
}

void CAbcKeyboardWnd::LoadLayout() {
    CSkinStyle* style = GetSkinStyle();
    const std::wstring path = style != nullptr ? KeyboardLayoutPath(*style) : L"";
    if (path.empty())
        return;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    for (int i = 0; i < 6; ++i) {
        const ArrangementKeys& keys = kKeys[i];
        Arrangement& a = arrangements_[i];
        a.normal = profiles->ReadString(path, L"Bitmaps", keys.normal, keys.normalDefault);
        a.pressed = profiles->ReadString(path, L"Bitmaps", keys.pressed, keys.pressedDefault);
        a.columns = profiles->ReadInt(path, L"Dimension", keys.columns, keys.columnsDefault);
        a.rows = profiles->ReadInt(path, L"Dimension", keys.rows, keys.rowsDefault);
    }
    letters_ = profiles->ReadString(path, L"Keys", L"Letters", kDefaultLetters);
    numbers_ = profiles->ReadString(path, L"Keys", L"Numbers", kDefaultNumbers);
    symbols_ = profiles->ReadString(path, L"Keys", L"Symbols", kDefaultSymbols);
    profiles->CloseFile(path);
}

int CAbcKeyboardWnd::ArrangementIndex(int orientation, int pad) {
    const int base = orientation == kVertical ? 0 : orientation == kHorizontal ? 3 : -1;
    const int offset = pad == kLetters ? 0 : pad == kNumbers ? 1 : pad == kSymbols ? 2 : -1;
    return base < 0 || offset < 0 ? -1 : base + offset;
}

void CAbcKeyboardWnd::SelectPad(int orientation, int pad, bool redraw) {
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

void CAbcKeyboardWnd::BuildKeyCells(int index) {
    keyCells_.assign(static_cast<size_t>(std::max(rows_, 0)),
                     std::vector<std::wstring>(static_cast<size_t>(std::max(columns_, 0))));
    const std::wstring& text = index % 3 == 0 ? letters_ : index % 3 == 1 ? numbers_ : symbols_;
    const std::vector<FixedRow> fixed = FixedCells(index);
    // Positions outside the grid and characters past the end of the text are dropped.
    for (size_t r = 0; r < fixed.size() && r < keyCells_.size(); ++r)
        for (size_t c = 0; c < fixed[r].size() && c < keyCells_[r].size(); ++c) {
            const int cell = fixed[r][c];
            if (cell < 0)
                keyCells_[r][c] = std::wstring(1, static_cast<wchar_t>(-cell));
            else if (static_cast<size_t>(cell) < text.size())
                keyCells_[r][c] = std::wstring(1, text[static_cast<size_t>(cell)]);
        }
}

void CAbcKeyboardWnd::OnKeyPressed(int column, int row) {
    if (row < 0 || static_cast<size_t>(row) >= keyCells_.size() || column < 0 ||
        static_cast<size_t>(column) >= keyCells_[static_cast<size_t>(row)].size())
        return;
    const std::wstring& cell = keyCells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (cell.empty())
        return;
    switch (cell[0]) {
    case kToLetters:
        SelectPad(orientation_, kLetters, true);
        break;
    case kToNumbers:
        SelectPad(orientation_, kNumbers, true);
        break;
    case kToSymbols:
        SelectPad(orientation_, kSymbols, true);
        break;
    default:
        SendMessageW(target_, WM_CHAR, cell[0], 0);
        break;
    }
}
