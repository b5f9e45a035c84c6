/*
 * Holds nine key groups in memory and maps them to the keys ONE to NINE of the settings file.
 * Memory has real spaces and the file has "*", so loading and saving both pass through Replaced.
 */
#include "ui/shell/CStandardT9ValuesSection.h"

#include <algorithm>

namespace {

// The ini key of each digit is its English name in capitals.
const wchar_t* const kKeys[CStandardT9ValuesSection::kKeyCount] = {
    L"ONE", L"TWO", L"THREE", L"FOUR", L"FIVE", L"SIX", L"SEVEN", L"EIGHT", L"NINE"};
const wchar_t* const kDefaults[CStandardT9ValuesSection::kKeyCount] = {
    L" 1", L"ABC2", L"DEF3", L"GHI4", L"JKL5", L"MNO6", L"PQRS7", L"TUV8", L"WXYZ9"};

// A stored "*1" is read as " 1" and saved as "*1" again, so a group cannot hold a "*" of its own.
std::wstring Replaced(std::wstring text, wchar_t from, wchar_t to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

} // namespace

CStandardT9ValuesSection::CStandardT9ValuesSection() : PreferenceSection(L"StandardT9Values") {
    std::copy(std::begin(kDefaults), std::end(kDefaults), values);
}

void CStandardT9ValuesSection::Load() {
    for (int i = 0; i < kKeyCount; ++i)
        values[i] = Replaced(ReadString(kKeys[i], kDefaults[i]), L'*', L' ');
}

void CStandardT9ValuesSection::Save() {
    for (int i = 0; i < kKeyCount; ++i)
        WriteString(kKeys[i], Replaced(values[i], L' ', L'*'));
}

void CStandardT9ValuesSection::Assign(const CStandardT9ValuesSection& other) {
    CopyFrom(other);
    std::copy(std::begin(other.values), std::end(other.values), values);
}

// Writes just the groups that differ, so untouched keys of the file stay as they are; the changed
// flag goes through AppliedResult to the caller.
bool CStandardT9ValuesSection::ApplyChanged(const CStandardT9ValuesSection& edited) {
    bool changed = false;
    for (int i = 0; i < kKeyCount; ++i) {
        if (values[i] != edited.values[i]) {
            values[i] = edited.values[i];
            WriteString(kKeys[i], Replaced(values[i], L' ', L'*'));
            changed = true;
        }
    }
    return AppliedResult(changed);
}
