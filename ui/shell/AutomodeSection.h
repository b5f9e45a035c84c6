#pragma once
// [automode]: automatic zoom and the map mode. The zoom tables are handed unchanged to the
// map control, which parses them: speed-to-scale pairs "%lf-%lf" separated by ",", and the 3D
// table's steps of five numbers separated by "-".

#include "ui/shell/PreferenceSection.h"

class AutomodeSection : public PreferenceSection {
public:
    AutomodeSection();
    AutomodeSection(const AutomodeSection& other);

    void Load() override;
    void Save() override;
    virtual void Assign(const AutomodeSection& other);
    virtual bool ApplyChanged(const AutomodeSection& edited);

    int autoZoom2d = 1; // 0 highzoom, 1 medzoom, 2 lowzoom, 3 off
    int autoZoom3d = 1; // 3 off, any other value on
    int mode = 1;       // 0 2D, 1 3D
    bool north2d = false;
    std::wstring lowZoom = L"0-0.1,20-0.3,65-0.8,90-1.5,120-2.3";
    std::wstring medZoom = L"0-0.2,20-0.4,65-1,90-2,120-4";
    std::wstring highZoom = L"0-0.3,20-0.8,65-2,90-4,120-8";
    std::wstring zoom3d = L"0-50-54-190-3";
};
