#pragma once
// A named field of a sentence format: where it sits, how its value is scaled, and the
// text the last accepted sentence gave it.

#include <string>

struct SentenceField {
    std::wstring sentenceName;
    std::wstring fieldName;
    float multiplier = 1.0f;
    float offset = 0.0f;
    std::wstring text; // empty until a sentence set it
};
