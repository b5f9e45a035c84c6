#pragma once
// What a settings panel needs of the view that shows it: the window its controls are
// children of, and the report that the driver changed something in the panel. The
// preferences view implements it.

class CWnd;

class ISettingsPanelOwner {
public:
    virtual ~ISettingsPanelOwner() = default;

    // The parent of the panel's controls.
    virtual CWnd* GetPanelWindow() = 0;
    // The driver changed the current panel (true): the view enables its apply button and
    // asks before it leaves the panel.
    virtual void SetPanelChanged(bool changed) = 0;
    // Whether the current panel has a change not applied yet.
    virtual bool IsPanelChanged() const { return false; }
};
