#pragma once
// The value record in which the navigation library and the user interface see one traffic
// message, and the route notice that carries one to the route check. Records are copied
// freely between threads; nothing in them points elsewhere.

#include <cstdint>
#include <list>
#include <set>
#include <string>

class DecodedTMCMessage;

// Copies and assignments are member by member and deep; assigning a record to itself leaves
// it unchanged.
struct TMCMessage {
    std::int32_t m_state = 2; // 0 accepted (avoid), 1 ignored, 2 no decision
    std::uint32_t m_id = 0xFFFFFFFFu;
    std::int32_t m_roadClass = 17;
    std::wstring m_firstLine;
    std::int32_t m_plateKind = 2; // 0 or 1: colour pair of the road class; 2: no plate
    std::int32_t m_roadNumber = -1;
    std::wstring m_roadText;
    std::wstring m_summary;
    std::wstring m_secondLine;
    std::int32_t m_detour = 0; // tested as a byte: a detour is recommended
    std::set<std::wstring> m_signs;
    std::wstring m_spareText;
    std::int32_t m_spareValue = 0;

    // The record of a stored message, state 2.
    static TMCMessage FromDecoded(const DecodedTMCMessage& message);
    // The number of a road text from its first decimal digit on; -1 without a digit.
    static std::int32_t RoadNumberOf(const std::wstring& roadText);

    std::wstring MessageText() const { return m_firstLine + L"\n" + m_secondLine; }
    // Sort order of the message list: state, first line (ignoring case), plate kind, road
    // number, second line (ignoring case), id.
    static bool Less(const TMCMessage& a, const TMCMessage& b);
};

struct TMCRouteNotice {
    TMCMessage message;
    std::uint32_t noticeFlag = 0; // 0: state set by the table; 1: a withdrawn collision
};

// The screens see a route notice as a collision entry: its message, and its notice flag as
// the origin, 0 (or anything but 1) a collision found on the route that awaits the driver,
// 1 a collision that has ended and whose decision is withdrawn without asking.
using TMCCollisionEntry = TMCRouteNotice;
// The TMC manager appends the new collisions first, then the ended ones; every holder keeps
// copies of the entries.
using TMCCollisionList = std::list<TMCCollisionEntry>;
