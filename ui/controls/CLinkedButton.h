#pragma once
// A skinned button that knows, for each direction key, the name of the button the focus
// moves to. Names are layout section names, so a screen's navigation graph is written in
// its layout file next to the geometry (keys above, right, below, left).

#include "platform/mfc/CObject.h"
#include "ui/controls/CSkinButton.h"

#include <map>
#include <string>
#include <vector>

class CLinkedButton : public CSkinButton {
    DECLARE_DYNAMIC(CLinkedButton)

public:
    enum Direction { kAbove = 0, kRight = 1, kBelow = 2, kLeft = 3 };
    // After this many hidden or disabled buttons in a row the focus stays.
    static constexpr int kMaxSkipped = 10;

    explicit CLinkedButton(const std::wstring& name);

    void ReadLayout(const std::wstring& layoutFile) override;
    // Empty for a direction outside 0-3.
    std::wstring GetNeighbour(int direction) const;
    // An empty name or a direction outside 0-3 changes nothing.
    void SetNeighbour(const std::wstring& name, int direction);
    void SetNeighbours(const std::vector<std::wstring>& names);
    std::vector<std::wstring> GetNeighbours() const { return neighbours_; }

    // The button the focus moves to from `from` in the direction, among an owner's buttons
    // by name: the first visible and enabled one along the links, skipping hidden or
    // disabled ones; null when there is none (an unknown name, or more than kMaxSkipped
    // skipped).
    static CLinkedButton* FindNeighbour(const std::map<std::wstring, CLinkedButton*>& buttons,
                                        const CLinkedButton& from, int direction);
    // Moves the focus to that button; false (and the focus kept) when there is none.
    static bool MoveFocus(const std::map<std::wstring, CLinkedButton*>& buttons,
                          const CLinkedButton& from, int direction);

private:
    std::vector<std::wstring> neighbours_ = std::vector<std::wstring>(4);
};
