#include "ui/shell/AutomodeSection.h"

AutomodeSection::AutomodeSection() : PreferenceSection(L"automode") {}

AutomodeSection::AutomodeSection(const AutomodeSection& other)
    : PreferenceSection(other.GetSectionName()) {
    Assign(other);
}

void AutomodeSection::Load() {
    autoZoom2d = ReadInt(L"autozoom2d", 1);
    autoZoom3d = ReadInt(L"autozoom3d", 1);
    mode = ReadInt(L"mode", 1);
    north2d = ReadBool(L"north2d", false);
    lowZoom = ReadString(L"lowzoom", L"0-0.1,20-0.3,65-0.8,90-1.5,120-2.3");
    medZoom = ReadString(L"medzoom", L"0-0.2,20-0.4,65-1,90-2,120-4");
    highZoom = ReadString(L"highzoom", L"0-0.3,20-0.8,65-2,90-4,120-8");
    zoom3d = ReadString(L"3dzoom", L"0-50-54-190-3");
}

void AutomodeSection::Save() {
    WriteInt(L"autozoom2d", autoZoom2d);
    WriteInt(L"autozoom3d", autoZoom3d);
    WriteInt(L"mode", mode);
    WriteBool(L"north2d", north2d);
    WriteString(L"lowzoom", lowZoom);
    WriteString(L"medzoom", medZoom);
    WriteString(L"highzoom", highZoom);
    WriteString(L"3dzoom", zoom3d);
}

void AutomodeSection::Assign(const AutomodeSection& other) {
    CopyFrom(other);
    autoZoom2d = other.autoZoom2d;
    autoZoom3d = other.autoZoom3d;
    mode = other.mode;
    north2d = other.north2d;
    lowZoom = other.lowZoom;
    medZoom = other.medZoom;
    highZoom = other.highZoom;
    zoom3d = other.zoom3d;
}

bool AutomodeSection::ApplyChanged(const AutomodeSection& edited) {
    bool changed = false;
    changed |= Apply(L"autozoom2d", autoZoom2d, edited.autoZoom2d);
    changed |= Apply(L"autozoom3d", autoZoom3d, edited.autoZoom3d);
    changed |= Apply(L"mode", mode, edited.mode);
    changed |= Apply(L"north2d", north2d, edited.north2d);
    changed |= Apply(L"lowzoom", lowZoom, edited.lowZoom);
    changed |= Apply(L"medzoom", medZoom, edited.medZoom);
    changed |= Apply(L"highzoom", highZoom, edited.highZoom);
    changed |= Apply(L"3dzoom", zoom3d, edited.zoom3d);
    return AppliedResult(changed);
}
