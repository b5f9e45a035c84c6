#pragma once
// [HardwareKeys]: the virtual-key code of each hardware key name, which the main frame
// registers as hot keys.

#include "ui/shell/PreferenceSection.h"

#include <map>

class HardwareKeysSection : public PreferenceSection {
public:
    HardwareKeysSection(); // the fourteen keys with their built-in codes

    // Walk the keys in ascending order of their names. A stored -1 keeps the built-in code.
    void Load() override;
    void Save() override;
    virtual void Assign(const HardwareKeysSection& other);
    virtual bool ApplyChanged(const HardwareKeysSection& edited);

    std::map<std::wstring, int> codes;
};
