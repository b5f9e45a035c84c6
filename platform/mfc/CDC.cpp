#include "platform/mfc/CDC.h"

CDC::~CDC() {
    DeleteDC();
}

bool CDC::Attach(HDC dc) {
    if (m_hDC != nullptr || dc == nullptr)
        return false;
    m_hDC = dc;
    owned_ = false;
    return true;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    owned_ = false;
    return dc;
}

bool CDC::CreateCompatibleDC(CDC* other) {
    if (m_hDC != nullptr)
        return false;
    m_hDC = ::CreateCompatibleDC(other != nullptr ? other->m_hDC : nullptr);
    owned_ = m_hDC != nullptr;
    return owned_;
}

bool CDC::DeleteDC() {
    if (m_hDC == nullptr || !owned_)
        return false;
    ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    owned_ = false;
    return true;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    ::FillRect(m_hDC, &rect, brush);
    DeleteObject(brush);
}

void CDC::FrameRect(const RECT& rect, HBRUSH brush) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const RECT edges[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + 1, rect.bottom},
                          {rect.right - 1, rect.top, rect.right, rect.bottom}};
    for (const RECT& edge : edges)
        ::FillRect(m_hDC, &edge, brush);
}
