#pragma once
// The base of the settings panels that the preferences view shows one at a time in its
// client area. A panel is not a window: it owns a few skinned controls, creates them as
// children of its owner view the first time it is shown, places them from its own layout
// file and hides them when the view switches to another panel. An editing panel changes a
// working copy of one preference section; Apply hands the copy to the document's section,
// which writes and flushes only what differs.

#include "platform/WinTypes.h"
#include "platform/mfc/CWinApp.h"
#include "ui/views/ISettingsPanelOwner.h"

#include <string>
#include <vector>

class CLinkedButton;
class CSkinStatic;
class PreferenceSection;

class CSettingsPanel {
public:
    // Room for the panel titles and row labels, and for the value texts of the rows.
    static constexpr int kLabelRoom = 254;
    static constexpr int kValueRoom = 9;

    CSettingsPanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner);
    virtual ~CSettingsPanel();
    CSettingsPanel(const CSettingsPanel&) = delete;
    CSettingsPanel& operator=(const CSettingsPanel&) = delete;

    // Showing creates, places and skins the controls the first time, then refreshes the
    // rows and shows them; hiding hides the rows of a panel that was shown.
    virtual void Show(bool show);
    // These three do nothing before the first Show.
    virtual void ApplySkinStyle();
    virtual void ReadLayout();
    virtual void Draw(HDC dc);
    // Creates the rows as children of the owner view and lists rows and texts.
    virtual void CreateControls() = 0;
    // WM_COMMAND 1200 to 1209 of the owner view.
    virtual void OnCommand(UINT id) = 0;
    virtual void Apply() = 0;
    // Drops the working copy's changes.
    virtual void Discard() = 0;
    // Takes the document's values into the working copy (every normal entry into the view).
    virtual void Reload() = 0;
    // Keeps the language library and loads the title from it.
    virtual void SetResourceModule(HINSTANCE module) = 0;
    // The rows that key navigation reaches first from above and last from below.
    virtual std::wstring GetFirstRowName() = 0;
    virtual std::wstring GetLastRowName() = 0;
    // Destroys the rows' windows (the view's window goes away); nothing before Show.
    virtual void DestroyControls();
    // After the view's own handling of the Louder and Quieter keys.
    virtual void OnKeyLouder() {}
    virtual void OnKeyQuieter() {}
    // Labels and texts from the language library, values from the working copy.
    virtual void RefreshRows() = 0;

    // Whether the view offers its apply button for this panel: decided by the panel's
    // kind, never by its title, which is empty without a language library.
    virtual bool HasApplyButton() const { return true; }
    // The document's section this panel edits through a copy, null for none.
    virtual const PreferenceSection* GetEditedSection() const { return nullptr; }
    // After `applied` was applied: every other panel editing the same document section
    // takes it again, so that applying that panel later does not write back values the
    // first apply replaced.
    static void ReloadSiblings(const std::vector<CSettingsPanel*>& panels,
                               const CSettingsPanel* applied);

    bool IsCreated() const { return created_; }
    const std::wstring& GetLayoutFile() const { return layoutFile_; }
    const std::wstring& GetTitle() const { return title_; }
    const std::vector<CLinkedButton*>& GetRows() const { return rows_; }

protected:
    // Language text id with room for `room` characters; empty without a module.
    std::wstring LoadText(UINT id, int room = kLabelRoom) const;
    // Creates the row as a child of the owner view and appends it to the row list.
    void CreateRow(CLinkedButton& row, UINT id);
    // After every change the driver makes: the owner marks the panel changed, the rows
    // show the new values.
    void ReportChange();
    // The editing panels' Apply: under the wait cursor, the copy's differing keys into the
    // document's section, which is flushed only when something differed.
    template <class Section> static void ApplyCopy(Section& document, const Section& copy) {
        CWaitCursor wait;
        if (document.ApplyChanged(copy))
            document.Flush();
    }

    bool created_ = false;
    std::wstring layoutFile_;
    std::wstring title_;
    ISettingsPanelOwner* owner_;
    HINSTANCE resourceModule_ = nullptr;
    std::vector<CLinkedButton*> rows_;
    std::vector<CSkinStatic*> texts_;
};
