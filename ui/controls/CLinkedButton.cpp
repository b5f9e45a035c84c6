/*
 * Reads the names of a button's neighbours from its layout section and follows them when the focus
 * is to move. Links are resolved by name at each move, through the map the caller passes in, so a
 * button holds no pointers to others.
 */
#include "ui/controls/CLinkedButton.h"

#include "framework/config/CProfileManager.h"

IMPLEMENT_DYNAMIC(CLinkedButton, CButton)

CLinkedButton::CLinkedButton(const std::wstring& name) : CSkinButton(name) {}

void CLinkedButton::ReadLayout(const std::wstring& layoutFile) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    CSkinButton::ReadLayout(layoutFile);
    const struct {
        const wchar_t* key;
        Direction direction;
    } keys[] = {{L"above", kAbove}, {L"below", kBelow}, {L"left", kLeft}, {L"right", kRight}};
    // The enum value is the index into neighbours_. The current name serves as the default, so a
    // missing key keeps a link set earlier.
    for (const auto& key : keys)
        neighbours_[key.direction] =
            profiles->ReadString(layoutFile, name_, key.key, neighbours_[key.direction]);
    profiles->CloseFile(layoutFile);
}

std::wstring CLinkedButton::GetNeighbour(int direction) const {
    if (direction < kAbove || direction > kLeft)
        return std::wstring();
    return neighbours_[static_cast<size_t>(direction)];
}

void CLinkedButton::SetNeighbour(const std::wstring& name, int direction) {
    if (name.empty() || direction < kAbove || direction > kLeft)
        return;
    neighbours_[static_cast<size_t>(direction)] = name;
}

void CLinkedButton::SetNeighbours(const std::vector<std::wstring>& names) {
    neighbours_ = names;
    // GetNeighbour and SetNeighbour index without a size check, so there must be exactly four
    // entries: missing ones become empty and extra ones are dropped.
    neighbours_.resize(4);
}

CLinkedButton* CLinkedButton::FindNeighbour(const std::map<std::wstring, CLinkedButton*>& buttons,
                                            const CLinkedButton& from, int direction) {
    std::wstring name = from.GetNeighbour(direction);
    for (int skipped = 0;; ++skipped) {
        if (name.empty())
            return nullptr;
        auto found = buttons.find(name);
        if (found == buttons.end() || found->second == nullptr)
            return nullptr;
        CLinkedButton* next = found->second;
        if (next->IsWindowVisible() && next->IsWindowEnabled())
            return next;
        // The limit ends cycles, such as two hidden buttons that name each other. Ten unusable
        // buttons can be passed over; the eleventh gives null.
        if (skipped >= kMaxSkipped)
            return nullptr;
        // The search goes on from the skipped button in the same direction: if A leads right to a
        // hidden B, and B to C, the focus goes from A to C.
        name = next->GetNeighbour(direction);
    }
}

bool CLinkedButton::MoveFocus(const std::map<std::wstring, CLinkedButton*>& buttons,
                              const CLinkedButton& from, int direction) {
    CLinkedButton* next = FindNeighbour(buttons, from, direction);
    if (next == nullptr)
        return false;
    next->SetFocus();
    return true;
}
