/*
 * Reads, writes and copies the six display switches of the route information. Load and Save cover
 * all of them, while ApplyChanged writes just those that differ from the edited copy. That copy is
 * made with Assign, which also binds it to the same file.
 */
#include "ui/shell/RouteInfoSection.h"

RouteInfoSection::RouteInfoSection() : PreferenceSection(L"RouteInfo") {}

// The defaults repeat the member initialisers in the header, where only the two arrival time
// switches start on. Change both places together.
void RouteInfoSection::Load() {
    showCompDistance = ReadBool(L"showcompdistance", false);
    showCompDuration = ReadBool(L"showcompduration", false);
    showCompEta = ReadBool(L"showcompeta", true);
    showNextDistance = ReadBool(L"shownextdistance", false);
    showNextDuration = ReadBool(L"shownextduration", false);
    showNextEta = ReadBool(L"shownexteta", true);
}

void RouteInfoSection::Save() {
    WriteBool(L"showcompdistance", showCompDistance);
    WriteBool(L"showcompduration", showCompDuration);
    WriteBool(L"showcompeta", showCompEta);
    WriteBool(L"shownextdistance", showNextDistance);
    WriteBool(L"shownextduration", showNextDuration);
    WriteBool(L"shownexteta", showNextEta);
}

void RouteInfoSection::Assign(const RouteInfoSection& other) {
    CopyFrom(other);
    showCompDistance = other.showCompDistance;
    showCompDuration = other.showCompDuration;
    showCompEta = other.showCompEta;
    showNextDistance = other.showNextDistance;
    showNextDuration = other.showNextDuration;
    showNextEta = other.showNextEta;
}

bool RouteInfoSection::ApplyChanged(const RouteInfoSection& edited) {
    bool changed = false;
    // With |= each Apply runs whatever the earlier ones gave; a short-circuiting || would drop the
    // later edits after the first change.
    changed |= Apply(L"showcompdistance", showCompDistance, edited.showCompDistance);
    changed |= Apply(L"showcompduration", showCompDuration, edited.showCompDuration);
    changed |= Apply(L"showcompeta", showCompEta, edited.showCompEta);
    changed |= Apply(L"shownextdistance", showNextDistance, edited.showNextDistance);
    changed |= Apply(L"shownextduration", showNextDuration, edited.showNextDuration);
    changed |= Apply(L"shownexteta", showNextEta, edited.showNextEta);
    return AppliedResult(changed);
}
