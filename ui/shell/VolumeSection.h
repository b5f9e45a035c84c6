/*
 * One stored number with the usual section operations; copying goes through Assign, so a new field
 * must be added there.
 */
#pragma once
// [volume]: the voice volume, 0 to 100.

#include "ui/shell/PreferenceSection.h"

class VolumeSection : public PreferenceSection {
public:
    VolumeSection();
    VolumeSection(const VolumeSection& other);

    void Load() override;
    void Save() override;
    virtual void Assign(const VolumeSection& other);
    virtual bool ApplyChanged(const VolumeSection& edited);

    int volume = 50;
};
