/*
 * Keeps the single key ShowSignPostInfo, read as true when absent. Load, Save and ApplyChanged
 * spell the key alike, so a change that is applied is found again on loading.
 */
#include "ui/shell/SignpostinfoSection.h"

SignpostinfoSection::SignpostinfoSection() : PreferenceSection(L"signpostinfo") {}

void SignpostinfoSection::Load() {
    showSignPostInfo = ReadBool(L"ShowSignPostInfo", true);
}

void SignpostinfoSection::Save() {
    WriteBool(L"ShowSignPostInfo", showSignPostInfo);
}

void SignpostinfoSection::Assign(const SignpostinfoSection& other) {
    CopyFrom(other);
    showSignPostInfo = other.showSignPostInfo;
}

bool SignpostinfoSection::ApplyChanged(const SignpostinfoSection& edited) {
    return AppliedResult(Apply(L"ShowSignPostInfo", showSignPostInfo, edited.showSignPostInfo));
}
