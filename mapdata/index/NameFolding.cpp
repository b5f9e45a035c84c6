#include "mapdata/index/NameFolding.h"

#include "mapdata/index/WeightTables.h"

namespace {

struct Digraph {
    std::uint8_t letter;
    std::uint8_t umlaut;
};

constexpr Digraph kDigraphs[] = {{'A', 0xC4}, {'O', 0xD6}, {'U', 0xDC}};

std::int32_t Weight5(std::uint8_t c) {
    return kWeightTables[kWeightAccentCaseBlind][c];
}

} // namespace

std::uint8_t FoldCharacter(const std::uint8_t*& p, bool reduceDigraphs, bool toUmlaut) {
    std::uint8_t f = FoldByte(*p);
    if (f == ' ') {
        while (p[1] != 0 && FoldByte(p[1]) == ' ')
            ++p;
        return f;
    }
    if (!reduceDigraphs && !toUmlaut)
        return f;
    for (const Digraph& d : kDigraphs) {
        if (f == d.letter && *p != 0 && FoldByte(p[1]) == 'E') {
            ++p;
            return reduceDigraphs ? d.letter : d.umlaut;
        }
    }
    return f;
}

std::string FoldNameCharacters(const char* name, bool reduceDigraphs, bool toUmlaut) {
    std::string folded;
    if (name == nullptr)
        return folded;
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(name);
    for (; *p != 0; ++p)
        folded.push_back(static_cast<char>(FoldCharacter(p, reduceDigraphs, toUmlaut)));
    return folded;
}

std::uint32_t ClassifyName(const char* name) {
    if (name == nullptr)
        return 0;
    std::string folded = FoldNameCharacters(name, true, false);
    const std::uint8_t* u = reinterpret_cast<const std::uint8_t*>(name);
    bool accented = false;
    bool digraph = false;
    for (unsigned char f : folded) {
        if (f == ' ')
            return 0;
        std::uint8_t c = *u;
        if (FoldByte(c) != FoldByte(f)) {
            // Out of step after a digraph that the weights do not see; go on.
        } else if (Weight5(c) != Weight5(f)) {
            accented = true;
        } else if (c != 0 && u[1] != 0 && Weight5(u[1]) == Weight5('E') &&
                   (Weight5(c) == Weight5('A') || Weight5(c) == Weight5('O') ||
                    Weight5(c) == Weight5('U'))) {
            digraph = true;
            ++u;
        }
        if (*u != 0)
            ++u;
    }
    return (accented ? kNameHasAccents : 0) | (digraph ? kNameHasDigraphs : 0);
}
