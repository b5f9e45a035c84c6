#pragma once
// The signpost of the next manoeuvre as the routing manager keeps it and the map view shows
// it: the destination texts, the road number, the sign's colour set and the route element it
// belongs to.

#include <cstdint>
#include <list>
#include <string>

class AdviceInfo {
public:
    static constexpr std::int32_t kDefaultColorSet = 17;
    static constexpr std::int32_t kNone = -1;
    // Road classes of the sign.
    static constexpr std::int32_t kMotorwaySign = 0;
    static constexpr std::int32_t kMainRoadSign = 1;
    static constexpr std::int32_t kBasicSign = 2;

    AdviceInfo() { clear(); }
    virtual ~AdviceInfo() = default;
    AdviceInfo(const AdviceInfo&) = default;
    AdviceInfo& operator=(const AdviceInfo&) = default;

    // Back to "no signpost".
    void clear();
    // The same signpost: the same element and sign object.
    bool operator==(const AdviceInfo& other) const {
        return elementId == other.elementId && signObjectId == other.signObjectId;
    }

    std::wstring nameText;   // the destination, cut before the first ";"
    std::wstring roadNumber; // of the signpost
    std::list<std::wstring> listTexts;
    std::int32_t colorSet;     // the signpost object's country code
    std::int32_t signObjectId; // map object of the signpost; -1 none
    std::int32_t elementId;    // route element of the signpost; -1 means no signpost
    std::int32_t roadClass;
};
