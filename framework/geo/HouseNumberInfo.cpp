#include "framework/geo/HouseNumberInfo.h"

#include <algorithm>
#include <cstddef>

namespace {

// How the entries of one side's array are read by a range test.
enum class RangeKind { Parity, Continuous, List };

bool IsOdd(const HouseNumber& n) {
    return (n.value & 1u) != 0;
}

HouseNumber NoNumber() {
    return HouseNumber{0, 0};
}

// Whether number lies in the range lo..hi. A range whose end carries a letter is a range of
// letters on one house number.
bool InRange(const HouseNumber& number, const HouseNumber& lo, const HouseNumber& hi) {
    if (number.letter == 0) {
        if (lo.letter == 0) {
            return HouseNumberLessOrEqual(lo, number) && HouseNumberLessOrEqual(number, hi);
        }
        if (number.value == lo.value) {
            return false;
        }
    }
    if (hi.letter != 0 && number.value == hi.value && number.letter <= hi.letter) {
        return true;
    }
    if (lo.letter == 0) {
        return false;
    }
    return HouseNumberEqual(number, lo);
}

// The two entries that give a side's range: the first two when both are numbers, else the
// last two when both are numbers. Needs at least two entries.
bool RangeEnds(const HouseNumberArray& array, HouseNumber& first, HouseNumber& second) {
    std::size_t n = array.size();
    if (array[0].value != 0 && array[1].value != 0) {
        first = array[0];
        second = array[1];
        return true;
    }
    if (array[n - 2].value != 0 && array[n - 1].value != 0) {
        first = array[n - 2];
        second = array[n - 1];
        return true;
    }
    return false;
}

bool RangeTest(const HouseNumber& number, const HouseNumberArray& array,
               HouseNumberPosition& position, std::uint32_t mode, RangeKind kind) {
    position = HouseNumberPosition{0, 1};
    if (array.empty()) {
        return false;
    }
    if (array.size() == 1) {
        return HouseNumberEqual(number, array[0]);
    }
    if (mode != 1) {
        for (std::size_t i = 1; i < array.size(); ++i) {
            const HouseNumber& a = array[i - 1];
            const HouseNumber& b = array[i];
            if ((HouseNumberLessOrEqual(a, number) && HouseNumberLessOrEqual(number, b)) ||
                (HouseNumberLessOrEqual(b, number) && HouseNumberLessOrEqual(number, a))) {
                return true;
            }
        }
        return false;
    }
    if (kind == RangeKind::List) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i].value != 0 && HouseNumberEqual(array[i], number)) {
                position = HouseNumberPosition{static_cast<std::uint32_t>(i),
                                               static_cast<std::uint32_t>(array.size())};
                return true;
            }
        }
        return false;
    }

    HouseNumber first = NoNumber();
    HouseNumber second = NoNumber();
    RangeEnds(array, first, second);
    bool downward = HouseNumberGreater(first, second);
    const HouseNumber& lo = downward ? second : first;
    const HouseNumber& hi = downward ? first : second;
    if (!InRange(number, lo, hi)) {
        return false;
    }
    std::int32_t divisor =
        (kind == RangeKind::Continuous || lo.letter != 0 || hi.letter != 0) ? 1 : 2;
    std::int32_t index = downward ? HouseNumberDistance(hi, number) / divisor
                                  : HouseNumberDistance(number, lo) / divisor;
    // The count wraps as the device's 32-bit arithmetic does, also on the widest range.
    std::uint32_t count = static_cast<std::uint32_t>(HouseNumberDistance(hi, lo) / divisor) + 1u;
    position = HouseNumberPosition{static_cast<std::uint32_t>(index), count};
    return true;
}

bool SideTest(const HouseNumber& number, std::uint32_t scheme, const HouseNumberArray& array,
              HouseNumberPosition& position, std::uint32_t mode) {
    switch (scheme) {
    case 2:
    case 12:
        return !IsOdd(number) && RangeTest(number, array, position, mode, RangeKind::Parity);
    case 3:
    case 13:
        return IsOdd(number) && RangeTest(number, array, position, mode, RangeKind::Parity);
    case 4:
    case 14:
        return RangeTest(number, array, position, mode, RangeKind::Continuous) ||
               RangeTest(number, array, position, mode, RangeKind::List);
    case 5:
    case 15:
        return RangeTest(number, array, position, mode, RangeKind::List);
    default:
        return false;
    }
}

