#pragma once
// [signpostinfo]: whether the map view shows the signpost pane.

#include "ui/shell/PreferenceSection.h"

class SignpostinfoSection : public PreferenceSection {
public:
    SignpostinfoSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const SignpostinfoSection& other);
    virtual bool ApplyChanged(const SignpostinfoSection& edited);

    bool showSignPostInfo = true;
};
