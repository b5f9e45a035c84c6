/*
 * Turns a road's name text into the number on its shield and passes the shield to a drawing
 * target. DrawRoadNumber fetches the text by name id, FindRoadNumber extracts number, colours and
 * class from it, and the target gets the road's points, clipped first when the view is tilted. The
 * two countries with numbered classes try two fixed road classes and keep only digits; the others
 * use the caller's class and keep the text found.
 */
#include "maprender/RoadNumberShield.h"

#include "mapdata/database/NameFile.h"
#include "maprender/LabelSegmentClip.h"
#include "maprender/MapProjection.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t kCountryUsa = 49;
constexpr std::uint16_t kCountryCanada = 10;
// The space belongs to the suffix, so "80 N" is shortened but "80N" is not.
constexpr std::array<std::wstring_view, 8> kDirectionSuffixes = {L" N",  L" E",  L" S",  L" W",
                                                                 L" NE", L" SE", L" SW", L" NW"};
constexpr std::wstring_view kDigits = L"1234567890";
constexpr std::size_t kDigitLookahead = 3; // characters after a prefix that may hold a digit

bool IsDigit(wchar_t c) {
    return kDigits.find(c) != std::wstring_view::npos;
}

// Looks at no more than count characters and stops at the end of the text, so from may lie at or
// past it.
bool DigitWithin(const std::wstring& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < text.size() && i < from + count; ++i)
        if (IsDigit(text[i]))
            return true;
    return false;
}

bool UsesNumberedClasses(std::uint16_t country) {
    return country == kCountryUsa || country == kCountryCanada;
}

// One attempt with the class's prefix; the number found, empty when none.
std::wstring NumberOfClass(std::wstring text, std::uint16_t country, std::uint32_t roadClass) {
    const std::wstring prefix = ShieldStyleTable::Instance().GetPrefix(country, roadClass);
    std::wstring number;
    // "E45/12" leaves "12", while "E45" alone leaves nothing.
    if (prefix.empty()) {
        // Without a prefix a leading European route number ("E45/12") is passed over.
        if (!text.empty() && text[0] == L'E' && DigitWithin(text, 0, kDigitLookahead)) {
            const std::size_t slash = text.find(L'/', 1);
            text = slash != std::wstring::npos ? text.substr(slash + 1) : std::wstring();
        }
        // A European number further on ends the text: "12/E45" gives "12".
        const std::size_t european = text.find(L"/E");
        return european != std::wstring::npos ? text.substr(0, european) : text;
    }
    // Occurrences are collected from the end of the text.
    while (!text.empty()) {
        // With the prefix "A", "A1/A7" is found as "A7" and then "A1", giving "A7/A1". An
        // occurrence without a digit in the next three characters ends the search, and what was
        // collected so far is kept.
        const std::size_t at = text.rfind(prefix);
        if (at == std::wstring::npos || !DigitWithin(text, at + prefix.size(), kDigitLookahead))
            break;
        const std::size_t slash = text.find(L'/', at);
        const std::wstring part =
            text.substr(at, slash != std::wstring::npos ? slash - at : std::wstring::npos);
        number = number.empty() ? part : number + L"/" + part;
        // Drops the character before the occurrence too, normally the slash. An occurrence at 0
        // needs its own case, because at - 1 would wrap round, keep the whole text and loop for
        // ever.
        text = at == 0 ? std::wstring() : text.substr(0, at - 1);
    }
    return number;
}

// "I-5/I-80" gives "5"; a text without digits gives an empty string, as substr accepts a start
// equal to the size.
std::wstring FirstDigitRun(const std::wstring& number) {
    std::size_t first = 0;
    while (first < number.size() && !IsDigit(number[first]))
        ++first;
    std::size_t end = first;
    while (end < number.size() && IsDigit(number[end]))
        ++end;
    return number.substr(first, end - first);
}

} // namespace

// Answers false and leaves out untouched when no number is found.
bool FindRoadNumber(const std::wstring& numberText, std::uint16_t country, std::uint32_t roadClass,
                    RoadNumberShield& out) {
    std::wstring text = numberText;
    const bool numbered = UsesNumberedClasses(country);
    if (numbered) {
        // At most one suffix is removed: "I-80 E" becomes "I-80".
        for (std::wstring_view suffix : kDirectionSuffixes) {
            if (text.size() >= suffix.size() &&
                std::wstring_view(text).substr(text.size() - suffix.size()) == suffix) {
                text.resize(text.size() - suffix.size());
                break;
            }
        }
    }
    std::wstring number;
    std::uint32_t found = roadClass;
    if (numbered) {
        // The caller's class is not used here; the first class that yields a number wins, and
        // found keeps it for the colours.
        for (std::uint32_t attempt :
             {ShieldStyleTable::kFirstRoadClass, ShieldStyleTable::kSecondRoadClass}) {
            found = attempt;
            number = NumberOfClass(text, country, attempt);
            if (!number.empty())
                break;
        }
    } else {
        number = NumberOfClass(text, country, roadClass);
    }
    if (number.empty())
        return false;
    // Parts were collected from the end, so of several numbers the last one in the text is shown:
    // with the prefix "I-", "I-80/I-5" becomes "I-5/I-80" and then "5".
    if (numbered)
        number = FirstDigitRun(number);
    out.number = number;
    out.colours = ShieldStyleTable::Instance().GetColours(country, found);
    out.roadClass = found;
    return true;
}

// Answers 0 when names are off, the name file or text is missing, or no number is found; otherwise
// the target's own result.
std::int32_t DrawRoadNumber(IRoadNumberTarget& target, std::uint32_t nameId,
                            const ScreenPoint* points, std::uint32_t count, std::uint16_t country,
                            std::uint32_t roadClass) {
    NameFile* names = target.GetNameFile();
    if (!target.ShowsNames() || names == nullptr)
        return 0;
    std::wstring text;
    if (!names->GetAlternativeName(nameId, text))
        return 0;
    RoadNumberShield shield;
    if (!FindRoadNumber(text, country, roadClass, shield))
        return 0;
    // Uses the class the number was found under, which may differ from the caller's.
    const std::int32_t styleValue =
        country == kCountryUsa ? target.GetRoadClassValue(shield.roadClass) : 0;
    const MapProjection& projection = target.GetProjection();
    // Without tilt the caller's points go to the target as they are.
    if (projection.GetTilt() == 0)
        return target.AddShield(points, count, shield.number, shield.colours, shield.roadClass,
                                styleValue);
    std::vector<ScreenPoint> clipped;
    ClipLabelSegments(projection, points, count, clipped);
    // Fewer than two points make no segment to put a shield on.
    if (clipped.size() < 2)
        return 0;
    return target.AddShield(clipped.data(), static_cast<std::uint32_t>(clipped.size()),
                            shield.number, shield.colours, shield.roadClass, styleValue);
}
