#include "mapdata/index/WeightTables.h"

namespace {

constexpr std::int32_t W(int c) {
    return 32 * c;
}

constexpr WeightTable ByteOrder() {
    WeightTable t{};
    for (int c = 0; c < 256; ++c)
        t[c] = W(c);
    return t;
}

// a to z take the weights of A to Z.
constexpr void LowerAsUpper(WeightTable& t) {
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = t[c - 32];
}

// Codes 224 to 252 except 247 (the division sign) take the weight of the code 32 below.
constexpr void AccentedLowerAsUpper(WeightTable& t) {
    for (int c = 224; c <= 252; ++c)
        if (c != 247)
            t[c] = t[c - 32];
}

struct Accent {
    std::uint8_t code;
    std::uint8_t base; // upper-case base letter
    std::uint8_t step;
};

// Accented letters in upper case; the lower-case forms are 32 above.
constexpr Accent kAccents[] = {
    {0xC0, 'A', 2}, {0xC1, 'A', 3}, {0xC2, 'A', 4}, {0xC3, 'A', 5}, {0xC4, 'A', 1}, {0xC5, 'A', 6},
    {0xC6, 'A', 7}, {0xC7, 'C', 1}, {0xC8, 'E', 1}, {0xC9, 'E', 2}, {0xCA, 'E', 3}, {0xCB, 'E', 4},
    {0xCC, 'I', 1}, {0xCD, 'I', 2}, {0xCE, 'I', 3}, {0xCF, 'I', 4}, {0xD1, 'N', 1}, {0xD2, 'O', 2},
    {0xD3, 'O', 3}, {0xD4, 'O', 4}, {0xD5, 'O', 5}, {0xD6, 'O', 1}, {0xD8, 'O', 6}, {0xD9, 'U', 2},
    {0xDA, 'U', 3}, {0xDB, 'U', 4}, {0xDC, 'U', 1}, {0xDD, 'Y', 1},
};

constexpr WeightTable CaseBlind() {
    WeightTable t = ByteOrder();
    LowerAsUpper(t);
    AccentedLowerAsUpper(t);
    return t;
}

constexpr WeightTable Umlaut() {
    WeightTable t = ByteOrder();
    t[0xC4] = W('A') + 1;
    t[0xD6] = W('O') + 1;
    t[0xDC] = W('U') + 1;
    t[0xE4] = W('a') + 1;
    t[0xF6] = W('o') + 1;
    t[0xFC] = W('u') + 1;
    t[0xDF] = W('s') + 1;
    return t;
}

constexpr WeightTable UmlautCaseBlind() {
    WeightTable t = ByteOrder();
    t[0xC4] = W('A') + 1;
    t[0xD6] = W('O') + 1;
    t[0xDC] = W('U') + 1;
    t[0xDF] = W('s') + 1; // lower-case s as it stands before the next step: 3681
    LowerAsUpper(t);
    AccentedLowerAsUpper(t);
    return t;
}

constexpr WeightTable Accented() {
    WeightTable t = ByteOrder();
    for (const Accent& a : kAccents) {
        t[a.code] = W(a.base) + a.step;
        t[a.code + 32] = W(a.base + 32) + a.step;
    }
    t[0xFF] = W('y') + 2;
    t[0xDF] = W('S') + 1;
    t[0xD0] = W('D') + 1;
    return t;
}

constexpr WeightTable AccentCaseBlind() {
    WeightTable t = ByteOrder();
    LowerAsUpper(t);
    for (const Accent& a : kAccents) {
        t[a.code] = W(a.base) + a.step;
        t[a.code + 32] = W(a.base) + a.step;
    }
    t[0xFF] = W('Y') + 2;
    t[0xDF] = W('S') + 1;
    return t;
}

constexpr bool FoldsToSpace(int c) {
    return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 191) || c == 0xD0 || c == 0xD7 || c == 0xDE || c == 0xF0 ||
           c == 0xF7 || c == 0xFE;
}

constexpr int FoldLatin1Letter(int c) {
    int upper = c >= 0xE0 ? c - 32 : c;
    if (c == 0xFF)
        return 'Y';
    if (c == 0xDF)
        return 'S';
    if (upper >= 0xC0 && upper <= 0xC6)
        return 'A';
    if (upper == 0xC7)
        return 'C';
    if (upper >= 0xC8 && upper <= 0xCB)
        return 'E';
    if (upper >= 0xCC && upper <= 0xCF)
        return 'I';
    if (upper == 0xD1)
        return 'N';
    if ((upper >= 0xD2 && upper <= 0xD6) || upper == 0xD8)
        return 'O';
    if (upper >= 0xD9 && upper <= 0xDC)
        return 'U';
    if (upper == 0xDD)
        return 'Y';
    return ' ';
}

constexpr WeightTable Folding() {
    WeightTable t{};
    for (int c = 0; c < 256; ++c) {
        if (FoldsToSpace(c))
            t[c] = ' ';
        else if (c >= 'a' && c <= 'z')
            t[c] = c - 32;
        else if (c >= 0xC0)
            t[c] = FoldLatin1Letter(c);
        else
            t[c] = c; // controls, digits and A to Z
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> FoldingBytes() {
    WeightTable folding = Folding();
    std::array<std::uint8_t, 256> bytes{};
    for (int c = 0; c < 256; ++c)
        bytes[c] = static_cast<std::uint8_t>(folding[c]);
    return bytes;
}

constexpr std::array<std::uint8_t, 256> kFoldingBytes = FoldingBytes();

} // namespace

constexpr std::array<WeightTable, kWeightTableCount> kWeightTables = {
    ByteOrder(), CaseBlind(), Umlaut(), UmlautCaseBlind(), Accented(), AccentCaseBlind(), Folding(),
};

const WeightTable& GetWeightTable(std::uint32_t index) {
    return kWeightTables[index < kWeightTableCount ? index : kWeightByteOrder];
}

const std::array<std::uint8_t, 256>& FoldingTable() {
    return kFoldingBytes;
}
