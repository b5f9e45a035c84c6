#pragma once
// Folding of 8-bit (Latin-1) names for the name search: blind to case and accents,
// separator runs as one space, and optionally the spellings AE, OE, UE.

#include <cstdint>
#include <string>

// Folds the character at p; a run of characters that fold to a space answers one
// space and leaves p on the last of them; with either flag, A, O or U followed by an E
// consumes the E (p moves onto it) and answers the base letter when reduceDigraphs is
// set, else the umlaut (Ä, Ö, Ü). p must point into a zero-terminated string.
std::uint8_t FoldCharacter(const std::uint8_t*& p, bool reduceDigraphs, bool toUmlaut);

// FoldCharacter at every position of the zero-terminated name.
std::string FoldNameCharacters(const char* name, bool reduceDigraphs, bool toUmlaut);

// Flags of ClassifyName.
constexpr std::uint32_t kNameHasAccents = 1;
constexpr std::uint32_t kNameHasDigraphs = 16;

// 0 for a name of several words; for a single word kNameHasAccents when it holds
// accented letters and kNameHasDigraphs when it holds AE, OE or UE.
std::uint32_t ClassifyName(const char* name);
