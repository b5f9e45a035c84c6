#pragma once
// The parts of a map object's full name text as the label collection lists them: one part
// per run of text between the separators "/", "\" and "~", with the separator that came
// before it.

#include <cstdint>
#include <string>
#include <vector>

struct LabelNamePart {
    std::wstring text;
    std::int8_t partIndex = 0;     // separators passed before this part
    std::uint8_t doubledTilde = 0; // after "~~", or the text began with "~"
    std::uint8_t slash = 0;        // after a "/" (kept until a "\" replaces it)
    std::uint8_t backslash = 0;    // after a "\" (kept until a "/" replaces it)
    std::uint8_t tilde = 0;        // after a "~"
};

// Appends the non-empty parts of text in order. Consecutive separators give no empty part
// but still raise the part index.
void SplitLabelNameParts(const std::wstring& text, std::vector<LabelNamePart>& parts);
