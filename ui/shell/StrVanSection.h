#pragma once
// [StrVan]: the general section of the settings file, the one the program saves as a whole.

#include "ui/shell/PreferenceSection.h"

class StrVanSection : public PreferenceSection {
public:
    // "No target" and "no area": thirteen and four "-" fields, each followed by "|".
    static const wchar_t kNoTarget[];
    static const wchar_t kNoArea[];

    StrVanSection();
    StrVanSection(const StrVanSection& other);

    void Load() override;
    void Save() override;
    virtual void Assign(const StrVanSection& other);
    // Every key but firstrun, which only Save writes.
    virtual bool ApplyChanged(const StrVanSection& edited);

    std::wstring homeTarget;
    std::wstring lastTarget;
    std::wstring lastVisibleArea;
    std::wstring skinPath;
    std::wstring favoritesPath;
    std::wstring helpFile;
    int sipMode = 0;
    bool logSpeechResult = false;
    bool developerMode = false; // dvpmode
    int mapActionState = 0;
    bool noticeForUpdate = true;
    bool disableObexIr = true;
    int lastCountry = 0;
    std::wstring lastFederal;
    bool firstRun = true;
};
