#include "ui/shell/ShellStatusServices.h"

#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/ShellViewClasses.h"

#include <atomic>

namespace {
std::atomic<ShellStatusServices::GpsDialogFactory> gpsDialogFactory = nullptr;
} // namespace

void ShellStatusServices::SetGpsDialogFactory(GpsDialogFactory factory) {
    gpsDialogFactory = factory;
}

std::unique_ptr<IGpsDialog> ShellStatusServices::CreateGpsDialog(CWnd* parent) {
    const GpsDialogFactory factory = gpsDialogFactory;
    return factory != nullptr ? factory(parent) : nullptr;
}

IStatusSource<PowerStatus>* ShellStatusServices::GetPowerStatus() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    return document != nullptr ? &document->GetPowerStatusEvent() : nullptr;
}

INT_PTR ShellStatusServices::MessageBox(CWnd* parent, UINT textId) {
    IDocumentDialogs* dialogs = IDocumentDialogs::Get();
    return dialogs != nullptr ? dialogs->MessageBox(parent, textId) : IDCANCEL;
}

std::unique_ptr<IModalDialog> ShellStatusServices::CreateTmcDialog(CWnd* parent,
                                                                   ITmcStatusSource* /*tmc*/) {
    IShellDialogs* dialogs = IShellDialogs::Get();
    return dialogs != nullptr ? dialogs->CreateTmcDialog(parent) : nullptr;
}