// Whether a side holds at least one entry and all its numbers have the given parity.
bool AllOfParity(const HouseNumberArray& array, bool odd) {
    if (array.empty()) {
        return false;
    }
    return std::all_of(array.begin(), array.end(),
                       [odd](const HouseNumber& n) { return n.value == 0 || IsOdd(n) == odd; });
}

constexpr std::size_t kMaxListedPerRange = HouseNumberInfo::kMaxListedPerRange;

std::wstring NumberText(std::uint32_t value, std::uint32_t letter) {
    // The value is formatted as a signed number ("%d"), as the device does.
    std::wstring text = std::to_wstring(static_cast<std::int32_t>(value));
    if (letter != 0) {
        text += static_cast<wchar_t>(letter);
    }
    return text;
}

void ListRange(std::vector<std::wstring>& list, const HouseNumber& a, const HouseNumber& b,
               std::uint32_t step) {
    const HouseNumber& lo = HouseNumberGreater(a, b) ? b : a;
    const HouseNumber& hi = HouseNumberGreater(a, b) ? a : b;
    std::size_t listed = 0;
    auto add = [&](std::uint32_t value, std::uint32_t letter) {
        if (listed < kMaxListedPerRange) {
            list.push_back(NumberText(value, letter));
            ++listed;
        }
    };

    if (lo.value != hi.value) {
        // 64 bits, so that a range ending near the largest value does not wrap around.
        for (std::uint64_t v = lo.value; v <= hi.value && listed < kMaxListedPerRange; v += step) {
            add(static_cast<std::uint32_t>(v), v == lo.value ? lo.letter : 0);
        }
        if (hi.letter >= L'A') {
            for (std::uint32_t c = L'A'; c <= hi.letter && listed < kMaxListedPerRange; ++c) {
                add(hi.value, c);
            }
        }
    } else if (lo.letter != 0 && hi.letter != 0) {
        for (std::uint32_t c = lo.letter; c <= hi.letter && listed < kMaxListedPerRange; ++c) {
            add(lo.value, c);
        }
    } else {
        add(lo.value, 0);
        if (lo.letter != 0) {
            add(lo.value, lo.letter);
        }
        if (hi.letter != 0) {
            add(hi.value, hi.letter);
        }
    }
}

void ListSide(std::vector<std::wstring>& list, std::uint32_t scheme,
              const HouseNumberArray& array) {
    std::uint32_t step;
    switch (scheme) {
    case 2:
    case 3:
    case 12:
    case 13:
        step = 2;
        break;
    case 4:
    case 14:
        step = 1;
        break;
    case 5:
    case 15:
        for (const HouseNumber& n : array) {
            if (n.value != 0) {
                list.push_back(NumberText(n.value, n.letter));
            }
        }
        return;
    default:
        return;
    }
    if (array.size() < 2) {
        return;
    }
    HouseNumber first = NoNumber();
    HouseNumber second = NoNumber();
    if (RangeEnds(array, first, second)) {
        ListRange(list, first, second, step);
    }
}

} // namespace

bool HouseNumberInfo::Contains(const HouseNumber& number, HouseNumberPosition& position) const {
    switch (combinedScheme) {
    case 0:
        return SideTest(number, firstScheme, firstNumbers, position, mode) ||
               SideTest(number, secondScheme, secondNumbers, position, mode);
    case 2:
    case 4:
        return RangeTest(number, firstNumbers, position, mode, RangeKind::Parity) ||
               RangeTest(number, secondNumbers, position, mode, RangeKind::Parity);
    case 3: {
        bool odd = IsOdd(number);
        if (AllOfParity(firstNumbers, odd) &&
            RangeTest(number, firstNumbers, position, mode, RangeKind::Parity)) {
            return true;
        }
        return AllOfParity(secondNumbers, odd) &&
               RangeTest(number, secondNumbers, position, mode, RangeKind::Parity);
    }
    default:
        return false;
    }
}

bool HouseNumberInfo::GetNumbers(std::vector<std::wstring>& list) const {
    ListSide(list, firstScheme, firstNumbers);
    ListSide(list, secondScheme, secondNumbers);
    std::sort(list.begin(), list.end());
    return !list.empty();
}

void HouseNumberInfo::Clear() {
    combinedScheme = 0;
    firstScheme = 0;
    secondScheme = 0;
    firstNumbers.clear();
    secondNumbers.clear();
    mode = 1;
}
