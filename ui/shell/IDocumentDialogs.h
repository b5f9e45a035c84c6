#pragma once
// What the document needs of the dialogs, popups and screens above the shell: hints to the
// open dialogs, the skinned message box, the destination naming popup and the skin style
// of the view and dialog classes. The program registers its implementation; without one
// the message box falls back to the platform's and the rest does nothing.

#include "framework/core/IntfPtr.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CSkinStyle;
class CWnd;
class StoredTargetRecord;

class IDocumentDialogs {
public:
    virtual ~IDocumentDialogs() = default;

    // Update hint 1 or 2 to every open dialog.
    virtual void UpdateAllDialogs(int hint) = 0;
    // The message box with language text textId and one OK button; IDOK when confirmed.
    virtual INT_PTR MessageBox(CWnd* parent, UINT textId) = 0;
    // The destination naming popup for the record, titled with language text titleId: the
    // driver names it and it is stored in the favourites. IDOK when stored.
    virtual INT_PTR ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record, CWnd* parent,
                                         UINT titleId) = 0;
    // One entry of the list that asks which of several places a handed-over target means.
    struct MultiResultEntry {
        std::wstring text;  // the place's name
        std::wstring text2; // the name with its areas, shown by the list
    };
    // The list popup ("MultiResultPopup.ini", 4 rows, each entry's second text shown)
    // titled with the text as it stands (never a format): the chosen entry's index when
    // closed with OK, -1 otherwise. Without a popup nothing is chosen.
    virtual int ShowMultiResultPopup(const std::wstring& /*title*/,
                                     const std::vector<MultiResultEntry>& /*entries*/) {
        return -1;
    }
    // The loaded skin for the classes above the shell (views, dialogs); null before a skin.
    virtual void SetSkinStyle(CSkinStyle* style) = 0;

    static IDocumentDialogs* Get();
    // The object must outlive its registration; null removes it.
    static void Set(IDocumentDialogs* dialogs);
};
