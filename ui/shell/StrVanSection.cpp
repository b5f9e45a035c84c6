/*
 * Carries the general settings between the file and the members, one key to one member. Load fills
 * all members with a fallback for each key, Save writes them all back, Assign copies them in
 * memory, and ApplyChanged hands the edited values to Apply key by key. A new setting has to be
 * added to each of these four, and its default to the constructor or the member's initialiser as
 * well.
 */
#include "ui/shell/StrVanSection.h"

// Placeholder texts with the full number of fields, so an unset target or area has the same field
// layout as the empty one used by Load.
const wchar_t StrVanSection::kNoTarget[] = L"-|-|-|-|-|-|-|-|-|-|-|-|-|";
const wchar_t StrVanSection::kNoArea[] = L"-|-|-|-|";

namespace {
constexpr wchar_t kDefaultSkinPath[] = L"\\Programme\\Holvane\\Strivane4\\Skins";
} // namespace

// These defaults repeat the fallbacks of Load; favoritesPath and helpFile are left out because
// theirs is the empty string.
StrVanSection::StrVanSection()
    : PreferenceSection(L"StrVan"), homeTarget(kNoTarget), lastTarget(kNoTarget),
      lastVisibleArea(kNoArea), skinPath(kDefaultSkinPath), lastFederal(L"ALL") {}

// The base is built with the other section's name rather than the literal. Assign is virtual, but
// during construction the call runs this class's version, even for a derived object.
StrVanSection::StrVanSection(const StrVanSection& other)
    : PreferenceSection(other.GetSectionName()) {
    Assign(other);
}

void StrVanSection::Load() {
    homeTarget = ReadString(L"hometarget", kNoTarget);
    lastTarget = ReadString(L"lasttarget", kNoTarget);
    lastVisibleArea = ReadString(L"LastVisibleArea", kNoArea);
    skinPath = ReadString(L"skinpath", kDefaultSkinPath);
    favoritesPath = ReadString(L"favoritespath", L"");
    helpFile = ReadString(L"HelpFile", L"");
    sipMode = ReadInt(L"sipmode", 0);
    logSpeechResult = ReadBool(L"logspeechresult", false);
    developerMode = ReadBool(L"dvpmode", false);
    mapActionState = ReadInt(L"mapactionstate", 0);
    noticeForUpdate = ReadBool(L"NoticeForUpdate", true);
    disableObexIr = ReadBool(L"DisableObexIr", true);
    lastCountry = ReadInt(L"LastCountry", 0);
    lastFederal = ReadString(L"LastFederal", L"ALL");
    firstRun = ReadBool(L"firstrun", true);
}

void StrVanSection::Save() {
    WriteString(L"hometarget", homeTarget);
    WriteString(L"lasttarget", lastTarget);
    WriteString(L"skinpath", skinPath);
    WriteString(L"favoritespath", favoritesPath);
    WriteString(L"LastVisibleArea", lastVisibleArea);
    WriteString(L"HelpFile", helpFile);
    WriteInt(L"sipmode", sipMode);
    WriteBool(L"logspeechresult", logSpeechResult);
    WriteBool(L"dvpmode", developerMode);
    WriteInt(L"mapactionstate", mapActionState);
    WriteBool(L"NoticeForUpdate", noticeForUpdate);
    WriteBool(L"DisableObexIr", disableObexIr);
    WriteInt(L"LastCountry", lastCountry);
    WriteString(L"LastFederal", lastFederal);
    WriteBool(L"firstrun", firstRun);
}

// CopyFrom handles the base part; the members here are copied one by one, so a member missing from
// the list would also be missing from copies made by the copy constructor.
void StrVanSection::Assign(const StrVanSection& other) {
    CopyFrom(other);
    homeTarget = other.homeTarget;
    lastTarget = other.lastTarget;
    lastVisibleArea = other.lastVisibleArea;
    skinPath = other.skinPath;
    favoritesPath = other.favoritesPath;
    helpFile = other.helpFile;
    sipMode = other.sipMode;
    logSpeechResult = other.logSpeechResult;
    developerMode = other.developerMode;
    mapActionState = other.mapActionState;
    noticeForUpdate = other.noticeForUpdate;
    disableObexIr = other.disableObexIr;
    lastCountry = other.lastCountry;
    lastFederal = other.lastFederal;
    firstRun = other.firstRun;
}

bool StrVanSection::ApplyChanged(const StrVanSection& edited) {
    // |= keeps every Apply call running after the first change. A difference in firstRun alone
    // leaves changed false, and this object keeps its own value.
    bool changed = false;
    changed |= Apply(L"hometarget", homeTarget, edited.homeTarget);
    changed |= Apply(L"lasttarget", lastTarget, edited.lastTarget);
    changed |= Apply(L"skinpath", skinPath, edited.skinPath);
    changed |= Apply(L"favoritespath", favoritesPath, edited.favoritesPath);
    changed |= Apply(L"LastVisibleArea", lastVisibleArea, edited.lastVisibleArea);
    changed |= Apply(L"HelpFile", helpFile, edited.helpFile);
    changed |= Apply(L"sipmode", sipMode, edited.sipMode);
    changed |= Apply(L"logspeechresult", logSpeechResult, edited.logSpeechResult);
    changed |= Apply(L"dvpmode", developerMode, edited.developerMode);
    changed |= Apply(L"mapactionstate", mapActionState, edited.mapActionState);
    changed |= Apply(L"NoticeForUpdate", noticeForUpdate, edited.noticeForUpdate);
    changed |= Apply(L"DisableObexIr", disableObexIr, edited.disableObexIr);
    changed |= Apply(L"LastCountry", lastCountry, edited.lastCountry);
    changed |= Apply(L"LastFederal", lastFederal, edited.lastFederal);
    return AppliedResult(changed);
}
