#include "traffic/TMCMessage.h"

#include "traffic/DecodedTMCMessage.h"

#include <algorithm>
#include <cwctype>

namespace {

// Ordinal comparison after case folding: negative, 0 or positive.
int CompareNoCase(const std::wstring& a, const std::wstring& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<std::uint32_t>(std::towlower(static_cast<wint_t>(a[i])));
        const auto y = static_cast<std::uint32_t>(std::towlower(static_cast<wint_t>(b[i])));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::int32_t TMCMessage::RoadNumberOf(const std::wstring& roadText) {
    std::size_t i = 0;
    while (i < roadText.size() && (roadText[i] < L'0' || roadText[i] > L'9')) {
        ++i;
    }
    if (i == roadText.size()) {
        return -1;
    }
    std::int64_t value = 0;
    for (; i < roadText.size() && roadText[i] >= L'0' && roadText[i] <= L'9'; ++i) {
        value = value * 10 + (roadText[i] - L'0');
        if (value > 0x7FFFFFFF) {
            return 0x7FFFFFFF; // a longer number than any road has
        }
    }
    return static_cast<std::int32_t>(value);
}

TMCMessage TMCMessage::FromDecoded(const DecodedTMCMessage& message) {
    TMCMessage record;
    record.m_id = message.GetId();
    record.m_roadClass = message.GetRoadClass();
    record.m_firstLine = message.GetFirstLine();
    record.m_plateKind = message.GetPlateKind();
    record.m_roadText = message.GetRoadText();
    record.m_roadNumber = RoadNumberOf(record.m_roadText);
    record.m_summary = message.GetSummary();
    record.m_secondLine = message.GetSecondLine();
    record.m_detour = message.GetDiversionFlag();
    record.m_signs = message.GetSignNames().GetSet();
    return record;
}

bool TMCMessage::Less(const TMCMessage& a, const TMCMessage& b) {
    if (a.m_state != b.m_state) {
        return a.m_state < b.m_state;
    }
    if (const int c = CompareNoCase(a.m_firstLine, b.m_firstLine); c != 0) {
        return c < 0;
    }
    if (a.m_plateKind != b.m_plateKind) {
        return a.m_plateKind < b.m_plateKind;
    }
    if (a.m_roadNumber != b.m_roadNumber) {
        return a.m_roadNumber < b.m_roadNumber;
    }
    if (const int c = CompareNoCase(a.m_secondLine, b.m_secondLine); c != 0) {
        return c < 0;
    }
    return a.m_id < b.m_id;
}
