/*
 * Runs the address action popup for one target and reports both how it ended and which action it
 * holds.
 */
#include "ui/dialogs/MapViewDialogs.h"

#include "ui/dialogs/CVeskScrollPopup.h"

INT_PTR MapViewDialogs::ShowPlaceActions(CWnd* parent, const TargetHandle& target,
                                         std::int32_t& action) {
    CVeskScrollPopup popup(parent);
    popup.SetAddress(target);
    const INT_PTR result = popup.DoModal();
    // Copied out whatever the result is, so a cancel overwrites the caller's value too.
    action = popup.GetAction();
    return result;
}
