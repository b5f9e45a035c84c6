/*
 * Answers the status controls by looking up the current document or the registered dialogs anew on
 * each call, so a missing one gives null or a cancelled result. The GPS and TMC getters first
 * fetch the manager from the document's core, then wrap it in a source that is kept in a list and
 * reused for the same manager. The lock covers those lists only, not the calls into the core.
 */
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
    // Loaded once, so the null check and the call use the same pointer even if another thread
    // registers a factory in between.
    const GpsDialogFactory factory = gpsDialogFactory;
    return factory != nullptr ? factory(parent) : nullptr;
}

IStatusSource<PowerStatus>* ShellStatusServices::GetPowerStatus() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    return document != nullptr ? &document->GetPowerStatusEvent() : nullptr;
}

namespace {

// The source of the manager, made on the first call for it.
template <class Source, class Manager>
Source* SourceFor(std::vector<std::unique_ptr<Source>>& sources,
                  const vexo::IntfPtr<Manager>& manager) {
    if (!manager)
        return nullptr;
    // A linear search by manager identity; the caller must hold sourcesLock_. The list holds
    // pointers, so a source handed out earlier keeps its address when the vector grows.
    for (const std::unique_ptr<Source>& source : sources) {
        if (source->Manager() == manager.get())
            return source.get();
    }
    sources.push_back(std::make_unique<Source>(manager));
    return sources.back().get();
}

NavLibCorePtr CurrentCore() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    return document != nullptr ? document->GetNavLibCore() : NavLibCorePtr();
}

} // namespace

IGpsStatusSource* ShellStatusServices::GetGPSManager() {
    NavLibCorePtr core = CurrentCore();
    if (core.IsEmpty())
        return nullptr;
    vexo::IntfPtr<GPSManagerImpl> gps;
    core->getGPSManager(gps, false);
    std::lock_guard<std::mutex> guard(sourcesLock_);
    return SourceFor(gpsSources_, gps);
}

ITmcStatusSource* ShellStatusServices::GetTMCManager() {
    NavLibCorePtr core = CurrentCore();
    if (core.IsEmpty())
        return nullptr;
    vexo::IntfPtr<TMCManagerImpl> tmc;
    core->getTMCManager(tmc, false);
    std::lock_guard<std::mutex> guard(sourcesLock_);
    return SourceFor(tmcSources_, tmc);
}

INT_PTR ShellStatusServices::MessageBox(CWnd* parent, UINT textId) {
    IDocumentDialogs* dialogs = IDocumentDialogs::Get();
    // Without dialogs the caller sees the same answer as a cancelled box.
    return dialogs != nullptr ? dialogs->MessageBox(parent, textId) : IDCANCEL;
}

std::unique_ptr<IModalDialog> ShellStatusServices::CreateTmcDialog(CWnd* parent,
                                                                   ITmcStatusSource* /*tmc*/) {
    IShellDialogs* dialogs = IShellDialogs::Get();
    return dialogs != nullptr ? dialogs->CreateTmcDialog(parent) : nullptr;
}
