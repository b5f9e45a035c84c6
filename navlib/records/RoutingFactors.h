#pragma once
// The nineteen cost factors of one routing preference profile, stored as nineteen decimal
// numbers joined by "|".

#include <cstdint>
#include <string>

class RoutingFactors {
public:
    static constexpr int kFactorCount = 19;

    RoutingFactors(); // every factor 1.0, valid 0

    // Reads the factors in order; empty fields are skipped. True, with valid set to 1, only
    // when all nineteen were present; otherwise valid is cleared and the factors read before
    // the shortfall stay stored.
    bool fromText(const std::wstring& text);
    // The shortest decimal form of each factor that reads back exactly, "1.0" style.
    std::wstring toText() const;

    std::uint8_t valid;
    float factors[kFactorCount];
};
