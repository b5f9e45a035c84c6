#pragma once
// A stored traffic message: the ALERT-C message as received, its id in the store and what
// the TMC database makes of it: texts in the current language, the sign names of its
// events, the map elements of its location and its flags. Handed out as a counted pointer;
// the store changes the formatted parts only under its lock (when the language changes).

#include "onboardserver/geometry/Item16.h"
#include "traffic/AlertCMessage.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TMCDatabase;

// The sign names of a message: file names of sign bitmaps, in ascending order.
class TMCSignNames {
public:
    const std::set<std::wstring>& GetSet() const { return names_; }

private:
    friend class DecodedTMCMessage;
    std::set<std::wstring> names_;
};

class DecodedTMCMessage {
public:
    DecodedTMCMessage(std::uint32_t id, const AlertCMessage& message);

    // Composes texts, signs, map elements and flags from the database. A location or
    // event the database lacks gives no map elements and the "unknown" phrase.
    void Format(const TMCDatabase& database);

    std::uint32_t GetId() const { return id_; }
    const TMCSignNames& GetSignNames() const { return signs_; }
    const std::vector<Item16>& GetLocationElements() const { return elements_; }
    // First line, a line feed and the second line.
    const std::wstring& GetText() const { return text_; }
    // 1 for the traffic-flow events (queues and slow traffic: update classes 1 and 2).
    std::uint8_t GetEventClassFlag() const { return eventClassFlag_; }
    std::uint8_t GetBothDirectionsFlag() const { return bothDirections_; }

    // The parts of the text and of the road plate, as the message table shows them.
    const std::wstring& GetFirstLine() const { return firstLine_; }
    const std::wstring& GetSecondLine() const { return secondLine_; }
    const std::wstring& GetSummary() const { return summary_; }
    const std::wstring& GetRoadText() const { return roadText_; }
    int GetRoadClass() const { return roadClass_; }
    int GetPlateKind() const { return plateKind_; }
    std::uint8_t GetDiversionFlag() const { return message_.diversion ? 1 : 0; }
    // The update class of the event (0 when the database does not know it).
    int GetUpdateClass() const { return updateClass_; }
    const AlertCMessage& GetAlertC() const { return message_; }

private:
    void FormatLocation(const TMCDatabase& database);

    std::uint32_t id_;
    AlertCMessage message_;
    TMCSignNames signs_;
    std::vector<Item16> elements_;
    std::wstring text_;
    std::wstring firstLine_;
    std::wstring secondLine_;
    std::wstring summary_;
    std::wstring roadText_;
    int roadClass_ = 17;
    int plateKind_ = 2;
    int updateClass_ = 0;
    std::uint8_t eventClassFlag_ = 0;
    std::uint8_t bothDirections_ = 0;
};
