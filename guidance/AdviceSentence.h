#pragma once
// One sentence of an advice: what is spoken (voice tokens), the texts the route description and
// the guidance panes show, the junction pictures, and where the manoeuvre lies.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "guidance/AdviceItem.h"
#include "navlib/records/Route.h"

#include <cstdint>
#include <string>
#include <vector>

class AdviceSentence {
public:
    struct Fields {
        std::wstring tokenText; // may hold '@': the arrival at the route's target
        std::wstring primaryText;
        std::wstring secondaryText;
        std::wstring listText;
        std::int32_t stepValue = 0; // metres since the previous manoeuvre (or the start)
        std::int32_t kind = 0;      // AdviceKind
        std::uint8_t followUp = 0;  // 1 when a second manoeuvre follows closely
        RoutePtr route;             // a cursor at the manoeuvre; may be empty
        std::uint32_t sentenceNumber = 0;
        std::vector<AdviceItemPtr> items;
        std::wstring nextStreet;
        std::int32_t manoeuvreDistance = 0; // metres from the car to the manoeuvre
        std::int32_t stopDistance = 0;      // metres from the car to the route's target
        std::int32_t stopTime = 0;          // seconds from the car to the route's target
        std::uint16_t approachLevel = 0;    // no count-down levels: always 0
    };

    explicit AdviceSentence(Fields fields) : f_(std::move(fields)) {}

    const std::wstring& getTokenText() const { return f_.tokenText; }
    const std::wstring& getPrimaryText() const { return f_.primaryText; }
    const std::wstring& getSecondaryText() const { return f_.secondaryText; }
    const std::wstring& getListText() const { return f_.listText; }
    std::int32_t getStepValue() const { return f_.stepValue; }
    std::int32_t getKind() const { return f_.kind; }
    std::uint8_t getFollowUpFlag() const { return f_.followUp; }
    RoutePtr getRoute() const { return f_.route; }
    std::uint32_t getSentenceNumber() const { return f_.sentenceNumber; }
    bool hasFollowing() const { return f_.followUp != 0; }
    std::vector<AdviceItemPtr> getAdviceItems() const { return f_.items; }
    const std::wstring& getNextStreet() const { return f_.nextStreet; }
    std::int32_t getManoeuvreDistance() const { return f_.manoeuvreDistance; }
    std::int32_t getStopDistance() const { return f_.stopDistance; }
    std::int32_t getStopTime() const { return f_.stopTime; }
    std::uint16_t getApproachLevel() const { return f_.approachLevel; }

private:
    Fields f_;
};

using AdviceSentencePtr = vexo::RefCntPtr<AdviceSentence, vexo::MTModel>;
