#pragma once
// The base of the on-screen keyboards: one skin bitmap pictures the whole keyboard and is
// divided into a grid of equal keys; the key under the stylus is shown from a second,
// "pressed" bitmap, and a key released on it is reported to the subclass (OnKeyPressed).
// A press held 600 ms is dropped without a report. The grid knows nothing of characters:
// each key is a text cell that the subclass fills and interprets.
//
// Without a keyboard bitmap, or with 0 rows or columns, the window shows nothing and no
// key is ever hit.

#include "platform/mfc/CWnd.h"
#include "ui/controls/SkinBitmap.h"

#include <string>
#include <vector>

class CSkinStyle;

class CKeyGridWnd : public CWnd {
public:
    CKeyGridWnd() = default;
    ~CKeyGridWnd() override;

    // The skin style the keyboards take their bitmaps from (set by the document).
    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();

    // Looks both bitmaps up in the skin; the key size is the normal bitmap's size divided
    // by the columns and rows. The key cells are left as they are.
    void SetKeyBitmaps(const std::wstring& normalName, const std::wstring& pressedName, int columns,
                       int rows);
    // Stores the position in the parent; with apply, moves and sizes the window to the
    // normal bitmap and repaints it.
    void SetPosition(int x, int y, bool apply);
    // SetPosition with the stored position.
    void ApplyPosition() { SetPosition(x_, y_, true); }
    // Draws the keyboard as WM_PAINT does, onto any DC: the normal bitmap scaled by the
    // layout factors, the pressed key from the pressed bitmap.
    void Paint(HDC dc);

    using KeyCells = std::vector<std::vector<std::wstring>>;
    const KeyCells& GetKeyCells() const { return keyCells_; }
    // The key under the stylus, (-1, -1) when none.
    int GetPressedColumn() const { return pressedColumn_; }
    int GetPressedRow() const { return pressedRow_; }
    int GetKeyWidth() const { return keyWidth_; }
    int GetKeyHeight() const { return keyHeight_; }
    const SkinBitmapPtr& GetNormalBitmap() const { return normal_; }

    static constexpr UINT_PTR kPressTimer = 1;
    static constexpr UINT kPressTimeout = 600; // ms until a held key is dropped

protected:
    // A key released where it was pressed, on the main thread.
    virtual void OnKeyPressed(int column, int row) = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The end of a press (stylus lifted): reports a pressed key or repaints the window.
    void OnStylusUp();
    // The press timer: the press ends without a report.
    void OnPressTimer();

    // Rows of cells, addressed [row][column]; an empty cell is a key that does nothing.
    KeyCells keyCells_;

private:
    // The existing key at the client point; false for none.
    bool HitTest(int x, int y, int& column, int& row) const;
    void InvalidateCell(int column, int row);

    static CSkinStyle* skinStyle_;

    SkinBitmapPtr normal_;
    SkinBitmapPtr pressed_;
    int keyHeight_ = 0;
    int keyWidth_ = 0;
    int pressedColumn_ = -1;
    int pressedRow_ = -1;
    int x_ = 0;
    int y_ = 0;
};
