#pragma once
// The T9 letter groups of one language, from "T9Values.ini": for each digit key 1 to 9 the
// letters it stands for, then the digit. The file writes a space as "*".

#include "ui/shell/PreferenceSection.h"

class CStandardT9ValuesSection : public PreferenceSection {
public:
    static constexpr int kKeyCount = 9;

    CStandardT9ValuesSection(); // section "StandardT9Values"

    void Load() override;
    void Save() override;
    virtual void Assign(const CStandardT9ValuesSection& other);
    virtual bool ApplyChanged(const CStandardT9ValuesSection& edited);

    // The group of digit key n is values[n - 1].
    std::wstring values[kKeyCount];
};
